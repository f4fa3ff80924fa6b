/*
 * Checks how the step-mode panel lays out its parts, binds a state and passes commands on to its
 * tabs. Tab 0 holds the step-effect panel and tab t + 1 the lanes of track t; the tabs are added
 * by the first setModelTree, so most calls need a tree before they have an effect. Commands to the
 * tabs are posted, not called, so the tests put recorders in place of the tab contents, run the
 * message loop and compare what each one heard. The last tests send the same commands through a
 * whole editor.
 */
#include "gui/step/StepTestHelpers.h"

using namespace steptest;
using namespace editortest;

namespace
{
using MainPanelStep = StepPanelFixture;

// Indexed by track, 0 to 4.
const char* const editFlags[] = { "B_H_A_w", "B_H_B_w", "B_H_C_w", "B_H_D_w", "B_H_E_w" };

// Gives both branches of the conditional expressions below the same vector type, which a bare
// brace list can't do.
std::vector<int> commands (std::initializer_list<int> ids) { return ids; }
} // namespace

TEST_F (MainPanelStep, WorkedLayout)
{
    panel.setSize (1268, 900);

    struct Case { const char* name; juce::Component* component; juce::Rectangle<int> bounds; };
    // From top to bottom the parts end at 30, 60, 310, 340, 637, 689 and 898. The step numbers are
    // 928 wide and right-aligned: 1268 - 6 - 928 = 334. The track rows are 3 px wider on each side
    // than the other full-width parts.
    const Case cases[] = {
        { "pattern panel", &panel.patternPanel, { 6, 6, 1256, 24 } },
        { "mixer", &panel.mixer, { 6, 695, 1256, 203 } },
        { "step numbers", &panel.ledPanel, { 334, 36, 928, 24 } },
        { "track rows", &panel.sliceLane, { 3, 60, 1262, 250 } },
        { "clock panel", &panel.ctrlPanel, { 6, 641, 1256, 48 } },
        { "lock lane", &panel.onOffEtcLane, { 6, 310, 1256, 30 } },
        { "tabs", &panel.tabs, { 6, 346, 1256, 291 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.component->getBounds(), c.bounds) << c.name;

    // With a depth of 0 the tab bar takes no room, so the tabs are switched through
    // selectEditTrack and not by clicking a bar.
    EXPECT_EQ (panel.tabs.getTabBarDepth(), 0);
}

TEST_F (MainPanelStep, TheStepGridLinesUpFromTheNumbersToTheTabContents)
{
    // The size is set before the tree, so the tabs added afterwards must still come out at the
    // right width.
    panel.setSize (1050, 814);
    panel.setModelTree (processor.modelTree);

    // In the editor the panel is 1050 wide: the numbers, the lock cells and
    // the contents' 928 px right parts all end at the content column's edge.
    const auto numbers = panel.ledPanel.getBounds();
    const auto lockCells = panel.getLocalArea (&panel.onOffEtcLane.lockLane.lockCells,
                                               panel.onOffEtcLane.lockLane.lockCells.getLocalBounds());
    // 1050 - 6 - 928 = 116, so a narrower panel moves the grid left and keeps its width.
    EXPECT_EQ (numbers, juce::Rectangle<int> (116, 36, 928, 24));
    EXPECT_EQ (lockCells.getX(), numbers.getX());
    EXPECT_EQ (lockCells.getWidth(), 928);

    for (int tab = 0; tab < StepMode_MainPanel::numTabs; ++tab)
    {
        auto* content = panel.tabs.getTabContentComponent (tab);
        ASSERT_NE (content, nullptr) << tab;
        // A content's bounds are relative to the tab component, hence the added x. Contents of
        // tabs that are not shown must be laid out as well.
        EXPECT_EQ (panel.tabs.getX() + content->getRight(), numbers.getRight()) << tab;
    }
}

TEST_F (MainPanelStep, ChildrenStackFromThePatternPanelToTheTabs)
{
    // Child order is also painting order, the first at the back. Adding a child in another place
    // would change what covers what.
    const juce::Component* expected[] = { &panel.patternPanel, &panel.sliceLane, &panel.onOffEtcLane, &panel.ledPanel,
                                          &panel.mixer, &panel.ctrlPanel, &panel.tabs };

    ASSERT_EQ (panel.getNumChildComponents(), (int) std::size (expected));
    for (int i = 0; i < (int) std::size (expected); ++i)
        EXPECT_EQ (panel.getChildComponent (i), expected[i]) << i;
}

TEST_F (MainPanelStep, TheFirstTreeAddsTheSixTabsAndALaterOneRebindsThem)
{
    EXPECT_EQ (panel.tabs.getNumTabs(), 0);
    EXPECT_EQ (panel.getFxPanel(), nullptr);

    panel.setModelTree (processor.modelTree);
    ASSERT_EQ (panel.tabs.getNumTabs(), 6);
    EXPECT_EQ (panel.tabs.getTabNames(), juce::StringArray ({ "1", "2", "3", "4", "5", "6" }));

    // The addresses are kept to show later that a second tree rebinds the same panels and does not
    // build new ones.
    std::vector<juce::Component*> contents;
    for (int tab = 0; tab < 6; ++tab)
        contents.push_back (panel.tabs.getTabContentComponent (tab));

    ASSERT_NE (panel.getFxPanel(), nullptr);
    EXPECT_EQ ((juce::Component*) panel.getFxPanel(), contents[0]);
    for (int track = 0; track < 5; ++track)
    {
        auto* lanes = panel.getLaneArea (track);
        ASSERT_NE (lanes, nullptr) << track;
        EXPECT_EQ (lanes->getTrack(), track);
        EXPECT_EQ ((juce::Component*) lanes, contents[(size_t) track + 1]);
    }

    // A restored state: a new tree, the same panels, now bound to it.
    juce::ValueTree restored ("mastertree");
    // The new step tree starts empty, so a property found in it afterwards was written by a part
    // that had been bound to it.
    restored.addChild (juce::ValueTree ("stepmodetree"), -1, nullptr);
    panel.setModelTree (restored);

    ASSERT_EQ (panel.tabs.getNumTabs(), 6);
    for (int tab = 0; tab < 6; ++tab)
        EXPECT_EQ (panel.tabs.getTabContentComponent (tab), contents[(size_t) tab]) << tab;

    // ValueTree equality means the same shared tree, not equal content, so a copy would fail here.
    EXPECT_EQ (panel.getModelTree(), restored);
    const auto restoredSteps = restored.getChildWithName ("stepmodetree");
    EXPECT_TRUE (restoredSteps.hasProperty ("Z_f")) << "the centre tabs are bound to the new tree";
    EXPECT_TRUE (restoredSteps.hasProperty ("B_G_a10")) << "the lock lane is bound to the new tree";
}

TEST_F (MainPanelStep, SelectingAnEditTrackShowsItsTabAndTellsItsLanes)
{
    // The recorders go in before the tree. The panel then finds six tabs and adds none of its own,
    // and each recorder stands at the index of the content it replaces.
    installRecorders();
    panel.setModelTree (processor.modelTree);
    ASSERT_EQ (panel.tabs.getNumTabs(), 6);
    deliverPendingMessages();   // the rows' step counts, posted at binding

    // Tracks are clamped to 0..4 and shown at track + 1: 9 becomes track 4 on tab 5, and -3
    // becomes track 0 on tab 1. Only exactly -1 is kept apart, for the step-effect tab.
    struct Case { int track; int shownTab; };
    const Case cases[] = { { 9, 5 }, { -3, 1 }, { 2, 3 }, { 0, 1 }, { 4, 5 } };

    for (const auto c : cases)
    {
        for (auto& r : recorders)
            r.heard.clear();

        panel.selectEditTrack (c.track, false);
        EXPECT_EQ (panel.tabs.getCurrentTabIndex(), c.shownTab) << c.track;
        EXPECT_TRUE (recorders[(size_t) c.shownTab].heard.empty()) << "posted, not called";

        ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return recorders[(size_t) c.shownTab].heard.size() >= 2; }, 2000));
        deliverPendingMessages();   // any other command was posted with these

        // The shown tab must hear 3000 and 3001, in that order and once each. The other five must
        // hear nothing, which is why the queue is emptied before comparing.
        for (int tab = 0; tab < 6; ++tab)
            EXPECT_EQ (recorders[(size_t) tab].heard, tab == c.shownTab ? commands ({ 3000, 3001 }) : commands ({}))
                << "track " << c.track << ", tab " << tab;
    }
}

