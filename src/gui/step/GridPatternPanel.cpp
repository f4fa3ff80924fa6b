/*
 * Draws the pattern row of the step editor and switches its right-hand part between two sets of
 * controls: the pattern chainer or the MIDI pattern trigger. The MIDI trigger switch decides which
 * set is visible and which of the two section layouts resized() runs, so a change of that switch
 * goes through updateMidiTrigControls(), which does both. Captions are gathered as glyphs during
 * layout and drawn as one path, while the note texts sit in boxes the MIDI layout leaves behind
 * and can be redrawn without a new layout. Parameter attachments and model tree bindings drive the
 * switches, and two timers keep the name of the playing pattern current.
 */
#include "gui/step/GridPatternPanel.h"

#include "gui/editor/EditorAccess.h"
#include "gui/look/KelControlProps.h"
#include "gui/step/StepCaptionGlyphs.h"
#include "gui/widgets/KelSetupSteps.h"
#include "model/MasterData.h"

namespace
{
constexpr int patternPanelNumPatterns = 32;
constexpr int patternPanelWindowSpan = 32;   // trigger notes in the window
const juce::Colour patternPanelIconOn { 0xffe5e5e5 }, patternPanelIconOff { 0xffd0d0d0 };
const juce::Colour patternPanelIconHover { 0xff606060 };

// take(n) of the layout: as much of n as the row still has.
int patternPanelTake (int& rest, int n)
{
    // The upper limit is what is left, so a row that is too narrow gives its last items zero width
    // instead of a negative one. With rest at 10, asking for 14 returns 10 and leaves 0. The
    // caller must start with rest at zero or more.
    n = juce::jlimit (0, rest, n);
    rest -= n;
    return n;
}

juce::Rectangle<float> patternPanelBox (float x, float y, float w, float h)
{
    // A negative width or height becomes zero here, so the caption code gets no inverted rectangle
    // from a tiny panel.
    return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
}
} // namespace

juce::String stepPatternName (int patternIndex)
{
    // Four letters times eight numbers must equal patternPanelNumPatterns, or the clamp below
    // would let index / 8 run past this array. Index 13 gives letter 1 and number 13 % 8 + 1, so
    // "B-6"; 40 is held to 31 and reads "D-8".
    static const char* const letters[] = { "A", "B", "C", "D" };
    const int index = juce::jlimit (0, patternPanelNumPatterns - 1, patternIndex);
    return juce::String (letters[index / 8]) + "-" + juce::String (index % 8 + 1);
}

int playingPatternIndex (int midiTriggeredPattern, int selectedPattern) noexcept
{
    // Zero is a valid MIDI choice (the first pattern), so only a negative value falls back to the
    // selected pattern.
    const int index = midiTriggeredPattern >= 0 ? midiTriggeredPattern : selectedPattern;
    return juce::jlimit (0, patternPanelNumPatterns - 1, index);
}

juce::String triggerRangeText (int firstNote, MidiOctaveNumbering numbering)
{
    // The upper name is the first note past the window, as the window is
    // shown everywhere else in the editor.
    const int p = juce::jlimit (0, 127, firstNote);
    // A first note of 36 names notes 36 and 68. From 96 upwards the sum passes the MIDI range, so
    // the upper name stays at note 127.
    return midiNoteName (p, numbering) + " ~ " + midiNoteName (juce::jmin (p + patternPanelWindowSpan, 127), numbering);
}

