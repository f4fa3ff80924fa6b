/*
 * Lays out one track's four effect panels beside a control for their order, and binds their knobs
 * and switches to the model tree. A shared base draws the frame, holds the power switch and styles
 * the controls; each effect adds its own knobs, bindings and layout. The container gives each
 * panel a key prefix in its constructor, and this has to happen before setTree(), which joins
 * prefix and item letter into the key of each value. Knob changes then flow to the displays,
 * through a short timer for tilt and compressor and directly for lofi, while the power switch
 * decides which controls are enabled.
 */
#include "gui/lanes/StepMode_TrackFX.h"

#include "gui/grid/GridPanelSetup.h"
#include "gui/look/KelControlProps.h"
#include "gui/master/MasterControlSetup.h"
#include "gui/widgets/KelSetupSteps.h"
#include "model/ModelKey.h"

namespace
{
// One knob: its text, the letter that ends its key in the model tree, the value it takes by
// default and its tooltip. Changing a letter would detach the knob from values already stored
// under the old key.
struct TrackFxSpec
{
    const char* caption;
    char item;
    float defaultValue;
    const char* tooltip;
};

// The position in the table is the knob's index, and the display update picks knobs by that index,
// so rows cannot be reordered alone. Letter 'a' is missing in each table because the base uses it
// for the power switch.
const TrackFxSpec trackTiltSpecs[3] = {
    { "Center", 'b', 0.5f, "Sets the center frequency" },
    { "Tilt", 'c', 0.5f, "Controls the tilt" },
    { "Q", 'd', 0.5f, "Sets the slope of the shelves" },
};

// The first two rows have to stay threshold and ratio: knobs 0 and 1 feed the curve display.
// Letter 'h' belongs to the makeup button.
const TrackFxSpec trackCompSpecs[6] = {
    { "Thr", 'b', 0.8728f, "Sets the threshold" },
    { "Ratio", 'c', 0.552f, "Sets the ratio" },
    { "Atk", 'd', 0.15f, "Sets the attack time" },
    { "Rel", 'e', 0.43f, "Sets the release time" },
    { "Gain", 'f', 0.5f, "Sets the output gain" },
    { "Mix", 'g', 1.0f, "Mixes the compressed and the dry signal" },
};

// Lofi has two tables because it has two kinds of knob: these four are wrappers around a mainKnob
// that attach themselves to the tree, while the two in the next table are plain sliders bound
// through the binder.
const TrackFxSpec trackLofiModSpecs[4] = {
    { "SR", 'b', 1.0f, "Sets the sample rate" },
    { "Bit", 'c', 1.0f, "Sets the bit depth" },
    { "Quality", 'd', 1.0f, "Sets the crusher amount" },
    { "Mix", 'e', 1.0f, "Mixes the lofi and the dry signal" },
};

const TrackFxSpec trackLofiSpecs[2] = {
    { "HP", 'f', 0.0f, "Sets the high-pass filter" },
    { "LP", 'g', 1.0f, "Sets the low-pass filter" },
};

const TrackFxSpec trackDriveSpecs[3] = {
    { "Drive", 'b', 0.0f, "Sets the drive amount" },
    { "Tone", 'c', 0.5f, "Sets the tone of the drive" },
    { "Mix", 'd', 1.0f, "Mixes the drive and the dry signal" },
};

const char* const trackFxNames[4] = { "TILT", "COMP", "LOFI", "DRIVE" };

// Builds the part of the key shared by all values of one effect on one track. Track 1 with effect
// 'C' gives "B_C_B_R_C_"; a track outside 0..4 is held to the nearest end, so the track letter
// stays within A to E.
juce::String trackFxPrefix (int track, char effect)
{
    return "B_C_" + juce::String::charToString ((juce::juce_wchar) ('A' + juce::jlimit (0, 4, track))) + "_R_"
           + juce::String::charToString ((juce::juce_wchar) effect) + "_";
}

void placeTrackFxCaption (juce::Label& label, juce::Component& control, juce::Rectangle<int> cell, float labelShare)
{
    // The label height is cut to whole pixels and the control gets the rest, so the two always
    // fill the cell: 51 px at a share of 0.4 makes a 20 px label and a 31 px control.
    const int lh = (int) (labelShare * (float) cell.getHeight());
    label.setBounds (cell.withHeight (lh));
    control.setBounds (cell.withTrimmedTop (lh));
}
} // namespace

