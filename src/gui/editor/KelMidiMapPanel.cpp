/*
 * Shows and edits the MIDI notes that start patterns, stop them and hold the step effects. A pick
 * goes through selectorChanged(), which updates notes, marks the note in changedNotes and starts a
 * timer; apply() then hands the marked notes to the processor, has them saved and notifies the
 * opener. paint() draws from notes and not from the selectors, so the markers follow a pick before
 * it is applied. The geometry comes from resized(), and key positions are asked from the keyboard,
 * so its key width has to be set first.
 */
#include "gui/editor/KelMidiMapPanel.h"

#include "gui/editor/EditorAccess.h"
#include "gui/look/KelControlProps.h"
#include "gui/look/KelFonts.h"
#include "gui/look/KelLookDrawing.h"

#include <cstdlib>
#include <utility>

namespace
{
constexpr int numNotes = 128;
constexpr int patternWindowKeys = 32;
const juce::Colour noteNameColour (0xff909090), markerColour (0xff909090), markerTextColour (0xffd0d0d0);

juce::uint32 noteBit (int selector) { return 1u << (juce::uint32) selector; }

// Heights come from layout rectangles and can be 0 in a tiny or missing layout, hence the floor of
// 0.1.
juce::Font markerFont (float height)
{
    return juce::Font (typefaceForFaceName ("Medium")).withHeight (juce::jmax (0.1f, height));
}

// Selector item ids are the note + 1; an id of 0 shows nothing.
int itemIdFor (int note) { return note + 1; }
} // namespace

//==============================================================================
MidiOctaveNumbering octaveNumberingFor (const PluginHostInfo& host) noexcept
{
    switch (host.kind)
    {
        case PluginHostInfo::Kind::flStudio:
            return MidiOctaveNumbering::middleC5;

        case PluginHostInfo::Kind::proTools:
        case PluginHostInfo::Kind::sonar:
        case PluginHostInfo::Kind::reaper:
            return MidiOctaveNumbering::middleC4;

        // With no default label, the compiler can point out a Kind that has no case. These hosts
        // leave the switch and take the fallback below.
        case PluginHostInfo::Kind::other:
        case PluginHostInfo::Kind::logic:
        case PluginHostInfo::Kind::steinberg:
            break;
    }

    return MidiOctaveNumbering::middleC3;
}

MidiOctaveNumbering octaveNumberingForThisHost()
{
    return octaveNumberingFor (PluginHostInfo::detect());
}

