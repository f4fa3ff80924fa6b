#pragma once

#include "gui/lanes/QuickPanelKnobs.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

// Where everything of a quick panel goes for a given size, in floating point
// as the design gives it; the panel rounds each rectangle to whole pixels when
// it places a control. Pure, so tests check the numbers without a screen.
//
// The panel has two areas side by side, each behind a 22 px label strip:
// MAIN (three columns: PITCH/ETC, AMP, FILTER) and TRK FX (four columns:
// TILT, COMP, LOFI, DRIVE). Below a caption band, each column holds rows of
// knob cells and, where it has three rows, a display below them.
struct QuickPanelLayout
{
    enum Section { pitchSection, ampSection, filterSection, tiltSection, compSection, lofiSection, driveSection,
                   numSections };

    // The horizontal division.
    float margin = 0, mainStrip = 0, mainX = 0, mainWidth = 0;
    float fxStripX = 0, fxStrip = 0, fxX = 0, fxWidth = 0;
    std::array<float, numSections> columnX {}, columnWidth {};

    // The vertical division.
    float tabHeight = 0;      // the track-number tab
    float captionBand = 0;    // hc
    float knobTop = 0;        // yK
    float knobArea = 0;       // A
    int rowUnit = 0;          // U

    juce::Rectangle<float> mainLabel, fxLabel, orderPanel;
    std::array<juce::Rectangle<float>, numSections> captions {};
    std::array<juce::Rectangle<float>, 4> powerButtons {};   // tilt, compressor, lofi, drive
    std::array<juce::Rectangle<float>, QuickPanelKnobs::numKnobs> knobCaptions {}, knobs {};
    juce::Rectangle<float> reverseButton, makeupButton, lofiTypeButton, filterTypeButton, driveModeButton;
    juce::Rectangle<float> envelopeGraph, filterDisplay, tiltDisplay, compDisplay, lofiDisplay;

    static QuickPanelLayout compute (float width, float height);

    // A caption that shares its band with a power button: the button a square
    // at `fraction` of the width in from the left, the caption right of it.
    struct Labelled { juce::Rectangle<float> caption, button; };
    static Labelled labelledControl (juce::Rectangle<float> area, float fraction) noexcept;

    // A knob cell: the caption on top, the knob below; `extraWidth` is taken
    // off the caption's width by a control at the right of the caption row.
    struct Block { juce::Rectangle<float> caption, knob; };
    static Block controlBlock (juce::Rectangle<float> cell, float extraWidth = 0.0f) noexcept;

    // The largest text size, at most `size` (a fraction of the height the
    // text is drawn in), at which the widest of `texts` fits `width` in the
    // named face; a text of n lines gets 1/n of the height per line. Narrow
    // controls get smaller text instead of a cut-off one.
    static float fittedTextSize (const juce::StringArray& texts, const juce::String& faceName, float size,
                                 float width, float height);

    // Rounds each of x, y, width and height to the nearest whole pixel, ties
    // to even; a negative length becomes 0.
    static juce::Rectangle<int> toPixels (juce::Rectangle<float> r) noexcept;
};