//==============================================================================
StepMode_FxPanelBase::StepMode_FxPanelBase (const juce::String& panelName)
{
    frame.setFill (juce::Colour (0xff505050));
    frame.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (frame);

    setupTextButton (onOff, {}, true, 0.6f, 2.0f, juce::Colour (0xffe0e0e0), juce::Colour (0xff303132),
                     juce::Colour (0xffe0e0e0), juce::Colour (0xff707070), *this);
    onOff.setLookAndFeel (&powerLook.get());
    onOff.getProperties().set (kelprops::svgname, "pwr");
    onOff.getProperties().set (kelprops::scale, 0.8);
    onOff.setTooltip ("Turns the effect on");
    // Covers clicks by the user. The state loaded from the tree is handled by each panel's
    // setTree(), which ends with its own updateEnablement().
    onOff.onClick = [this] { updateEnablement(); };

    setupLabel (name, panelName, juce::Colour (0xffa0a0a0), 0.62f, "Medium", juce::Justification::centredLeft, *this);
    name.setLookAndFeel (&nameLook.get());
}

StepMode_FxPanelBase::~StepMode_FxPanelBase()
{
    // JUCE requires that a look is no longer in use when it is destroyed. The derived panels'
    // knobs and captions are already gone when this body runs; these two belong to the base and
    // have to let go here.
    onOff.setLookAndFeel (nullptr);
    name.setLookAndFeel (nullptr);

}

void StepMode_FxPanelBase::setTree (juce::ValueTree root)
{
    tree = root;
    auto stepMode = stepModeTree();

    // A panel without its key stem binds nothing: it would write a stray key
    // into the saved state.
    if (stepMode.isValid() && keyPrefix.isNotEmpty())
        binder->bindButton (stepMode, key ('a'), false, onOff);
}

// Enables or greys out the given controls to match the power switch. The switch itself must not be
// in the list, or an effect turned off could not be turned on again.
void StepMode_FxPanelBase::enableWithSwitch (std::initializer_list<juce::Component*> controls)
{
    const bool on = onOff.getToggleState();

    for (auto* c : controls)
        c->setEnabled (on);
}

void StepMode_FxPanelBase::setupKnob (AniSlider& knob, const juce::String& caption, const juce::String& tooltip)
{
    setupRotaryKnobWithTextBox (knob, caption, juce::Colour (0xffd0d0d0), juce::Colour (0xff909090), juce::Colour (0xff707070),
                                0.8f, *this);
    knob.setLookAndFeel (&knobLook.get());
    knob.setTooltip (tooltip);
    // Shows 0..1 as a whole percentage, rounded down. The small offset makes up for binary
    // rounding: 0.29 * 100 comes out just under 29 and would otherwise read 28.
    knob.textFromValueFunction = [] (double v) { return juce::String ((int) std::floor (v * 100.0 + 1.0e-4)); };
}

void StepMode_FxPanelBase::setupCaption (juce::Label& label, const juce::String& text)
{
    setupLabel (label, text, juce::Colour (0xffc0c0c0), 0.8f, "Medium", juce::Justification::centred, *this);
    label.setLookAndFeel (&labelLook.get());
}

