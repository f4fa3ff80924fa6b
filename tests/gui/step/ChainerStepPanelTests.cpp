// The pattern chainer's cells, popup and highlight, and a chain built through
// those controls played by the processor with the transport running.
#include "gui/step/StepTestHelpers.h"
#include "gui/step/ChainerStepPanel.h"
#include "gui/look/LookTestHelpers.h"

#include <algorithm>
#include <map>
#include <vector>

using namespace steptest;
using namespace editortest;

namespace
{
// Takes the value in the parameter's own range and converts it to the 0 to 1 the host-side setter
// expects. An unknown id fails the test, but ASSERT_NE leaves just this helper and the caller
// carries on.
void setParameter (TembrixAudioProcessor& processor, const juce::String& id, float plain)
{
    auto* p = processor.valueTreeState.getParameter (id);
    ASSERT_NE (p, nullptr) << id;
    p->setValueNotifyingHost (p->convertTo0to1 (plain));
}

// Reads the value in the parameter's own range, not scaled to 0 to 1. The id must exist, since the
// pointer is used without a check.
float parameterValue (TembrixAudioProcessor& processor, const juce::String& id)
{
    return processor.valueTreeState.getRawParameterValue (id)->load();
}
} // namespace

TEST (ChainCellText, NamesThePatternAndTheRepeatCount)
{
    struct Case { int position, repeat; const char* pattern; const char* repeatText; };
    // Positions count from 1 in banks of eight, and the stored repeat is one less than the count
    // shown. Position 10 gives (10 - 1) / 8 = 1, bank B, and 9 % 8 + 1 = 2, so "B2"; repeat 2
    // reads "x3". Position 0 or below names no pattern, and then the repeat text is empty whatever
    // is stored.
    const Case cases[] = {
        { 10, 2, "B2", "x3" }, { 1, 0, "A1", "x1" }, { 32, 7, "D8", "x8" }, { 8, 0, "A8", "x1" }, { 9, 0, "B1", "x1" },
        { 0, 5, "--", "" }, { -1, 3, "--", "" },
    };

    for (const auto& c : cases)
    {
        const auto text = chainCellText (c.position, c.repeat);
        EXPECT_EQ (text.pattern, c.pattern) << c.position;
        EXPECT_EQ (text.repeat, c.repeatText) << c.position;
    }
}

TEST (ChainCellText, TheHighlightStaysOnTheSixteenCells)
{
    // Positions past the last cell stay on cell 15, and negative ones become -1, which stands for
    // no highlight.
    const std::pair<int, int> cases[] = { { 0, 0 }, { 4, 4 }, { 15, 15 }, { 16, 15 }, { 900, 15 }, { -1, -1 }, { -40, -1 } };
    for (auto [position, cell] : cases)
        EXPECT_EQ (chainHighlightCell (position), cell) << position;
}

TEST (ChainPatternChoices, ThirtyThreeItemsWithTheBanksInSubMenus)
{
    juce::ComboBox box;
    fillChainPatternChoices (box);

    // The parameter attachment counts the items inside the sub-menus: value
    // v is item position v.
    ASSERT_EQ (box.getNumItems(), 33);
    EXPECT_EQ (box.getItemText (0), "None");
    EXPECT_EQ (box.getItemText (1), "A-1");
    EXPECT_EQ (box.getItemText (20), "C-4");
    EXPECT_EQ (box.getItemText (32), "D-8");
    // Item ids are one above the parameter value, because a combo box reserves id 0 for no
    // selection.
    EXPECT_EQ (box.getItemId (20), 21);

    const auto lines = describeMenu (*box.getRootMenu());
    EXPECT_EQ (lines[0], "1 None");
    EXPECT_EQ (lines[1], "[Bank A]");
    EXPECT_EQ (lines[2], "  2 A-1");
    // The described menu also has a line for each bank's heading: "None", then three banks of one
    // heading and eight items, 1 + 3 * 9 = 28 lines before this one.
    EXPECT_EQ (lines.indexOf ("[Bank D]"), 28);
}

