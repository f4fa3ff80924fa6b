#include "gui/widgets/TooltipPanel.h"

TooltipComponent::TooltipComponent() : juce::Label ("tooltip", {})
{
    // On a touch-only system nothing hovers, so there is nothing to show.
    if (juce::Desktop::getInstance().getMainMouseSource().canHover())
        startTimer (refreshIntervalMs);
}

TooltipComponent::~TooltipComponent()
{
    stopTimer();
}

juce::Component* TooltipComponent::findComponentUnderMouse()
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    return source.isMouse() ? source.getComponentUnderMouse() : nullptr;
}

void TooltipComponent::timerCallback()
{
    // Label::setText ignores an unchanged text, so a steady tip costs no repaint.
    setText (getTipFor (findComponentUnderMouse()), juce::dontSendNotification);
}

juce::String TooltipComponent::getTipFor (juce::Component* c)
{
    if (c == nullptr || c->isCurrentlyBlockedByAnotherModalComponent())
        return {};

    if (auto* client = dynamic_cast<juce::TooltipClient*> (c))
        return client->getTooltip();

    // A toolbar item being arranged lies under the drag handle the toolbar
    // puts over it; the handle speaks for its item.
    if (auto* item = dynamic_cast<juce::ToolbarItemComponent*> (c->getParentComponent()))
        return item->getTooltip();

    return {};
}

//==============================================================================
TooltipPanel::TooltipPanel()
    : backgroundColour ((*palette)[0])
{
    addAndMakeVisible (infoLabel);
    infoLabel.setLookAndFeel (&infoLook.get());
    infoLabel.setEditable (false, false);
    infoLabel.setColour (juce::Label::backgroundColourId, backgroundColour);
    infoLabel.setColour (juce::Label::textColourId, juce::Colour (0xffafafaf));

    addAndMakeVisible (tipLabel);
    tipLabel.setLookAndFeel (&tipLook.get());
    tipLabel.setJustificationType (juce::Justification::centredLeft);
    tipLabel.setColour (juce::Label::backgroundColourId, backgroundColour);
    tipLabel.setColour (juce::Label::textColourId, juce::Colour (0xffd5d5d5));
}

TooltipPanel::~TooltipPanel()
{
    tipLabel.setLookAndFeel (nullptr);
    infoLabel.setLookAndFeel (nullptr);
}

void TooltipPanel::resized()
{
    // Shares in whole hundredths, so the integer parts are exact.
    const int h = juce::jmax (getHeight() - 1, 0);
    const int margin = 13 * h / 100;
    const int side = juce::jmax (h - 2 * margin, 0);

    infoLabel.setBounds (margin, margin + 1, side, side);
    tipLabel.setBounds (margin + side + 3 * side / 4, margin + 1, juce::jmax (68 * getWidth() / 100, 0), side);
}
