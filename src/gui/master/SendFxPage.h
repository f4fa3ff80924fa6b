#pragma once

#include "gui/master/SendFxCtrlPanel.h"
#include "gui/widgets/KelGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

// A send effect's page: its section (with the power switch the whole page
// follows) above the tracks' send levels. Lives in the call-out box the
// master section opens and tells the master section when it closes.
template <typename Section>
class SendFxPage : public KelGuiBase
{
public:
    SendFxPage (juce::AudioProcessorValueTreeState& parameters, juce::Component* ownerComponent, int closedCommandId,
                bool delaySends)
        : section (parameters), sendLevels (delaySends), owner (ownerComponent), closedCommand (closedCommandId)
    {
        addAndMakeVisible (section);
        addAndMakeVisible (sendLevels);
    }

    ~SendFxPage() override
    {
        if (auto* o = owner.getComponent())
            o->postCommandMessage (closedCommand);
    }

    void setTree (juce::ValueTree modelRoot) { sendLevels.setTree (modelRoot); }

    // Enables the section and the send levels while the power switch is on.
    void applyPowerState()
    {
        const bool on = section.power.getToggleState();
        section.setEnabled (on);
        sendLevels.setEnabled (on);
    }

    void handleCommandMessage (int) override {}

    void resized() override
    {
        section.setBounds (sendpage::sectionBounds (getWidth(), getHeight()));
        sendLevels.setBounds (sendpage::sendLevelBounds (getWidth(), getHeight()));
    }

    Section& getSection() noexcept { return section; }
    SendFxCtrlPanel& getSendLevels() noexcept { return sendLevels; }

private:
    Section section;
    SendFxCtrlPanel sendLevels;
    juce::Component::SafePointer<juce::Component> owner;
    const int closedCommand;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SendFxPage)
};