//==============================================================================
namespace
{
// A panel attached to a real processor but placed in no editor or window. Its timers are driven by
// calling timerCallback directly, so these tests need no message loop.
struct ChainerCells : ::testing::Test
{
    ChainerCells()
    {
        panel.attachParameters (processor.valueTreeState);
        panel.setBounds (0, 0, 613, 22);
    }

    KelEditorLook look;
    CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
    // Built from the processor's masterData, so it must be declared after the processor and is
    // destroyed before it.
    ChainerStepPanel panel { *processor.masterData };
};
} // namespace

TEST_F (ChainerCells, CellsFollowTheirParameters)
{
    // Cell 5 reads its pattern from "W_s15" and its repeat from "W_t15". No message loop runs
    // before the checks, so the cell has to follow within the parameter change itself.
    setParameter (processor, "W_s15", 10.0f);
    setParameter (processor, "W_t15", 2.0f);
    EXPECT_EQ (panel.getCell (5).getCellText().pattern, "B2");
    EXPECT_EQ (panel.getCell (5).getCellText().repeat, "x3");
    EXPECT_FALSE (panel.getCell (5).textPath.getPath().isEmpty());

    // "W_t15" still holds 2 here; the repeat text goes because the step no longer names a pattern.
    setParameter (processor, "W_s15", 0.0f);
    EXPECT_EQ (panel.getCell (5).getCellText().pattern, "--");
    EXPECT_EQ (panel.getCell (5).getCellText().repeat, "");
    EXPECT_EQ (panel.getCell (4).getCellText().pattern, "--") << "a fresh state names no pattern";
}

TEST_F (ChainerCells, SixteenCellsOfAQuarterOfASixteenth)
{
    // c = int(613 × 0.0625) = 38; the five pixels left over stay empty.
    ASSERT_EQ (panel.getCellRects().size(), 16u);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (panel.getCell (i).getBounds(), juce::Rectangle<int> (38 * i, 0, 38, 22)) << i;
        // The float rectangles must match the cells' bounds exactly, as the highlight is placed
        // from the same grid. The last cell runs from 570 to 608.
        EXPECT_EQ (panel.getCellRects()[(size_t) i], juce::Rectangle<float> (38.0f * (float) i, 0.0f, 38.0f, 22.0f)) << i;
    }
}

TEST_F (ChainerCells, TheHighlightSitsInsideThePlayingCell)
{
    auto& steps = processor.masterData->stepMode;
    steps.chainerOn = true;

    struct Case { int position; int cell; };
    // The order matters: -1 follows a lit cell to show that the light goes out, and 0 comes last
    // because the check with the chainer off expects cell 0 to be still lit.
    for (auto c : { Case { 4, 4 }, Case { 20, 15 }, Case { -1, -1 }, Case { 0, 0 } })
    {
        steps.chainerCurrentStep = c.position;
        steps.chainerStepChanged = true;
        panel.timerCallback (ChainerStepPanel::updateTimer);

        // The update takes the change flag down once it has dealt with the new position.
        EXPECT_FALSE ((bool) steps.chainerStepChanged) << c.position;
        EXPECT_EQ (panel.getHighlightedCell(), c.cell) << c.position;

        const auto bounds = panel.highlightPath.getPath().getBounds();
        if (c.cell < 0)
            EXPECT_TRUE (panel.highlightPath.getPath().isEmpty());
        else
            EXPECT_EQ (bounds, juce::Rectangle<float> (38.0f * (float) c.cell + 1.0f, 1.0f, 36.0f, 20.0f)) << c.position;
    }

    // With the chainer off the light stays where it was.
    steps.chainerOn = false;
    steps.chainerCurrentStep = 9;
    panel.timerCallback (ChainerStepPanel::updateTimer);
    EXPECT_EQ (panel.getHighlightedCell(), 0);
}