//==============================================================================
GridPatternPanel::GridPatternPanel (MasterData& dataModel, int modeFlag)
    : mode (modeFlag), chainerPanel (dataModel), model (dataModel)
{
    // The colours are picked by position in the palette, so reordering the palette changes the
    // look of this panel.
    const auto& colours = *palette;

    titlePath.setFill (juce::Colour (0x99ffffff));
    triggerRangePath.setFill (juce::Colour (0xffedde7b));
    stopNotePath.setFill (juce::Colour (0xffe95464));

    for (auto* path : { &titlePath, &triggerRangePath, &stopNotePath })
        addAndMakeVisible (path);

    addAndMakeVisible (bankButtons);
    addAndMakeVisible (chainerPanel);
    addAndMakeVisible (patternButtons);

    // The two icon switches.
    const auto iconSwitch = [&] (AniButton& button, const char* icon, juce::Colour textOn, const char* tooltip)
    {
        setupTextButton (button, icon, true, 0.7f, 4.0f, patternPanelIconOn, patternPanelIconOff, textOn,
                         juce::Colour (0xff404040), *this);
        button.getProperties().set (kelprops::svgname, icon);
        button.getProperties().set (kelprops::scale, 0.99);
        // JUCE does not take ownership of a look set this way, which is why the destructor clears
        // it from the controls again.
        button.setLookAndFeel (&*flatButtonLook);
        button.setTooltip (tooltip);
        button.onColour = button.offColour = patternPanelIconHover;
        button.onAmount = button.offAmount = 0.09f;
    };
    iconSwitch (chainerSwitch, "pwr", juce::Colour (0xffe5e5e5), "Pattern chainer on/off");
    iconSwitch (midiTrigSwitch, "key", juce::Colour (0xffc0c0c0), "You can trigger the pattern with mapped Midi note input");
    // These actions serve user clicks and changes made by an attachment alike, so they only read
    // the toggle state and can run repeatedly without harm.
    chainerSwitch.onClick = [this] { updateChainerControls(); };
    midiTrigSwitch.onClick = [this] { updateMidiTrigControls(); };

    // Until the first tree arrives the MIDI section shows.
    midiTrigSwitch.setToggleState (true, juce::dontSendNotification);

    // The text buttons of the MIDI section.
    const auto textButton = [&] (AniButton& button, const char* text, bool toggles)
    {
        setupTextButton (button, text, toggles, 0.69f, 2.0f, colours[26], colours[27], colours[28], colours[29], *this);
        button.onColour = colours[26];
        button.offColour = colours[27];
        button.onAmount = 0.2f;
        button.offAmount = 0.09f;
    };
    textButton (dispSyncButton, "Disp Sync", true);
    textButton (manualStartButton, "Manual Start", true);
    for (auto* button : { &dispSyncButton, &manualStartButton })
    {
        button->getProperties().set (kelprops::scale, 0.99);
        button->setLookAndFeel (&*flatButtonLook);
    }
    dispSyncButton.setTooltip ("With on, the main display will change following to the pattern trigger");
    manualStartButton.setTooltip ("With on, Tembrix will start to run when Midi note received");

    textButton (midiMapButton, "MIDI MAP", false);
    midiMapButton.setLookAndFeel (&*popButtonLook);
    midiMapButton.onClick = [this] { openMidiMapPanel(); };
    // The trigger and stop notes are read afresh from the processor on this call; the panel gets
    // no values handed over.
    midiMapButton.onNotesChanged = [this] { refreshMidiNoteTexts(); };

    // Step increment and chain length.
    addAndMakeVisible (stepIncrementCombo);
    stepIncrementCombo.setLookAndFeel (&*flatMenuLook);
    stepIncrementCombo.getProperties().set (kelprops::fontsize, 0.52);
    stepIncrementCombo.getProperties().set (kelprops::arrowsize, 0.09);
    const auto comboBackground = colours[23].brighter (0.05f);
    stepIncrementCombo.setColour (juce::ComboBox::backgroundColourId, comboBackground);
    stepIncrementCombo.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff4a4a4a));
    stepIncrementCombo.setColour (juce::ComboBox::textColourId, juce::Colour (0xffe0e0e0));
    stepIncrementCombo.setTooltip ("Sets the pattern increment count");
    // Ids start at 1 because JUCE keeps id 0 for "nothing selected". The list must be filled
    // before attachParameters(), since the attachment turns the parameter's 0 to 1 value into an
    // item position using the number of items: with four items, 1.0 selects position 3.
    stepIncrementCombo.addItemList ({ "Every 16 pulses", "Every 32 pulses", "Every 64 pulses", "Every 128 pulses" }, 1);
    stepIncrementCombo.baseColour = comboBackground;
    stepIncrementCombo.amount = 0.09f;

    setupRotaryKnob (chainLengthKnob, "Step Size", colours[9], colours[10].brighter (0.1f), 0.63f, *this);
    chainLengthKnob.setLookAndFeel (&*sizeBoxLook);
    chainLengthKnob.setTooltip ("Sets the step size");

    // The pattern playing while MIDI chooses.
    setupLabel (playingPatternLabel, "---", juce::Colour (0xffc0c0c0), 0.78f, "Medium", juce::Justification::centred, *this);
    playingPatternLabel.setLookAndFeel (&*trigLabelLook);
    playingPatternLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xff363636));

    // Trigger mode: off is mode 1, on mode 2.
    addAndMakeVisible (triggerModeButton);
    triggerModeButton.setButtonText ("E");
    triggerModeButton.setClickingTogglesState (true);
    triggerModeButton.getProperties().set (kelprops::fontsize, 0.99);
    triggerModeButton.getProperties().set (kelprops::fontface, "Medium");
    triggerModeButton.getProperties().set (kelprops::corner, 2.0);
    triggerModeButton.setColour (juce::TextButton::buttonOnColourId, colours[22]);
    triggerModeButton.setColour (juce::TextButton::buttonColourId, colours[23].brighter (0.2f));
    triggerModeButton.setColour (juce::TextButton::textColourOnId, colours[24]);
    triggerModeButton.setColour (juce::TextButton::textColourOffId, colours[25].brighter (0.1f));
    triggerModeButton.setLookAndFeel (&*choiceLook);
    triggerModeButton.setTooltip ("Midi Trig Mode, with Mode2, Tembrix will stop when receiving note off message");
    // Same action as the MIDI trigger switch: it reads both toggles, and the trigger mode only
    // affects whether the stop note is shown.
    triggerModeButton.onClick = [this] { updateMidiTrigControls(); };

    // Sets the first visibility and layout from the toggle states chosen above, before any
    // parameter or tree is connected.
    updateMidiTrigControls();
    // Only the watchdog starts here; it starts and stops the label timer itself in
    // timerCallback().
    startTimer (watchdogTimer, watchdogIntervalMs);
}

