#pragma once

#include "gui/look/KelCLAF_MSliderLooks.h"
#include "gui/look/KelCLAF_SmallMenu.h"
#include "gui/look/KelCLAF_StepButtonLooks.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"

#include <array>

// The 32 step sliders of one lane of the grid step editor. The sliders take
// no mouse input themselves: this panel routes every event to the slider
// under the pointer, so that one drag across the lane paints each step it
// crosses with the value at the pointer's height, and a drag past either end
// keeps editing the first or last step.
class StepSlider : public KelGuiBase
{
public:
    static constexpr int numSteps = 32;
    static constexpr int stepWidth = 25;

    StepSlider (int track, int lane);
    ~StepSlider() override;

    // Binds every step to its key in the track's pattern tree, with the
    // lane's range, default and value text.
    void bindPattern (juce::ValueTree patternTree);

    juce::Slider& getSlider (int step) { return sliders[(size_t) juce::jlimit (0, numSteps - 1, step)]; }
    juce::Slider* getCurrentSlider() const noexcept { return current; }

    // The visible step slider under a point of this panel, -1 for none.
    int sliderIndexAt (juce::Point<int> p) const;

    void resized() override;
    void paint (juce::Graphics&) override {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseMove (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override {}

private:
    void setupSlider (juce::Slider& slider, int index);
    void makeCurrent (juce::Slider* slider);
    void releaseCurrent (const juce::MouseEvent& e);

    juce::SharedResourcePointer<KelCLAF_MSlider> sliderLook;
    juce::SharedResourcePointer<KelTreeBinder> binder;

    juce::Array<juce::Rectangle<int>> stepRects;
    std::array<juce::Slider, numSteps> sliders;
    juce::Slider* current = nullptr;
    const int track, lane;
    int dragLineY = 0, dragMinX = 0, dragMaxX = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSlider)
};

// The step under a point among the step rectangles (left and top edges
// inclusive), -1 for none.
int gridStepIndexAt (const juce::Array<juce::Rectangle<int>>& steps, juce::Point<int> p);

// Where a drag looks for its step: the pointer's x held within the lane's
// drag range, on the lane's middle line.
juce::Point<int> gridStepDragPoint (juce::Point<int> pointer, int minX, int maxX, int lineY);

//==============================================================================
// The editor of one lane: its step sliders and, for the reverse lane, a row
// of 32 reverse switches above them, for the roll lane a row of 32 roll-shape
// menus below them.
class StepPanel : public KelGuiBase
{
public:
    StepPanel (int track, int lane);
    ~StepPanel() override;

    // Binds the sliders and the lane's row to the track's pattern tree.
    void bindPattern (juce::ValueTree patternTree, int pattern);

    StepSlider& getStepSlider() noexcept { return stepSlider; }
    AniCombo& getRollMenu (int step) { return rollMenus[(size_t) juce::jlimit (0, 31, step)]; }
    AniButton& getReverseSwitch (int step) { return reverseSwitches[(size_t) juce::jlimit (0, 31, step)]; }
    int getLane() const noexcept { return lane; }
    int getPattern() const noexcept { return pattern; }

    void resized() override;

    // The lane editor's layout in a w × h panel: the sliders' bounds and the
    // row's top and height (no row for lanes other than reverse and roll).
    struct Layout
    {
        juce::Rectangle<int> sliders;
        int rowY = 0, rowHeight = 0;
        bool hasRow = false;
    };
    static Layout layoutFor (int lane, int width, int height);

    // Item i of a row of 32 across a panel of width w.
    static juce::Rectangle<int> rowItem (int width, int rowY, int rowHeight, int i);

    static inline const juce::String rollTooltip { "Selects the volume shape of this step's roll" };

private:
    juce::SharedResourcePointer<KelTreeBinder> binder;
    juce::SharedResourcePointer<KelCLAF_SmallMenu> smallMenuLook;
    juce::SharedResourcePointer<KelCLAF_RvrsButton> reverseLook;

    std::array<AniCombo, 32> rollMenus;
    std::array<AniButton, 32> reverseSwitches;
    StepSlider stepSlider;
    const int track, lane;
    int pattern = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepPanel)
};
