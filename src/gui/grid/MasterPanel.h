#pragma once

#include "gui/widgets/KelGuiBase.h"

// The master section beside the grid mode: its page tabs, the sixteen-strip
// grid mixer, the send pages and the master effects page. For now a holder
// of the two operations the grid main panel asks of it; the pages and the
// mixer come with the inactive master-section panels.
class MasterPanel : public KelGuiBase
{
public:
    MasterPanel() = default;

    // The mixer strip of the focused track shows its track button on, the
    // other strips off (without notification).
    void selectTrackStrip (int track) { juce::ignoreUnused (track); }

    // A track's new name on its mixer strip and in both send-level panels.
    void showTrackName (int track, const juce::String& name) { juce::ignoreUnused (track, name); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterPanel)
};
