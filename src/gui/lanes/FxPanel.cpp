/*
 * Builds and wires the step effects panel: settings on the left, a unit and a step row per slot on
 * the right. The constructor sets up the controls, and setTree later binds them to the state tree.
 * The step size slider governs the length of the rows: its callback, its value object, command
 * 1000 and setTree all lead to applyStepCount, which reads the slider through getStepSize. The
 * dice and reset buttons go through editStepFxRow, which also reads the step locks in the data
 * model. setStepFxMidiMode swaps the rows and LEDs for the trigger pads.
 */
#include "gui/lanes/FxPanel.h"

#include "gui/look/KelControlProps.h"
#include "gui/widgets/KelSetupSteps.h"
#include "model/MasterData.h"

#include <cmath>
#include <utility>

namespace
{
// Both arrays are read by slot or track index and hold keys of the state tree, so reordering them
// would bind a control to another slot's or track's data.
constexpr const char* fxPanelRowPrefixes[] = { "B_C_M_l", "B_C_N_l", "B_C_O_l", "B_C_P_l" };
constexpr const char* fxPanelTrackSwitchKeys[] = { "B_H_A_v", "B_H_B_v", "B_H_C_v", "B_H_D_v", "B_H_E_v" };
const juce::Identifier fxPanelStepSizeKey { "B_I_a" };
const juce::Identifier fxPanelDirectionKey { "B_I_b" };
const juce::Identifier fxPanelDivideKey { "B_I_c" };

constexpr int fxPanelStepRowLane = 12;
// Zero-based, so 15 means sixteen steps.
constexpr int fxPanelLastStep = 15;

void fxPanelSetNumber (juce::Component& c, const juce::Identifier& id, float value)
{
    c.getProperties().set (id, (double) value);
}

// The two menus of the clock settings share everything but their items.
void fxPanelSetUpMenu (AniCombo& menu, juce::Colour background)
{
    fxPanelSetNumber (menu, kelprops::fontsize, 0.75f);
    fxPanelSetNumber (menu, kelprops::arrowsize, 0.09f);
    menu.setColour (juce::ComboBox::backgroundColourId, background);
    menu.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff4a4a4a));
    menu.setColour (juce::ComboBox::textColourId, juce::Colour (0xffe0e0e0));
    menu.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xff999999));
    menu.baseColour = background;
    menu.amount = 0.09f;
}
} // namespace

