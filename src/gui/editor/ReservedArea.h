#pragma once

#include "gui/widgets/KelGuiBase.h"

// Holds the place of a panel that the editor shows but that is not built
// yet (the sample browser, the slicer displays, the unit selector, the
// step-mode panel). It keeps the panel's name and bounds in the layout,
// draws nothing, so the panel background shows through, and lets clicks pass.
// It notes each request the editor makes of the panel, so the shell's wiring
// can be followed before the panel itself exists.
class ReservedArea : public KelGuiBase
{
public:
    explicit ReservedArea (const juce::String& panelName)
    {
        setName (panelName);
        setComponentID (panelName);
        setInterceptsMouseClicks (false, false);
    }

    void refreshPanel() override { note ("refresh"); }

    void rebindToTree (juce::ValueTree tree) override
    {
        boundTree = tree;
        note ("bind");
    }

    // Only the latest requests are kept: the editor refreshes for as long as
    // it is open.
    void note (const juce::String& request)
    {
        if (requests.size() >= maxRequests)
            requests.remove (0);

        requests.add (request);
    }

    static constexpr int maxRequests = 32;

    juce::StringArray requests;
    juce::ValueTree boundTree;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReservedArea)
};
