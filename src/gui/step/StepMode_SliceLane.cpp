/*
 * Builds the five track rows, each with sixteen sample slots and its own controls, and keeps the
 * rules that span them: one edited track, one repeating preview and a play light that follows the
 * sequencer. A choice of track travels from a row's edit button through
 * StepMode_SliceLane::selectTrack to the main panel, which switches the tab. Both steps look for
 * the parent at the time of the call, so a row outside the panel selects nothing. Step settings
 * come from the model tree and are bound again by setModelTree, while a watchdog timer starts and
 * stops the faster timer that moves the lights.
 */
#include "gui/step/StepMode_SliceLane.h"

#include "gui/editor/EditorAccess.h"
#include "gui/look/KelControlProps.h"
#include "gui/step/StepMode_MainPanel.h"
#include "model/MasterData.h"
#include "model/ModelKey.h"

#include <cmath>

namespace
{
// Five rows of 50 px fill the 250 px that the main panel reserves for them, so a new pitch needs a
// new height there too.
constexpr int sliceLaneRowPitch = 50;
constexpr int sliceLaneLabelWidth = 18;
constexpr int sliceLaneMenuSide = 17;
constexpr int sliceLaneEditFrameMs = 200;
constexpr int sliceLaneLastStep = 15;

const juce::Colour sliceLaneNumberColour { 0xffc0c0c0 };
const juce::Colour sliceLaneEditFrameColour { 0xfffff352 };
const juce::Colour sliceLaneBoxOutline { 0xff4a4a4a };
const juce::Colour sliceLaneBoxText { 0xffe0e0e0 };
const juce::Colour sliceLaneBoxArrow { 0xff999999 };

const juce::String sliceLaneLockPrefix { "B_G_a" };
} // namespace

// The play lights ask this first, because the sequencer may be playing another pattern than the
// one on show, and its position would then mean nothing for the visible steps.
bool isShownPatternPlaying (const MasterData& model) noexcept
{
    const auto& stepMode = model.stepMode;
    return stepMode.currentStepPattern.load() == stepMode.currentPattern();
}