FxPanel::FxPanel (MasterData& dataModel)
    : triggerPads (dataModel),
      leds (dataModel),
      model (dataModel)
{
    // Children paint in the order they are added, so the two shapes come first and stay behind the
    // controls.
    background.setFill ((*palette)[30]);
    bottomLine.setFill ((*palette)[33]);

    for (auto* path : { &background, &bottomLine })
    {
        path->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (path);
    }

    addAndMakeVisible (leds);
    addAndMakeVisible (centreTabs);

    for (int k = 0; k < numSlots; ++k)
    {
        auto& row = stepRows[(size_t) k];
        addAndMakeVisible (row);
        row.setStepColour ((*palette)[KelGuiPalette::firstSlotColour + k]);
        row.setTooltip ("Toggles the grid state");
    }

    for (int k = 0; k < numSlots; ++k)
    {
        // The panel owns the units through these pointers; adding one as a child does not pass on
        // ownership. A unit gets the same slot colour as its step row.
        units[(size_t) k] = std::make_unique<FxUnit> (k, (*palette)[KelGuiPalette::firstSlotColour + k]);
        addAndMakeVisible (*units[(size_t) k]);
    }

    // Added without being shown; setStepFxMidiMode makes it visible.
    addChildComponent (triggerPads);

    for (int n = 0; n < numTracks; ++n)
    {
        auto& button = trackSwitches[(size_t) n];
        setupTextButton (button, "Track " + juce::String (n + 1), true, 0.9f, 1.0f, (*palette)[22], (*palette)[23],
                         (*palette)[24], (*palette)[25], *this);
        button.setTooltip ("Toggles Step FX on/off on this track");
        button.getProperties().set (kelprops::fontface, "Medium");
        fxPanelSetNumber (button, kelprops::corner, 2.0f);
        fxPanelSetNumber (button, kelprops::scale, 1.06f);
        button.onColour = (*palette)[22];
        button.offColour = (*palette)[23];
        button.onAmount = 0.6f;
        button.offAmount = 0.15f;
        button.setLookAndFeel (&trackSwitchLook.get());
    }

    addAndMakeVisible (stepSize);
    stepSize.setName ("Step Size");
    stepSize.setTooltip ("Sets the step size");
    stepSize.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    stepSize.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    stepSize.setRange (0.0, (double) fxPanelLastStep, 1.0);
    // The value is the index of the last step, and the text function below adds one, so 15 reads
    // as 16.
    stepSize.setValue ((double) fxPanelLastStep, juce::dontSendNotification);
    fxPanelSetNumber (stepSize, kelprops::barflag, 0.0f);
    stepSize.getProperties().set ("dispbipolar", 0);
    fxPanelSetNumber (stepSize, kelprops::maxval, 1.0f);
    stepSize.getProperties().set ("outline", 1);
    fxPanelSetNumber (stepSize, kelprops::fontsize, 0.9f);
    stepSize.setColour (juce::Slider::thumbColourId, juce::Colour (0x26dcdcdc));
    stepSize.setColour (juce::Slider::trackColourId, juce::Colour (0xff707070));
    stepSize.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd5d5d5));
    stepSize.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff606060));
    stepSize.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xffa0a0a0));
    stepSize.textFromValueFunction = [] (double v) { return juce::String ((int) v + 1); };
    stepSize.setLookAndFeel (&sizeLook.get());
    stepSize.onValueChange = [this] { applyStepCount(); };
    // The stored value also changes without the slider telling (a pattern
    // switch, a preset): its value object hears those.
    stepSize.getValueObject().addListener (this);

    const auto menuBackground = (*palette)[23].brighter (0.05f);

    addAndMakeVisible (direction);
    // Ids start at 1 because a JUCE combo box keeps 0 for no selection.
    for (auto [text, id] : { std::pair { ">", 1 }, { "<", 2 }, { "><1", 3 }, { "><2", 4 }, { "?1", 5 }, { "?2", 6 } })
        direction.addItem (text, id);
    direction.setTooltip ("Selects the running direction");
    fxPanelSetUpMenu (direction, menuBackground);
    direction.setLookAndFeel (&directionLook.get());

    addAndMakeVisible (clockDivide);
    for (auto [text, id] : { std::pair { "1/1", 1 }, { "1/2", 2 }, { "1/4", 3 }, { "1/8", 4 } })
        clockDivide.addItem (text, id);
    clockDivide.setTooltip ("Selects the clock divide factor");
    fxPanelSetUpMenu (clockDivide, menuBackground);
    clockDivide.setLookAndFeel (&divideLook.get());

    for (int k = 0; k < numSlots; ++k)
    {
        const auto slotColour = (*palette)[KelGuiPalette::firstSlotColour + k];
        const auto dim = slotColour.darker (0.7f);

        for (int reset = 0; reset < 2; ++reset)
        {
            auto& button = reset == 0 ? diceButtons[(size_t) k] : resetButtons[(size_t) k];
            const juce::String name = reset == 0 ? "dice" : "reset";

            setupTextButton (button, name, false, 0.7f, 4.0f, slotColour, dim, slotColour, dim, *this);
            button.getProperties().set (kelprops::svgname, name);
            fxPanelSetNumber (button, kelprops::scale, 0.99f);
            button.setTooltip (reset == 0 ? "Randomizes grid states" : "Resets the grid states");
            button.onColour = slotColour;
            button.offColour = dim;
            button.onAmount = 0.6f;
            button.offAmount = 0.15f;
            button.setLookAndFeel (&diceLook.get());
            // The number packs slot and action: slot 2 gives 4 for dice and 5 for reset, and
            // editStepFxRow takes it apart with / 2 and % 2. It is captured by value, so each
            // button keeps its own.
            button.onClick = [this, operation = 2 * k + reset] { editStepFxRow (operation); };
        }
    }

    // Gives the rows their length even before a tree is set.
    applyStepCount();
}