void StepMode_FxPanelBase::resized()
{
    // Everything is clamped so that a tiny panel gives empty rectangles, not negative ones. At 200
    // x 100 the side strip s is 24, the switch is 18 x 18 at (4, 9), the name runs from y 31 to
    // 91, and the content area is 174 x 98 at (25, 1).
    const int W = juce::jmax (getWidth() - 2, 0), H = juce::jmax (getHeight() - 2, 0);
    const int s = juce::jmin (W, 24);

    juce::Path box, path;
    box.addRectangle (1.0f, 1.0f, (float) W, (float) H);
    // The frame has a fill colour and no stroke, so the border and the line beside the strip are
    // added as thin filled shapes.
    juce::PathStrokeType (1.0f).createStrokedPath (path, box);
    path.addLineSegment ({ (float) (s + 1), 1.0f, (float) (s + 1), (float) (H + 1) }, 1.0f);
    frame.setPath (path);

    const int bw = juce::jmax (s - 6, 0);
    const int bh = juce::jmin (juce::jmax (H - 16, 0), bw);
    onOff.setBounds (4, 9, bw, bh);
    const int labelTop = 9 + bh + 4;
    name.setBounds (4, labelTop, bw, juce::jmax (H + 1 - 8 - labelTop, 0));

    // Derived panels place their controls inside this area, so their resized() has to call this
    // one first.
    content = { s + 1, 1, W - s, H };
}

//==============================================================================
StepTrkFxTiltPanel::StepTrkFxTiltPanel() : StepMode_FxPanelBase ("TILT")
{
    addAndMakeVisible (display);

    for (int i = 0; i < 3; ++i)
    {
        setupCaption (labels[(size_t) i], trackTiltSpecs[i].caption);
        setupKnob (knobs[(size_t) i], {}, trackTiltSpecs[i].tooltip);
        // Each change restarts the 5 ms timer, so a burst of changes, such as several knobs being
        // set at once, leads to a single display update.
        knobs[(size_t) i].onValueChange = [this] { startTimer (0, 5); };
    }
}

StepTrkFxTiltPanel::~StepTrkFxTiltPanel()
{
    // The callback reads the knobs and writes to the display, so no update may stay pending while
    // they are destroyed.
    stopTimer (0);
}

void StepTrkFxTiltPanel::setTree (juce::ValueTree root)
{
    StepMode_FxPanelBase::setTree (root);
    auto stepMode = stepModeTree();

    if (stepMode.isValid() && keyPrefix.isNotEmpty())
        for (int i = 0; i < 3; ++i)
            binder->bindSlider (stepMode, key (trackTiltSpecs[i].item), trackTiltSpecs[i].defaultValue, { 0.0, 1.0 }, knobs[(size_t) i]);

    // Called directly so that the display matches the bound values at once; it also cancels an
    // update that binding may have started.
    timerCallback (0);
    updateEnablement();
}

void StepTrkFxTiltPanel::updateEnablement()
{
    enableWithSwitch ({ &knobs[0], &knobs[1], &knobs[2], &labels[0], &labels[1], &labels[2], &display });
}

void StepTrkFxTiltPanel::timerCallback (int timerId)
{
    // Public and also called by hand with 0, from setTree() and from the container's refresh, so
    // it must work whether or not the timer is running.
    if (timerId != 0)
        return;

    stopTimer (0);
    // The display takes the values in the reverse of the knob order: Q, tilt, then center.
    display.setValues ((float) knobs[2].getValue(), (float) knobs[1].getValue(), (float) knobs[0].getValue());
}

void StepTrkFxTiltPanel::resized()
{
    StepMode_FxPanelBase::resized();
    const auto c = getContentArea();
    const int cw = c.getWidth(), ch = c.getHeight();

    // The display takes a little over half the height and the knob row gets the rest. For a
    // content area of 180 x 106 the display is 46 high, and the row below is 48 high with three
    // columns of 58, each with an 11 px caption. The 6 px left over by the columns are split
    // evenly between both sides.
    const int dh = juce::jmax ((int) (0.55f * (float) (ch - 4)) - 10, 0);
    display.setBounds (c.getX() + 6, c.getY() + 6, juce::jmax (cw - 12, 0), dh);

    const int top = c.getY() + 6 + dh + 4;
    const int lowerH = juce::jmax (c.getBottom() - top - 2, 0);
    const int col = juce::jmax (cw - 6, 0) / 3;
    const int x0 = c.getX() + (cw - 3 * col) / 2;
    const int lh = juce::jmax ((int) (0.4f * (float) (lowerH - 20)), 0);

    for (int i = 0; i < 3; ++i)
    {
        const juce::Rectangle<int> cell (x0 + i * col, top, col, lowerH);
        labels[(size_t) i].setBounds (cell.withHeight (lh));
        knobs[(size_t) i].setBounds (cell.withTrimmedTop (lh).reduced (2, 0));
    }
}

