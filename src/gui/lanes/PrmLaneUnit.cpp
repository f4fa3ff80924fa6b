/*
 * Shows one parameter lane of one sequencer track: a header with name, dice and reset, a bar per
 * step, and for some lanes an extra row above the bars. A constant table describes the lanes, and
 * the track and lane together form the prefix of the tree keys that setTree binds to. The step
 * control switch decides whether the bars and their tools show or a plain background does;
 * whichever way it changes, updateStepControlState applies it. Two timers follow the playing step,
 * one polling it and one running the poll only while the lane is on screen.
 */
#include "gui/lanes/PrmLaneUnit.h"

#include "gui/lanes/PrmStepMenuPanel.h"
#include "gui/lanes/PrmStepPlyFxBtnPanel.h"
#include "gui/look/KelControlProps.h"
#include "gui/widgets/KelSetupSteps.h"
#include "model/MasterData.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace
{
using PrmLaneExtraRow = PrmLaneSpec::ExtraRow;

// The position is the lane index and the letter goes into the tree keys, so neither can change
// without losing touch with stored states. The Amp Level default of 0.6667 is slightly above two
// thirds on purpose of the display: times 150 it is 100.005, which is cut to 100.
const PrmLaneSpec prmLaneTable[prmlane::numLanes] = {
    { 'A', "Amp Level", "Sets the amp level of this step.", 0, 1, 0, 0.6667f, 0, 1.5, 0, 1.0f, PrmLaneExtraRow::none },
    { 'B', "Trigger Chance", "Sets the trigger chance of this step.", 0, 1, 0, 1.0f, 0, 1, 0, 1.0f, PrmLaneExtraRow::none },
    { 'C', "Reverse", "Sets the reverse probability of this step.", 0, 1, 0, 1.0f, 0, 1, 0, 1.0f, PrmLaneExtraRow::reverse },
    { 'D', "Play FX", "Sets the play fx trigger probability of this step.", 0, 1, 0, 1.0f, 0, 1, 0, 1.0f, PrmLaneExtraRow::shapes },
    { 'E', "Roll", "Sets the number of rolls.", 0, 7, 1, 0.0f, 0, 1, 0, 1.0f, PrmLaneExtraRow::rolls },
    { 'F', "Tune", "Sets the transpose of this step.", -24, 24, 1, 0.0f, -24, 24, 1, 0.0f, PrmLaneExtraRow::none },
    { 'G', "Pan", "Sets the stereo position of this step.", -100, 100, 1, 0.0f, 0, 1, 0, 0.5f, PrmLaneExtraRow::none },
    { 'H', "Filter Cutoff", "Sets the filter cutoff of this step.", 0, 1, 0, 1.0f, 0, 1, 0, 1.0f, PrmLaneExtraRow::none },
    { 'I', "Amp Hold", "Sets the amp hold time of this step.", 0, 1, 0, 1.0f, 0, 1, 0, 0.0f, PrmLaneExtraRow::none },
    { 'J', "Send Delay", "Sets the send delay amount of this step.", 0, 1, 0, 0.0f, 0, 1, 0, 0.0f, PrmLaneExtraRow::none },
    { 'K', "Send Reverb", "Sets the send reverb amount of this step.", 0, 1, 0, 0.0f, 0, 1, 0, 0.0f, PrmLaneExtraRow::none },
};

const juce::Colour prmLaneNameColour { 0xff909090 };
const juce::Colour prmLaneCellColour { 0xffc0c0c0 };
constexpr int prmLaneFirstUpdateDelayMs = 300;
constexpr int prmLaneHeaderHeight = 40, prmLaneExtraRowHeight = 24, prmLaneExtraRowGap = 4;

// Up to six significant digits without trailing zeros, whatever the locale;
// a negative zero reads as 0.
juce::String prmLaneNumber (double value)
{
    std::ostringstream text;
    text.imbue (std::locale::classic());
    // Adding 0.0 is what turns a negative zero into a positive one, so the sum is not redundant.
    text << value + 0.0;
    return text.str();
}
} // namespace

