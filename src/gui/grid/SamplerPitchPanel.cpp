/*
 * Builds the knobs, choke menu and start/end button of a grid track and ties them to the track's
 * parameter tree. The constructor sets up looks, texts and callbacks, but nothing reads or writes
 * a parameter until setModelTree has found the track's subtree. From then on the knobs work
 * through their attachments and the choke menu through its own callback, while updateFromGridLanes
 * greys out knobs from the sequencer's current pattern. The start/end button stays lit while its
 * editor is open and goes off through a command message followed by a short timer. All positions
 * come from layoutFor, which depends on the size alone.
 */
#include "gui/grid/SamplerPitchPanel.h"

#include "gui/grid/GridPanelSetup.h"
#include "gui/grid/GridStepKeys.h"
#include "gui/look/KelControlProps.h"
#include "gui/slicer/SampleEditMainPanel.h"
#include "gui/widgets/KelSetupSteps.h"
#include "model/GridSeqData.h"

namespace
{
// One row for each knob. The position in the table is the knob's index, and the constructor,
// updateFromGridLanes and layoutFor all rely on the same numbering.
struct PitchKnobSpec
{
    const char* caption;
    const char* item;   // "" for the knob that is never placed
    double minimum, maximum, interval;
    float defaultValue;
    const char* tooltip;
};

// Reordering rows moves the parameters to other knobs: index 0 gets the semitone text, and 0, 2
// and 4 are the ones that lanes can disable. An interval of 0 leaves a knob continuous.
const PitchKnobSpec pitchKnobSpecs[SamplerPitchPanel::numKnobs] = {
    { "Tune",  "e", -24.0, 24.0, 1.0, 0.0f, "Sets the pitch of the track in semitones" },
    { "Fine",  "f", 0.0, 1.0, 0.0, 0.0f, "Raises the pitch by up to half a semitone" },
    { "Delay", "g", 0.0, 1.0, 0.0, 0.0f, "Delays the start of each note" },
    { "",      "",  0.0, 1.0, 0.0, 0.0f, "" },
    { "Start", "x", 0.0, 1.0, 0.0, 0.0f, "Moves the start of the sample region" },
};

const juce::Colour pitchPanelTextColour (0xffc0c0c0);

// Turns the text into an outline on a single line, squeezed to no less than 0.8 of its width when
// it is too long. An empty area or a height of zero gives an empty path, so a panel without a size
// simply draws no caption.
juce::Path pitchPanelCaptionPath (const juce::String& text, juce::Rectangle<float> area, float height)
{
    juce::Path path;

    if (area.isEmpty() || height <= 0.0f)
        return path;

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (juce::Font ("Medium", "Bold", juce::jlimit (0.1f, 10000.0f, height)), text, area.getX(), area.getY(),
                          area.getWidth(), area.getHeight(), juce::Justification::centredLeft, 1, 0.8f);
    glyphs.createPath (path);
    return path;
}
} // namespace

SamplerPitchPanel::SamplerPitchPanel (int t, GridSeqData& seq)
    : track (juce::jlimit (0, gridstep::numTracks - 1, t)), sequencer (seq)
{
    for (int i = 0; i < numKnobs; ++i)
    {
        setupLabel (captions[(size_t) i], pitchKnobSpecs[i].caption, pitchPanelTextColour, 0.9f, "Medium",
                    juce::Justification::centred, *this);
        captions[(size_t) i].setLookAndFeel (&baseLook.get());
        addAndMakeVisible (knobs[(size_t) i]);
        knobs[(size_t) i].mainKnob.setTooltip (pitchKnobSpecs[i].tooltip);

        // Semitones for the tune, hundredths for the others, as the step lanes show them.
        const int lane = i == 0 ? gridstep::tuneLane : gridstep::velocityLane + 1;
        // The lane is captured by value because the function is called long after this loop has
        // ended.
        knobs[(size_t) i].mainKnob.textFromValueFunction = [lane] (double v) { return gridstep::valueText (lane, v); };
        knobs[(size_t) i].mainKnob.getProperties().set (kelprops::biflag, i == 0 ? 1 : 0);
    }

    chokeCaption.setFill (pitchPanelTextColour);
    addAndMakeVisible (chokeCaption);
    addAndMakeVisible (chokeSelector);
    chokeSelector.setLookAndFeel (&menuLook.get());
    chokeSelector.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff262728));
    chokeSelector.setColour (juce::ComboBox::textColourId, juce::Colour (0xffd5d5d5));
    chokeSelector.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xff8e8e8e));
    chokeSelector.baseColour = juce::Colour (0xff262728);
    chokeSelector.amount = 0.1f;
    chokeSelector.getProperties().set (kelprops::fontsize, 0.6);
    chokeSelector.getProperties().set (kelprops::fontface, "Medium");
    chokeSelector.setTooltip ("A note of this track stops the other tracks of its choke group");
    // A combo box reserves id 0 for "nothing selected", so each id is the stored group plus one:
    // "Off" is group 0 with id 1, and group 3 has id 4.
    chokeSelector.addItem ("Off", 1);
    for (int g = 1; g <= numChokeGroups; ++g)
        chokeSelector.addItem (juce::String (g), g + 1);
    // Undoes the id offset before storing. Choices made before a valid tree is set are not written
    // anywhere.
    chokeSelector.onChange = [this]
    {
        if (parameterTree.isValid() && chokeSelector.getSelectedId() > 0)
            parameterTree.setProperty ("A_" + gridstep::trackLetter (track) + "_s", chokeSelector.getSelectedId() - 1, nullptr);
    };

    startEndCaption.setFill (pitchPanelTextColour);
    addAndMakeVisible (startEndCaption);
    setupTextButtonInGroup (startEndButton, "Edit", true, 0.7f, 2.0f, 0, juce::Colour (0xffd0d0d0), juce::Colour (0xff28292a),
                            juce::Colour (0xff121212), juce::Colour (0xff909090), *this);
    startEndButton.setLookAndFeel (&buttonLook.get());
    setHoverColours (startEndButton, juce::Colour (0xffd0d0d0), juce::Colour (0xff28292a), 0.2f, 0.09f);
    startEndButton.setTooltip ("Opens the start and end editor of the track's sample");
    // Acts only when the click leaves the button on.
    startEndButton.onClick = [this]
    {
        if (startEndButton.getToggleState())
            openStartEndEditor();
    };

    // Set last, since handleCommandMessage ignores its command until this is true.
    active = true;
}