//==============================================================================
StepTrkFxCompPanel::StepTrkFxCompPanel (int track, MasterData& model) : StepMode_FxPanelBase ("COMP"), display (track, model)
{
    addAndMakeVisible (display);

    for (int i = 0; i < 6; ++i)
    {
        setupCaption (labels[(size_t) i], trackCompSpecs[i].caption);
        setupKnob (knobs[(size_t) i], {}, trackCompSpecs[i].tooltip);
    }

    // Only threshold and ratio shape the display, so the other four knobs need no callback. Both
    // share the timer, so turning them together still gives one update.
    knobs[0].onValueChange = [this] { startTimer (0, 5); };
    knobs[1].onValueChange = knobs[0].onValueChange;

    setupButton (makeup, "Makeup", 0.6f, 2.0f, juce::Colour (0xffbbbbbb), juce::Colour (0xff28292a), juce::Colour (0xff101112),
                 juce::Colour (0xff999999), *this);
    makeup.setLookAndFeel (&buttonLook.get());
    makeup.setTooltip ("Makes the level up by the reduction");
}

StepTrkFxCompPanel::~StepTrkFxCompPanel()
{
    stopTimer (0);
    // This button gets its look in this class and not in the base, so it has to be released here.
    makeup.setLookAndFeel (nullptr);
}

void StepTrkFxCompPanel::setTree (juce::ValueTree root)
{
    StepMode_FxPanelBase::setTree (root);
    auto stepMode = stepModeTree();

    if (stepMode.isValid() && keyPrefix.isNotEmpty())
    {
        for (int i = 0; i < 6; ++i)
            binder->bindSlider (stepMode, key (trackCompSpecs[i].item), trackCompSpecs[i].defaultValue, { 0.0, 1.0 }, knobs[(size_t) i]);

        // The switch defaults to off and is stored beside the knobs under the same prefix.
        binder->bindButton (stepMode, key ('h'), false, makeup);
    }

    timerCallback (0);
    updateEnablement();
}

void StepTrkFxCompPanel::updateEnablement()
{
    enableWithSwitch ({ &knobs[0], &knobs[1], &knobs[2], &knobs[3], &knobs[4], &knobs[5], &labels[0], &labels[1], &labels[2],
                        &labels[3], &labels[4], &labels[5], &makeup, &display });
}

void StepTrkFxCompPanel::timerCallback (int timerId)
{
    if (timerId != 0)
        return;

    stopTimer (0);
    // Indices 0 and 1 are the first two rows of the compressor table.
    display.setThresholdAndRatio ((float) knobs[0].getValue(), (float) knobs[1].getValue());
}

void StepTrkFxCompPanel::resized()
{
    StepMode_FxPanelBase::resized();
    const auto c = getContentArea().reduced (2);
    const int upperH = (int) (0.68f * (float) c.getHeight());
    const auto upper = c.withHeight (upperH);
    const auto lower = c.withTrimmedTop (upperH);

    // The knob block takes 56.4 % of the width, in three columns and two rows. In an area of 200 x
    // 90 the upper part is 61 high, the block 112 wide and each cell 37 x 30; the display starts
    // 116 px in, and the makeup button is centred in the remaining 29 px.
    const int blockW = (int) (0.282f * 2.0f * (float) c.getWidth());
    const int cellW = blockW / 3, cellH = upperH / 2;

    for (int i = 0; i < 6; ++i)
    {
        // Fills row by row: index 4 lands in column 1 of row 1.
        const juce::Rectangle<int> cell (upper.getX() + (i % 3) * cellW, upper.getY() + (i / 3) * cellH, cellW, cellH);
        placeTrackFxCaption (labels[(size_t) i], knobs[(size_t) i], cell.reduced (1), 0.4f);
    }

    display.setBounds (upper.withTrimmedLeft (blockW + 4));
    makeup.setBounds (lower.withSizeKeepingCentre (juce::jmin (lower.getWidth(), 90), juce::jmax (lower.getHeight() / 2, 0)));
}