namespace prmlane
{
// Clamps the index, so any integer yields a valid entry that lives as long as the program.
const PrmLaneSpec& spec (int lane) noexcept
{
    return prmLaneTable[juce::jlimit (0, numLanes - 1, lane)];
}

// Track 1 and the Tune lane give "B_C_B_F". Tracks use the letters A to E, which keeps these keys
// apart from the effect units' "B_C_M_" to "B_C_P_" in the same tree.
juce::String keyPrefix (int track, int lane)
{
    return "B_C_" + juce::String::charToString ((juce::juce_wchar) ('A' + juce::jlimit (0, 4, track))) + "_"
         + juce::String::charToString ((juce::juce_wchar) spec (lane).letter);
}

// Maps 0..1 logarithmically to 20.05..22001 and cuts instead of rounding: 0 reads 20 Hz, 0.5 reads
// 664.1 Hz and 1 reads 22 kHz. The value is not clamped here.
juce::String cutoffText (double value)
{
    const auto f = std::exp (std::log (20.05) + value * (std::log (22001.0) - std::log (20.05)));

    if (f < 1000.0)
        return prmLaneNumber (std::floor (f * 10.0) * 0.1) + " Hz";

    return prmLaneNumber (std::floor (f * 0.1) * 0.01) + " kHz";
}

juce::String cellText (int lane, double value)
{
    switch (juce::jlimit (0, numLanes - 1, lane))
    {
        case levelLane:
            // Full scale is 150, so a cell at 1.0 reads 150.
            return prmLaneNumber (std::floor (value * 150.0));

        case rollLane:
            // The text is one above the stored value: 1 reads 2 and 7 reads 8, while 0 shows a
            // dash for no roll.
            return value == 0.0 ? juce::String ("-") : prmLaneNumber (std::trunc (value) + 1.0);

        case tuneLane:
            // The minus comes from the number itself; only the plus has to be added.
            return (value > 0.0 ? "+" : "") + prmLaneNumber (std::floor (value));

        case panLane:
            // The side is given by the letter, so the number drops its sign: -40 reads L40.
            return (value > 0.0 ? "R" : "L") + prmLaneNumber (std::abs (value));

        case cutoffLane:
            return cutoffText (value);

        default:
            // The remaining lanes hold 0..1 and read as whole percent without a sign, so 0.5 reads
            // 50.
            return prmLaneNumber (std::floor (value * 100.0));
    }
}
} // namespace prmlane

