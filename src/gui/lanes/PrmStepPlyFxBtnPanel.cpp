/*
 * Gives sixteen steps a shape each, picked from a pop-up grid. A step's combo box holds the value
 * and is bound to the state tree, while an overlay above it takes the click and opens the grid in
 * a call-out box inside the editor. The choice comes back as a selection in that combo box, so
 * picking, randomising, resetting and shifting all reach the state by the same binding. A selector
 * keeps track of its open box and closes it before opening another or being destroyed.
 */
#include "gui/lanes/PrmStepPlyFxBtnPanel.h"

#include "gui/editor/EditorAccess.h"
#include "gui/lanes/PrmStepMenuPanel.h"
#include "gui/look/KelControlProps.h"

namespace
{
const juce::Colour shapeMenuOutline { 0xff4a4a4a };
const juce::Colour shapeMenuText { 0xffc0c0c0 };
const juce::Colour shapePickerOutline { 0xff909090 };
constexpr double shapePickerWidthFactor = 0.1925, shapePickerHeightFactor = 0.4;
} // namespace

//==============================================================================
PlyFxPanel::PlyFxPanel (int selectedIndex, ShapeSelComp* selector) : owner (selector)
{
    const auto& colours = *palette;

    for (int i = 0; i < numShapes; ++i)
    {
        auto& button = buttons[(size_t) i];
        addAndMakeVisible (button);
        button.setLookAndFeel (&look.get());
        button.setClickingTogglesState (true);
        // The radio group keeps one button lit at most. Clicking the lit button leaves it lit but
        // still runs onClick, so picking the current shape again closes the grid too.
        button.setRadioGroupId (radioGroup);
        button.getProperties().set (kelprops::fontsize, 0.65);
        button.getProperties().set (kelprops::fontface, "SemiBold");
        button.setColour (juce::TextButton::buttonOnColourId, colours[22]);
        button.setColour (juce::TextButton::buttonColourId, colours[30].brighter (0.1f));
        button.setColour (juce::TextButton::textColourOnId, colours[24]);
        button.setColour (juce::TextButton::textColourOffId, colours[25].brighter (0.05f));
        button.getProperties().set (kelprops::wave, i);
        button.onColour = colours[22];
        button.offColour = colours[30].brighter (0.1f);
        button.onAmount = 0.6f;
        button.offAmount = 0.1f;
        button.onClick = [this, i] { chooseShape (i); };
    }

    // A combo box without a selection reports index -1, in which case no button is lit. Marking
    // the button without a notification keeps chooseShape from running while the grid is being
    // built.
    if (juce::isPositiveAndBelow (selectedIndex, numShapes))
        buttons[(size_t) selectedIndex].setToggleState (true, juce::dontSendNotification);
}

