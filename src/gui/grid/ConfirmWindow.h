#pragma once

#include "gui/look/KelCLAF_FlatButton.h"
#include "gui/widgets/AniControls.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The small question "Replace current slice?" with "OK" (result 1) and
// "Cancel" (result 0), drawn as a grey rounded box. Its user shows it with an
// asynchronous modal callback, never a modal loop.
class ConfirmWindow : public juce::AlertWindow
{
public:
    static constexpr int okResult = 1;
    static constexpr int cancelResult = 0;
    static inline const juce::String messageText { "Replace current slice?" };

    ConfirmWindow();
    ~ConfirmWindow() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    struct Layout
    {
        juce::Rectangle<float> message;
        juce::Rectangle<int> cancel, ok;
    };
    static Layout layoutFor (int width, int height);

    AniButton& getOkButton() noexcept { return okButton; }
    AniButton& getCancelButton() noexcept { return cancelButton; }
    const juce::DrawablePath& getMessageShape() const noexcept { return messageShape; }

private:
    juce::SharedResourcePointer<KelCLAF_FlatButton2> look;
    juce::DrawablePath messageShape;
    AniButton cancelButton, okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmWindow)
};
