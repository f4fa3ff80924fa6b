/*
 * Builds the twelve-entry page chooser of a track's lane area and keeps the lit entry, the page on
 * show and the choice in the step tree together. A click first toggles a name button, then
 * chooseLane puts out the other entries, asks the enclosing StepMode_StepPrmLane for the page and
 * lets storeChoice write the lit lane under all five tracks' keys. Loading runs the other way:
 * refreshFromTree reads the stored value, lights its entry and then chooses it. Positions and lane
 * indices differ; the lanechoice functions convert between them.
 */
#include "gui/lanes/StepPrmLane_LaneAddPanel.h"

#include "gui/lanes/PrmLaneUnit.h"
#include "gui/lanes/StepMode_StepPrmLane.h"
#include "gui/look/KelControlProps.h"
#include "gui/widgets/KelSetupSteps.h"

#include <cmath>

namespace
{
// Indexed by position, not by lane: after "Main" at 0, text n belongs to lane n - 1, so "Tune" at
// 6 is lane 5. Reordering the texts alone would put names on the wrong lanes.
const char* const laneEntryTexts[lanechoice::numEntries] = { "Main",    "Level", "Chance",   "Reverse",
                                                              "Play FX", "Roll",  "Tune",     "Pan",
                                                              "Filter",  "Amp Env", "Send Delay", "Send Reverb" };

const juce::Identifier laneEntryIndexProperty { "prmindex" };
const juce::Identifier laneEntryTextDisplayProperty { "istextdisp" };
const juce::Colour laneEntryNameOn { 0xffaaaaaa };
const juce::Colour laneEntryTextOn { 0xff131414 };
const juce::Colour laneEntryTextOff { 0xffb0b0b0 };
constexpr int laneEntryPitch = 16;
constexpr int laneEntryStepControlCommand = 4000;
} // namespace

namespace lanechoice
{
int laneAtPosition (int position) noexcept
{
    if (position == 0)
        return mainLane;

    return juce::isPositiveAndBelow (position, numEntries) ? position - 1 : noEntry;
}

int positionOfLane (int laneIndex) noexcept
{
    if (laneIndex == mainLane)
        return 0;

    return juce::isPositiveAndBelow (laneIndex, numEntries - 1) ? laneIndex + 1 : -1;
}

// Turns each accepted type into a double first, so one set of checks serves ints, doubles and
// texts: 3, 3.0 and "3" all give lane 3, while 3.5, 11 and an empty var give noEntry.
int laneFromStored (const juce::var& stored)
{
    double value = 0.0;

    if (stored.isInt() || stored.isInt64() || stored.isBool())
        value = (double) (juce::int64) stored;
    else if (stored.isDouble())
        value = (double) stored;
    else if (stored.isString())
    {
        // A restored state holds its numbers as texts; a text that is not a
        // plain number names no entry (it must not read as 0, "Level").
        const auto text = stored.toString().trim();

        if (text.isEmpty() || ! text.containsOnly ("+-0123456789.") || ! text.containsAnyOf ("0123456789"))
            return noEntry;

        value = text.getDoubleValue();
    }
    else
        return noEntry;

    if (! std::isfinite (value) || value != std::floor (value))
        return noEntry;

    // Clamped before the cast, because converting a double beyond int's range is undefined. The
    // limits themselves name no lane, so 1e12 becomes 1000 and is still refused.
    const int lane = (int) juce::jlimit (-1000.0, 1000.0, value);
    return positionOfLane (lane) >= 0 ? lane : noEntry;
}

juce::Identifier choiceKey (int track)
{
    return "B_C_" + juce::String::charToString ((juce::juce_wchar) ('A' + juce::jlimit (0, 4, track))) + "_Z_b";
}
} // namespace lanechoice

//==============================================================================
const juce::Colour PrmItem::nameOnColour { 0xffcccccc };
const juce::Colour PrmItem::nameOffColour { 0xff6a6a6a };

PrmItem::PrmItem (const juce::String& text, int lane, int trackIndex, StepPrmLane_LaneAddPanel& owner)
    : laneIndex (lane), track (trackIndex), chooser (owner)
{
    setupButton (text);

    if (! isMainEntry())
        setupIconButton();
}

PrmItem::~PrmItem()
{
    // The look pointers are declared after the buttons and so are released first; a button must
    // not still point at a look that may go with its last user.
    nameButton.setLookAndFeel (nullptr);
    stepControlToggle.setLookAndFeel (nullptr);
}