TEST_F (ChainerCells, TheUpdateRunsOnlyWhileShowing)
{
    looktest::tolerateXErrors();
    juce::Component window;
    window.setBounds (0, 0, 700, 40);
    window.addAndMakeVisible (panel);
    window.setVisible (true);
    // A component counts as showing when it and its parents are visible and the top one is on the
    // desktop, so a visible window alone would not do.
    window.addToDesktop (0);

    processor.masterData->stepMode.chainerOn = true;
    processor.masterData->stepMode.chainerCurrentStep = 6;

    // The watchdog starts and stops the update timer according to whether the panel shows. Both
    // callbacks are called by hand, so the test does not depend on their intervals.
    panel.timerCallback (ChainerStepPanel::watchdogTimer);
    ASSERT_TRUE (panel.isTimerRunning (ChainerStepPanel::updateTimer));
    panel.timerCallback (ChainerStepPanel::updateTimer);
    EXPECT_EQ (panel.getHighlightedCell(), 6);

    window.setVisible (false);
    // Hiding the window does not stop the updates by itself; the next watchdog tick does, and it
    // also clears the highlight so that no stale cell is lit when the panel returns.
    panel.timerCallback (ChainerStepPanel::watchdogTimer);
    EXPECT_FALSE (panel.isTimerRunning (ChainerStepPanel::updateTimer));
    EXPECT_EQ (panel.getHighlightedCell(), -1);
    EXPECT_TRUE (panel.highlightPath.getPath().isEmpty());

    // The panel belongs to the fixture and outlives this local window, so it is taken out first.
    window.removeChildComponent (&panel);
    window.removeFromDesktop();
}

TEST_F (ChainerCells, WithoutLayoutTheHighlightIsLeftAlone)
{
    // This panel is given no size, so there are no cell rectangles to place a light in, and
    // position 3 must be passed over without indexing them.
    ChainerStepPanel unlaid { *processor.masterData };
    processor.masterData->stepMode.chainerOn = true;
    processor.masterData->stepMode.chainerCurrentStep = 3;
    unlaid.timerCallback (ChainerStepPanel::updateTimer);
    EXPECT_EQ (unlaid.getHighlightedCell(), -1);
}

TEST_F (ChainerCells, DisabledCellsAreGreyAndOpenNothing)
{
    // Disabling the panel reaches its cells, which recolour their text at once.
    panel.setEnabled (false);
    auto& cell = panel.getCell (2);
    EXPECT_EQ (cell.textPath.getFill().colour, juce::Colour (ChainerStepUnit::disabledTextColour));
    EXPECT_EQ (cell.openPopup(), nullptr);

    cell.mouseEnter (mouseEventOn (cell, {}));
    EXPECT_EQ (cell.outlinePath.getFill().colour, juce::Colour (ChainerStepUnit::outlineColour)) << "no hover light";

    panel.setEnabled (true);
    EXPECT_EQ (cell.textPath.getFill().colour, juce::Colour (ChainerStepUnit::textColour));
    EXPECT_EQ (cell.openPopup(), nullptr) << "outside an editor";
}

TEST_F (ChainerCells, APopupOutlivingItsCellWritesItsParametersAlone)
{
    auto cell = std::make_unique<ChainerStepUnit> (7);
    cell->attachParameters (processor.valueTreeState);
    ChainerStepPopup popup (*cell);
    // The popup gets its own attachments to step 7's parameters, which is what lets it go on
    // writing after the cell is deleted.
    popup.attachParameters (processor.valueTreeState, 7);

    cell.reset();
    // Id 33 is value 32, the last pattern. The synchronous notification makes the write finish
    // before the check.
    popup.patternCombo.setSelectedId (33, juce::sendNotificationSync);
    EXPECT_EQ (parameterValue (processor, "W_s17"), 32.0f);
}

