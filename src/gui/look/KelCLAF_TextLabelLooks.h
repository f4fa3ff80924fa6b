#pragma once

#include "gui/look/KelCLAF_Base.h"

// Label looks that replace the base's drawLabel for particular captions. None
// shows the label's editing state.

// Captions of the MIDI map panel: a filled box with the text always centred.
// Properties: "bgcolor" (opaque black), "fontsize" (0.6), "fontface" ("Medium").
class KelCLAF_Label : public KelCLAF_Base
{
public:
    KelCLAF_Label() = default;
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

// Labels of the pattern, chainer and MIDI-trigger panel: a rounded box in the
// label's background colour, the text at the label's own justification.
// Properties: "fontsize" (0.6), "fontface" ("Medium").
class KelCLAF_TrigPtrnLabel : public KelCLAF_Base
{
public:
    KelCLAF_TrigPtrnLabel() = default;
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

// The tooltip strip's text: "Regular", a little translucent, whatever the
// enabled state. Reads no property.
class KelCLAF_TooltipLabel : public KelCLAF_Base
{
public:
    KelCLAF_TooltipLabel() = default;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
};

// A label drawn as an information icon in its text colour; its text is never
// drawn.
class KelCLAF_InfoSvgLabel : public KelCLAF_Base
{
public:
    KelCLAF_InfoSvgLabel() = default;
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

// The quick panel's labels: left-aligned text, squeezed down to 0.3 of its
// width before it is shortened, dimmed when disabled.
// Properties: "fontsize" (0.6), "fontface" ("Medium").
class KelCLAF_BoxLabel : public KelCLAF_Base
{
public:
    KelCLAF_BoxLabel() = default;
    void drawLabel (juce::Graphics&, juce::Label&) override;
};