//==============================================================================
PrmLaneUnit::PrmLaneUnit (int trackIndex, int laneIndex, MasterData& dataModel)
    : track (juce::jlimit (0, 4, trackIndex)),
      lane (juce::jlimit (0, prmlane::numLanes - 1, laneIndex)),
      spec (prmlane::spec (laneIndex)),
      model (dataModel)
{
    // Back to front: backgrounds, cells, buttons, name.
    headerBackground.setFill ((*palette)[30]);
    bodyBackground.setFill ((*palette)[30]);

    for (auto* path : { &headerBackground, &bodyBackground })
    {
        // Clicks pass through to whatever lies beneath.
        path->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (path);
    }

    addAndMakeVisible (cells);

    for (int i = 0; i < Mslider::numCells; ++i)
    {
        auto& cell = cells.getCell (i);
        // Copies the lane number instead of capturing the unit, so the function does not depend on
        // the unit's lifetime.
        cell.textFromValueFunction = [l = lane] (double value) { return prmlane::cellText (l, value); };

        if (lane == prmlane::levelLane)
            cell.setLookAndFeel (&levelCellLook.get());
    }

    // Tune and Pan are the two lanes whose cells go below zero, -24 to 24 and -100 to 100.
    if (lane == prmlane::tuneLane)
        cells.setBipolar (true, false);
    else if (lane == prmlane::panLane)
        cells.setBipolar (false, true);

    cells.setTooltip (spec.tooltip);

    // Added without being made visible. They still hold their bound values, and the state of
    // stepControlToggle steers the whole lane.
    addChildComponent (singleValueKnob);
    addChildComponent (stepControlToggle);
    stepControlToggle.setClickingTogglesState (true);
    stepControlToggle.addListener (this);

    if (lane == prmlane::reverseLane)
    {
        addChildComponent (reverseToggle);
        reverseToggle.setClickingTogglesState (true);
    }

    // Creates a knob that only certain lanes own; elsewhere the pointer stays null. setTree
    // dereferences these pointers by lane without a check, so the conditions below must match the
    // cases there.
    const auto addKnob = [this] (std::unique_ptr<AniSlider>& knob)
    {
        knob = std::make_unique<AniSlider>();
        addChildComponent (*knob);
    };

    if (lane == prmlane::tuneLane)
        addKnob (detuneKnob);

    if (lane == prmlane::cutoffLane)
    {
        filterType = std::make_unique<FilterTypeButton2>();
        addChildComponent (*filterType);
        addKnob (resonanceKnob);
        addKnob (driveKnob);
    }

    if (lane == prmlane::holdLane)
    {
        addKnob (holdKnob);
        addKnob (decayKnob);
    }

    setUpLaneButton (diceButton, "dice", "Randomizes step values", randomizeOperation);
    setUpLaneButton (resetButton, "reset", "Resets step values", resetOperation);

    namePath.setFill (prmLaneNameColour);
    namePath.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (namePath);

    // Brings the visibility in line with the switch before any tree is set.
    updateStepControlState();

    // The delayed call cannot be cancelled and may come after the unit is gone; the safe pointer
    // is null by then.
    juce::Component::SafePointer<PrmLaneUnit> self (this);
    juce::Timer::callAfterDelay (prmLaneFirstUpdateDelayMs, [self]
    {
        if (self != nullptr)
            self->updateStepControlState();
    });

    // Only the watchdog starts here; it starts the highlight timer once the lane is on screen.
    startTimer (watchdogTimer, watchdogIntervalMs);
}

PrmLaneUnit::~PrmLaneUnit()
{
    // The timers go first, so no callback can reach a unit that is being destroyed.
    stopTimer (playHighlightTimer);
    stopTimer (watchdogTimer);
    stepControlToggle.removeListener (this);

    for (auto* button : { &diceButton, &resetButton })
        button->setLookAndFeel (nullptr);

    // Covers all lanes, although only Amp Level set a look above; a null look makes a cell use its
    // parent's.
    for (int i = 0; i < Mslider::numCells; ++i)
        cells.getCell (i).setLookAndFeel (nullptr);
}

// The text serves twice, as the button's label and as the name of its drawing. The operation is
// copied into the click handler, so both buttons share applyLaneEdit.
void PrmLaneUnit::setUpLaneButton (AniButton& button, const juce::String& text, const juce::String& tooltip, int operation)
{
    const auto on = (*palette)[22];
    const auto off = (*palette)[30].brighter (0.2f);

    setupTextButton (button, text, false, 0.7f, 4.0f, on, off, on, off, *this);
    button.getProperties().set (kelprops::svgname, text);
    button.getProperties().set (kelprops::scale, 0.99);
    button.setLookAndFeel (&rsLook.get());
    button.onColour = on;
    button.offColour = off;
    button.onAmount = 0.6f;
    button.offAmount = 0.1f;
    button.setTooltip (tooltip);
    button.onClick = [this, operation] { applyLaneEdit (operation); };
}

// At most one of the three rows exists, since rebuildExtraRow clears them all and builds the one
// the lane's entry names. The result is null for lanes without a row.
juce::Component* PrmLaneUnit::getExtraRow() const noexcept
{
    if (reverseRow != nullptr)
        return reverseRow.get();

    if (shapeRow != nullptr)
        return shapeRow.get();

    return rollRow.get();
}