//==============================================================================
SliceLaneUnit::SliceLaneUnit (juce::AudioProcessorValueTreeState& parameters, int trackIndex,
                              std::array<MyAudioThumbnail*, 8> thumbnails, MasterData& dataModel)
    : LanePanelBase (dataModel),
      track (juce::jlimit (0, StepMode_SliceLane::numTracks - 1, trackIndex)),
      muteAttachment (parameters, ModelKeys::trackKey (track, "Q_a"), muteButton),
      soloAttachment (parameters, ModelKeys::trackKey (track, "Q_b"), soloButton)
{
    backgroundPath1.setFill ((*palette)[30]);
    backgroundPath2.setFill ((*palette)[30].brighter (0.1f));
    numberPath.setFill (sliceLaneNumberColour);
    backgroundPath3.setFill (sliceLaneEditFrameColour.brighter (0.1f));
    backgroundPath3.setVisible (false);

    // The number passes its presses to the row, which selects the track.
    for (auto* path : { &backgroundPath1, &backgroundPath2, &numberPath, &backgroundPath3 })
    {
        path->setInterceptsMouseClicks (false, false);
        addChildComponent (path);
    }
    // addChildComponent does not make a child visible, so the three permanent shapes are shown
    // here, while the edit frame stays hidden at first.
    for (auto* path : { &backgroundPath1, &backgroundPath2, &numberPath })
        path->setVisible (true);

    setupRowBox (directionBox, directionLook.get(), { ">", "<", "><1", "><2", "?1", "?2" }, "Selects the running direction");
    setupRowBox (divideBox, divideLook.get(), { "1/1", "1/2", "1/4", "1/8" }, "Selects the clock divide factor");

    addAndMakeVisible (stepCountBox);
    stepCountBox.setName ("Step Size");
    stepCountBox.setLookAndFeel (&sizeBoxLook.get());
    stepCountBox.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    stepCountBox.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    stepCountBox.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    // The value is the index of the last step, not the number of steps. The text adds one, so a
    // stored 7 reads "8" and 15 reads "16".
    stepCountBox.setRange (0.0, (double) sliceLaneLastStep, 1.0);
    stepCountBox.setValue ((double) sliceLaneLastStep, juce::dontSendNotification);
    stepCountBox.textFromValueFunction = [] (double v) { return juce::String (juce::roundToInt (v) + 1); };
    stepCountBox.setTooltip ("Sets the step size of this track");
    stepCountBox.getProperties().set (kelprops::barflag, false);
    stepCountBox.getProperties().set ("dispbipolar", false);
    stepCountBox.getProperties().set (kelprops::maxval, 1.0);
    stepCountBox.getProperties().set ("outline", true);
    stepCountBox.getProperties().set (kelprops::fontsize, 0.9);
    stepCountBox.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd5d5d5));
    stepCountBox.setColour (juce::Slider::thumbColourId, juce::Colour (0x26dcdcdc));
    stepCountBox.setColour (juce::Slider::trackColourId, juce::Colour (0xff707070));
    stepCountBox.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff606060));
    stepCountBox.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xffa0a0a0));
    // The handler touches all sixteen slots, which are created further down. Nothing between here
    // and there may change the value with a notification, or it would dereference an empty
    // pointer.
    stepCountBox.onValueChange = [this] { updateStepCount(); };

    setupRowButton (editButton, "E", "Opens parameter edit panel of this track");
    // The look and font size replace those that setupRowButton has just set, so these lines must
    // follow that call.
    editButton.setLookAndFeel (&editLook.get());
    editButton.getProperties().set (kelprops::fontsize, 0.79);
    editButton.getProperties().set (kelprops::scale, 0.98);
    editButton.getProperties().set (kelprops::svgname, "E");
    editButton.onClick = [this] { selectTrackFromButton(); };

    // Mute and solo are tied to processor parameters by the attachments made in the initialiser
    // list, so setModelTree does not bind them again.
    setupRowButton (muteButton, "M", "Mute");
    setupRowButton (soloButton, "S", "Solo");

    for (int s = 0; s < numSteps; ++s)
    {
        slots[(size_t) s] = std::make_unique<SliceLane_StepSamplePanel> (track, s, thumbnails, &dataModel);
        addAndMakeVisible (*slots[(size_t) s]);
    }

    setupDiceButton();
    diceButton.getProperties().set (kelprops::svgname, "menu3");
    diceButton.getProperties().set (kelprops::scale, 0.8);
    diceButton.setColour (juce::TextButton::textColourOffId, (*palette)[25].brighter (0.1f));
    diceButton.setTooltip ("Opens track menu");

    // The edit frame follows the edit-track button, which the tree, the
    // other rows and the main panel switch as well as a click.
    startTimer (editFrameTimer, sliceLaneEditFrameMs);

    // During construction the row has no parent yet, so a selection would reach no panel. The
    // delayed call repeats it once the row can be in place; the safe pointer covers a row that is
    // deleted before the delay ends.
    juce::Timer::callAfterDelay (reselectDelayMs, [safe = juce::Component::SafePointer<SliceLaneUnit> (this)]
    {
        if (safe == nullptr)
            return;

        safe->resized();
        if (safe->editButton.getToggleState())
            safe->selectTrackFromButton();
    });
}

SliceLaneUnit::~SliceLaneUnit()
{
    stopTimer (editFrameTimer);

    // The looks this row holds go before its base's buttons do.
    editButton.setLookAndFeel (nullptr);
    for (auto* button : { &muteButton, &soloButton })
        button->setLookAndFeel (nullptr);
    for (auto* box : { &directionBox, &divideBox })
        box->setLookAndFeel (nullptr);
    stepCountBox.setLookAndFeel (nullptr);
}

void SliceLaneUnit::setupRowButton (AniButton& button, const juce::String& text, const juce::String& tooltip)
{
    addAndMakeVisible (button);
    button.setButtonText (text);
    button.setLookAndFeel (&flatButtonLook.get());
    button.setClickingTogglesState (true);
    button.setTooltip (tooltip);
    button.getProperties().set (kelprops::fontsize, 0.9);
    button.getProperties().set (kelprops::fontface, "Medium");
    button.getProperties().set (kelprops::corner, 2.0);
    button.setColour (juce::TextButton::buttonOnColourId, (*palette)[22]);
    button.setColour (juce::TextButton::buttonColourId, (*palette)[23]);
    button.setColour (juce::TextButton::textColourOnId, (*palette)[24]);
    button.setColour (juce::TextButton::textColourOffId, (*palette)[25]);
    button.onColour = (*palette)[22];
    button.offColour = (*palette)[23];
    button.onAmount = 0.6f;
    button.offAmount = 0.15f;
}

