#pragma once

#include "gui/widgets/KelGuiBase.h"

class MasterData;

// The sampler panel of one grid track, shown in the grid main panel's track
// tabs. For now a holder of its track: its pages, sections and the commands
// the grid panels post to it (1000 name, 1001 modulation area opened, 2000
// lane switches, 3000/3001 page) come with the sampler panels themselves.
class SamplerPanel : public KelGuiBase
{
public:
    SamplerPanel (int track, MasterData& model);

    int getTrack() const noexcept { return track; }

private:
    const int track;
    MasterData& model;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplerPanel)
};