juce::String midiNoteName (int note, MidiOctaveNumbering numbering)
{
    static const char* const letters[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    if (! juce::isPositiveAndBelow (note, numNotes))
        return {};

    // note / 12 counts octaves from 0 and the shift turns that into the host's count: with
    // middleC3, note 60 is 5 - 2, "C3", and note 1 is 0 - 2, "-C#2".
    const int shift = numbering == MidiOctaveNumbering::middleC5 ? 0 : numbering == MidiOctaveNumbering::middleC4 ? 1 : 2;
    const int octave = note / 12 - shift;

    return juce::String (octave < 0 ? "-" : "") + letters[note % 12] + juce::String (std::abs (octave));
}

//==============================================================================
KelMidiMapPanel::KelMidiMapPanel (int patternNote, int stopNote, const int stepFxNotes[4], juce::Component* openedBy,
                                  MidiOctaveNumbering octaveNumbering)
    : opener (openedBy),
      numbering (octaveNumbering)
{
    notes.patternNote = patternNote;
    notes.stopNote = stopNote;
    for (size_t k = 0; k < notes.stepFxNotes.size(); ++k)
        notes.stepFxNotes[k] = stepFxNotes[k];

    // The keyboard is a picture only: all 128 notes, no scrolling, no mouse input. Colours with
    // alpha 00 hide its own labels, hover tint and shadow; paint() writes the octave names
    // instead.
    keyboard.setScrollButtonsVisible (false);
    keyboard.setAvailableRange (0, numNotes - 1);
    keyboard.setBlackNoteLengthProportion (1.0f);
    keyboard.setInterceptsMouseClicks (false, false);
    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xffd0d0d0));
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (0xff040404));
    keyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, juce::Colour (0xff040404));
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, juce::Colour (0xffe4dd43));
    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, juce::Colour (0x00dddddd));
    keyboard.setColour (juce::MidiKeyboardComponent::textLabelColourId, juce::Colour (0x00000000));
    keyboard.setColour (juce::MidiKeyboardComponent::upDownButtonBackgroundColourId, juce::Colour (0x00dddddd));
    keyboard.setColour (juce::MidiKeyboardComponent::upDownButtonArrowColourId, juce::Colour (0x00dddddd));
    keyboard.setColour (juce::MidiKeyboardComponent::shadowColourId, juce::Colour (0x00dddddd));
    addAndMakeVisible (keyboard);

    const char* const captionTexts[] = { "Midi Pattern ( Uses 32 keys )", "Midi Pattern Stop ( Uses 1 key )",
                                         "Midi StepFX(Uses 4 keys)" };
    const auto captionBackground = keldraw::scaledChannels (backgroundColour, 0.7692308f);

    for (size_t i = 0; i < captions.size(); ++i)
    {
        auto& caption = captions[i];
        addAndMakeVisible (caption);
        caption.setText (captionTexts[i], juce::dontSendNotification);
        caption.setEditable (false);
        caption.setLookAndFeel (&captionLook.get());
        caption.setJustificationType (juce::Justification::centred);
        caption.getProperties().set (kelprops::fontsize, 0.7f);
        caption.getProperties().set (kelprops::bgcolor, captionBackground.toDisplayString (true).toLowerCase());
        caption.setColour (juce::Label::backgroundColourId, captionBackground);
        caption.setColour (juce::Label::textColourId, juce::Colour (0xffa0a0a0));
    }

    for (auto& selector : noteSelectors)
    {
        addAndMakeVisible (selector);
        selector.setLookAndFeel (&menuLook.get());
        selector.setJustificationType (juce::Justification::centred);
        selector.getProperties().set (kelprops::fontsize, 0.68f);
        selector.setColour (juce::ComboBox::backgroundColourId, keldraw::scaledChannels (backgroundColour, 0.6666667f));
        selector.setColour (juce::ComboBox::arrowColourId, juce::Colour (0x90c0c0c0));
        selector.setColour (juce::ComboBox::textColourId, juce::Colour (0xffc0c0c0));
    }

    // The items have to exist before showNotes() can look them up. The handlers are attached last,
    // so nothing done during set-up counts as a pick.
    fillSelectors();
    showNotes();

    for (int i = 0; i < numSelectors; ++i)
        noteSelectors[(size_t) i].onChange = [this, i] { selectorChanged (i); };
}

KelMidiMapPanel::~KelMidiMapPanel()
{
    // A change whose delay has not run out is dropped with the panel.
    stopTimer (applyTimer);

    // The looks are shared objects the children do not own, so the children let go of them before
    // the members are destroyed.
    for (auto& caption : captions)
        caption.setLookAndFeel (nullptr);

    for (auto& selector : noteSelectors)
        selector.setLookAndFeel (nullptr);
}

void KelMidiMapPanel::fillSelectors()
{
    for (int note = 0; note <= highestStopNote; ++note)
        noteSelectors[stopSelector].addItem (midiNoteName (note, numbering), itemIdFor (note));

    // A pattern needs 32 keys from its start, so the last C offered is 96: 96 + 32 is exactly 128,
    // while 108 would run past the last note.
    for (int note = 0; note < numNotes; note += 12)
        if (note + patternWindowKeys <= numNotes)
            noteSelectors[patternSelector].addItem (midiNoteName (note, numbering), itemIdFor (note));

    for (int k = 0; k < 4; ++k)
        for (int note = 0; note < numNotes; ++note)
            noteSelectors[(size_t) (firstStepFxSelector + k)].addItem (midiNoteName (note, numbering), itemIdFor (note));
}