//==============================================================================
void PrmLaneUnit::setTree (juce::ValueTree root)
{
    // May be called again when the model root changes; everything below is then bound anew.
    tree = root;
    auto stepTree = root.getChildWithName ("stepmodetree");

    // Without a step tree there is nothing to bind to; the old bindings would
    // edit a state that is no longer shown, so the extra row goes at least.
    rebuildExtraRow (stepTree);

    if (! stepTree.isValid())
    {
        // Points the switch at a fresh value that is false. This cuts it off from the old tree and
        // hides the bars.
        stepControlToggle.getToggleStateValue().referTo (juce::Value (juce::var (false)));
        updateStepControlState();
        return;
    }

    // Each control adds its own ending: "_a" for the bars, "_b" for the extra row, "_h" for the
    // single value and "_y" for the step control.
    const auto prefix = prmlane::keyPrefix (track, lane);
    cells.attachToTree (stepTree, prefix + "_a", lane, spec.cellDefault, spec.cellRange());

    // The default is off, so a lane whose key is missing starts with its bars hidden.
    binder->bindButton (stepTree, prefix + "_y", false, stepControlToggle);

    const auto unitRange = juce::NormalisableRange<double> (0.0, 1.0);

    // The endings "_i" and "_j" mean something different in each lane; the lane letter in the
    // prefix keeps them apart.
    switch (lane)
    {
        case prmlane::reverseLane:
            binder->bindButton (stepTree, prefix + "_i", false, reverseToggle);
            break;

        case prmlane::tuneLane:
            // Detune is the one knob here that runs from -1 to 1, with 0 as its neutral default.
            binder->bindSlider (stepTree, prefix + "_i", 0.0f, { -1.0, 1.0 }, *detuneKnob);
            break;

        case prmlane::cutoffLane:
            filterType->attachToTree (stepTree, prefix + "_k");
            binder->bindSlider (stepTree, prefix + "_i", 0.0f, unitRange, *resonanceKnob);
            binder->bindSlider (stepTree, prefix + "_j", 0.0f, unitRange, *driveKnob);
            break;

        case prmlane::holdLane:
            binder->bindSlider (stepTree, prefix + "_i", 1.0f, unitRange, *holdKnob);
            binder->bindSlider (stepTree, prefix + "_j", 0.5f, unitRange, *decayKnob);
            break;

        default:
            break;
    }

    binder->bindSlider (stepTree, prefix + "_h", spec.singleDefault, spec.singleRange(), singleValueKnob);

    // A rebuilt extra row was made visible before the switch was bound, so it has to be hidden
    // again here when the step control is off.
    updateStepControlState();
}

// Replaces the extra row instead of rebinding it, because the shape and roll rows receive the step
// tree in their constructors.
void PrmLaneUnit::rebuildExtraRow (juce::ValueTree stepTree)
{
    if (spec.extraRow == PrmLaneSpec::ExtraRow::none)
        return;

    // The old row goes first: a shape grid or menu it opened closes with it.
    reverseRow.reset();
    shapeRow.reset();
    rollRow.reset();

    // All three pointers are null at this point, which the code that uses them checks for.
    if (! stepTree.isValid())
        return;

    const auto prefix = prmlane::keyPrefix (track, lane) + "_b";

    switch (spec.extraRow)
    {
        case PrmLaneSpec::ExtraRow::reverse:
            reverseRow = std::make_unique<Mbutton>();
            reverseRow->randomAll = true;
            // In the bars' grey, so a reversed step reads as lit, as a bar does.
            reverseRow->setStepColour (prmLaneCellColour);
            addAndMakeVisible (*reverseRow);
            reverseRow->attachToTree (stepTree, prefix, Mbutton::reverseLane, false);
            break;

        case PrmLaneSpec::ExtraRow::shapes:
            shapeRow = std::make_unique<PrmStepPlyFxBtnPanel> (lane, stepTree, &model);
            addAndMakeVisible (*shapeRow);
            shapeRow->setTree (stepTree, prefix);
            break;

        case PrmLaneSpec::ExtraRow::rolls:
            rollRow = std::make_unique<PrmStepMenuPanel> (lane, stepTree, &model);
            addAndMakeVisible (*rollRow);
            rollRow->setTree (stepTree, prefix);
            break;

        case PrmLaneSpec::ExtraRow::none:
            break;
    }

    // A new row has no bounds yet, and the bars must start below it.
    resized();
}