GridPatternPanel::~GridPatternPanel()
{
    // The callbacks read the model and the label, so the timers stop before anything is taken
    // down.
    stopTimer (labelTimer);
    stopTimer (watchdogTimer);

    // An attachment holds references to its control and its parameter and must go while both still
    // exist.
    chainLengthAttachment.reset();
    chainerAttachment.reset();
    stepIncrementAttachment.reset();

    // A component must not be left pointing at a look that is destroyed before it, so the looks
    // are detached here whatever order the members are destroyed in.
    for (auto* button : std::initializer_list<juce::Button*> { &chainerSwitch, &midiTrigSwitch, &dispSyncButton,
                                                               &manualStartButton, &midiMapButton, &triggerModeButton })
        button->setLookAndFeel (nullptr);

    stepIncrementCombo.setLookAndFeel (nullptr);
    chainLengthKnob.setLookAndFeel (nullptr);
    playingPatternLabel.setLookAndFeel (nullptr);
}

void GridPatternPanel::attachParameters (juce::AudioProcessorValueTreeState& parameters)
{
    bankButtons.attachParameters (parameters, "W_k");
    patternButtons.attachParameters (parameters, "W_l");
    chainerPanel.attachParameters (parameters);

    // Released first because assigning a new attachment builds it before the old one is destroyed,
    // and for that moment two attachments would listen to one control.
    chainLengthAttachment.reset();
    chainerAttachment.reset();
    stepIncrementAttachment.reset();

    // The attachment calls the switch's click action whenever "W_p" moves,
    // also for host automation (one message later, on this thread).
    chainerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (parameters, "W_p", chainerSwitch);
    stepIncrementAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (parameters, "W_q",
                                                                                                        stepIncrementCombo);
    chainLengthAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, "W_r",
                                                                                                    chainLengthKnob);

    // An attachment triggers the click action only if the toggle state really changes. When the
    // parameter already matches the switch no click comes, so both updates are run by hand.
    updateChainerControls();
    updateMidiTrigControls();
}