void SliceLaneUnit::setupRowBox (AniCombo& box, juce::LookAndFeel& look, const juce::StringArray& items,
                                 const juce::String& tooltip)
{
    addAndMakeVisible (box);
    box.setLookAndFeel (&look);
    // Ids count from 1 because a combo box uses 0 for "nothing selected". The bound state holds
    // these ids, for example 3 for "1/4", so reordering the items would change the meaning of
    // stored patterns.
    box.addItemList (items, 1);
    box.setTooltip (tooltip);
    box.getProperties().set (kelprops::fontsize, 0.75);
    box.getProperties().set (kelprops::arrowsize, 0.09);

    const auto background = (*palette)[23].brighter (0.05f);
    box.setColour (juce::ComboBox::backgroundColourId, background);
    box.setColour (juce::ComboBox::outlineColourId, sliceLaneBoxOutline);
    box.setColour (juce::ComboBox::textColourId, sliceLaneBoxText);
    box.setColour (juce::ComboBox::arrowColourId, sliceLaneBoxArrow);
    box.baseColour = background;
    box.amount = 0.09f;
}

// Clamps instead of failing: -1 gives the first slot and 20 the last. A caller that wants a wrong
// step ignored has to check it first.
SliceLane_StepSamplePanel& SliceLaneUnit::getSlot (int step)
{
    return *slots[(size_t) juce::jlimit (0, numSteps - 1, step)];
}

//==============================================================================
void SliceLaneUnit::setModelTree (juce::ValueTree root)
{
    dismissLanePopup();
    modelTree = root;

    if (auto steps = stepTree(); steps.isValid())
    {
        // The values passed next to the keys (off, last step 15, item 1) match those that the
        // branch without a step tree falls back to. Keep the two sets alike.
        binder->bindButton (steps, "B_H_" + ModelKeys::trackLetter (track) + "_w", false, editButton);
        binder->bindSlider (steps, ModelKeys::trackKey (track, "Q_c"), (float) sliceLaneLastStep,
                            { 0.0, (double) sliceLaneLastStep, 1.0 }, stepCountBox);
        binder->bindComboBox (steps, ModelKeys::trackKey (track, "Q_d"), 1, directionBox);
        binder->bindComboBox (steps, ModelKeys::trackKey (track, "Q_e"), 1, divideBox);
    }
    else
    {
        // Left bound to the state before, a click would change a state that
        // is no longer shown.
        editButton.getToggleStateValue().referTo (juce::Value (juce::var (false)));
        stepCountBox.getValueObject().referTo (juce::Value (juce::var ((double) sliceLaneLastStep)));
        directionBox.getSelectedIdAsValue().referTo (juce::Value (juce::var (1)));
        divideBox.getSelectedIdAsValue().referTo (juce::Value (juce::var (1)));
    }

    for (auto& slot : slots)
        slot->setModelTree (root);

    // Only a lit button selects here. An unlit one would pass -1 and replace the lanes of another,
    // edited track with the step-effect panel.
    if (editButton.getToggleState())
        selectTrackFromButton();

    // Called directly because a new count equal to the old one raises no change, yet the lane area
    // still has to be told.
    updateStepCount();
}

void SliceLaneUnit::refreshStepSamples()
{
    for (auto& slot : slots)
        slot->refreshFromTree();
}

// Null while the row is outside the main panel or the tab has not been added yet. The offset of
// one skips the step-effect panel in tab 0.
juce::Component* SliceLaneUnit::laneAreaOfTrack() const
{
    if (auto* mainPanel = findParentComponentOfClass<StepMode_MainPanel>())
        if (track + 1 < mainPanel->tabs.getNumTabs())
            return mainPanel->tabs.getTabContentComponent (track + 1);

    return nullptr;
}