void KelMidiMapPanel::showNotes()
{
    // A note without an item (a pattern start off a C, a stop key above the
    // list, an unassigned step-effect key) shows nothing and stays in force.
    const auto show = [this] (int selector, int note)
    {
        auto& box = noteSelectors[(size_t) selector];

        // An unassigned -1 gives id 0, which no item has, so the box is cleared.
        // dontSendNotification keeps these updates from coming back as picks through onChange.
        if (box.indexOfItemId (itemIdFor (note)) >= 0)
            box.setSelectedId (itemIdFor (note), juce::dontSendNotification);
        else
            box.setSelectedId (0, juce::dontSendNotification);
    };

    show (patternSelector, notes.patternNote);
    show (stopSelector, notes.stopNote);

    for (int k = 0; k < 4; ++k)
        show (firstStepFxSelector + k, notes.stepFxNotes[(size_t) k]);
}

void KelMidiMapPanel::selectorChanged (int index)
{
    const auto id = noteSelectors[(size_t) index].getSelectedId();

    // A cleared box reports id 0, which would otherwise be stored as note -1.
    if (id <= 0)
        return;

    const auto note = id - 1;

    if (index == patternSelector)
        notes.patternNote = note;
    else if (index == stopSelector)
        notes.stopNote = note;
    else
        notes.stepFxNotes[(size_t) (index - firstStepFxSelector)] = note;

    changedNotes |= noteBit (index);

    // A new pattern start can reach the stop key: with the defaults 36 and 35, picking 24 makes
    // the window 24 to 55, which contains 35.
    const auto stop = PluginSettingState::stopNoteOutsidePatternWindow (notes.patternNote, notes.stopNote);

    if (stop != notes.stopNote)
    {
        // The moved stop key needs its own bit, or apply() would leave the old one in the
        // processor. showNotes() brings its selector in line.
        notes.stopNote = stop;
        changedNotes |= noteBit (stopSelector);
        showNotes();
    }

    repaint();
    // Starting a running timer begins its delay again, so several quick picks end in one apply().
    startTimer (applyTimer, applyDelayMs);
}

void KelMidiMapPanel::timerCallback (int timerId)
{
    if (timerId == applyTimer)
        apply();
}

void KelMidiMapPanel::apply()
{
    // JUCE timers repeat until stopped, so without this the same change would be applied every 100
    // ms.
    stopTimer (applyTimer);
    repaint();

    // Reading and clearing the mask together leaves an empty set for the next pick. The marks are
    // used up even when no processor is found.
    const auto changed = std::exchange (changedNotes, 0u);

    if (auto* found = findProcessorAbove (*this))
    {
        auto& processor = *found;

        // Only marked notes are written, so a processor value the user did not touch stays as it
        // is, even when its selector shows nothing.
        if ((changed & noteBit (patternSelector)) != 0)
            processor.midiPatternNote = juce::jlimit (0, numNotes - 1, notes.patternNote);

        if ((changed & noteBit (stopSelector)) != 0)
            processor.midiPatternStopNote = juce::jlimit (0, numNotes - 1, notes.stopNote);

        for (int k = 0; k < 4; ++k)
            if ((changed & noteBit (firstStepFxSelector + k)) != 0)
                processor.midiStepFxNotes[(size_t) k] = notes.stepFxNotes[(size_t) k];

        // Neither call is given the notes, so the processor's members have to be up to date before
        // them.
        processor.saveSettings();
        processor.updateMidiTriggerNotes();

        // The step-effect trigger pads name the keys that hold them.
        if (auto* editor = findEditorAbove (*this))
            if (auto* mainPanel = editor->getMainPanel())
                mainPanel->forwardStepFxTriggerNotes (notes.stepFxNotes);
    }

    // The SafePointer turns null once the opener is deleted. The command is posted even without a
    // processor and is delivered from the message loop, so its handler runs after apply() has
    // returned.
    if (opener != nullptr)
        opener->postCommandMessage (openerCommand);
}

