#pragma once

#include "gui/look/KelCLAF_DropMenuLooks.h"
#include "gui/look/KelCLAF_SwitchButtonLooks.h"
#include "gui/widgets/AniControls.h"
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelTreeBinder.h"

#include <array>

class MasterData;
class ShapeSelComp;

// The grid of the forty play-effect shapes that a shape selector opens in a
// call-out box: ten rows of four, the selector's shape lit. A click stores
// the clicked shape in the selector and closes the box. The box may outlive
// the selector (its lane is re-bound, the editor closes), so the selector is
// held weakly and a click on a gone selector only closes the box.
class PlyFxPanel : public juce::Component
{
public:
    static constexpr int numShapes = 40;
    static constexpr int numColumns = 4;
    static constexpr int radioGroup = 1000;

    // selectedIndex 0..39 lights that shape; any other index lights none.
    PlyFxPanel (int selectedIndex, ShapeSelComp* owner);
    ~PlyFxPanel() override;

    void resized() override;

    AniButton& getButton (int index) { return buttons[(size_t) juce::jlimit (0, numShapes - 1, index)]; }

private:
    void chooseShape (int index);

    juce::SharedResourcePointer<KelCLAF_PlyFxButton> look;
    juce::SharedResourcePointer<KelGuiPalette> palette;
    std::array<AniButton, numShapes> buttons;
    juce::Component::SafePointer<ShapeSelComp> owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlyFxPanel)
};

// The transparent cover over a shape selector's menu: it takes the clicks
// that the menu itself would turn into a list, and opens the shape grid.
class ShapeSelCompOverlay : public juce::Component
{
public:
    explicit ShapeSelCompOverlay (ShapeSelComp& selector) : owner (selector) {}

    void mouseDown (const juce::MouseEvent&) override;

private:
    ShapeSelComp& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeSelCompOverlay)
};

// The play-effect shape of one step: a menu of the items "1" to "40" (shape
// ids) drawn as the chosen shape, bound to prefix + (10 + step). A stored id
// outside 1..40 selects nothing and is left as it is until the user chooses.
class ShapeSelComp : public juce::Component
{
public:
    static constexpr int numShapes = PlyFxPanel::numShapes;
    // Random shapes come from the first 36: the last four are chosen by hand.
    static constexpr int numRandomShapes = 36;

    ShapeSelComp();
    ~ShapeSelComp() override;

    void setTree (juce::ValueTree stepTree, const juce::String& prefix, int step);

    // reset: shape 1; otherwise one of shapes 1..36 at random.
    void randomize (bool reset);

    // Opens the shape grid over the editor, pointing at this selector; outside
    // an editor nothing opens.
    void openShapePanel();
    // Closes the grid if it is open.
    void dismissShapePanel();
    juce::CallOutBox* getOpenShapePanel() const noexcept { return openBox.getComponent(); }
    PlyFxPanel* getOpenPlyFxPanel() const noexcept { return openPanel.getComponent(); }

    void resized() override;

    int getStep() const noexcept { return step; }

    juce::ComboBox menu;

private:
    juce::SharedResourcePointer<KelCLAF_PlyFxMenu> look;
    juce::SharedResourcePointer<KelTreeBinder> binder;
    juce::SharedResourcePointer<KelGuiPalette> palette;
    int step = 0;
    ShapeSelCompOverlay overlay { *this };
    juce::Random random;
    juce::Component::SafePointer<juce::CallOutBox> openBox;
    juce::Component::SafePointer<PlyFxPanel> openPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapeSelComp)
};

// The play-effect lane's strip of sixteen shape selectors above its cells,
// bound to prefix + (10 + step).
class PrmStepPlyFxBtnPanel : public KelGuiBase
{
public:
    static constexpr int numSteps = 16;
    static constexpr int columnWidth = 58;

    // The data model is not needed: the selectors write the tree, which the
    // model follows.
    PrmStepPlyFxBtnPanel (int lane, juce::ValueTree stepTree, MasterData* model);
    ~PrmStepPlyFxBtnPanel() override;

    void setTree (juce::ValueTree stepTree, const juce::String& prefix);

    // reset: every unlocked step up to the last one returns to shape 1.
    // Otherwise each unlocked step is redrawn, with probability `density`.
    // `locked` holds sixteen flags, or is null for none.
    void randomize (bool reset, float density, const bool* locked);

    // 1001 and 1002: the track's steps were shifted left or right.
    void handleCommandMessage (int commandId) override;
    void resized() override;

    ShapeSelComp& getSelector (int step) { return selectors[(size_t) juce::jlimit (0, numSteps - 1, step)]; }
    int getLane() const noexcept { return lane; }

private:
    const int lane;
    int lastStep = numSteps - 1;
    std::array<ShapeSelComp, numSteps> selectors;
    juce::Random random;
    juce::ValueTree tree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrmStepPlyFxBtnPanel)
};