void SliceLaneUnit::updateStepCount()
{
    // The count comes from the state: anything that is no step number plays
    // all sixteen steps, as a missing count does.
    const double stored = stepCountBox.getValue();
    // The finite test has to come before the cast, since converting NaN to int is undefined. NaN
    // and both infinities give 15, 20 is held to 15 and -3 to 0. A count of 7 enables slots 0 to 7
    // and disables 8 to 15.
    const int last = std::isfinite (stored) ? (int) juce::jlimit (0.0, (double) sliceLaneLastStep, stored) : sliceLaneLastStep;

    for (int s = 0; s < numSteps; ++s)
        slots[(size_t) s]->setEnabled (s <= last);

    // A command message carries only a number, so the step index is added to the id. The sixteen
    // ids from stepCountCommand upwards must therefore stay free of other uses.
    if (auto* lanes = laneAreaOfTrack())
        lanes->postCommandMessage (stepCountCommand + last);
}

// A button that has just been switched off passes -1, so clicking the lit button of the edited
// track returns to the step-effect panel.
void SliceLaneUnit::selectTrackFromButton()
{
    if (auto* lane = findParentComponentOfClass<StepMode_SliceLane>())
        lane->selectTrack (editButton.getToggleState() ? track : -1);
}

void SliceLaneUnit::applyLaneOperation (int op)
{
    if (op != 2 && op != 3)
        return;

    auto* processor = findProcessorAbove (*this);

    if (processor == nullptr || processor->patterns == nullptr)
        return;

    // Maps the menu's numbers to the direction: op 2 becomes 0 for left and op 3 becomes 1 for
    // right. The lane area is then told the same direction by command.
    processor->patterns->rotateTrackSteps (track, op - 2);

    if (auto* lanes = laneAreaOfTrack())
        lanes->postCommandMessage (op == 2 ? shiftedLeftCommand : shiftedRightCommand);
}

void SliceLaneUnit::clearLane()
{
    const auto steps = stepTree();

    if (! steps.isValid())
        return;

    // The locks are read once before anything changes, so the slots and the pattern reset below
    // work from the same set.
    bool locked[numSteps] {};
    for (int s = 0; s < numSteps; ++s)
        locked[s] = steps[juce::Identifier (sliceLaneLockPrefix + ModelKeys::stepNumber (s))].toString().getIntValue() > 0;

    for (int s = 0; s < numSteps; ++s)
    {
        if (locked[s])
            continue;

        auto& slot = *slots[(size_t) s];
        slot.clearStepSample();
        // A cleared step is left switched on, and without a notification, so the button's click
        // handler does not run for each step.
        slot.stepButton.setToggleState (true, juce::dontSendNotification);
    }

    if (auto* processor = findProcessorAbove (*this); processor != nullptr && processor->patterns != nullptr)
        processor->patterns->resetTrackSteps (track, locked);
}

void SliceLaneUnit::updatePlayHighlight (bool follow)
{
    if (! follow)
    {
        // highlightedStep is -1 when no light is on, so it must be tested before it is used as an
        // index.
        if (highlightedStep >= 0)
            slots[(size_t) highlightedStep]->setStepLedLit (false);

        highlightedStep = -1;
        return;
    }

    const int current = model.stepMode.trackCurrentStep[(size_t) track].load();
    // Any negative position means no step, and anything above 15 is held to the last slot, so the
    // result is either -1 or a valid index.
    const int step = current < 0 ? -1 : juce::jmin (current, sliceLaneLastStep);

    // The timer calls far more often than the step changes; an unchanged step leaves the lights as
    // they are.
    if (step == highlightedStep)
        return;

    // The new step lights before the old one starts to fade, so a wrap from
    // the last step to the first never shows a moment without a light.
    if (step >= 0)
        slots[(size_t) step]->setStepLedLit (true);

    if (highlightedStep >= 0)
        slots[(size_t) highlightedStep]->setStepLedLit (false);

    highlightedStep = step;
}

