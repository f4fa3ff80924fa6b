#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The small question "Replace current slice?" with "OK" (result 1) and
// "Cancel" (result 0). Its user shows it with an asynchronous modal callback.
// For now the framework's alert window drawing; its own layout and drawing
// come with the other dialogs.
class ConfirmWindow : public juce::AlertWindow
{
public:
    static constexpr int okResult = 1;
    static constexpr int cancelResult = 0;

    ConfirmWindow();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmWindow)
};