PlyFxPanel::~PlyFxPanel()
{
    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

// Works on the item index, counted from 0, not on the combo box id. The owner pointer is null once
// the selector has gone, and then the click just closes the box.
void PlyFxPanel::chooseShape (int index)
{
    // The selector is told first: closing the box may delete this panel.
    if (auto* selector = owner.getComponent())
        selector->menu.setSelectedItemIndex (index, juce::sendNotificationAsync);

    // Outside a call-out box the search finds nothing and the panel stays as it is.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

void PlyFxPanel::resized()
{
    // Sizes are cut to whole pixels after taking off a one-pixel border on both sides: a width of
    // 205 gives cells of 50, with column 1 starting at x = 51.
    const int cw = (int) ((getWidth() - 2) * 0.25);
    const int rh = (int) ((getHeight() - 2) * 0.1);

    for (int i = 0; i < numShapes; ++i)
    {
        const int r = i / numColumns, c = i % numColumns;
        buttons[(size_t) i].setBounds (1 + c * cw, 1 + r * rh, juce::jmax (0, cw), juce::jmax (0, rh));
    }
}

//==============================================================================
void ShapeSelCompOverlay::mouseDown (const juce::MouseEvent&)
{
    owner.openShapePanel();
}

//==============================================================================
ShapeSelComp::ShapeSelComp()
{
    random.setSeedRandomly();

    // Ids start at 1 because a combo box uses 0 for "nothing selected". Id and item index
    // therefore differ by one throughout: id 5 is index 4.
    for (int id = 1; id <= numShapes; ++id)
        menu.addItem (juce::String (id), id);

    addAndMakeVisible (menu);
    menu.setLookAndFeel (&look.get());
    menu.getProperties().set (kelprops::fontsize, 0.5);
    menu.getProperties().set (kelprops::arrowsize, 0.15);
    menu.setColour (juce::ComboBox::backgroundColourId, (*palette)[30]);
    menu.setColour (juce::ComboBox::outlineColourId, shapeMenuOutline);
    menu.setColour (juce::ComboBox::textColourId, shapeMenuText);
    // The framework's list would offer the ids as numbers: the overlay opens
    // the shape grid instead.
    menu.setInterceptsMouseClicks (false, false);

    // Added after the menu, so it lies on top and receives the clicks that the menu lets through.
    addAndMakeVisible (overlay);
}

ShapeSelComp::~ShapeSelComp()
{
    // The box belongs to the editor's component tree, not to this selector, so it would otherwise
    // stay open after the selector is gone.
    dismissShapePanel();
    menu.setLookAndFeel (nullptr);
}

void ShapeSelComp::setTree (juce::ValueTree stepTree, const juce::String& prefix, int stepIndex)
{
    step = stepIndex;
    // Step 3 is bound to prefix + "13"; the default of 1 is the first shape's id.
    binder->bindComboBox (stepTree, prefix + juce::String (10 + stepIndex), 1, menu);
}

void ShapeSelComp::randomize (bool reset)
{
    // A reset selects index 0, the first shape. A random draw lies between 0 and numRandomShapes -
    // 1, so that constant limits which shapes chance can pick.
    const int index = reset ? 0 : random.nextInt (numRandomShapes);
    menu.setSelectedItemIndex (index, juce::sendNotificationAsync);
}

void ShapeSelComp::openShapePanel()
{
    // The editor serves as the box's parent and as the measure for its size, so without one above
    // this component nothing opens.
    auto* editor = findEditorAbove (*this);

    if (editor == nullptr)
        return;

    dismissShapePanel();

    // The grid scales with the editor: an editor 1000 pixels wide gives a grid of 192, as the
    // fraction is dropped.
    auto panel = std::make_unique<PlyFxPanel> (menu.getSelectedItemIndex(), this);
    panel->setSize ((int) (shapePickerWidthFactor * editor->getWidth()), (int) (shapePickerHeightFactor * editor->getHeight()));
    // Taken before the launch below, which moves ownership to the box and leaves the unique_ptr
    // empty.
    openPanel = panel.get();

    // The box is placed in the editor's coordinates, so the menu's bounds are converted to them
    // before they serve as the target it points at.
    const auto target = editor->getLocalArea (&menu, menu.getLocalBounds());
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (panel), target, editor);
    box.setColour (juce::BubbleComponent::backgroundColourId, (*palette)[30]);
    box.setColour (juce::BubbleComponent::outlineColourId, shapePickerOutline);
    openBox = &box;
}

void ShapeSelComp::dismissShapePanel()
{
    // The framework deletes the box (and the grid in it) once it has left
    // the modal state.
    if (auto* box = openBox.getComponent())
    {
        // Leaving the modal state does not delete the box at once, so it is also hidden to vanish
        // immediately. A box that the user has already closed and that has been deleted reads as
        // null here and is skipped.
        box->exitModalState (0);
        box->setVisible (false);
    }

    openBox = nullptr;
    openPanel = nullptr;
}

void ShapeSelComp::resized()
{
    menu.setBounds (getLocalBounds());
    overlay.setBounds (getLocalBounds());
}

//==============================================================================
PrmStepPlyFxBtnPanel::PrmStepPlyFxBtnPanel (int laneIndex, juce::ValueTree stepTree, MasterData*)
    : lane (laneIndex), tree (stepTree)
{
    random.setSeedRandomly();

    for (auto& selector : selectors)
        addAndMakeVisible (selector);
}

PrmStepPlyFxBtnPanel::~PrmStepPlyFxBtnPanel() = default;

void PrmStepPlyFxBtnPanel::setTree (juce::ValueTree stepTree, const juce::String& prefix)
{
    tree = stepTree;

    // The selectors build their own keys, so the strip passes the bare prefix and the step number.
    for (int i = 0; i < numSteps; ++i)
        selectors[(size_t) i].setTree (stepTree, prefix, i);
}

void PrmStepPlyFxBtnPanel::randomize (bool reset, float density, const bool* locked)
{
    const auto isLocked = [locked] (int step) { return locked != nullptr && locked[step]; };

    if (reset)
    {
        for (int i = 0; i <= lastStep; ++i)
            if (! isLocked (i))
                selectors[(size_t) i].randomize (true);

        return;
    }

    random.setSeedRandomly();

    // The strip's own generator decides whether a step changes, and the selector's generator then
    // decides which shape it gets. With a density of 0.5 about half of the unlocked steps are
    // drawn anew, some possibly landing on the shape they had.
    for (int i = 0; i <= lastStep; ++i)
    {
        // A draw of exactly 1 must not escape a density of 1.
        const auto u = juce::jmin (random.nextFloat(), 0.9999999f);

        if (density >= u && ! isLocked (i))
            selectors[(size_t) i].randomize (false);
    }
}

void PrmStepPlyFxBtnPanel::handleCommandMessage (int commandId)
{
    if (commandId != PrmStepMenuPanel::shiftLeftCommand && commandId != PrmStepMenuPanel::shiftRightCommand)
        return;

    // Collects the whole row before writing, since a selector changed early would pass its new
    // shape on to the next step.
    std::array<int, numSteps> ids {};
    for (int i = 0; i < numSteps; ++i)
        ids[(size_t) i] = selectors[(size_t) i].menu.getSelectedId();

    // The raw ids are rotated, so a 0 for "nothing selected" travels along with its step and is
    // only turned into index 0 when written back.
    rotateStepIds (ids, commandId);

    // A step whose stored id named no shape moves as shape 1.
    for (int i = 0; i < numSteps; ++i)
        selectors[(size_t) i].menu.setSelectedItemIndex (juce::jmax (0, ids[(size_t) i] - 1), juce::sendNotificationAsync);
}

void PrmStepPlyFxBtnPanel::resized()
{
    const int h = juce::jmax (0, getHeight() - 2);

    // One pixel stays free on both sides of a column, leaving a gap of two between neighbouring
    // selectors.
    for (int i = 0; i < numSteps; ++i)
        selectors[(size_t) i].setBounds (columnWidth * i + 1, 1, columnWidth - 2, h);
}