TEST_F (MainPanelStep, TheStepEffectTabTellsEveryContentAndSwitchesTheRowsEditButtonsOff)
{
    installRecorders();
    panel.setModelTree (processor.modelTree);
    panel.selectEditTrack (3, false);

    // Switched on without notification, so that the buttons have something to lose and no click
    // handler changes the edit track meanwhile.
    for (int track = 0; track < 5; ++track)
        panel.sliceLane.getRow (track).editButton.setToggleState (true, juce::dontSendNotification);

    deliverPendingMessages();
    for (auto& r : recorders)
        r.heard.clear();

    panel.selectEditTrack (-1, false);
    EXPECT_EQ (panel.tabs.getCurrentTabIndex(), 0);

    for (int track = 0; track < 5; ++track)
        EXPECT_FALSE (panel.sliceLane.getRow (track).editButton.getToggleState()) << track;

    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! recorders[5].heard.empty(); }, 2000));
    // Unlike the choice of a track, this goes to all six contents, the hidden ones included, so
    // the lanes also learn that the step effects are being edited.
    for (int tab = 0; tab < 6; ++tab)
        EXPECT_EQ (recorders[(size_t) tab].heard, commands ({ 5000 })) << tab;
}

TEST_F (MainPanelStep, StoringTheEditTrackWritesTheFiveEditFlags)
{
    installRecorders();
    panel.setModelTree (processor.modelTree);

    // Removed after binding, so that a flag found later must have been written by selectEditTrack.
    for (auto* key : editFlags)
        stepTree().removeProperty (key, nullptr);

    panel.selectEditTrack (2, false);
    for (auto* key : editFlags)
        EXPECT_FALSE (stepTree().hasProperty (key)) << key << " written without store";

    // The clamped track gets the flag: 7 is stored as track 4 and -5 as track 0. With -1 no track
    // is flagged, yet all five are still written, as false, so an older choice does not survive.
    struct Case { int track; int flagged; };
    const Case cases[] = { { 2, 2 }, { 7, 4 }, { -5, 0 }, { -1, -1 } };

    for (const auto c : cases)
    {
        panel.selectEditTrack (c.track, true);

        for (int t = 0; t < 5; ++t)
        {
            ASSERT_TRUE (stepTree().hasProperty (editFlags[t])) << c.track;
            EXPECT_EQ ((bool) stepTree().getProperty (editFlags[t]), t == c.flagged) << "track " << c.track << ", " << editFlags[t];
        }
    }

    // The flags are view state. Writing them through the undo manager would make the user's next
    // undo step back the edit track instead of an edit.
    EXPECT_FALSE (processor.undoManager.canUndo()) << "the flags are no undo step";
}