//==============================================================================
void KelMidiMapPanel::resized()
{
    const int W = getWidth(), H = getHeight();

    // At H = 200 the keyboard and its markers get 130 pixels, the gap takes 10, and selectorArea
    // starts at 140 and is 60 high.
    const int topHeight = juce::jmin (H, (int) (0.65 * H));
    const int rest = H - topHeight;
    const int gap = juce::jmin (rest, (int) (0.15 * rest));
    selectorArea = { 0, topHeight + gap, W, rest - gap };

    const auto kx = 0.01f * (float) W, ky = 0.15f * (float) topHeight;
    const auto kw = (float) W - 2.0f * kx, kh = (float) topHeight - 2.0f * ky;
    // 75 white keys of 0.013 each fill 97.5% of kw; the floor of 1 keeps the keys from vanishing
    // in a narrow panel.
    const auto keyWidth = juce::jmax (1.0f, 0.013f * kw);

    if (keyWidth != keyboard.getKeyWidth())
        keyboard.setKeyWidth (keyWidth);

    // The 75 white keys of notes 0 to 127, and one pixel for the last line.
    const auto keyboardHeight = 0.45f * kh;
    const auto keyboardWidth = 75.0f * keyWidth + 1.0f;
    keyboard.setBounds (juce::roundToInt ((float) W / 2.0f - keyboardWidth / 2.0f), juce::roundToInt (ky),
                        juce::roundToInt (keyboardWidth), juce::roundToInt (keyboardHeight));
    keyboard.setLowestVisibleKey (0);

    const auto area = selectorArea.reduced ((int) (0.01 * selectorArea.getWidth()), (int) (0.2 * selectorArea.getHeight()));
    const int sw = area.getWidth(), sh = area.getHeight();
    // Three columns and two gaps take about 98% of the width and the rest is split between the
    // sides: for sw = 500, columns of 150 and gaps of 20 make 490, so the first starts 5 pixels
    // in.
    const int columnWidth = (int) (0.3 * sw), columnGap = (int) (0.04 * sw);
    const int firstColumn = area.getX() + (sw - 3 * columnWidth - 2 * columnGap) / 2;
    const int captionHeight = juce::jmin (sh, (int) (0.4 * sh));

    for (int i = 0; i < 3; ++i)
        captions[(size_t) i].setBounds (firstColumn + i * (columnWidth + columnGap), area.getY(), columnWidth, captionHeight);

    const int below = sh - captionHeight;
    const int rowHeight = juce::jmin (below, (int) (0.65 * below));
    const int rowY = area.getY() + captionHeight + below - rowHeight;
    const int selectorWidth = columnWidth - 2 * (int) (0.33 * columnWidth);

    // Caption and selector indices agree for the pattern and stop keys. Each selector is about a
    // third of its column and centred under the caption: 150 gives 150 - 2 * 49 = 52.
    for (int i = 0; i < 2; ++i)
    {
        const auto caption = captions[(size_t) i].getBounds();
        noteSelectors[(size_t) i].setBounds (caption.getX() + caption.getWidth() / 2 - selectorWidth / 2, rowY,
                                             selectorWidth, rowHeight);
    }

    // Four equal quarters of the row: a quarter of what is left each time
    // would leave the last key too narrow to show its name.
    auto stepFxRow = captions[2].getBounds().withY (rowY + rowHeight / 2 - captionHeight / 2).reduced (3, 0);
    const int quarter = (int) (0.25 * stepFxRow.getWidth());

    for (int k = 0; k < 4; ++k)
        noteSelectors[(size_t) (firstStepFxSelector + k)].setBounds (stepFxRow.removeFromLeft (quarter).reduced (2, 0));

    // The octave names end 7% of the keyboard's height above the keys, and the jmin keeps the
    // cell's height from going negative. The x is left alone because paint() sets it for each C.
    const auto limit = (float) keyboard.getY() - 0.07f * (float) keyboard.getHeight();
    const auto cellY = juce::jmin ((float) (int) (0.02 * H), limit);
    noteNameCell = { noteNameCell.getX(), cellY, keyWidth, limit - cellY };
}

float KelMidiMapPanel::keyStart (int note) const
{
    const auto width = keyboard.getKeyWidth();
    return keyboard.getKeyPosition (note, width).getStart() - keyboard.getKeyPosition (0, width).getStart();
}

// Half of the key's own length is added, so the narrower black keys are met in their middle too.
float KelMidiMapPanel::keyCentre (int note) const
{
    return keyStart (note) + 0.5f * keyboard.getKeyPosition (note, keyboard.getKeyWidth()).getLength();
}