void PrmItem::setupButton (const juce::String& text)
{
    addAndMakeVisible (nameButton);
    nameButton.setButtonText (text);
    nameButton.setLookAndFeel (&nameLook.get());
    nameButton.setClickingTogglesState (true);
    nameButton.getProperties().set (laneEntryIndexProperty, laneIndex);

    auto& props = nameButton.getProperties();
    props.set (kelprops::fontsize, 0.83);
    props.set (kelprops::fontface, "Medium");
    props.set (kelprops::corner, 1.0);
    props.set (kelprops::textpos, 1);

    nameButton.setColour (juce::TextButton::buttonOnColourId, laneEntryNameOn);
    nameButton.setColour (juce::TextButton::buttonColourId, (*palette)[30]);
    nameButton.setColour (juce::TextButton::textColourOnId, laneEntryTextOn);
    // Only "Main" keeps this shade. On the lanes updateNameColour replaces it with nameOnColour or
    // nameOffColour once setTree has run.
    nameButton.setColour (juce::TextButton::textColourOffId, laneEntryTextOff);

    nameButton.onColour = laneEntryNameOn;
    nameButton.offColour = (*palette)[30];
    nameButton.onAmount = 0.2f;
    nameButton.offAmount = 0.12f;

    nameButton.onClick = [this] { nameClicked(); };
}

void PrmItem::setupIconButton()
{
    addAndMakeVisible (stepControlToggle);
    stepControlToggle.setLookAndFeel (&toggleLook.get());
    stepControlToggle.setClickingTogglesState (true);
    stepControlToggle.setButtonText ("stp");
    stepControlToggle.setTooltip ("Step control on/off");

    auto& props = stepControlToggle.getProperties();
    props.set (kelprops::fontsize, 0.65);
    props.set (kelprops::fontface, "SemiBold");
    props.set (laneEntryTextDisplayProperty, 1);
    props.set (kelprops::curvefactor, 2.0);
    props.set (kelprops::svgname, "stp");
    props.set (kelprops::outlinecolor, colourPropertyText (juce::Colour (0xff000000)));

    const auto on = (*palette)[22];
    const auto off = (*palette)[30].brighter (0.1f);
    stepControlToggle.setColour (juce::TextButton::buttonOnColourId, on);
    stepControlToggle.setColour (juce::TextButton::buttonColourId, off);
    stepControlToggle.setColour (juce::TextButton::textColourOffId, (*palette)[25].brighter (0.05f));
    stepControlToggle.setColour (juce::TextButton::textColourOnId, (*palette)[24]);

    stepControlToggle.onColour = on;
    stepControlToggle.offColour = off;
    stepControlToggle.onAmount = 0.6f;
    stepControlToggle.offAmount = 0.1f;

    stepControlToggle.onClick = [this] { stepControlClicked(); };
    // The switch follows "_y" wherever it changes (the quick panel, a
    // pattern switch); the name's shade follows the switch.
    stepControlToggle.onStateChange = [this] { updateNameColour(); };
}

void PrmItem::setTree (juce::ValueTree root)
{
    if (isMainEntry())
        return;

    const auto stepTree = root.getChildWithName ("stepmodetree");

    if (stepTree.isValid())
    {
        binder->bindButton (stepTree, prmlane::keyPrefix (track, laneIndex) + "_y", false, stepControlToggle);
    }

    updateNameColour();
}

// Changes only the off text colour, so a lit entry keeps its dark text whatever the switch says.
// onStateChange also fires for hover and press, hence the test that skips a colour already set.
void PrmItem::updateNameColour()
{
    const auto colour = stepControlToggle.getToggleState() ? nameOnColour : nameOffColour;

    if (nameButton.findColour (juce::TextButton::textColourOffId) != colour)
        nameButton.setColour (juce::TextButton::textColourOffId, colour);
}

void PrmItem::nameClicked()
{
    // A lit entry stays lit: one page is always chosen.
    if (! nameButton.getToggleState())
    {
        nameButton.setToggleState (true, juce::dontSendNotification);
        return;
    }

    chooser.chooseLane (laneIndex);
}

void PrmItem::stepControlClicked()
{
    auto* area = findParentComponentOfClass<StepMode_StepPrmLane>();

    // Posted, not called: the area handles the command from the message queue after this method
    // has returned, when the showLane calls below are done.
    if (area != nullptr)
        area->postCommandMessage (laneEntryStepControlCommand);

    // Switched on, the lane comes into view.
    if (stepControlToggle.getToggleState())
    {
        chooser.selectLane (lanechoice::positionOfLane (laneIndex));

        if (area != nullptr)
            area->showLane (laneIndex, true);
    }

    // Shown or not, the lane shows or hides its step editors.
    if (area != nullptr)
        area->showLane (laneIndex, false);

    updateNameColour();
}

// At a width of 100 and a height of 14 the switch is 16 wide at x 82 and the name runs from 2 to
// 77. "Main" has no switch but its name gets the same width, so the names line up.
void PrmItem::resized()
{
    const int w = getWidth(), h = getHeight();
    const int a = juce::jmax (w - 3, 0);
    const int s = juce::jmin (a, h + 2);

    if (! isMainEntry())
        stepControlToggle.setBounds (w - 2 - s, 0, s, h);

    const int rest = juce::jmax (a - s - 2, 0);
    nameButton.setBounds (2, 0, rest - juce::jmin (4, rest), h);
}