// JUCE also calls this when the mouse enters, leaves or presses the button, hence the comparison
// with the state last shown.
void PrmLaneUnit::buttonStateChanged (juce::Button*)
{
    // The step control may change from elsewhere (the quick panel, a pattern
    // switch, a preset): the unit follows it, and only when it really changed.
    if (stepControlToggle.getToggleState() != shownStepControl)
        updateStepControlState();
}

// The single place that turns the switch into visibility. It records the state it showed, which
// buttonStateChanged compares against, and gives the same result when called repeatedly.
void PrmLaneUnit::updateStepControlState()
{
    const bool on = stepControlToggle.getToggleState();
    shownStepControl = on;

    cells.setVisible (on);
    diceButton.setVisible (on);
    resetButton.setVisible (on);

    if (auto* row = getExtraRow())
        row->setVisible (on);

    // The plain background fills the space of the bars, so exactly one of the two is visible.
    bodyBackground.setVisible (! on);
}

//==============================================================================
void PrmLaneUnit::applyLaneEdit (int operation)
{
    // Unknown operations are dropped, since anything but reset would otherwise count as randomize.
    if (operation != randomizeOperation && operation != resetOperation)
        return;

    const bool reset = operation == resetOperation;

    // Copies the locks into a plain array, the form the randomize calls take, so that each call in
    // this edit sees the same locks.
    bool locked[Mslider::numCells] {};
    for (int i = 0; i < Mslider::numCells; ++i)
        locked[i] = model.stepMode.samplerData.stepLocks[(size_t) i];

    switch (lane)
    {
        // For Reverse and Play FX the dice and reset act on the extra row alone; the probability
        // bars keep their values.
        case prmlane::reverseLane:
            if (reverseRow != nullptr)
                reverseRow->randomize (reset, 1.0f, locked);
            return;

        case prmlane::playFxLane:
            if (shapeRow != nullptr)
                shapeRow->randomize (reset, 1.0f, locked);
            return;

        case prmlane::rollLane:
            if (rollRow != nullptr)
                rollRow->randomize (reset, 1.0f, locked);
            // The Roll lane changes both its menu row and its bars, which span 0 to 7.
            cells.randomize (reset, 1.0f, { 0.0, 7.0 }, locked);
            return;

        default:
            break;
    }

    // A reset returns the cells to the lane default and ignores the range.
    const auto range = lane == prmlane::tuneLane  ? juce::Range<double> (-24.0, 24.0)
                     : lane == prmlane::panLane   ? juce::Range<double> (-100.0, 100.0)
                                                  : juce::Range<double> (0.0, 1.0);
    cells.randomize (reset, 1.0f, range, locked);
}

//==============================================================================
void PrmLaneUnit::handleCommandMessage (int commandId)
{
    // Commands arrive through the message queue. Those that match no named case may still carry a
    // last step, which is tested after the switch.
    switch (commandId)
    {
        case refreshCommand:
            if (isVisible())
                updateStepControlState();
            return;

        case stepControlCommand:
            updateStepControlState();
            return;

        case shiftLeftCommand:
        case shiftRightCommand:
            // Passed on as a posted message, so the row shifts after this handler has returned.
            // Lanes without a shape or roll row ignore the shift.
            if (shapeRow != nullptr)
                shapeRow->postCommandMessage (commandId);
            else if (rollRow != nullptr)
                rollRow->postCommandMessage (commandId);
            return;

        default:
            break;
    }

    // The step is coded as an offset: the base command means cell 0, and the base plus numCells is
    // already out of range.
    if (commandId >= firstLastStepCommand && commandId < firstLastStepCommand + Mslider::numCells)
        cells.setLastStep (commandId - firstLastStepCommand);
}