TEST_F (ChainerCells, PopupLayout)
{
    ChainerStepPopup popup (panel.getCell (0));
    popup.setSize (115, 81);

    // m = 4, inner 107 × 73; Close strip e = 20, g = 5, k = 15; rows 26 and
    // 27; label column 53, control column 54, indent 5, inset 5.
    EXPECT_EQ (popup.closeButton.getBounds(), juce::Rectangle<int> (4, 62, 107, 14));
    // The rows start at y = 4 and y = 30, and the inset of 5 on both sides leaves 26 - 10 = 16 and
    // 27 - 10 = 17 pixels of height. The control column starts at 4 + 53 = 57; the indent moves x
    // to 62 and leaves a width of 54 - 5 = 49.
    EXPECT_EQ (popup.patternCombo.getBounds(), juce::Rectangle<int> (62, 9, 49, 16));
    EXPECT_EQ (popup.repeatKnob.getBounds(), juce::Rectangle<int> (62, 35, 49, 17));
    EXPECT_FALSE (popup.labelPath.getPath().isEmpty());
}

//==============================================================================
namespace
{
struct ChainerInTheEditor : EditorFixture
{
    // The base class must create the processor and editor first. The restore timer is then stopped
    // and its flag cleared, so that it cannot fire once a test runs the message loop.
    void SetUp() override
    {
        EditorFixture::SetUp();
        processor.stopTimer (TembrixAudioProcessor::restorePhaseTimer);
        processor.restorePhase = false;
        editor->handleCommandMessage (4000);
    }

    GridPatternPanel& strip() { return mainPanel().centerMainPanel.stepModePanel.patternPanel; }

    // Opens the popup of chain step `step` and hands back its content.
    ChainerStepPopup* openPopup (int step)
    {
        auto* box = strip().chainerPanel.getCell (step).openPopup();
        if (box == nullptr)
            return nullptr;

        // The content is one of the box's child components, so it is found by type. The pointer
        // handed back is not owned by the caller and must not be used after the box is gone;
        // nullptr means that no popup opened or none was found.
        for (auto* child : box->getChildren())
            if (auto* popup = dynamic_cast<ChainerStepPopup*> (child))
                return popup;

        return nullptr;
    }
};
} // namespace

TEST_F (ChainerInTheEditor, ChoosingInThePopupWritesTheStepAndTheCellShowsItAtOnce)
{
    EXPECT_EQ (openPopup (2), nullptr) << "the chainer is off";

    strip().chainerSwitch.setToggleState (true, juce::sendNotification);
    ASSERT_EQ (parameterValue (processor, "W_p"), 1.0f);

    auto* popup = openPopup (2);
    ASSERT_NE (popup, nullptr);
    auto& cell = strip().chainerPanel.getCell (2);
    EXPECT_EQ (popup->getWidth(), (int) (editor->getWidth() * 0.09f));

    // Id 21 is value 20, and (20 - 1) / 8 = 2 with 19 % 8 + 1 = 4 gives bank C, pattern 4. The
    // menu writes it as "C-4", the cell as "C4".
    popup->patternCombo.setSelectedId (21, juce::sendNotificationSync);   // "C-4"
    EXPECT_EQ (popup->patternCombo.getText(), "C-4");
    EXPECT_EQ (parameterValue (processor, "W_s12"), 20.0f);
    EXPECT_EQ (cell.getCellText().pattern, "C4");

    popup->repeatKnob.setValue (3.0, juce::sendNotificationSync);
    EXPECT_EQ (parameterValue (processor, "W_t12"), 3.0f);
    EXPECT_EQ (cell.getCellText().repeat, "x4");

    // "Close" dismisses the box; the values stay.
    juce::Component::SafePointer<juce::CallOutBox> box (cell.getPopupBox());
    // The safe pointer turns null when the box is deleted, which is how the wait below sees that
    // the box has closed.
    ASSERT_NE (box, nullptr);
    popup->closeButton.onClick();
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return box == nullptr; }, 2000));
    EXPECT_EQ (parameterValue (processor, "W_s12"), 20.0f);
    EXPECT_EQ (cell.getCellText().pattern, "C4");
}