SamplerPitchPanel::~SamplerPitchPanel()
{
    // Clearing the flag first keeps a command from starting the timer again while the panel is
    // being taken down.
    active = false;
    stopTimer();

    // The looks are shared objects that the controls merely refer to, so each control lets go of
    // its look while the panel still holds it.
    for (auto& c : captions)
        c.setLookAndFeel (nullptr);
    chokeSelector.setLookAndFeel (nullptr);
    startEndButton.setLookAndFeel (nullptr);
}

void SamplerPitchPanel::setModelTree (juce::ValueTree newRoot)
{
    root = newRoot;
    // Looking up a child of an invalid tree gives another invalid tree, so one check after the
    // chain covers a missing level anywhere. The tree names count from 1: track 0 uses "prmtree1".
    parameterTree = root.getChildWithName ("gridtree")
                        .getChildWithName ("gridtrksettingtree")
                        .getChildWithName ("prmtree" + juce::String (track + 1));

    if (! parameterTree.isValid())
        return;

    const auto stem = "A_" + gridstep::trackLetter (track) + "_";

    for (int i = 0; i < numKnobs; ++i)
    {
        const auto& spec = pitchKnobSpecs[i];
        if (*spec.item != 0)
            knobs[(size_t) i].attachToTree (parameterTree, stem + spec.item, spec.defaultValue,
                                            { spec.minimum, spec.maximum, spec.interval });
    }

    // The default is written only when the key is absent, so a stored group survives.
    const juce::Identifier chokeKey (stem + "s");
    if (! parameterTree.hasProperty (chokeKey))
        parameterTree.setProperty (chokeKey, 0, nullptr);

    // The clamp affects only what the menu shows: a stored 9 appears as group 4, id 5. Selecting
    // without a notification keeps onChange from writing that back to the tree.
    const int group = juce::jlimit (0, numChokeGroups, (int) parameterTree[chokeKey]);
    chokeSelector.setSelectedId (group + 1, juce::dontSendNotification);
}

// Takes a snapshot of the lane switches, so it has to be called again after the bank, its slot or
// a switch changes. Knob 1 has no lane here and stays enabled.
void SamplerPitchPanel::updateFromGridLanes()
{
    const int bank = sequencer.bank;
    const int index = gridstep::patternIndex (bank, sequencer.bankSlots[(size_t) juce::jlimit (0, 3, bank)]);
    const auto lanes = sequencer.patterns[(size_t) index].laneOn[(size_t) track];

    const auto enable = [this] (int i, bool on)
    {
        captions[(size_t) i].setEnabled (on);
        knobs[(size_t) i].setEnabled (on);
    };

    enable (0, ! lanes[(size_t) gridstep::tuneLane]);
    enable (2, ! lanes[(size_t) gridstep::delayLane]);
    enable (4, ! lanes[(size_t) gridstep::startLane]);
}

void SamplerPitchPanel::openStartEndEditor()
{
    // With no editor opened, nothing would later put the button out, so it is done here. The
    // silent change keeps onClick from running again.
    if (SampleEditMainPanel::openForGridTrack (*this, startEndButton, track, root) == nullptr)
        startEndButton.setToggleState (false, juce::dontSendNotification);
}

void SamplerPitchPanel::handleCommandMessage (int commandId)
{
    // The button is not put out at once: the timer first runs for buttonOffDelayMs, and a second
    // command in that time starts the wait afresh.
    if (commandId == 1000 && active)
        startTimer (buttonOffDelayMs);
}