FxPanel::~FxPanel()
{
    stepSize.getValueObject().removeListener (this);

    // The controls do not own their looks, and JUCE expects no component to be using a look when
    // it is deleted. A control that is given a look in the constructor needs its reset here.
    for (auto& button : trackSwitches)
        button.setLookAndFeel (nullptr);
    for (auto& button : diceButtons)
        button.setLookAndFeel (nullptr);
    for (auto& button : resetButtons)
        button.setLookAndFeel (nullptr);

    stepSize.setLookAndFeel (nullptr);
    direction.setLookAndFeel (nullptr);
    clockDivide.setLookAndFeel (nullptr);
}

void FxPanel::setTree (juce::ValueTree state)
{
    tree = state;
    centreTabs.setModelTree (state);

    auto stepTree = state.getChildWithName ("stepmodetree");

    // Without this child the controls bound here keep their earlier bindings, while the tabs and
    // units still get the new state.
    if (stepTree.isValid())
    {
        for (int k = 0; k < numSlots; ++k)
            stepRows[(size_t) k].attachToTree (stepTree, fxPanelRowPrefixes[k], fxPanelStepRowLane, false);

        for (int n = 0; n < numTracks; ++n)
            binder->bindButton (stepTree, fxPanelTrackSwitchKeys[n], true, trackSwitches[(size_t) n]);

        // The range has to match the slider's setRange call in the constructor: whole steps from 0
        // to 15.
        binder->bindSlider (stepTree, fxPanelStepSizeKey, (float) fxPanelLastStep,
                            juce::NormalisableRange<double> (0.0, (double) fxPanelLastStep, 1.0), stepSize);
        binder->bindComboBox (stepTree, fxPanelDirectionKey, 1, direction);
        binder->bindComboBox (stepTree, fxPanelDivideKey, 1, clockDivide);
    }

    for (auto& unit : units)
        unit->setTree (state);

    // Runs after the binding, so the rows take the length that the slider holds now.
    applyStepCount();
}

int FxPanel::getStepSize() const noexcept
{
    const auto v = stepSize.getValue();
    // The finite test comes first because casting a NaN to int is undefined; such a value counts
    // as the full sixteen steps. The cast drops any fraction, so 7.9 gives 7.
    return std::isfinite (v) ? juce::jlimit (0, fxPanelLastStep, (int) v) : fxPanelLastStep;
}

void FxPanel::applyStepCount()
{
    const int s = getStepSize();

    for (auto& row : stepRows)
        row.setLastStep (s);
}

void FxPanel::valueChanged (juce::Value&)
{
    // The argument is ignored and the slider read again, so the limits in getStepSize apply on
    // this route too.
    applyStepCount();
}

void FxPanel::editStepFxRow (int operation)
{
    // Valid operations run from 0 to 2 * numSlots - 1; a number outside that would index outside
    // the rows.
    if (! juce::isPositiveAndBelow (operation, 2 * numSlots))
        return;

    const int s = getStepSize();
    // With a size value of 7, cells 8 and up are marked locked whatever their own flag says.
    bool locked[Mbutton::numCells] {};

    // The lock lane's flags, copied at once, and every step past the size.
    for (int i = 0; i < Mbutton::numCells; ++i)
        locked[i] = model.stepMode.samplerData.stepLocks[(size_t) i] || i > s;

    auto& row = stepRows[(size_t) (operation / 2)];
    // The row gets the current length before its cells change. Odd operation numbers pass true,
    // which is the reset case.
    row.setLastStep (s);
    row.randomize (operation % 2 == 1, 1.0f, locked);
}