TEST_F (ChainerInTheEditor, AChainBuiltThroughTheControlsPlaysInOrder)
{
    // The chain: B-1 once, A-3 twice, D-8 once, each for 16 pulses.
    strip().chainerSwitch.setToggleState (true, juce::sendNotification);
    strip().stepIncrementCombo.setSelectedId (1, juce::sendNotificationSync);
    // The knob holds the index of the last step, so 2 makes a chain of three links.
    strip().chainLengthKnob.setValue (2.0, juce::sendNotificationSync);

    // Item ids are one above the pattern's position, and repeats one below the number of plays: {
    // 1, 4, 1 } is step 1, position 3 or "A3", played twice.
    const struct { int step, itemId, repeat; } chain[] = { { 0, 10, 0 }, { 1, 4, 1 }, { 2, 33, 0 } };
    for (const auto& link : chain)
    {
        auto* popup = openPopup (link.step);
        ASSERT_NE (popup, nullptr) << link.step;
        popup->patternCombo.setSelectedId (link.itemId, juce::sendNotificationSync);
        popup->repeatKnob.setValue (link.repeat, juce::sendNotificationSync);
        popup->closeButton.onClick();
    }

    EXPECT_EQ (strip().chainerPanel.getCell (1).getCellText().pattern, "A3");
    EXPECT_EQ (strip().chainerPanel.getCell (1).getCellText().repeat, "x2");

    struct PlayHead : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (true);
            info.setBpm (120.0);
            info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
            info.setPpqPosition (ppq);
            info.setTimeInSamples (samples);
            return info;
        }

        double ppq = 0.0;
        juce::int64 samples = 0;
    } head;

    constexpr double rate = 48000.0;
    constexpr int block = 480;
    // Two seconds at 48000 Hz, which at 120 BPM is four quarter notes. It is a whole number of
    // blocks, 96000 / 480 = 200, so no block straddles a bar line.
    constexpr int barSamples = 96000;   // 16 steps of 1/16 at 120 BPM: one chain increment
    processor.setPlayHead (&head);
    processor.prepareToPlay (rate, block);

    // The units' samples reach the engines on the message thread first, and
    // the step engine opens after its start delay.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&]
    {
        return ! processor.unitSamples.handOverPending && ! processor.unitSamples.waitingForSamples
               && processor.mainEngine->getStepEngine().isReady();
    }, 5000));

    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), block);
    juce::MidiBuffer midi;
    std::vector<int> played;
    auto& steps = processor.masterData->stepMode;

    for (int bar = 0; bar < 6; ++bar)
    {
        std::map<int, int> patternsHeard;
        for (int done = 0; done < barSamples; done += block)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            head.samples += block;
            // 120 BPM is two quarter notes a second, so a block adds 480 * 2 / 48000 = 0.02, and
            // 200 blocks add 4. Samples and quarter notes must advance together, or the two
            // positions given to the processor would disagree.
            head.ppq += block * 2.0 / rate;
            ++patternsHeard[(int) steps.currentStepPattern];
        }

        // The pattern the clock played for most of the bar.
        played.push_back (std::max_element (patternsHeard.begin(), patternsHeard.end(),
                                            [] (auto a, auto b) { return a.second < b.second; })->first);

        // The light follows the clock.
        strip().chainerPanel.timerCallback (ChainerStepPanel::updateTimer);
        EXPECT_EQ (strip().chainerPanel.getHighlightedCell(), (int) steps.chainerCurrentStep) << bar;
    }

    processor.releaseResources();
    // The play head is a local object, so the processor must let go of it before the test returns.
    processor.setPlayHead (nullptr);

    // The clock counts patterns from 0, so B1, A3 and D8 are 8, 2 and 31. A3 fills two bars for
    // its two plays, and the fifth and sixth bars show the chain starting again from its first
    // link.
    EXPECT_EQ (played, (std::vector<int> { 8, 2, 2, 31, 8, 2 }));
}