void SamplerPitchPanel::timerCallback()
{
    // Timers repeat until stopped, and this one is meant to fire once.
    stopTimer();
    startEndButton.setToggleState (false, juce::dontSendNotification);
}

// Divides the panel into four columns and two rows. At 406 x 100 the side margin is 3, a column is
// 100 wide, a row is 48 high, and the rows start at 1 and 51. The jmax calls keep sizes from going
// negative in a tiny panel.
SamplerPitchPanel::Layout SamplerPitchPanel::layoutFor (float W, float H)
{
    Layout l;
    const auto mx = juce::jmax (1.0f, 0.03f * H);
    const auto Wn = juce::jmax (0.0f, W - 2.0f * mx);
    const auto c = 0.25f * Wn;
    const auto rh = juce::jmax (0.0f, 0.5f * H - 2.0f);
    const float rowTop[] = { 1.0f, 0.5f * H + 1.0f };

    const auto place = [&] (int i, int column, int row)
    {
        const auto x = mx + (float) column * c, y = rowTop[row];
        const auto ph = juce::jmax (1.0f, 0.05f * c), pv = juce::jmax (1.0f, 0.04f * rh);
        const auto cwk = juce::jmax (0.0f, c - 2.0f * ph), chk = juce::jmax (0.0f, rh - 2.0f * pv);
        // The knob takes the lower 70 percent of its cell and the caption what remains above it.
        const auto kh = 0.7f * chk;
        l.captions[(size_t) i] = { x + ph + 1.0f, y + pv + 1.0f, juce::jmax (0.0f, cwk - 2.0f), juce::jmax (0.0f, chk - kh - 2.0f) };
        l.knobs[(size_t) i] = { x + ph + 0.05f * cwk, y + pv + chk - kh, juce::jmax (0.0f, 0.9f * cwk), kh };
    };

    place (0, 0, 0);
    place (1, 1, 0);
    place (2, 2, 0);
    // Knob 3 is skipped and keeps its empty rectangles, so resized gives it no area. Columns 2 and
    // 3 of this row are left for the button and the menu.
    place (4, 1, 1);

    // The two text-and-control pairs lose 11 percent of the row at top and bottom. With a row of
    // 48 that leaves about 37.4, of which 41 percent goes to the text.
    const auto yb = 0.5f * H + 1.0f + 0.11f * rh;
    const auto hb = juce::jmax (0.0f, rh - 0.22f * rh);
    const auto th = 0.41f * hb;
    const auto tc = th - juce::jmin (th, juce::jmax (1.0f, 0.1f * th));
    const auto rest = hb - th;
    const auto pr = juce::jmax (1.0f, 0.1f * rest);
    const auto cc = juce::jmax (0.0f, c - 2.0f);
    const auto pc = 0.1f * cc;
    const auto controlY = yb + th + pr, controlH = juce::jmax (0.0f, rest - 2.0f * pr);

    const auto xl2 = mx + 2.0f * c + 1.0f, xl3 = mx + 3.0f * c + 1.0f;
    l.startEndText = { xl2 + pc, yb, cc - pc, tc };
    l.startEndTextHeight = 0.75f * tc;
    l.startEndButton = { xl2 + pc, controlY, 0.8f * cc, controlH };
    l.chokeText = { xl3 + pc, yb, cc - pc, tc };
    l.chokeTextHeight = 0.86f * tc;
    l.chokeSelector = { xl3 + 0.13f * cc, controlY, juce::jmax (0.0f, cc - 0.26f * cc), controlH };
    return l;
}

void SamplerPitchPanel::resized()
{
    const auto l = layoutFor ((float) getWidth(), (float) getHeight());

    for (int i = 0; i < numKnobs; ++i)
    {
        captions[(size_t) i].setBounds (l.captions[(size_t) i].toNearestInt());
        knobs[(size_t) i].setBounds (l.knobs[(size_t) i].toNearestInt());
    }

    // Captions are outlines made for one size, so they have to be built again on each resize.
    startEndCaption.setPath (pitchPanelCaptionPath ("Start/End", l.startEndText, l.startEndTextHeight));
    chokeCaption.setPath (pitchPanelCaptionPath ("Choke", l.chokeText, l.chokeTextHeight));
    startEndButton.setBounds (l.startEndButton.toNearestInt());
    chokeSelector.setBounds (l.chokeSelector.toNearestInt());
}

//==============================================================================
SampleEditMainPanel2::SampleEditMainPanel2 (std::unique_ptr<juce::Component> e) : editor (std::move (e))
{
    // The frame owns the editor through its pointer; adding it as a child does not hand over
    // ownership. A null editor is accepted and leaves the frame empty.
    if (editor != nullptr)
        addAndMakeVisible (*editor);
}

void SampleEditMainPanel2::resized()
{
    if (editor == nullptr)
        return;

    // The inset is cut to whole pixels: a width of 205 gives 20 on each side and leaves 165 for
    // the editor.
    const int inset = (int) (0.1 * getWidth());
    editor->setBounds (inset, 0, juce::jmax (0, getWidth() - 2 * inset), juce::jmax (0, getHeight()));
}