TEST_F (MainPanelStep, AnEditTrackChosenBeforeAnyTreeOnlyShowsNothing)
{
    // Without a tree there are no tabs and no step-effect panel, so each of these calls has to
    // return without touching them. Track 9 is out of range as well.
    panel.selectEditTrack (2, true);
    panel.selectEditTrack (-1, true);
    panel.refreshAllStepSamples();
    panel.refreshTrackStepSamples (9);
    panel.forwardStepFxTriggerNotes ({ 60, 61, 62, 63 });
    panel.setStepFxMidiMode (true);

    EXPECT_EQ (panel.tabs.getNumTabs(), 0);
    // stepTree() is the processor's tree, which this panel was not given, so the request to store
    // has nowhere to write.
    EXPECT_FALSE (stepTree().hasProperty ("B_H_C_w"));
}

TEST_F (MainPanelStep, RefreshingEveryStepTellsTheShownTab)
{
    installRecorders();
    panel.setModelTree (processor.modelTree);
    // Track 1 is on tab 2. The messages from binding and from this choice are delivered and
    // cleared first, so that what is left comes from the refresh alone.
    panel.selectEditTrack (1, false);
    deliverPendingMessages();
    for (auto& r : recorders)
        r.heard.clear();

    panel.refreshAllStepSamples();
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! recorders[2].heard.empty(); }, 2000));
    deliverPendingMessages();   // any other command was posted with these

    // Every track's lanes hear its step count (all sixteen steps), the shown
    // tab then the refresh.
    EXPECT_EQ (recorders[0].heard, commands ({})) << 0;
    // Tab 2 hears both commands with the step count first, so its lanes know how many steps count
    // before they refresh. The step-effect tab has no track row and hears neither.
    for (int tab = 1; tab < 6; ++tab)
        EXPECT_EQ (recorders[(size_t) tab].heard, tab == 2 ? commands ({ 6015, 1000 }) : commands ({ 6015 })) << tab;
}

