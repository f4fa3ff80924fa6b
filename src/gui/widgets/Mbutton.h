#pragma once

#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelTreeBinder.h"
#include "gui/widgets/KelWidgetLooks.h"

#include <array>
#include <vector>

// The row of sixteen step switches of a lane (step on/off, lock, reverse,
// step-effect play). The switches take no mouse events: a press on the row
// toggles the switch under the pointer, and dragging on paints that new state
// onto every further switch the pointer enters.
class Mbutton : public juce::Component,
                public juce::SettableTooltipClient
{
public:
    static constexpr int numCells = 16;
    static constexpr int cellPitch = 58;
    static constexpr int reverseLane = 2;

    Mbutton();
    ~Mbutton() override;

    // Binds switch i to prefix + (10 + i) of the tree.
    void attachToTree (juce::ValueTree tree, const juce::String& prefix, int laneType, bool defaultOn);

    // Switches beyond the lane's last step are disabled and never found.
    void setLastStep (int step);
    int getLastStep() const noexcept { return lastStep; }

    // Rotates the states of the steps up to the last step by one place.
    void shiftSteps (bool right);
    // Turns every switch off, also those beyond the last step.
    void clearSteps();
    // reset: unlocked switches up to the last step go off. Otherwise each is
    // redrawn at random (see randomAll). `locked` holds at least lastStep + 1
    // flags, or is null for none.
    void randomize (bool reset, float density, const bool* locked);

    void setStepColour (juce::Colour);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    AniStepButton& getCell (int i) { return cells[(size_t) i]; }
    AniStepButton* getCurrentCell() const noexcept { return currentCell; }
    int getLastReleased() const noexcept { return lastReleased; }
    bool getPaintState() const noexcept { return paintState; }

    // Set by owners (the parameter lanes) whose dice ignore the density.
    bool randomAll = false;
    // Set by connect lanes, whose first step has nothing before it to
    // connect to: a shift leaves cell 0 where it is.
    bool keepFirstCell = false;

private:
    AniStepButton* findCellAt (juce::Point<float>);

    juce::SharedResourcePointer<kelwidgetlooks::StepButton> look;
    juce::SharedResourcePointer<KelGuiPalette> palette;
    juce::SharedResourcePointer<KelTreeBinder> binder;

    int laneType = 0;
    int lastStep = numCells - 1;
    int lastReleased = 0;
    std::vector<juce::Rectangle<int>> cellRects;
    std::array<AniStepButton, numCells> cells;
    AniStepButton* currentCell = nullptr;
    bool paintState = false;
    int hitY = 0, hitLeft = 0, hitRight = 0;
    const bool clearState = false;
    juce::Random random;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mbutton)
};