//==============================================================================
StepTrkFxLofiPanel::StepTrkFxLofiPanel() : StepMode_FxPanelBase ("LOFI")
{
    addAndMakeVisible (display);
    addAndMakeVisible (mode);

    for (int i = 0; i < 4; ++i)
    {
        setupCaption (labels[(size_t) i], trackLofiModSpecs[i].caption);
        addAndMakeVisible (modKnobs[(size_t) i]);
        modKnobs[(size_t) i].mainKnob.setTooltip (trackLofiModSpecs[i].tooltip);
        modKnobs[(size_t) i].mainKnob.textFromValueFunction = [] (double v) { return juce::String ((int) std::floor (v * 100.0 + 1.0e-4)); };
        // Updates at once, without the timer that the tilt and compressor panels use. All four
        // knobs call it, although the display reads just the first two.
        modKnobs[(size_t) i].mainKnob.onValueChange = [this] { updateDisplay(); };
    }

    // These two pass their caption to the knob itself, as they have no label beside them.
    for (int i = 0; i < 2; ++i)
        setupKnob (knobs[(size_t) i], trackLofiSpecs[i].caption, trackLofiSpecs[i].tooltip);
}

void StepTrkFxLofiPanel::setTree (juce::ValueTree root)
{
    StepMode_FxPanelBase::setTree (root);
    auto stepMode = stepModeTree();

    if (stepMode.isValid() && keyPrefix.isNotEmpty())
    {
        for (int i = 0; i < 4; ++i)
            modKnobs[(size_t) i].attachToTree (stepMode, key (trackLofiModSpecs[i].item), trackLofiModSpecs[i].defaultValue, { 0.0, 1.0 });
        for (int i = 0; i < 2; ++i)
            binder->bindSlider (stepMode, key (trackLofiSpecs[i].item), trackLofiSpecs[i].defaultValue, { 0.0, 1.0 }, knobs[(size_t) i]);

        // The mode control gets the subtree and its full key and does its own binding, unlike the
        // sliders above it, which go through the panel's binder.
        mode.setTree (stepMode, key ('h'));
    }

    updateEnablement();
}

void StepTrkFxLofiPanel::updateDisplay()
{
    // The knobs hold 0..1 positions; the rate table's curves turn them into a sample rate and a
    // number of steps, cut to whole numbers for the display.
    display.setRateAndSteps ((int) rates->read (SyncRateTable::lofiRateCurve, (float) modKnobs[0].mainKnob.getValue()),
                             (int) rates->read (SyncRateTable::lofiStepsCurve, (float) modKnobs[1].mainKnob.getValue()));
}

void StepTrkFxLofiPanel::updateEnablement()
{
    enableWithSwitch ({ &modKnobs[0], &modKnobs[1], &modKnobs[2], &modKnobs[3], &labels[0], &labels[1], &labels[2], &labels[3],
                        &knobs[0], &knobs[1], &mode, &display });
    // The container's refresh and setTree() call just updateEnablement() on this panel, so the
    // display has to be brought up to date from here.
    updateDisplay();
}