//==============================================================================
StepPrmLane_LaneAddPanel::StepPrmLane_LaneAddPanel (int trackIndex, MasterData&)
    : track (juce::jlimit (0, 4, trackIndex))
{
    // The tab row stays outside the component tree: it only writes the
    // stored centre tab, which the visible rows follow.
    for (int position = 0; position < lanechoice::numEntries; ++position)
    {
        auto& entry = entries[(size_t) position];
        entry = std::make_unique<PrmItem> (laneEntryTexts[position], lanechoice::laneAtPosition (position), track, *this);
        addAndMakeVisible (*entry);
    }
}

StepPrmLane_LaneAddPanel::~StepPrmLane_LaneAddPanel() = default;

void StepPrmLane_LaneAddPanel::setTree (juce::ValueTree root)
{
    tree = root;
    refreshFromTree();
    tabRow.setModelTree (root);

    for (auto& entry : entries)
        entry->setTree (root);
}

// A valid choice is also written back through chooseLane, so this track's value replaces that of
// the other four. A missing one counts as "Main" and is stored as 12.
void StepPrmLane_LaneAddPanel::refreshFromTree()
{
    const auto stepTree = tree.getChildWithName ("stepmodetree");
    const int stored = lanechoice::laneFromStored (stepTree.getProperty (lanechoice::choiceKey (track), lanechoice::mainLane));

    if (stored == lanechoice::noEntry)
    {
        // A damaged choice shows the quick panel; the state keeps what it
        // holds until the user chooses a page.
        lightOnly (lanechoice::mainLane);
        showLaneInArea (lanechoice::mainLane);
        return;
    }

    lightOnly (stored);
    chooseLane (stored);
}

void StepPrmLane_LaneAddPanel::lightOnly (int laneIndex)
{
    for (auto& entry : entries)
        entry->nameButton.setToggleState (entry->getLaneIndex() == laneIndex, juce::dontSendNotification);
}

// Puts out the other entries but does not light this one: the caller must have done that, by a
// click or through lightOnly, or storeChoice finds nothing lit and keeps the old choice.
void StepPrmLane_LaneAddPanel::chooseLane (int laneIndex)
{
    for (auto& entry : entries)
        if (entry->getLaneIndex() != laneIndex)
            entry->nameButton.setToggleState (false, juce::dontSendNotification);

    showLaneInArea (laneIndex);
    storeChoice();
}

// Shows no page, unlike chooseLane. A position outside 0..11 maps to noEntry, which lights nothing
// and leaves the stored choice alone.
void StepPrmLane_LaneAddPanel::selectLane (int position)
{
    lightOnly (lanechoice::laneAtPosition (position));
    storeChoice();
}

// Does nothing while the panel has no StepMode_StepPrmLane above it, so a tree set before the
// panel is added lights and stores the choice without showing its page.
void StepPrmLane_LaneAddPanel::showLaneInArea (int laneIndex)
{
    if (auto* area = findParentComponentOfClass<StepMode_StepPrmLane>())
        area->showLane (laneIndex, true);
}

int StepPrmLane_LaneAddPanel::getLitLane() const noexcept
{
    int lit = -1;

    for (auto& entry : entries)
        if (entry->nameButton.getToggleState())
            lit = entry->getLaneIndex();

    return lit;
}

void StepPrmLane_LaneAddPanel::storeChoice()
{
    auto stepTree = tree.getChildWithName ("stepmodetree");
    const int lit = getLitLane();

    // Nothing lit is no choice: the stored one stays.
    if (! stepTree.isValid() || lit < 0)
        return;

    const juce::var value (lit);

    // All five keys get the same lane, whichever track this panel serves. Keys that already match
    // are skipped, and the null undo manager keeps the choice out of the undo history.
    for (int t = 0; t < 5; ++t)
    {
        const auto key = lanechoice::choiceKey (t);

        if (! stepTree.hasProperty (key) || stepTree.getProperty (key) != value)
            stepTree.setProperty (key, value, nullptr);
    }
}

// Rows take 16 pixels each until the height less 6 is used up. All twelve fit from a height of
// 198; at 100, five are full, the sixth gets the last 14 and the others shrink to nothing.
void StepPrmLane_LaneAddPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int inner = juce::jmax (w - 4, 0);
    const int m = inner - juce::jmin (4, inner);
    const int r = juce::jmax (h - 2, 0);
    int remaining = r - juce::jmin (4, r);
    int y = 5;

    for (auto& entry : entries)
    {
        const int rowHeight = juce::jmin (laneEntryPitch, remaining);
        entry->setBounds (3, y + 1, juce::jmax (m - 2, 0), juce::jmax (rowHeight - 2, 0));
        y += rowHeight;
        remaining -= rowHeight;
    }
}
