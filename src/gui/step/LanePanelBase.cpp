/*
 * Supplies what lane strips share: a tab outline, a menu button and the small menu it opens. A
 * click that switches the button on launches the menu in a call-out box over the editor, and the
 * menu calls back through applyLaneOperation() and clearLane(), which do nothing until a derived
 * lane overrides them. The menu's destructor calls lanePopupClosed(), and a timer then switches
 * the button off. Either side may go first, so the lane keeps an alive flag and closes an open
 * menu in its destructor.
 */
#include "gui/step/LanePanelBase.h"

#include "gui/editor/EditorAccess.h"
#include "gui/look/KelControlProps.h"
#include "gui/widgets/KelSetupSteps.h"

namespace
{
const juce::Colour lanePopupButtonColour { 0xff5a5b5c };
const juce::Colour lanePopupTextColour { 0xffc0c0c0 };
const juce::Colour lanePopupBackground { 0xff404143 };
const juce::Colour lanePopupOutline { 0x00757575 };

// Shares of the editor's size, cut to whole pixels: a 1210 by 810 editor gets a 96 by 48 menu.
constexpr double lanePopupWidthFactor = 0.08, lanePopupHeightFactor = 0.06;
} // namespace

// Rounds the left corners and keeps the right ones square, running clockwise from the left edge;
// an empty area gives an empty path.
juce::Path laneTabShape (juce::Rectangle<float> area)
{
    juce::Path shape;

    if (area.isEmpty())
        return shape;

    const float x = area.getX(), y = area.getY(), right = area.getRight(), bottom = area.getBottom();
    // Half the side caps each radius, so two corners can't overlap in a small area: a height of 3
    // gives ry 1.5.
    const float rx = juce::jmin (area.getWidth() / 2.0f, 2.0f);
    const float ry = juce::jmin (area.getHeight() / 2.0f, 2.0f);
    // Control points at 0.45 of the radius from the corner give the soft
    // corner of the track tabs.
    constexpr float k = 0.45f;

    shape.startNewSubPath (x, y + ry);
    shape.cubicTo (x, y + k * ry, x + k * rx, y, x + rx, y);
    shape.lineTo (right, y);
    shape.lineTo (right, bottom);
    shape.lineTo (x + rx, bottom);
    shape.cubicTo (x + k * rx, bottom, x, bottom - k * ry, x, bottom - ry);
    shape.closeSubPath();
    return shape;
}

//==============================================================================
LanePopupMenuPanel::LanePopupMenuPanel (LanePanelBase& strip) : owner (&strip)
{
    const struct { AniButton& button; const char* text; const char* tooltip; } buttons[] = {
        { shiftLeftButton, "<", "Shifts the step parameters left" },
        { shiftRightButton, ">", "Shifts the step parameters right" },
        { clearButton, "Clear", "Resets the track grid states" },
    };

    for (const auto& b : buttons)
    {
        addAndMakeVisible (b.button);
        b.button.setButtonText (b.text);
        b.button.setLookAndFeel (&look.get());
        b.button.setColour (juce::TextButton::buttonColourId, lanePopupButtonColour);
        b.button.setColour (juce::TextButton::buttonOnColourId, lanePopupButtonColour);
        b.button.setColour (juce::TextButton::textColourOnId, lanePopupTextColour);
        b.button.setColour (juce::TextButton::textColourOffId, lanePopupTextColour);
        b.button.getProperties().set (kelprops::fontsize, 0.78);
        b.button.getProperties().set (kelprops::fontface, "Medium");
        b.button.getProperties().set (kelprops::corner, 2.0);
        b.button.setTooltip (b.tooltip);
        b.button.onColour = lanePopupButtonColour;
        b.button.offColour = lanePopupButtonColour;
        b.button.onAmount = 0.0f;
        b.button.offAmount = 0.15f;
    }

    // The arrows leave the menu open, so a strip can be shifted several steps.
    shiftLeftButton.onClick = [this] { if (owner != nullptr) owner->applyLaneOperation (2); };
    shiftRightButton.onClick = [this] { if (owner != nullptr) owner->applyLaneOperation (3); };
    clearButton.onClick = [this] { clearAndClose(); };
}

LanePopupMenuPanel::~LanePopupMenuPanel()
{
    for (auto* b : { &shiftLeftButton, &shiftRightButton, &clearButton })
        b->setLookAndFeel (nullptr);

    // Runs however the menu was closed, so the lane's button is released in each case.
    if (owner != nullptr)
        owner->lanePopupClosed();
}