void StepTrkFxLofiPanel::resized()
{
    StepMode_FxPanelBase::resized();
    const auto c = getContentArea().reduced (2);
    const auto upper = c.withHeight (c.getHeight() / 2);
    const auto lower = c.withTrimmedTop (c.getHeight() / 2);
    const int col = upper.getWidth() / 4;

    for (int i = 0; i < 4; ++i)
        placeTrackFxCaption (labels[(size_t) i], modKnobs[(size_t) i], upper.withX (upper.getX() + i * col).withWidth (col).reduced (1), 0.3f);

    // The two filter knobs are stacked on the left and the mode row and display share the rest.
    // With a lower half of 210 x 100 the knobs are 55 wide and 153 px remain beside them.
    const int leftW = (int) (0.265f * (float) lower.getWidth());
    for (int i = 0; i < 2; ++i)
        knobs[(size_t) i].setBounds (lower.getX(), lower.getY() + i * lower.getHeight() / 2, leftW, lower.getHeight() / 2);

    // The mode buttons are a row: they go above the display.
    const auto rest = lower.withTrimmedLeft (leftW + 2);
    // A quarter of the height, but at most 22 px: 100 px would give 25 and is held to 22, so the
    // display's area starts 24 px down.
    const int modeH = juce::jmin (22, (int) (0.25f * (float) rest.getHeight()));
    mode.setBounds (rest.withHeight (modeH).reduced (2, 1));
    display.setBounds (rest.withTrimmedTop (modeH + 2).reduced (2, 2));
}

//==============================================================================
StepTrkFxDrivePanel::StepTrkFxDrivePanel() : StepMode_FxPanelBase ("DRIVE")
{
    addAndMakeVisible (mode);

    for (int i = 0; i < 3; ++i)
    {
        setupCaption (labels[(size_t) i], trackDriveSpecs[i].caption);
        addAndMakeVisible (knobs[(size_t) i]);
        knobs[(size_t) i].mainKnob.setTooltip (trackDriveSpecs[i].tooltip);
        knobs[(size_t) i].mainKnob.textFromValueFunction = [] (double v) { return juce::String ((int) std::floor (v * 100.0 + 1.0e-4)); };
    }
}

void StepTrkFxDrivePanel::setTree (juce::ValueTree root)
{
    StepMode_FxPanelBase::setTree (root);
    auto stepMode = stepModeTree();

    if (stepMode.isValid() && keyPrefix.isNotEmpty())
    {
        for (int i = 0; i < 3; ++i)
            knobs[(size_t) i].attachToTree (stepMode, key (trackDriveSpecs[i].item), trackDriveSpecs[i].defaultValue, { 0.0, 1.0 });

        // The mode control shares this panel's binder, so its binding is held in the same place as
        // that of the power switch.
        mode.attachToTree (stepMode, *binder, key ('e'));
    }

    updateEnablement();
}

void StepTrkFxDrivePanel::updateEnablement()
{
    enableWithSwitch ({ &knobs[0], &knobs[1], &knobs[2], &labels[0], &labels[1], &labels[2], &mode });
}

void StepTrkFxDrivePanel::resized()
{
    StepMode_FxPanelBase::resized();
    const auto c = getContentArea().reduced (2);
    // Both columns take 49 % of the width and the gap between them is what remains: at 200 px they
    // are 98 each with 4 px between. The left one holds the mode above the drive knob, the right
    // one tone above mix.
    const int colW = (int) (0.49f * (float) c.getWidth());
    const auto left = c.withWidth (colW);
    const auto right = c.withTrimmedLeft (c.getWidth() - colW);

    mode.setBounds (left.withHeight (left.getHeight() / 2).reduced (2));
    placeTrackFxCaption (labels[0], knobs[0], left.withTrimmedTop (left.getHeight() / 2).reduced (1), 0.3f);

    for (int i = 1; i < 3; ++i)
        placeTrackFxCaption (labels[(size_t) i], knobs[(size_t) i],
                             right.withY (right.getY() + (i - 1) * right.getHeight() / 2).withHeight (right.getHeight() / 2).reduced (1), 0.3f);
}