void GridPatternPanel::setModelTree (juce::ValueTree root)
{
    // A ValueTree is a reference to shared data, so this keeps hold of the caller's tree and does
    // not copy its contents.
    modelTree = root;
    const auto stepTree = root.getChildWithName ("stepmodetree");

    // Without the child tree nothing is bound here and the switches keep their present state.
    if (stepTree.isValid())
    {
        binder->bindButton (stepTree, "Z_o", false, midiTrigSwitch);
        binder->bindButton (stepTree, "Z_p", false, dispSyncButton);
        binder->bindButton (stepTree, "Z_q", true, manualStartButton);
        binder->bindButton (stepTree, "Z_x", false, triggerModeButton);
    }

    // Runs with or without a step tree, so that visibility and layout match whatever the toggles
    // now say.
    updateMidiTrigControls();
}

//==============================================================================
void GridPatternPanel::updateChainerControls()
{
    const bool on = chainerSwitch.getToggleState();

    // Switching the chainer off greys its controls out but leaves them visible and in place.
    // Disabling the chainer panel also disables the cells inside it, and a disabled cell does not
    // open its popup.
    stepIncrementCombo.setEnabled (on);
    chainLengthKnob.setEnabled (on);
    chainerPanel.setEnabled (on);
    chainerPanel.highlightPath.setVisible (on);
}

void GridPatternPanel::updateMidiTrigControls()
{
    const bool trig = midiTrigSwitch.getToggleState();
    const bool mode2 = triggerModeButton.getToggleState();

    // The two groups are exact opposites: one shows while the other hides, in the same stretch of
    // the row. A control added to either section belongs in the matching list, and in that
    // section's layout.
    for (auto* c : std::initializer_list<juce::Component*> { &chainerSwitch, &stepIncrementCombo, &chainerPanel, &chainLengthKnob })
        c->setVisible (! trig);

    for (auto* c : std::initializer_list<juce::Component*> { &playingPatternLabel, &midiMapButton, &dispSyncButton,
                                                             &manualStartButton, &triggerRangePath, &triggerModeButton })
        c->setVisible (trig);

    // The stop note appears only in mode 1.
    stopNotePath.setVisible (trig && ! mode2);
    // Called directly because JUCE calls resized() only when the size changes, while here the same
    // area must be laid out for the other section.
    resized();
}

//==============================================================================
void GridPatternPanel::resized()
{
    const int ht = juce::jmax (0, getHeight() - 2);
    int rest = juce::jmax (0, getWidth() - 2);
    juce::GlyphArrangement titles;

    // Fractions apply to what is still left, not to the full width, so the order of the takes sets
    // the sizes. At a width of 1002, rest starts at 1000: the caption takes 50, then a gap of 1
    // leaves 949, and the bank buttons get 80 (949 * 0.085, cut to a whole number) at x 52.
    const int t0 = patternPanelTake (rest, (int) ((float) rest * 0.05f));
    addStepCaption (titles, "PATTERN", stepCaptionFont ("Medium", 12.0f), patternPanelBox (1.0f, 0.0f, (float) t0, (float) ht),
                    juce::Justification::centredLeft);

    int x = t0 + 1 + patternPanelTake (rest, 1);
    int w = patternPanelTake (rest, (int) ((float) rest * 0.085f));
    bankButtons.setBounds (x, 0, w, ht);
    x += w + patternPanelTake (rest, 1);

    w = patternPanelTake (rest, (int) ((float) rest * 0.19f));
    patternButtons.setBounds (x, 0, w, ht);
    x += w + patternPanelTake (rest, 2);

    // The row height is used as the width, which makes the icon switch square while there is room.
    w = patternPanelTake (rest, ht);
    midiTrigSwitch.setBounds (x, 0, w, ht);
    x += w;
    x += patternPanelTake (rest, 8);

    // Only the visible section is laid out. The hidden controls keep their old bounds until the
    // switch changes and the layout runs again.
    if (midiTrigSwitch.getToggleState())
        layOutMidiTriggerSection (x, rest, ht, titles);
    else
        layOutChainerSection (x, rest, ht, titles);

    // Must follow the section layout, which adds its own captions to the same arrangement.
    // Replacing the whole path also removes the captions of the section that was shown before.
    titlePath.setPath (stepCaptionPath (titles));
    // Comes last because it draws into the boxes the MIDI section layout has just set.
    refreshMidiNoteTexts();
}