TEST_F (MainPanelStep, TriggerNotesAndMidiModeReachTheStepEffectPanelOnceItExists)
{
    // Sent while no step-effect panel exists. The notes are dropped, not queued, so the new panel
    // starts with -1 in all four places; the sender has to send them again.
    panel.forwardStepFxTriggerNotes ({ 60, 61, 62, 63 });
    panel.setModelTree (processor.modelTree);
    auto* fx = panel.getFxPanel();
    ASSERT_NE (fx, nullptr);
    EXPECT_EQ (fx->getTriggerNotes(), (std::array<int, 4> { -1, -1, -1, -1 })) << "nothing was kept from before";

    // -1 passes through unchanged next to the highest MIDI note, 127: this path does not clamp.
    panel.forwardStepFxTriggerNotes ({ 60, -1, 62, 127 });
    EXPECT_EQ (fx->getTriggerNotes(), (std::array<int, 4> { 60, -1, 62, 127 }));

    panel.setStepFxMidiMode (true);
    EXPECT_TRUE (fx->isStepFxMidiMode());
    panel.setStepFxMidiMode (false);
    EXPECT_FALSE (fx->isStepFxMidiMode());
}

TEST_F (MainPanelStep, TheStoredPreviewModeReachesTheRows)
{
    struct Case { juce::var stored; int mode; };
    // The stored value counts as a yes or no: 5 gives mode 1, while a missing value and text that
    // is not a number give 0.
    const Case cases[] = { { juce::var(), 0 }, { 0, 0 }, { false, 0 }, { 1, 1 }, { true, 1 }, { 5, 1 }, { "junk", 0 } };

    for (const auto& c : cases)
    {
        if (c.stored.isVoid())
            stepTree().removeProperty ("Z_w", nullptr);
        else
            stepTree().setProperty ("Z_w", c.stored, nullptr);

        // Starts from the opposite mode, so that binding has to change it. Otherwise a mode left
        // over from the case before could pass for the stored one.
        panel.sliceLane.setStepPreviewMode (c.mode == 0 ? 1 : 0);
        panel.setModelTree (processor.modelTree);
        EXPECT_EQ (panel.sliceLane.getStepPreviewMode(), c.mode) << c.stored.toString();
    }
}

