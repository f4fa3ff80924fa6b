#pragma once

#include <juce_core/juce_core.h>

// What the knobs of the step effects (and some quick-panel and lane controls)
// show for their 0..1 value. These are the effect family; the host parameters
// have their own texts in HostParamText, some of them under the same names.
namespace EffectParamText
{
    using TextFunction = juce::String (*) (double);

    juce::String percentText (double x);          // 0 to 100, no unit
    juce::String offsetPercentText (double x);    // -30% to +30%
    juce::String bipolarPercentText (double x);   // -100% to +100%
    juce::String gainDbText (double x);           // -12 dB to +12 dB
    juce::String chorusRateText (double x);       // 0.1 Hz to 5.01 Hz
    juce::String flangerRateText (double x);      // 0.05 Hz to 10.01 Hz
    juce::String tiltToneText (double x);         // low-pass, "-", high-pass
    juce::String svfMorphText (double x);         // filter blend
    juce::String formantVowelText (double x);     // "A" to "U"
    juce::String formantCharText (double x);      // "Men", "Women", "Children"
    juce::String bitDepthText (double x);         // 1 to 16 Bit
    juce::String sampleRateText (double x);       // 100 Hz to 44.1 kHz
    juce::String ringFreqText (double x);         // 1 Hz to 10 kHz
    juce::String freqShiftText (double x);        // -1 kHz to +1 kHz
    juce::String freqShiftFineText (double x);    // -50 Hz to +50 Hz
    juce::String playSpeedText (double x);        // x0.25 to x4

    // The label and text a step-effect knob has unless its panel gives it its
    // own. Type codes run 1 to 18 and knobs 1 to 4; anything else reads as an
    // unused knob.
    struct KnobDefault
    {
        const char* label;
        TextFunction text;
    };

    constexpr int numEffectTypes = 18;
    constexpr int numKnobs = 4;

    const KnobDefault& defaultKnob (int typeCode, int knob) noexcept;
}
