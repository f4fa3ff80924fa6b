#pragma once

#include "gui/master/MasterClipPanel.h"
#include "gui/master/MasterCompPanel.h"
#include "gui/master/MasterEqPanel.h"
#include "gui/master/MasterLimitPanel.h"
#include "gui/widgets/KelGuiBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

class MasterData;

// The "MFX" page: the master chain's EQ, compressor, clipper and limiter
// side by side. Lives in the call-out box the master section opens; tells
// the master section when it closes.
//
// The grid form shows the grid master chain (its "H_…" keys, bound by
// setTree) as a page of the grid master section, with no owner to tell.
class MasterFxPanel : public KelGuiBase
{
public:
    static constexpr int closedCommand = 6000;

    // Where the limiter starts, and the margin, column width and gap of the
    // three sections left of it.
    static constexpr int limiterX = 877;
    static constexpr int margin = 6;
    static constexpr int columnWidth = (int) (0.33 * (limiterX - margin));
    static constexpr int columnGap = (int) (0.005 * (limiterX - margin));

    MasterFxPanel (juce::AudioProcessorValueTreeState& parameters, MasterData& model, juce::Component* owner,
                   bool stepMode);
    // The grid chain's page.
    explicit MasterFxPanel (MasterData& model);
    ~MasterFxPanel() override;

    // The grid chain's sections bound to a (new) model root; nothing for the
    // step chain, whose sections are bound to the host parameters.
    void setTree (juce::ValueTree modelRoot);

    void resized() override;

    MasterEqPanel eq;
    MasterCompPanel comp;
    MasterClipPanel clip;
    MasterLimitPanel limit;

private:
    juce::Component::SafePointer<juce::Component> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterFxPanel)
};