//==============================================================================
// Through the editor, as the processor and the MIDI map reach the panel.
namespace
{
// Takes the editor by reference so that it serves both the fixture's editor and the harness's own.
StepMode_MainPanel& stepPanelOf (TembrixAudioProcessorEditor& editor)
{
    return editor.getMainPanel()->centerMainPanel.stepModePanel;
}
} // namespace

TEST_F (EditorFixture, TheEditorsCommandsReachTheStepModePanel)
{
    // The processor binds its editor on a timer of its own, a second after it
    // is made, which on a busy machine lands amid the counts below and sends
    // every row's step count again. The binding is done here instead.
    processor.stopTimer (TembrixAudioProcessor::editorBindingTimer);

    auto& stepPanel = stepPanelOf (*editor);
    std::array<CommandRecorder, 6> recorders;
    // The last argument, false, leaves ownership with the array. The recorders are added before
    // command 4000 binds the state, so the panel takes them for its six contents.
    for (auto& r : recorders)
        stepPanel.tabs.addTab ("t", juce::Colours::transparentBlack, &r, false);

    editor->handleCommandMessage (4000);
    EXPECT_EQ (stepPanel.getModelTree(), processor.modelTree);
    EXPECT_EQ (stepPanel.tabs.getNumTabs(), 6) << "the state is bound, no tab added";

    stepPanel.selectEditTrack (3, false);
    deliverPendingMessages();
    for (auto& r : recorders)
        r.heard.clear();

    editor->handleCommandMessage (3000);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return recorders[4].heard.size() >= 2; }, 2000));
    // Track 3 is on tab 4. The editor's command 3000 comes out as 1000 on the shown tab, after the
    // step count.
    EXPECT_EQ (recorders[4].heard, commands ({ 6015, 1000 })) << "track D's step count, then the refresh";

    // The row refresh of command 5000 takes the processor's last rotated
    // track; one outside the rows is ignored.
    for (const int lastRotated : { 0, 4, 7, -1 })
    {
        // 0 and 4 are the first and last row; 7 and -1 must not be used as a row index. Nothing is
        // compared here: the calls have to return.
        processor.patterns->lastEditedTrack = lastRotated;
        editor->handleCommandMessage (5000);
    }

    // The recorders are locals that the tabs don't own, so they are taken out before the array
    // goes out of scope.
    stepPanel.tabs.clearTabs();
}

TEST (StepModeInTheEditor, TheMidiMapsStepEffectNotesReachTheTriggerPads)
{
    // Declared before the harness and so destroyed after it, which keeps it in force for the
    // editor's whole life.
    CleanSettings cleanSettings;
    EditorHarness harness;
    harness.editor.handleCommandMessage (4000);

    auto* fx = stepPanelOf (harness.editor).getFxPanel();
    ASSERT_NE (fx, nullptr);

    CommandRecorder opener;
    const int stepFx[] = { 72, 73, 74, 75 };
    // The opener is a plain recorder and the map is added to the editor itself, so the test does
    // not depend on the clock strip opening the map.
    auto map = std::make_unique<KelMidiMapPanel> (36, 35, stepFx, &opener, MidiOctaveNumbering::middleC3);
    map->setBounds (0, 0, 1024, 294);
    harness.editor.addAndMakeVisible (*map);

    // Selector 3 belongs to the second step-effect note. Id 91 is note 90, so 73 becomes 90 and
    // the other three stay as they were.
    map->getSelector (3).setSelectedId (91, juce::sendNotificationSync);
    // Shows that the choice by itself schedules the update; the direct call below then saves
    // waiting for it.
    ASSERT_TRUE (map->isTimerRunning (KelMidiMapPanel::applyTimer));
    map->timerCallback (KelMidiMapPanel::applyTimer);

    EXPECT_EQ (fx->getTriggerNotes(), (std::array<int, 4> { 72, 90, 74, 75 }));
}
