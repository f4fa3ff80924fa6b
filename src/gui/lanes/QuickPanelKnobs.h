#pragma once

#include <juce_core/juce_core.h>

struct ParamTaperTable;

// The 32 knobs of a track's quick panel: what each edits, its range and
// default, how its value reads and what its tooltip says. Pure data and
// functions, so tests reach them without a screen.
namespace QuickPanelKnobs
{
// In the order the panel creates their captions.
enum Knob
{
    tune, fine, chance, reverseChance, ampAttack, hold, decay, pan, level, cutoff, reso, filterDrive,
    sendDelay, sendReverb, centre, tilt, q, threshold, ratio, compAttack, compRelease, compGain, compMix,
    sampleRate, bitDepth, quality, lofiMix, highPass, lowPass, drive, driveGain, driveMix,
    numKnobs
};

// The value text of a knob value; the taper serves the compressor texts.
using TextFunction = juce::String (*) (double value, const ParamTaperTable& taper);

struct Spec
{
    const char* caption;
    const char* keyTail;      // after "B_C_" + track letter + "_"
    double minimum, maximum, interval;
    float defaultValue;
    bool bipolar;             // drawn from the centre
    TextFunction text;
    const char* tooltip;
};

// Out-of-range knob numbers read as the first knob.
const Spec& spec (int knob) noexcept;

// The full "stepmodetree" key of a knob or switch of track 0..4 (held to that
// range): "B_C_" + letter + "_" + tail.
juce::String keyFor (int track, const char* tail);

//==============================================================================
// The value texts. Numbers print in the shortest general form with at most six
// significant digits; each is rounded down (or to the nearest, ties to even,
// where noted) to the step it shows, in double precision unless noted.
namespace Text
{
    juce::String hundred (double v);              // floor (100 v)
    juce::String hundredPercent (double v);       // floor (100 v) + "%"
    juce::String roundedHundred (double v);       // 100 v to the nearest, ties to even
    juce::String truncatedHundred (double v);     // 100 v truncated
    juce::String tune (double v);                 // "+12 st"
    juce::String fine (double v);                 // "+50 ct"
    juce::String pan (double v);                  // "C", "L: 40", "R: 40"
    juce::String cutoff (double v);               // 20.05 Hz .. 22 kHz
    juce::String centre (double v);               // 30.05 Hz .. 12 kHz
    juce::String tilt (double v);                 // "0 dB", "Hi +6\nLo -6"
    juce::String q (double v);                    // 0.38 .. 0.9
    juce::String highPass (double v);             // "20.1Hz" .. "1500Hz"
    juce::String lowPass (double v);              // "100Hz" .. "21000Hz"
}
} // namespace QuickPanelKnobs
