// The bank and pattern buttons: the lit button follows "W_k" and "W_l"
// whoever changes them, a click writes its parameter once, and the pattern
// edit menu acts on the pattern of the bank that is selected.
#include "gui/step/StepTestHelpers.h"
#include "gui/step/GridPatternPanel.h"

#include <thread>

using namespace steptest;
using namespace editortest;

namespace
{
// Counts the values a host parameter announces.
struct ParameterWrites : juce::AudioProcessorParameter::Listener
{
    // Registers for as long as the object lives, so it has to be destroyed before the processor
    // that owns the parameter. The tests create it after attaching their row, which keeps anything
    // announced during the attachment out of the counts.
    explicit ParameterWrites (juce::RangedAudioParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ParameterWrites() override { parameter.removeListener (this); }

    // Runs on whichever thread sets the value. The count is a plain int, so a test that writes
    // from another thread must join that thread before reading it.
    void parameterValueChanged (int, float) override { ++writes; }
    // Only the start of a gesture counts, so a begin and end pair adds one.
    void parameterGestureChanged (int, bool starting) override { gestures += starting ? 1 : 0; }

    juce::RangedAudioParameter& parameter;
    int writes = 0, gestures = 0;
};

struct PatternButtons : ::testing::Test
{
    // Ends the restore phase here instead of on its timer, which could otherwise fire while a test
    // runs the message loop.
    PatternButtons()
    {
        processor.stopTimer (TembrixAudioProcessor::restorePhaseTimer);
        processor.restorePhase = false;
    }

    juce::RangedAudioParameter& parameter (const char* id) { return *processor.valueTreeState.getParameter (id); }
    float value (const char* id) { return processor.valueTreeState.getRawParameterValue (id)->load(); }

    // Takes the value in the parameter's own units and converts it, because setValueNotifyingHost
    // expects 0 to 1.
    void set (const char* id, float plain)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plain));
    }

    // What a left click on an unlit button does: the radio group lights it
    // and the row hears the click.
    static void click (juce::Button& button) { button.setToggleState (true, juce::sendNotification); }

    // Collects every lit button in row order. Comparing the result with a single text therefore
    // also proves that no second button is lit, and an empty result means that none is.
    static juce::StringArray lit (PatternSelectorRow& row)
    {
        juce::StringArray texts;
        for (int i = 0; i < row.getNumButtons(); ++i)
            if (row.getButton (i).getToggleState())
                texts.add (row.getButton (i).getButtonText());
        return texts;
    }

    // Members are built in this order and destroyed in reverse, so the look and the settings are
    // in place before the processor is made and outlast it.
    KelEditorLook look;
    CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
};
} // namespace

TEST_F (PatternButtons, AttachingLightsTheStoredBankAndPattern)
{
    // Both values are set before the rows exist, so the rows can only learn them by reading the
    // parameters as they attach.
    set ("W_k", 2.0f);
    set ("W_l", 7.0f);

    PatternBankButton banks;
    PatternButton patterns;
    banks.attachParameters (processor.valueTreeState, "W_k");
    patterns.attachParameters (processor.valueTreeState, "W_l");

    // Indices count from 0 while the texts are letters for banks and numbers from 1 for patterns:
    // index 2 reads "C" and index 7 reads "8".
    EXPECT_EQ (lit (banks), juce::StringArray ("C"));
    EXPECT_EQ (lit (patterns), juce::StringArray ("8"));
    EXPECT_EQ (banks.getCurrentIndex(), 2);
    EXPECT_EQ (patterns.getCurrentIndex(), 7);
}

TEST_F (PatternButtons, AClickWritesItsParameterOnceInOneGesture)
{
    PatternBankButton banks;
    banks.attachParameters (processor.valueTreeState, "W_k");
    ParameterWrites writes (parameter ("W_k"));

    click (banks.getButton (1));
    EXPECT_EQ (value ("W_k"), 1.0f);
    EXPECT_EQ (writes.writes, 1);
    EXPECT_EQ (writes.gestures, 1);
    EXPECT_EQ (banks.getCurrentIndex(), 1);
    EXPECT_EQ (lit (banks), juce::StringArray ("B"));

    // The lit button clicked again: the click reaches the row, nothing moves.
    banks.getButton (1).triggerClick();
    // triggerClick only posts the click, so without this delivery the checks below would pass
    // before the row had heard it.
    deliverPendingMessages();
    EXPECT_EQ (writes.writes, 1);
    EXPECT_EQ (value ("W_k"), 1.0f);
}