//==============================================================================
StepMode_TrackFX::StepMode_TrackFX (int t, MasterData& model)
    : track (juce::jlimit (0, 4, t)), order (track), comp (track, model)
{
    outline.setFill (juce::Colour (0xff303030));
    outline.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (outline);

    for (int i = 0; i < 4; ++i)
    {
        labels[(size_t) i].setText (trackFxNames[i], juce::dontSendNotification);
        buttons[(size_t) i].setButtonText (trackFxNames[i]);
    }

    addAndMakeVisible (order);

    // The letters and the panels are matched by position, and the letter becomes part of each
    // stored key. Moving an entry in one list alone would make an effect read another one's
    // values.
    const char effects[] = { 'A', 'B', 'C', 'D' };
    StepMode_FxPanelBase* const panels[] = { &tilt, &comp, &lofi, &drive };

    for (int i = 0; i < 4; ++i)
    {
        // Has to happen before the first setTree(): a panel with an empty prefix skips its
        // bindings.
        panels[i]->setKeyPrefix (trackFxPrefix (track, effects[i]));
        addAndMakeVisible (panels[i]);
    }
}

void StepMode_TrackFX::setTree (juce::ValueTree root)
{
    for (auto& p : plainPanels)
        p.setTree (root);

    tilt.setTree (root);
    comp.setTree (root);
    lofi.setTree (root);
    drive.setTree (root);
    tree = root;
    order.setTree (root);
}

void StepMode_TrackFX::handleCommandMessage (int commandId)
{
    if (commandId != 1000)
        return;

    // Refreshes from the present state without binding again. The tilt and compressor displays
    // need their callbacks run by hand, lofi redraws its display within updateEnablement(), and
    // drive has just its controls to enable.
    tilt.timerCallback (0);
    tilt.updateEnablement();
    comp.timerCallback (0);
    comp.updateEnablement();
    lofi.updateEnablement();
    drive.updateEnablement();
    order.loadOrderFromTree();
}

StepMode_TrackFX::Layout StepMode_TrackFX::layoutFor (int w, int h)
{
    // Gives out the width from left to right, using nothing but its arguments. At 1000 x 200 the
    // order control is 52 wide at x 14, then come tilt at 79 (180 wide), compressor at 269 (230),
    // lofi at 509 (240) and drive at 759 (236), all 120 high.
    Layout l;
    const int y = 40, ph = juce::jmax (h - 80, 0);
    const int o = juce::jmin (juce::jmax (w - 28, 0), 52);
    l.order = { 14, y, o, ph };

    int x = 14 + o;
    int rest = juce::jmax (w - x, 0);
    const int g = juce::jmin (rest, 8);
    x += g;
    rest -= g;

    // Each call uses up width by moving x and lowering rest, so the calls below must stay in
    // left-to-right order. When the width runs out, later columns become empty: at 300 px tilt is
    // complete, the compressor is 26 px wide and nothing is left for lofi and drive.
    const auto column = [&] (int width)
    {
        const int c = juce::jmin (rest, width);
        const juce::Rectangle<int> r (x + 5, y, juce::jmax (c - 10, 0), ph);
        x += c;
        rest -= c;
        return r;
    };

    l.tilt = column (190);
    l.comp = column (240);
    l.lofi = column (250);
    // Drive has no fixed width: it takes all that is left, so extra width goes to this panel
    // alone.
    l.drive = { x + 5, y, juce::jmax (rest - 10, 0), ph };
    return l;
}

void StepMode_TrackFX::resized()
{
    const int w = getWidth(), h = getHeight();
    juce::Path box;
    // When there is no room the path stays empty, and setting it clears the previous outline.
    if (w > 1 && h > 0)
        box.addRoundedRectangle (0.5f, 0.0f, (float) (w - 1), (float) h, 1.0f);
    outline.setPath (box);

    const auto l = layoutFor (w, h);
    order.setBounds (l.order);
    tilt.setBounds (l.tilt);
    comp.setBounds (l.comp);
    lofi.setBounds (l.lofi);
    drive.setBounds (l.drive);
}
