/*
 * Keeps one roll direction per step in a strip of sixteen combo boxes and edits them in bulk.
 * setTree ties the menus to the state through the binder, so resetting, redrawing and shifting
 * merely select ids and leave the storing to that binding. The shift itself is the free function
 * rotateStepIds, which the play-effect strip calls as well.
 */
#include "gui/lanes/PrmStepMenuPanel.h"

#include "gui/widgets/KelSetupSteps.h"

#include <algorithm>

void rotateStepIds (std::array<int, 16>& ids, int commandId)
{
    // std::rotate brings the element at its middle iterator to the front. Ids starting 3, 1 and
    // ending in 2 start with 1 and end in 2, 3 after a left shift; a right shift makes them start
    // 2, 3, 1.
    if (commandId == PrmStepMenuPanel::shiftLeftCommand)
        std::rotate (ids.begin(), ids.begin() + 1, ids.end());
    else if (commandId == PrmStepMenuPanel::shiftRightCommand)
        std::rotate (ids.begin(), ids.end() - 1, ids.end());
}

PrmStepMenuPanel::PrmStepMenuPanel (int laneIndex, juce::ValueTree stepTree, MasterData*)
    : lane (laneIndex), tree (stepTree)
{
    random.setSeedRandomly();

    for (auto& menu : menus)
    {
        kelsetup::stepComboBox (*this, look.get(), *palette, menu);
        menu.addItem ("Flat", 1);
        menu.addItem ("Up", 2);
        menu.addItem ("Down", 3);
    }
}

PrmStepMenuPanel::~PrmStepMenuPanel()
{
    // The look is shared and may go with its last holder, so no menu may still point to it.
    for (auto& menu : menus)
        menu.setLookAndFeel (nullptr);
}

void PrmStepMenuPanel::setTree (juce::ValueTree stepTree, const juce::String& prefix)
{
    tree = stepTree;

    // Step 0 is stored under prefix + "10" and step 15 under prefix + "25".
    for (int i = 0; i < numSteps; ++i)
        binder->bindComboBox (stepTree, prefix + juce::String (10 + i), 1, menus[(size_t) i]);
}

void PrmStepMenuPanel::randomize (bool reset, float density, const bool* locked)
{
    const auto isLocked = [locked] (int step) { return locked != nullptr && locked[step]; };

    // A reset ignores the density.
    if (reset)
    {
        for (int i = 0; i <= lastStep; ++i)
            if (! isLocked (i))
                menus[(size_t) i].setSelectedId (1, juce::sendNotification);

        return;
    }

    random.setSeedRandomly();

    // A density of 0.25 redraws about a quarter of the unlocked steps. The new id is 1 to 3 and
    // may equal the old one, so fewer steps may visibly change.
    for (int i = 0; i <= lastStep; ++i)
    {
        // A draw of exactly 1 must not escape a density of 1.
        const auto u = juce::jmin (random.nextFloat(), 0.9999999f);

        if (density >= u && ! isLocked (i))
            menus[(size_t) i].setSelectedId (random.nextInt (3) + 1, juce::sendNotification);
    }
}

void PrmStepMenuPanel::handleCommandMessage (int commandId)
{
    if (commandId != shiftLeftCommand && commandId != shiftRightCommand)
        return;

    // A menu whose stored id names no item moves as "Flat", so the shift
    // never writes an id that no menu can show.
    std::array<int, numSteps> ids {};
    // The ids are copied out before a menu is written, as a shift in place would overwrite values
    // its neighbours still need.
    for (int i = 0; i < numSteps; ++i)
        ids[(size_t) i] = juce::jmax (1, menus[(size_t) i].getSelectedId());

    rotateStepIds (ids, commandId);

    for (int i = 0; i < numSteps; ++i)
        menus[(size_t) i].setSelectedId (ids[(size_t) i], juce::sendNotificationAsync);
}

void PrmStepMenuPanel::resized()
{
    const int h = juce::jmax (0, getHeight() - 2);

    // Columns are 58 pixels wide with one pixel free on either side: step 2 starts at x = 117 and
    // is 56 wide.
    for (int i = 0; i < numSteps; ++i)
        menus[(size_t) i].setBounds (columnWidth * i + 1, 1, columnWidth - 2, h);
}