void GridPatternPanel::layOutChainerSection (int x, int& rest, int ht, juce::GlyphArrangement& titles)
{
    const auto font = stepCaptionFont ("Medium", 10.0f);
    int w = patternPanelTake (rest, (int) ((float) rest * 0.07f));
    // The two caption lines split the height evenly, and the lower one takes the exact remainder.
    const float half = juce::jmin ((float) ht, (float) ht * 0.5f);
    addStepCaption (titles, "PATTERN", font, patternPanelBox ((float) x, 0.0f, (float) w, half), juce::Justification::centredLeft);
    addStepCaption (titles, "CHAINER", font, patternPanelBox ((float) x, half, (float) w, (float) ht - half),
                    juce::Justification::centredLeft);
    x += w;

    x += patternPanelTake (rest, 4);
    w = patternPanelTake (rest, (int) ((float) ht * 0.9f));
    chainerSwitch.setBounds (x, 0, w, ht);
    x += w + patternPanelTake (rest, 6);

    w = patternPanelTake (rest, (int) ((float) rest * 0.145f));
    stepIncrementCombo.setBounds (x, 1, w, juce::jmax (0, ht - 2));
    x += w + patternPanelTake (rest, 8);

    w = patternPanelTake (rest, (int) ((float) rest * 0.04f));
    chainLengthKnob.setBounds (x, 0, w, ht);

    // The chain steps reach the panel's right edge.
    const int cx = juce::jmin (getWidth(), x + w + patternPanelTake (rest, 8));
    // The width comes from the panel itself, not from rest, so the two pixels held back in
    // resized() are used too. As cx is capped at the panel width, the result cannot go negative.
    chainerPanel.setBounds (cx, 0, getWidth() - cx, ht);
}

void GridPatternPanel::layOutMidiTriggerSection (int x, int& rest, int ht, juce::GlyphArrangement& titles)
{
    const float h = (float) ht;

    // From here most widths derive from an earlier item, so changing one factor shifts the items
    // after it. With rest at 650 the trigger mode column m is 71, n is 78, the pattern label w is
    // 45, t is 40, the range box r is 43 and the stop note box q is 27, each cut to a whole
    // number.
    const int m = patternPanelTake (rest, (int) ((float) rest * 0.11f));
    // The caption gets the upper 38 percent and the button starts below it: at a height of 20 the
    // caption is 7.6 high and the button begins at y 8.
    const float top = h - juce::jmin (h, h * 0.62f);
    triggerModeButton.setBounds (x + 2, juce::roundToInt (top), juce::jmax (0, m - 4), juce::roundToInt (h * 0.62f + 4.0f));
    addStepCaption (titles, "MIDI TRIG", stepCaptionFont ("Medium", 11.0f), patternPanelBox ((float) x, 0.0f, (float) m, top),
                    juce::Justification::centred);
    x += m + patternPanelTake (rest, 10);

    const int n = patternPanelTake (rest, (int) ((float) m * 1.1f));
    addStepCaption (titles, "NowPlaying>> ", stepCaptionFont ("Medium", 12.0f), patternPanelBox ((float) x, 0.0f, (float) n, h),
                    juce::Justification::centredLeft);
    x += n + patternPanelTake (rest, 6);

    const int w = patternPanelTake (rest, (int) ((float) n * 0.58f));
    playingPatternLabel.setBounds (x, 0, w, ht);
    x += w + patternPanelTake (rest, 14);

    const auto noteTitleFont = stepCaptionFont ("SemiBold", 10.5f);
    const int t = patternPanelTake (rest, (int) ((float) w * 0.9f));
    addStepCaption (titles, "Midi Trig\nNotes: ", noteTitleFont, patternPanelBox ((float) x, 0.0f, (float) t, h),
                    juce::Justification::centredLeft, 2, 0.8f);
    x += t + patternPanelTake (rest, 10);

    const int r = patternPanelTake (rest, (int) ((float) t * 1.09f));
    // Kept as a member because the note text can change without a new layout;
    // refreshMidiNoteTexts() centres it in this box.
    triggerRangeBox = patternPanelBox ((float) x, 0.0f, (float) r, h);
    x += r + patternPanelTake (rest, 14);

    const int s = patternPanelTake (rest, (int) ((float) t * 1.15f));
    addStepCaption (titles, "Midi Stop\nNote: ", noteTitleFont, patternPanelBox ((float) x, 0.0f, (float) s, h),
                    juce::Justification::centredLeft, 2, 0.8f);
    x += s + patternPanelTake (rest, 10);

    const int q = patternPanelTake (rest, (int) ((float) r * 0.65f));
    stopNoteBox = patternPanelBox ((float) x, 0.0f, (float) q, h);
    x += q + patternPanelTake (rest, 14);

    // The buttons share what the items before them left over, so they are the first to shrink in a
    // narrow panel.
    const int mapWidth = patternPanelTake (rest, (int) ((float) rest * 0.333333f));
    midiMapButton.setBounds (x, 0, mapWidth, ht);
    x += mapWidth + patternPanelTake (rest, 6);

    const int v = patternPanelTake (rest, (int) ((float) mapWidth * 0.8f));
    dispSyncButton.setBounds (x, 0, v, ht);
    x += v + patternPanelTake (rest, 6);

    // The last item takes the whole remainder, including the pixels lost to rounding down earlier.
    manualStartButton.setBounds (x, 0, rest, ht);
}

