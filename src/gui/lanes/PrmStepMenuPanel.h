#pragma once

#include "gui/look/KelCLAF_DropMenuLooks.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"

#include <array>

class MasterData;

// Rotates sixteen per-step ids one step: command 1001 to the left (step i
// takes step i + 1's id, step 15 the old id of step 0), 1002 to the right.
// Any other command leaves them as they are.
void rotateStepIds (std::array<int, 16>& ids, int commandId);

// The roll lane's strip of sixteen step menus above its cells: each step
// chooses how its rolls move, "Flat", "Up" or "Down" (ids 1 to 3), stored
// under prefix + (10 + step).
class PrmStepMenuPanel : public KelGuiBase
{
public:
    static constexpr int numSteps = 16;
    static constexpr int columnWidth = 58;
    static constexpr int shiftLeftCommand = 1001, shiftRightCommand = 1002;

    // The data model is not needed: the menus write the tree, which the model
    // follows.
    PrmStepMenuPanel (int lane, juce::ValueTree stepTree, MasterData* model);
    ~PrmStepMenuPanel() override;

    // Binds menu i to prefix + (10 + i), written 1 ("Flat") when missing.
    void setTree (juce::ValueTree stepTree, const juce::String& prefix);

    // reset: every unlocked step up to the last one returns to "Flat".
    // Otherwise each unlocked step is redrawn, with probability `density`.
    // `locked` holds sixteen flags, or is null for none.
    void randomize (bool reset, float density, const bool* locked);

    // 1001 and 1002: the track's steps were shifted left or right.
    void handleCommandMessage (int commandId) override;
    void resized() override;

    AniCombo& getMenu (int step) { return menus[(size_t) juce::jlimit (0, numSteps - 1, step)]; }
    int getLane() const noexcept { return lane; }

private:
    juce::SharedResourcePointer<KelCLAF_StepMenu> look;
    juce::SharedResourcePointer<KelTreeBinder> binder;
    const int lane;
    int lastStep = numSteps - 1;
    std::array<AniCombo, numSteps> menus;
    juce::Random random;
    juce::ValueTree tree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrmStepMenuPanel)
};