void PrmLaneUnit::timerCallback (int timerId)
{
    if (timerId == watchdogTimer)
    {
        // False also when a parent is hidden, so lanes on a closed tab stop polling.
        const bool showing = isShowing();

        if (showing && ! isTimerRunning (playHighlightTimer))
            startTimer (playHighlightTimer, playHighlightIntervalMs);
        else if (! showing && isTimerRunning (playHighlightTimer))
            stopTimer (playHighlightTimer);

        return;
    }

    if (timerId == playHighlightTimer)
        pollPlayingStep();
}

void PrmLaneUnit::pollPlayingStep()
{
    const auto& steps = model.stepMode;

    // Only the pattern on screen lights its steps.
    if (steps.currentStepPattern.load() != steps.currentPattern())
        return;

    // Read once, so that the checks and the highlight all use the same step even if playback moves
    // on meanwhile.
    const int step = steps.trackCurrentStep[(size_t) track].load();

    // -1 is the stopped sequencer; anything outside -1..15 is no step.
    if (step < -1 || step >= Mslider::numCells || step == lastHandledStep)
        return;

    // A step of -1 is passed on as well, so that the bars learn of a stop. Remembering the step
    // keeps later polls from repeating the same update.
    cells.setHighlightedStep (step);
    lastHandledStep = step;
}

//==============================================================================
void PrmLaneUnit::resized()
{
    const int w = getWidth(), h = getHeight();
    // At full height H is 40 and t is 24. With w = 870, W20 is 850 and the name gets N = 93, which
    // is 11 percent cut to whole pixels.
    const int H = juce::jmin (prmLaneHeaderHeight, h);
    const int t = juce::jmax (H - juce::jmin (4, H) - 12, 0);
    const int W20 = juce::jmax (w - 20, 0);
    const int N = juce::jmin ((int) (W20 * 0.11), W20);

    juce::Path header;
    header.addRoundedRectangle (0.5f, 0.0f, (float) juce::jmax (w - 1, 0), (float) (H - juce::jmin (4, H)), 1.0f);
    headerBackground.setPath (header);

    juce::Path name;
    // Without room for text the path stays empty, and setting it clears the old name.
    if (N > 0 && t > 0)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (juce::Font ("Medium", 13.0f, juce::Font::plain).withPointHeight (13.0f), spec.name, 10.0f,
                              6.0f, (float) N, (float) t, juce::Justification::centredLeft, 1, 0.8f);
        glyphs.createPath (name);
    }
    namePath.setPath (name);

    juce::Path body;
    body.addRoundedRectangle (0.5f, (float) H + 0.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h - H - 1, 0), 2.0f);
    bodyBackground.setPath (body);

    // Continuing the example, B is 72 and half is 36, so both buttons are 28 wide: dice from x =
    // 107 and reset from 143, with 8 pixels between them.
    const int B = juce::jmin ((int) (t * 3.0), W20 - N);
    const int half = juce::jmin ((int) (B * 0.5), B);
    const int buttonWidth = juce::jmax (B - half - 8, 0);
    const int buttonHeight = juce::jmax (t - 2, 0);
    diceButton.setBounds (N + 14, 7, buttonWidth, buttonHeight);
    resetButton.setBounds (N + 14 + (B - half), 7, buttonWidth, buttonHeight);

    auto area = juce::Rectangle<int> (0, H, w, h - H);

    // The row takes 24 pixels and the gap 4, so with a full header the bars start at y = 68
    // instead of 40. The limits keep a low lane from removing more than it has.
    if (auto* row = getExtraRow())
    {
        row->setBounds (area.removeFromTop (juce::jmin (prmLaneExtraRowHeight, area.getHeight())));
        area.removeFromTop (juce::jmin (prmLaneExtraRowGap, area.getHeight()));
    }

    cells.setBounds (area);
}
