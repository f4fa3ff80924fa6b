#pragma once

#include "gui/widgets/KelGuiPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Base of the editor's panels: a component that holds the shared palette for
// as long as it lives. The palette member comes first, so it is acquired before
// a derived panel builds anything that reads it.
class KelGuiBase : public juce::Component
{
public:
    KelGuiBase() = default;
    ~KelGuiBase() override = default;

    // Hooks for the editor's refresh and re-bind commands; a panel that has
    // nothing to do for them keeps these empty defaults.
    virtual void refreshPanel() {}
    virtual void rebindToTree (juce::ValueTree) {}

protected:
    juce::SharedResourcePointer<KelGuiPalette> palette;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelGuiBase)
};