TEST_F (PatternButtons, AutomationMovesTheLitButtonOneMessageLaterWithoutAWrite)
{
    PatternButton patterns;
    patterns.attachParameters (processor.valueTreeState, "W_l");
    ParameterWrites writes (parameter ("W_l"));

    // As a host automates: from another thread.
    std::thread host ([this] { set ("W_l", 3.0f); });
    host.join();
    EXPECT_EQ (lit (patterns), juce::StringArray ("1")) << "nothing moves on the host's thread";

    // The row changes its buttons on the message thread, so the loop has to run here; the wait
    // ends as soon as button 3 lights, or fails after two seconds.
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return patterns.getButton (3).getToggleState(); }, 2000));
    EXPECT_EQ (lit (patterns), juce::StringArray ("4"));
    EXPECT_EQ (patterns.getCurrentIndex(), 3);
    // A row that wrote the value back while following it would raise this count to 2.
    EXPECT_EQ (writes.writes, 1) << "only the host's own write";
}

TEST_F (PatternButtons, AValueOutsideTheRowLightsNothingNew)
{
    // Unattached, the hidden slider can hold anything; the row keeps what
    // it shows rather than naming a button it does not have.
    PatternBankButton banks;
    // The wider range lets the slider hold 9, which its four-button row cannot show.
    banks.getChoiceSlider().setRange (-10.0, 10.0, 1.0);
    banks.getChoiceSlider().setValue (9.0, juce::sendNotificationSync);
    // Called directly, so the pending update runs now and the test needs no message loop.
    banks.handleAsyncUpdate();
    EXPECT_EQ (banks.getCurrentIndex(), 0);
    EXPECT_TRUE (lit (banks).isEmpty());

    banks.getChoiceSlider().setValue (2.0, juce::sendNotificationSync);
    banks.handleAsyncUpdate();
    EXPECT_EQ (lit (banks), juce::StringArray ("C"));
    EXPECT_EQ (banks.getCurrentIndex(), 2);
}

