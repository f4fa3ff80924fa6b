#pragma once

#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelWidgetLooks.h"

// The editor shows no floating tooltips: a fixed strip shows an info icon and
// the tooltip of whatever control the mouse is over, refreshed about eight
// times a second, shown at once and gone as soon as the mouse leaves.
class TooltipComponent : public juce::Label,
                         public juce::Timer
{
public:
    static constexpr int refreshIntervalMs = 123;

    TooltipComponent();
    ~TooltipComponent() override;

    void timerCallback() override;

    // The tooltip of that very component (not of its parents), or nothing
    // when it has none or a modal window is in front of it. The one exception
    // is the drag handle over a toolbar item, which shows its item's tip.
    virtual juce::String getTipFor (juce::Component*);

protected:
    // The component under the main mouse source; none for touch and pen,
    // which cannot hover.
    virtual juce::Component* findComponentUnderMouse();
};

class TooltipPanel : public KelGuiBase
{
public:
    TooltipPanel();
    ~TooltipPanel() override;

    void resized() override;

    juce::Label& getInfoLabel() noexcept { return infoLabel; }
    TooltipComponent& getTipLabel() noexcept { return tipLabel; }

private:
    juce::SharedResourcePointer<kelwidgetlooks::InfoSvgLabel> infoLook;
    juce::SharedResourcePointer<kelwidgetlooks::TooltipLabel> tipLook;
    juce::Label infoLabel;
    juce::Colour backgroundColour;
    TooltipComponent tipLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipPanel)
};