void KelMidiMapPanel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (keldraw::scaledChannels (backgroundColour, 1.0f / 3.0f));
    g.fillRect ((float) selectorArea.getX(), (float) selectorArea.getY(), (float) selectorArea.getWidth(), 1.0f);

    const auto kb = keyboard.getBounds().toFloat();

    g.setColour (noteNameColour);
    g.setFont (markerFont (0.65f * noteNameCell.getHeight()));

    for (int note = 0; note < numNotes; note += 12)
    {
        const auto cell = noteNameCell.withX (kb.getX() + keyStart (note)).toNearestInt();
        g.drawFittedText (midiNoteName (note, numbering), cell, juce::Justification::centred, 1, 0.5f);
    }

    // The markers show the notes in force, also those no selector can show.
    if (juce::isPositiveAndBelow (notes.patternNote, numNotes))
    {
        // From a C, the 32nd key is a G and the next white key, an A, is 33 notes up, so its left
        // edge closes the window. Note 32 is a black key that overlaps the G.
        const juce::Rectangle<float> window (kb.getX() + keyStart (notes.patternNote), kb.getBottom() + 1.0f,
                                             keyStart (33) - 1.0f, 0.45f * kb.getHeight());
        patternBracket = window.reduced (2.0f);

        juce::Path bracket;
        bracket.startNewSubPath (patternBracket.getTopLeft());
        bracket.lineTo (patternBracket.getBottomLeft());
        bracket.lineTo (patternBracket.getBottomRight());
        bracket.lineTo (patternBracket.getTopRight());
        g.setColour (markerColour);
        g.strokePath (bracket, juce::PathStrokeType (1.2f));

        g.setColour (markerTextColour);
        g.setFont (markerFont (0.55f * patternBracket.getHeight()));
        g.drawFittedText ("Midi Pattern", patternBracket.withHeight (0.85f * patternBracket.getHeight()).toNearestInt(),
                          juce::Justification::centred, 1, 0.3f);
    }

    // The other markers take their text size from the bracket, so this has to follow the block
    // above. Without a valid pattern note the bracket keeps its last value, or is still empty and
    // markerFont() applies its minimum.
    const auto markerTextHeight = 0.55f * patternBracket.getHeight();

    if (juce::isPositiveAndBelow (notes.stopNote, numNotes))
        drawMarker (g, notes.stopNote, 0.95f * kb.getHeight() - 4.0f, "Midi Pattern Stop", juce::Justification::centred,
                    markerTextHeight);

    // Each leg is 0.2 keyboard heights longer than the one before, so the labels of neighbouring
    // keys end at different heights. Under a keyboard 41 pixels high the legs are about 47, 55, 64
    // and 72 long.
    for (int k = 0; k < 4; ++k)
        if (juce::isPositiveAndBelow (notes.stepFxNotes[(size_t) k], numNotes))
            drawMarker (g, notes.stepFxNotes[(size_t) k], (1.25f + 0.2f * (float) k) * kb.getHeight() - 4.0f,
                        "StepFx" + juce::String (k + 1), juce::Justification::centredBottom, markerTextHeight);
}

void KelMidiMapPanel::drawMarker (juce::Graphics& g, int note, float legLength, const juce::String& text,
                                  juce::Justification justification, float fontHeight)
{
    const auto kb = keyboard.getBounds().toFloat();
    const auto x = kb.getX() + keyCentre (note);
    const auto y = kb.getBottom() + 3.0f;
    const auto legWidth = keyStart (18);
    // Keys in the upper half put their text to the left, so it stays inside.
    const auto towardsLeft = note >= 64;
    const auto end = towardsLeft ? x - legWidth : x + legWidth;

    juce::Path leg;
    leg.startNewSubPath (x, y);
    leg.lineTo (x, y + legLength);
    leg.lineTo (end, y + legLength);
    g.setColour (markerColour);
    g.strokePath (leg, juce::PathStrokeType (1.2f));

    // The text takes the lower 43% of the leg's height and rests on the horizontal line, since
    // 0.57 and 0.43 add up to the full legLength.
    markerRect = { towardsLeft ? x - legWidth : x, y + 0.57f * legLength, legWidth, 0.43f * legLength };
    g.setColour (markerTextColour);
    g.setFont (markerFont (fontHeight));
    g.drawFittedText (text, markerRect.toNearestInt(), justification, 1, 0.3f);
}