//==============================================================================
void SliceLaneUnit::resized()
{
    const int W = getWidth(), H = getHeight();

    // The step area: the right-most 928 px, in 58 px columns under the step
    // numbers.
    const int c = juce::jmax (0, W - 6);
    // At a width of 994, c is 988 and the step area starts at 988 - 928 + 3 = 63. Each slot leaves
    // the first pixel of its column free, so slot 0 runs from 64 for 57 px and slot 15 ends at
    // 991, 3 px before the edge.
    const int stepsWidth = juce::jmin (c, stepAreaWidth);
    const int stepsX = c - stepsWidth + 3;

    for (int s = 0; s < numSteps; ++s)
        slots[(size_t) s]->setBounds (stepsX + stepColumnWidth * s + 1, 0, stepColumnWidth - 1, H);

    // The width left for the controls, 988 - 928 - 2 - 18 = 40 in the same example. It reaches
    // from 21 to 61, which leaves 2 px before the steps.
    const int d = juce::jmax (0, c - stepsWidth - 2 - sliceLaneLabelWidth);
    const int f = juce::jmax (0, H - 4);

    backgroundPath2.setPath (laneTabShape ({ 3.0f, 2.0f, (float) sliceLaneLabelWidth, (float) f }));

    juce::Path controlArea;
    if (d > 0 && f > 0)
        controlArea.addRectangle (21.0f, 2.0f, (float) d, (float) f);
    backgroundPath1.setPath (controlArea);

    const int s = juce::jmax (0, juce::jmin (f - 4, sliceLaneMenuSide));
    diceButton.setBounds (4, f - s, sliceLaneMenuSide, s);

    // The number gets what the menu button leaves. A row 46 px high has f = 42, so the button
    // takes 25 to 42, and the number is 19 px high from 4 to 23. mouseDown tests presses against
    // this same area.
    const int n = juce::jmax (0, f - 4 - s - 2);
    numberArea = { 4, 4, sliceLaneMenuSide, n };

    juce::Path number;
    if (n > 0)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (juce::Font ("SemiBold", 11.0f, juce::Font::plain).withPointHeight (11.0f),
                              juce::String (track + 1), 3.5f, 4.0f, (float) sliceLaneMenuSide, (float) n,
                              juce::Justification::centredTop, 1, 0.95f);
        glyphs.createPath (number);
    }
    numberPath.setPath (number);

    juce::Path editFrame;
    if (W >= 2 && H > 0)
    {
        editFrame.addRectangle (0.0f, 0.0f, 2.0f, (float) H);
        editFrame.addRectangle ((float) W - 2.0f, 0.0f, 2.0f, (float) H);
    }
    backgroundPath3.setPath (editFrame);

    const int t = juce::jmin (f, (int) ((float) f * 0.47f) + 1);
    const int u = f - t;

    const int G = juce::jmax (0, d - 6);
    const int K = juce::jmin (G, (int) ((float) G * 0.333333f));
    // K and L are each a third, rounded down, and the step count takes the rest, so no pixel is
    // lost: G = 34 gives 11, 11 and 12. The buttons below reuse L and so stand under the boxes.
    const int L = juce::jmin (G - K, K);
    const int upperHeight = juce::jmax (0, u - 7);
    directionBox.setBounds (27, 6, juce::jmax (0, K - 4), upperHeight);
    divideBox.setBounds (27 + K, 6, juce::jmax (0, L - 4), upperHeight);
    stepCountBox.setBounds (27 + K + L, 6, juce::jmax (0, G - K - L - 4), upperHeight);

    const int lowerY = f - t + 5;
    const int lowerHeight = juce::jmax (0, t - 5);
    const int w1 = juce::jmin (d, L);
    const int w2 = juce::jmin (d - w1, L);
    const int w3 = juce::jmin (d - w1 - w2, L);
    editButton.setBounds (27, lowerY, juce::jmax (0, w1 - 4), lowerHeight);
    muteButton.setBounds (27 + w1, lowerY, juce::jmax (0, w2 - 4), lowerHeight);
    soloButton.setBounds (27 + w1 + w2, lowerY, juce::jmax (0, w3 - 4), lowerHeight);
}

void SliceLaneUnit::mouseDown (const juce::MouseEvent& e)
{
    // A press on the number can only switch editing on. The notification is needed, because it
    // runs the click handler that selects the track.
    if (numberArea.contains (e.getPosition()) && ! editButton.getToggleState())
        editButton.setToggleState (true, juce::sendNotification);
}

//==============================================================================
StepMode_SliceLane::StepMode_SliceLane (juce::AudioProcessorValueTreeState& parameters,
                                        std::array<MyAudioThumbnail*, 8> thumbnails, MasterData& dataModel)
    : model (dataModel)
{
    for (int t = 0; t < numTracks; ++t)
    {
        rows[(size_t) t] = std::make_unique<SliceLaneUnit> (parameters, t, thumbnails, dataModel);
        addAndMakeVisible (*rows[(size_t) t]);
    }

    clipboard = StepSampleClipboard::empty();
    startTimer (watchdogTimer, watchdogIntervalMs);
}

