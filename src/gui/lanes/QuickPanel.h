#pragma once

#include "gui/widgets/KelGuiBase.h"

class MasterData;

// The "Main" page of a track's lane area: the track's voice settings and its
// four track effects side by side, with their displays.
class QuickPanel : public KelGuiBase
{
public:
    QuickPanel (int track, MasterData& model);
    ~QuickPanel() override;

    // Binds every control to a (new) model root.
    void setTree (juce::ValueTree root);

    // 1000: refresh the displays; 4000: re-apply the step-control visibility.
    void handleCommandMessage (int commandId) override;

    int getTrack() const noexcept { return track; }

private:
    const int track;
    juce::ValueTree tree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuickPanel)
};