void FxPanel::setTriggerNotes (const std::array<int, 4>& notes)
{
    triggerPads.setTriggerNotes (notes);
}

void FxPanel::setStepFxMidiMode (bool on)
{
    stepFxMidiMode = on;
    // Pads and rows share the strip at the bottom of the panel (see resized), so one has to hide
    // when the other shows.
    triggerPads.setVisible (on);
    leds.setVisible (! on);

    for (auto& row : stepRows)
        row.setVisible (! on);
}

void FxPanel::handleCommandMessage (int commandId)
{
    // JUCE delivers these numbers from postCommandMessage, so they are handled later on the
    // message thread and not inside the sender's call. Other numbers are ignored.
    if (commandId == 1000)
        applyStepCount();
    else if (commandId == 5000)
        centreTabs.setSelectedTab (0);
}

void FxPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    // The step area has first claim on the width. On a panel no wider than that, L is 0 and the
    // size helper turns negative widths on the left into 0.
    const int R = juce::jmin (W, stepAreaWidth);
    const int L = W - R;
    const auto size = [] (int v) { return juce::jmax (0, v); };

    centreTabs.setBounds (0, 1, size (L - 3), size (juce::jmin (H - 2, 20)));

    juce::Path backgroundShape;
    // The test keeps both sides of the rectangle above zero; when it fails, the empty path clears
    // the old shape.
    if (L - 4 > 0 && H - 1 > 22)
        backgroundShape.addRectangle (juce::Rectangle<int> (0, 22, L - 4, H - 23).toFloat());
    background.setPath (backgroundShape);

    juce::Path lineShape;
    if (L - 4 > 0)
        lineShape.addRectangle (juce::Rectangle<int> (0, H - 2, L - 4, 1).toFloat());
    bottomLine.setPath (lineShape);

    // With L = 200, t is 61: the menus start at 8 and 69, each 55 wide, and the slider starts at
    // 130. The slider's width, 58, is worked out from what remains, so it takes up the pixels lost
    // to truncation.
    const int t = (int) ((double) (L - 14) * 0.333333);
    direction.setBounds (8, 30, size (t - 6), 18);
    clockDivide.setBounds (t + 8, 30, size (t - 6), 18);
    stepSize.setBounds (2 * t + 8, 30, size (L - 20 - 2 * t), 18);

    // At 20 pixels per switch, the fifth ends at y 156, clear of the buttons that start at 163.
    for (int n = 0; n < numTracks; ++n)
        trackSwitches[(size_t) n].setBounds (16, 60 + 20 * n, size (L - 36), 16);

    // With L = 200 and H = 400, q is 46 and h is 116. Dice buttons span y 163 to 277 and reset
    // buttons 279 to 394; the reset height comes from the remainder, so an odd pixel goes there.
    const int q = (int) ((double) (L - 16) * 0.25);
    const int h = (int) ((double) (H - 167) * 0.5);

    for (int k = 0; k < numSlots; ++k)
    {
        diceButtons[(size_t) k].setBounds (7 + k * q, 163, size (q - 2), size (h - 2));
        resetButtons[(size_t) k].setBounds (7 + k * q, 163 + h, size (q - 2), size (H - 169 - h));
    }

    // Units are 229 wide at a pitch of 232, which leaves 3 pixels between them. They end at H -
    // 111, just above the LEDs at H - 106.
    for (int k = 0; k < numSlots; ++k)
        units[(size_t) k]->setBounds (L + 232 * k + 2, 1, 229, size (H - 112));

    leds.setBounds (L, H - 106, R, 2);
    triggerPads.setBounds (L, H - bottomStripHeight, R, bottomStripHeight);

    // Rows are 24 high at a pitch of 26, so four of them need 102 pixels of the strip.
    for (int k = 0; k < numSlots; ++k)
        stepRows[(size_t) k].setBounds (L, H - bottomStripHeight + 26 * k, R, 24);
}