StepMode_SliceLane::~StepMode_SliceLane()
{
    // The timer callback walks the rows, so both timers stop before the rows are destroyed.
    stopTimer (playHighlightTimer);
    stopTimer (watchdogTimer);
}

SliceLaneUnit& StepMode_SliceLane::getRow (int track)
{
    return *rows[(size_t) juce::jlimit (0, numTracks - 1, track)];
}

void StepMode_SliceLane::selectTrack (int track)
{
    // The other buttons go off silently; notified, each would select -1 and undo this choice. For
    // -1 the main panel clears the buttons itself.
    if (track >= 0)
        for (int t = 0; t < numTracks; ++t)
            if (t != track)
                rows[(size_t) t]->editButton.setToggleState (false, juce::dontSendNotification);

    if (auto* mainPanel = findParentComponentOfClass<StepMode_MainPanel>())
        mainPanel->selectEditTrack (track, false);
}

void StepMode_SliceLane::followEditTrack (int track)
{
    if (! juce::isPositiveAndBelow (track, numTracks))
        return;

    bool anotherIsEdited = false;
    for (int t = 0; t < numTracks; ++t)
        anotherIsEdited = anotherIsEdited || (t != track && rows[(size_t) t]->editButton.getToggleState());

    // Does nothing while the step-effect panel is shown or this track is already the edited one,
    // so following never opens the lanes by itself.
    if (! anotherIsEdited)
        return;

    selectTrack (track);
    // Lit last and silently: selectTrack has already cleared the other rows and switched the tab,
    // and a notification would select a second time.
    rows[(size_t) track]->editButton.setToggleState (true, juce::dontSendNotification);
}

void StepMode_SliceLane::setStepPreviewMode (int requestedMode)
{
    // Any mode but the one-shot one repeats, so one preview button always shows.
    const int mode = requestedMode == 0 ? 0 : 1;
    stepPreviewMode = mode;

    for (auto& row : rows)
    {
        for (int s = 0; s < SliceLaneUnit::numSteps; ++s)
        {
            auto& slot = row->getSlot (s);
            slot.previewButton.setVisible (mode == 0);
            slot.repeatButton.setVisible (mode == 1);

            // The repeat button is hidden in this mode, so one left on could no longer be switched
            // off by hand.
            if (mode == 0)
                slot.repeatButton.setToggleState (false, juce::dontSendNotification);
        }
    }
}

void StepMode_SliceLane::stopOtherRepeatPreviews (const SliceLane_StepSamplePanel& keep)
{
    // Slots are compared by address, so every repeat button but the one in `keep` goes off, in
    // whichever row it is.
    for (auto& row : rows)
        for (int s = 0; s < SliceLaneUnit::numSteps; ++s)
            if (auto& slot = row->getSlot (s); &slot != &keep)
                slot.repeatButton.setToggleState (false, juce::dontSendNotification);
}

void StepMode_SliceLane::updatePlayHighlights()
{
    // Asked once per pass, so that all rows follow or go dark together even if the pattern changes
    // meanwhile.
    const bool follow = isShownPatternPlaying (model);

    for (auto& row : rows)
        row->updatePlayHighlight (follow);
}

void StepMode_SliceLane::resized()
{
    int top = 0;

    for (auto& row : rows)
    {
        // Full rows start at 2, 52, 102 and so on and are 46 px high. With only 120 px the third
        // row gets 20 - 4 = 16, and the rows after it get no height.
        const int h = juce::jmin (sliceLaneRowPitch, getHeight() - top);
        row->setBounds (0, top + 2, getWidth(), juce::jmax (0, h - 4));
        top += juce::jmax (0, h);
    }
}

void StepMode_SliceLane::timerCallback (int timerId)
{
    if (timerId == playHighlightTimer)
    {
        updatePlayHighlights();
        return;
    }

    if (timerId != watchdogTimer)
        return;

    // The light runs only while someone can see it.
    if (isShowing())
    {
        // Starting a running timer again would restart its interval, so it is started only when it
        // is stopped.
        if (! isTimerRunning (playHighlightTimer))
            startTimer (playHighlightTimer, playHighlightIntervalMs);
    }
    else
    {
        // A light that is on stays remembered in highlightedStep, and the first pass after the
        // lane is shown again moves it or puts it out.
        stopTimer (playHighlightTimer);
    }
}
