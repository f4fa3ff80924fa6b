#pragma once

#include "gui/look/KelCLAF_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class TembrixAudioProcessorEditor;

// Asks what to do when a new preset's name is taken: "Overwrite" replaces the
// existing preset, "Save as new" asks for another name. Shown in a call-out
// box that owns it; it acts only while the editor still exists.
class KelOverWritePresetWndw2 : public juce::Component
{
public:
    static constexpr const char* messageSuffix = " already exists.";

    KelOverWritePresetWndw2 (TembrixAudioProcessorEditor& editor, const juce::String& fileName, juce::Colour background,
                             juce::Colour text, juce::Colour button, juce::Colour buttonOn, juce::Colour textOff,
                             juce::Colour textOn);
    ~KelOverWritePresetWndw2() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    void resized() override;

    // Carries out the button's choice (0 overwrite, 1 save as new) and
    // closes the call-out box.
    void applyChoice (juce::Button& button);

    // The message line and the two buttons' places at a size.
    struct Layout
    {
        juce::Rectangle<int> message;
        std::array<juce::Rectangle<int>, 2> buttons;
    };

    static Layout computeLayout (int width, int height);

    juce::String getMessage() const;

    juce::TextButton overwriteButton { "Overwrite" }, saveAsNewButton { "Save as new" };

private:
    juce::SharedResourcePointer<KelCLAF_Base> look;
    Layout layout;
    juce::String fileName;
    juce::Colour backgroundColour, textColour;
    juce::Component::SafePointer<TembrixAudioProcessorEditor> editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelOverWritePresetWndw2)
};