//==============================================================================
void GridPatternPanel::refreshMidiNoteTexts()
{
    // The processor is looked up through the parent components on each call. While there is none,
    // for instance before the panel is placed in an editor, the old texts stay as they are.
    auto* processor = findProcessorAbove (*this);

    if (processor == nullptr)
        return;

    // The same note number has different octave names in different hosts, so the numbering is
    // worked out before either name is built.
    const auto numbering = octaveNumberingFor (processor->hostInfo);
    triggerRangeCaption = triggerRangeText (processor->midiPatternNote, numbering);
    stopNoteCaption = midiNoteName (juce::jlimit (0, 127, processor->midiPatternStopNote), numbering);

    const auto font = stepCaptionFont ("Medium", 14.0f);
    juce::GlyphArrangement range, stop;
    addStepCaption (range, triggerRangeCaption, font, triggerRangeBox, juce::Justification::centred, 1, 0.7f);
    addStepCaption (stop, stopNoteCaption, font, stopNoteBox, juce::Justification::centred, 1, 0.7f);
    // The paths are rebuilt even while hidden, so they are current when the MIDI section appears.
    triggerRangePath.setPath (stepCaptionPath (range));
    stopNotePath.setPath (stepCaptionPath (stop));
}

juce::CallOutBox* GridPatternPanel::openMidiMapPanel()
{
    return midiMapButton.openMidiMap();
}

void GridPatternPanel::handleCommandMessage (int commandId)
{
    // Command messages arrive later on the message thread, so a sender can ask for a refresh with
    // postCommandMessage() without touching the components itself. Other ids are ignored.
    if (commandId == refreshNotesCommand)
        refreshMidiNoteTexts();
}

void GridPatternPanel::timerCallback (int timerId)
{
    if (timerId == watchdogTimer)
    {
        // The label is polled only while someone can read it.
        if (model.midiPatternTriggerOn && isShowing())
        {
            // Starting a running timer would restart its countdown, so it is started only when
            // idle. After the panel appears, the label can lag by up to one watchdog interval.
            if (! isTimerRunning (labelTimer))
                startTimer (labelTimer, labelIntervalMs);
        }
        else if (isTimerRunning (labelTimer))
        {
            // The label keeps the last name shown while polling is off; it is not set back to
            // "---".
            stopTimer (labelTimer);
        }

        return;
    }

    if (timerId == labelTimer)
    {
        // A pattern chosen by MIDI wins; while that value is negative, the step mode's current
        // pattern is named.
        const auto name = stepPatternName (playingPatternIndex (model.midiSelectedPattern, model.stepMode.currentPattern()));

        if (playingPatternLabel.getText() != name)
            playingPatternLabel.setText (name, juce::dontSendNotification);
    }
}