void LanePopupMenuPanel::clearAndClose()
{
    if (owner != nullptr)
        owner->clearLane();

    // A menu that isn't inside a call-out box just clears the lane.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

void LanePopupMenuPanel::resized()
{
    const int W = juce::jmax (0, getWidth() - 8);
    const int H = juce::jmax (0, getHeight() - 8);
    // The arrows share the upper half and "Clear" fills the lower. At 96 by 48, W is 88, H 40 and
    // r 20: the arrows are 43 by 16 at x 4 and 49, and "Clear" is 88 by 16 at y 26.
    const int r = juce::jmin (H, (int) (H * 0.5));
    const int half = juce::jmin (W, (int) (W * 0.5));
    const int rowHeight = juce::jmax (0, H - r - 4);

    shiftLeftButton.setBounds (4, 6, juce::jmax (0, half - 1), rowHeight);
    shiftRightButton.setBounds (half + 5, 6, juce::jmax (0, W - half - 1), rowHeight);
    clearButton.setBounds (4, H - r + 6, W, juce::jmax (0, r - 4));
}

//==============================================================================
LanePanelBase::LanePanelBase (MasterData& dataModel) : model (dataModel)
{
    alive = true;
}

LanePanelBase::~LanePanelBase()
{
    // Comes first because the menu's destructor may still reach this strip through
    // lanePopupClosed(), which must not start a timer on a strip being destroyed.
    alive = false;
    stopTimer (diceReleaseTimer);
    stopTimer (editFrameTimer);

    // The editor closing takes its strips with it: an open menu goes too, so
    // nothing is left over the closed editor.
    dismissLanePopup();

    diceButton.setLookAndFeel (nullptr);
    editButton.setLookAndFeel (nullptr);
}

// Receives 2 and 3 from the menu's arrows; a lane that can shift its steps overrides it.
void LanePanelBase::applyLaneOperation (int) {}

void LanePanelBase::clearLane() {}

void LanePanelBase::setupDiceButton()
{
    // Runs before the settings below, which adjust the button further; a derived lane that wants
    // another icon sets it after this method.
    kelsetup::laneButton (*this, flatButtonLook.get(), *palette, diceButton, "Dice");

    diceButton.onColour = (*palette)[22];
    diceButton.offColour = (*palette)[23];
    diceButton.onAmount = 0.6f;
    diceButton.offAmount = 0.15f;

    diceButton.getProperties().set (kelprops::svgname, "menu2");
    diceButton.getProperties().set (kelprops::scale, 0.79);

    diceButton.onClick = [this]
    {
        // The toggle state stands for an open menu, so a click that switches the button off opens
        // nothing.
        if (diceButton.getToggleState())
            openLanePopup();
    };
}

void LanePanelBase::openLanePopup()
{
    auto* editor = findEditorAbove (*this);

    if (editor == nullptr)
        return;

    // openPopup tracks a single box, so an earlier one has to go before it is replaced.
    dismissLanePopup();

    auto menu = std::make_unique<LanePopupMenuPanel> (*this);
    menu->setSize ((int) (lanePopupWidthFactor * editor->getWidth()), (int) (lanePopupHeightFactor * editor->getHeight()));

    // The box becomes a child of the editor, so the button's area is converted to the editor's
    // coordinates.
    const auto target = editor->getLocalArea (&diceButton, diceButton.getLocalBounds());
    auto& box = juce::CallOutBox::launchAsynchronously (std::move (menu), target, editor);
    box.setColour (juce::BubbleComponent::backgroundColourId, lanePopupBackground);
    box.setColour (juce::BubbleComponent::outlineColourId, lanePopupOutline);
    openPopup = &box;
}

void LanePanelBase::dismissLanePopup()
{
    // The box belongs to the framework's modal machinery, which deletes it
    // (and the menu) once it has left the modal state.
    if (auto* box = openPopup.getComponent())
    {
        box->exitModalState (0);
        // Deletion comes later, so the box is hidden at once.
        box->setVisible (false);
    }

    openPopup = nullptr;
}

void LanePanelBase::lanePopupClosed()
{
    // Starting the timer again before it fires begins the wait anew.
    if (alive)
        startTimer (diceReleaseTimer, diceReleaseDelayMs);
}

void LanePanelBase::timerCallback (int timerId)
{
    switch (timerId)
    {
        case diceReleaseTimer:
            // Timers repeat, so this one is stopped to release the button once. The release is
            // silent and doesn't run onClick.
            stopTimer (diceReleaseTimer);
            diceButton.setToggleState (false, juce::dontSendNotification);
            break;

        case editFrameTimer:
            // Polled on each tick: the frame follows the edit button's state, and this timer goes
            // on until it is stopped elsewhere.
            backgroundPath3.setVisible (editButton.getToggleState());
            break;

        default:
            break;
    }
}
