#pragma once

#include "gui/look/KelCLAF_Base.h"

// The look of most of the editor's small buttons, in one of two modes chosen
// by "svgname":
// - icon mode (a name): the named icon in the text colour (brightened under
//   the mouse) over a hover plate that fades in with "fade" and may be resized
//   by "scale"; the on state shows only in the icon's colour;
// - text mode (no name): a plate in the on or off colour with the text on it
//   ("fontsize", "fontface").
// Everything is drawn with the background.
class KelCLAF_FlatButton : public KelCLAF_Base
{
public:
    KelCLAF_FlatButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

// Flat rounded text buttons ("corner") filled in the on colour while on or
// held, outlined in the on colour, the text placed by "textpos". The texts
// "<", ">" and "close" are drawn as chevrons and a cross instead of letters.
// A disabled button shows only its off plate. Mouse-over alone changes nothing.
class KelCLAF_FlatButton2 : public KelCLAF_Base
{
public:
    KelCLAF_FlatButton2() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};