TEST_F (PatternButtons, RowLayoutCentresTheButtons)
{
    PatternBankButton banks;
    PatternButton patterns;
    // In the sums below, 99 and 204 are the widths less one pixel at each side. The 3 and 12 are
    // what four and eight buttons of 24 pixels leave over, and half of that, rounded down, goes to
    // the left.
    banks.setBounds (0, 0, 101, 22);
    patterns.setBounds (0, 0, 206, 22);

    // Banks: c = int(99 × 0.245) = 24, x0 = 1 + int(3 × 0.5) = 2; patterns:
    // c = int(204 × 0.122) = 24, x0 = 1 + int(12 × 0.5) = 7.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (banks.getButton (i).getBounds(), juce::Rectangle<int> (2 + 24 * i, 0, 24, 22)) << i;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (patterns.getButton (i).getBounds(), juce::Rectangle<int> (7 + 24 * i, 0, 24, 22)) << i;

    // The two end buttons join a neighbour on their inner side only; those between join on both.
    EXPECT_EQ (banks.getButton (0).getConnectedEdgeFlags(), juce::Button::ConnectedOnRight);
    EXPECT_EQ (banks.getButton (1).getConnectedEdgeFlags(), juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    EXPECT_EQ (banks.getButton (3).getConnectedEdgeFlags(), juce::Button::ConnectedOnLeft);
}

//==============================================================================
namespace
{
struct PatternEditMenu : PatternButtons
{
    PatternEditMenu()
    {
        panel.attachParameters (processor.valueTreeState);
        panel.setModelTree (processor.modelTree);
    }

    juce::ValueTree live() { return processor.modelTree.getChildWithName ("stepmodetree"); }
    // The current pattern's values lie directly on the step tree, while the others are kept in
    // children named by their number across all banks. The result is an invalid tree when that
    // pattern has no child.
    juce::ValueTree stored (int pattern) { return live().getChildWithName ("ptrn" + juce::String (pattern)); }

    // A menu choice on pattern button `slot`, for the bank its menu finds
    // when it opens.
    void choose (int slot, int item)
    {
        // An ASSERT that fails in here leaves only this helper, and the test that called it
        // carries on.
        auto& button = panel.patternButtons.getSlotButton (slot);
        auto* source = button.findParentComponentOfClass<PatternBankSource>();
        ASSERT_EQ (source, &panel);
        // Patterns are numbered through the banks, eight to each: slot 2 in bank 3 is 3 * 8 + 2 =
        // 26.
        SnapButtonBase::applyMenuChoice (item, source->getCurrentBank() * 8 + button.slot, processor);
    }

    void selectBank (int bank)
    {
        click (panel.bankButtons.getButton (bank));
        // The pattern switch follows a bank change a few milliseconds later.
        ASSERT_TRUE (testhelpers::runMessageLoopUntil (
            [&] { return processor.masterData->stepMode.livePattern == bank * 8 + panel.patternButtons.getCurrentIndex(); }, 2000));
    }

    // Holds a reference into the processor, which belongs to the base class and so is built before
    // the panel and destroyed after it.
    GridPatternPanel panel { *processor.masterData };
};
} // namespace

TEST_F (PatternEditMenu, CopyInOneBankPastesIntoAnother)
{
    juce::ValueTree pattern2 ("ptrn2");
    pattern2.setProperty ("B_C_A_A_h", 0.4, nullptr);
    live().appendChild (pattern2, nullptr);

    selectBank (0);
    choose (2, SnapButtonBase::copyItem);
    // Copy notes the number of the pattern and not its values.
    EXPECT_EQ (processor.stepPatternCopySource, 2);

    selectBank (1);
    ASSERT_EQ (processor.masterData->stepMode.livePattern, 8);
    choose (0, SnapButtonBase::pasteItem);
    EXPECT_DOUBLE_EQ ((double) live()["B_C_A_A_h"], 0.4) << "pattern 8, the current one, holds pattern 2's value";

    // The source stays for the next paste.
    choose (5, SnapButtonBase::pasteItem);
    // Slot 5 of bank 1 is pattern 13. It is not the current one, so the paste lands in a child of
    // its own, which the test had not added.
    ASSERT_TRUE (stored (13).isValid());
    EXPECT_DOUBLE_EQ ((double) stored (13)["B_C_A_A_h"], 0.4);
}

TEST_F (PatternEditMenu, PasteBeforeACopyOrOntoTheSourceDoesNothing)
{
    juce::ValueTree pattern26 ("ptrn26");
    pattern26.setProperty ("B_C_A_A_h", 0.7, nullptr);
    live().appendChild (pattern26, nullptr);
    const auto before = processor.modelTree.createCopy();

    choose (1, SnapButtonBase::pasteItem);
    EXPECT_TRUE (processor.modelTree.isEquivalentTo (before)) << "no copy yet";

    selectBank (3);
    // A fresh snapshot, so that whatever the bank switch itself changes in the tree is not blamed
    // on the paste.
    const auto inBankD = processor.modelTree.createCopy();
    choose (2, SnapButtonBase::copyItem);
    ASSERT_EQ (processor.stepPatternCopySource, 26);
    choose (2, SnapButtonBase::pasteItem);
    EXPECT_TRUE (processor.modelTree.isEquivalentTo (inBankD)) << "onto itself";
}

TEST_F (PatternEditMenu, ClearActsInTheSelectedBank)
{
    juce::ValueTree pattern19 ("ptrn19");
    pattern19.setProperty ("B_C_A_A_h", 0.3, nullptr);
    live().appendChild (pattern19, nullptr);

    selectBank (2);
    // Pattern 19 is slot 3 of bank 2. Finding it still there after the bank switch shows that the
    // clear, and not the switch, removes it below.
    ASSERT_TRUE (stored (19).isValid());
    choose (3, SnapButtonBase::clearItem);
    EXPECT_FALSE (stored (19).isValid());
    EXPECT_EQ (panel.patternButtons.getCurrentIndex(), 0) << "a menu never changes the selection";
}
