/*
 * Checks how the order of a track's four effects passes between the text stored in the model tree,
 * the draggable strip and the chain that plays it. The first tests drive a panel on a bare tree
 * with made-up drags and timer callbacks called by hand. The later ones set the strip beside a
 * whole processor, so that both read the same text and can be compared. A text that is no complete
 * order of the ids 1 to 4 shows and plays the default, yet stays stored as it is.
 */
#include "core/TembrixAudioProcessor.h"
#include "gui/master/FxOrderPanel3.h"
#include "gui/widgets/TooltipPanel.h"
#include "gui/widgets/WidgetTestHelpers.h"
#include "model/MasterData.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using Item = FxOrderPanel3::DemoToolbarItemFactory::CustomToolbarButton;

// A strip for unit 1 on a bare tree. A juce::ValueTree is a handle to shared data, so what a test
// writes through stepMode is what the panel finds under root. The child is added before setTree,
// so that the panel is given a complete tree.
struct OrderStrip : ::testing::Test
{
    OrderStrip()
    {
        root.appendChild (stepMode, nullptr);
        panel.setSize (60, 200);
        panel.setTree (root);
    }

    std::vector<int> shownIds()
    {
        std::vector<int> ids;
        auto& toolbar = panel.getToolbar();
        for (int i = 0; i < toolbar.getNumItems(); ++i)
            ids.push_back (toolbar.getItemId (i));
        return ids;
    }

    juce::ToolbarItemComponent& item (int index) { return *panel.getToolbar().getItemComponent (index); }

    // Builds what JUCE passes to a drop target while that item is dragged. A toolbar accepts a
    // drag by this description, so another text would be ignored.
    juce::DragAndDropTarget::SourceDetails dragOf (int index, juce::Point<int> position)
    {
        return { juce::Toolbar::toolbarDragDescriptor, &item (index), position };
    }

    void load (const juce::var& stored)
    {
        // A void value stands for no property at all, which is a different case from an empty
        // text.
        if (stored.isVoid())
            stepMode.removeProperty (key, nullptr);
        else
            stepMode.setProperty (key, stored, nullptr);
        panel.loadOrderFromTree();
    }

    juce::ValueTree root { "mastertree" };
    juce::ValueTree stepMode { "stepmodetree" };
    const juce::Identifier key { "B_C_B_R_Z_a" };
    FxOrderPanel3 panel { 1 };
};
} // namespace

TEST_F (OrderStrip, AFreshTrackShowsTheFourEffectsAndWritesNothing)
{
    EXPECT_EQ (panel.getOrderKey(), key);
    EXPECT_EQ (shownIds(), (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_EQ (panel.getToolbar().toString(), "TB:1 2 3 4");
    EXPECT_FALSE (stepMode.hasProperty (key));
    EXPECT_EQ (panel.getToolbar().getBounds(), juce::Rectangle<int> (1, 2, 58, 196));

    const char* captions[] = { "TILT", "COMP", "LOFI", "DRIVE" };
    for (int i = 0; i < 4; ++i)
    {
        auto& it = item (i);
        EXPECT_EQ (it.getButtonText(), captions[i]);
        EXPECT_EQ ((int) it.getProperties()["id"], i + 1);
        EXPECT_NEAR ((double) it.getProperties()["fontsize"], 0.9, 1.0e-6);
        EXPECT_EQ (it.getProperties()["outlinecolor"].toString(), "ffd0d0d0");
        EXPECT_EQ (it.getTooltip(), "You can change the FX order by dragging");
        EXPECT_EQ (it.findColour (juce::TextButton::buttonColourId), juce::Colour (0x00e0e0e0));
        EXPECT_EQ (it.findColour (juce::TextButton::textColourOffId), juce::Colour (0xffe0e0e0));
        EXPECT_EQ (it.findColour (juce::TextButton::textColourOnId), juce::Colour (0xffd0d0d0));
        if (i > 0)
        {
            EXPECT_GT (it.getY(), item (i - 1).getY()) << "top to bottom";
        }
    }
}

TEST_F (OrderStrip, DraggingDriveToTheTopStoresTheNewOrderAfterTheDelay)
{
    auto& toolbar = panel.getToolbar();
    // Index 3 is DRIVE, id 4, and y = 0 is the top of the strip. The move already reorders the
    // items; the drop ends the drag and leads to the save.
    const auto details = dragOf (3, { 20, 0 });
    toolbar.itemDragMove (details);
    toolbar.itemDropped (details);

    EXPECT_FALSE (stepMode.hasProperty (key)) << "the write waits for the timer";
    ASSERT_TRUE (panel.isTimerRunning (FxOrderPanel3::saveTimer));
    EXPECT_EQ (panel.getTimerInterval (FxOrderPanel3::saveTimer), 50);

    panel.timerCallback (FxOrderPanel3::saveTimer);
    EXPECT_EQ (stepMode[key].toString(), "TB:4 1 2 3");
    EXPECT_FALSE (panel.isTimerRunning (FxOrderPanel3::saveTimer));

    // Dropping an item at its own place stores nothing new.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
    widgettest::WriteCounter counter;
    stepMode.addListener (&counter);
    // The items may still be sliding to their new places. The animations are finished first, as
    // otherwise this position would be a point on the way and not the item's own place.
    const auto still = dragOf (1, item (1).getPosition());
    toolbar.itemDragMove (still);
    toolbar.itemDropped (still);
    panel.timerCallback (FxOrderPanel3::saveTimer);
    EXPECT_EQ (stepMode[key].toString(), "TB:4 1 2 3");
    EXPECT_EQ (counter.writes, 0);
    stepMode.removeListener (&counter);
}

TEST_F (OrderStrip, ADragLeavingTheStripKeepsAllFourItems)
{
    auto& toolbar = panel.getToolbar();
    // A stock juce::Toolbar takes an item out of its list when the drag leaves it. Here all four
    // must stay, since an order with one missing would not be accepted when read again.
    toolbar.itemDragExit (dragOf (2, { 200, 50 }));

    EXPECT_EQ (shownIds(), (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_EQ (item (2).getParentComponent(), &toolbar);
    ASSERT_TRUE (panel.isTimerRunning (FxOrderPanel3::saveTimer));
    panel.timerCallback (FxOrderPanel3::saveTimer);
    EXPECT_EQ (stepMode[key].toString(), "TB:1 2 3 4");
}

TEST_F (OrderStrip, AStoredOrderShowsAsStoredOrElseTheDefault)
{
    struct Case { juce::var stored; std::vector<int> shown; };
    const std::vector<int> standard { 1, 2, 3, 4 };
    // After TB: a text needs each id from 1 to 4 once; tabs, line ends or several spaces may stand
    // between them. 2 2 3 4 repeats one id and lacks 1, 99999999999 does not even fit a 32-bit
    // int, and the 5 is stored as a number, not as text.
    const Case cases[] = {
        { "TB:3 1 4 2", { 3, 1, 4, 2 } },
        { "TB:1 2 3 9", standard },
        { "TB:2 2 3 4", standard },
        { "TB:4\t3\n2  1", { 4, 3, 2, 1 } },
        { "XX:3 1 2 4", standard },
        { "TB:", standard },
        { "TB:1 2 3", standard },
        { "TB:1 2 3 4 1 2", standard },
        { "TB:1 2 x 4", standard },
        { "TB:1 2 3 99999999999", standard },
        { "", standard },
        { 5, standard },
        { juce::var(), standard },
    };

    for (const auto& c : cases)
    {
        // Each case starts from a strip that shows something else, so a text
        // that is not shown cannot leave the previous track's items behind.
        load ("TB:4 3 2 1");
        ASSERT_EQ (shownIds(), (std::vector<int> { 4, 3, 2, 1 }));

        load (c.stored);
        EXPECT_EQ (shownIds(), c.shown) << c.stored.toString();
    }

    // Showing the default for a text that names no order writes nothing: the
    // stored text stays until the user drags.
    widgettest::WriteCounter counter;
    stepMode.addListener (&counter);
    load ("TB:1 2 3 9");
    EXPECT_FALSE (panel.isTimerRunning (FxOrderPanel3::saveTimer));
    EXPECT_EQ (counter.writes, 1) << "only the test's own write";
    EXPECT_EQ (stepMode[key].toString(), "TB:1 2 3 9");
    stepMode.removeListener (&counter);

    FxOrderPanel3::DemoToolbarItemFactory factory (panel);
    std::unique_ptr<juce::ToolbarItemComponent> unknown (factory.createItem (9));
    EXPECT_EQ (unknown->getButtonText(), "----");
}

TEST_F (OrderStrip, WithoutAStepModeTreeTheDefaultShowsAndNothingIsWritten)
{
    juce::ValueTree bare ("mastertree");
    panel.setTree (bare);
    EXPECT_EQ (shownIds(), (std::vector<int> { 1, 2, 3, 4 }));
    // The save is asked for outright but has nowhere to go: the timer must neither create the
    // missing child nor put the order on the root.
    panel.requestOrderSave();
    panel.timerCallback (FxOrderPanel3::saveTimer);
    EXPECT_EQ (bare.getNumProperties(), 0);
    EXPECT_EQ (bare.getNumChildren(), 0);
}

TEST_F (OrderStrip, TheItemsSpeakThroughTheTooltipStripAndNeverClick)
{
    auto& it = item (0);
    juce::Component* handle = nullptr;
    // While its items are being arranged, a JUCE toolbar covers each with a child that takes the
    // mouse. The pointer is then over that child, so the tip has to be found by going up from it
    // to the item.
    for (auto* child : it.getChildren())
        if (child->isAlwaysOnTop())
            handle = child;
    ASSERT_NE (handle, nullptr) << "items being arranged lie under a drag handle";

    TooltipComponent strip;
    EXPECT_EQ (strip.getTipFor (handle), "You can change the FX order by dragging");

    int clicks = 0;
    it.onClick = [&] { ++clicks; };
    auto* custom = dynamic_cast<Item*> (&it);
    ASSERT_NE (custom, nullptr);
    // The item handles the message itself: onClick stays silent, and the fill goes from
    // transparent to 0xffd7d7d7.
    custom->handleCommandMessage (0x2f3f4f99);   // the framework's click message
    EXPECT_EQ (clicks, 0);
    EXPECT_EQ (it.findColour (juce::TextButton::buttonColourId), juce::Colour (0xffd7d7d7));

    int preferred = 0, minimum = 0, maximum = 0;
    // 58 is the thickness of the upright toolbar. Four items at the preferred 100 would need 400
    // of the 196 there are; the minimum of 20, 80 in all, lets them shrink to fit.
    EXPECT_TRUE (it.getToolbarItemSizes (58, true, preferred, minimum, maximum));
    EXPECT_EQ (preferred, 100);
    EXPECT_EQ (minimum, 20);
    EXPECT_EQ (maximum, 500);
}

TEST (FxOrderPanel3, EachTrackHasItsOwnKeyAndTheFactoryListsItsItems)
{
    juce::ValueTree root ("mastertree");
    root.appendChild (juce::ValueTree ("stepmodetree"), nullptr);
    struct Case { int unit; const char* key; };
    // The third letter follows the unit: 0 gives A, 4 gives E and 15 gives P. 40 is held to 15 and
    // so shares its key.
    for (auto c : { Case { 0, "B_C_A_R_Z_a" }, Case { 4, "B_C_E_R_Z_a" }, Case { 15, "B_C_P_R_Z_a" }, Case { 40, "B_C_P_R_Z_a" } })
    {
        FxOrderPanel3 panel (c.unit);
        panel.setTree (root);
        EXPECT_EQ (panel.getOrderKey().toString(), c.key) << c.unit;
    }

    FxOrderPanel3 panel (0);
    FxOrderPanel3::DemoToolbarItemFactory factory (panel);
    juce::Array<int> all, defaults;
    factory.getAllToolbarItemIds (all);
    factory.getDefaultItemSet (defaults);
    // -1, -2 and -3 are JUCE's separator, spacer and flexible spacer: allowed in the toolbar, but
    // not part of the default set.
    EXPECT_EQ (all, juce::Array<int> ({ 1, 2, 3, 4, -1, -2, -3 }));
    EXPECT_EQ (defaults, juce::Array<int> ({ 1, 2, 3, 4 }));

    // A toolbar outside any order panel drops without anyone to tell.
    KelDraggableToolbar loose;
    std::unique_ptr<juce::ToolbarItemComponent> stray (factory.createItem (2));
    loose.itemDropped ({ juce::Toolbar::toolbarDragDescriptor, stray.get(), {} });
}

TEST_F (OrderStrip, AnOrderTextRoundTripsAndStoringItAgainWritesNothing)
{
    load ("TB:3 1 2 4");
    EXPECT_EQ (shownIds(), (std::vector<int> { 3, 1, 2, 4 }));
    EXPECT_EQ (panel.getToolbar().toString(), "TB:3 1 2 4");

    widgettest::WriteCounter counter;
    stepMode.addListener (&counter);
    panel.requestOrderSave();
    panel.timerCallback (FxOrderPanel3::saveTimer);
    EXPECT_EQ (stepMode[key].toString(), "TB:3 1 2 4");
    // The text made from the strip has to match the stored one character for character; a
    // different spelling of the same order would count as a write.
    EXPECT_EQ (counter.writes, 0);
    stepMode.removeListener (&counter);
}

//==============================================================================
namespace
{
struct OrderTextCase
{
    juce::String text;
    std::vector<int> ids;   // what the strip shows and the chain plays, as item ids
};

// Tabs and line ends part the ids as well as blanks do. A small-letter prefix or a blank before it
// turns the text down, so tb:4 3 2 1 gives 1 2 3 4. The long text runs through 1 2 3 4 until it
// has 10000 ids, and has to end in the default too.
std::vector<OrderTextCase> orderTextCases()
{
    const std::vector<int> standard { 1, 2, 3, 4 };

    juce::String manyTokens ("TB:");
    for (int i = 0; i < 10000; ++i)
        manyTokens << (i % 4 + 1) << ' ';

    return {
        { "TB:3 1 2 4", { 3, 1, 2, 4 } },
        { "TB:4 3 2 1", { 4, 3, 2, 1 } },
        { "TB:1 2 3 4", standard },
        { "TB:2\t4\r\n1  3", { 2, 4, 1, 3 } },
        { "TB:2 2 3 4", standard },
        { "TB:-1 2 3 4", standard },
        { "TB:1 2 3", standard },
        { "XX:1 2 3 4", standard },
        { manyTokens, standard },
        { "TB:1 2 3 9", standard },
        { "TB:1 2 3 4 1", standard },
        { "TB:0 1 2 3", standard },
        { "TB:01 2 3 4", standard },
        { "TB:1 2 3 4x", standard },
        { "tb:4 3 2 1", standard },
        { " TB:4 3 2 1", standard },
        { "TB:", standard },
        { "", standard },
    };
}

// The processor is declared before the strip, so the strip is destroyed first, while the processor
// behind its tree still exists.
struct OrderOnChain : ::testing::Test
{
    OrderOnChain()
    {
        strip.setSize (60, 200);
        strip.setTree (processor.modelTree);
    }

    juce::ValueTree live() { return processor.modelTree.getChildWithName ("stepmodetree"); }

    const SamplerFxData& chainOf (int track)
    {
        auto& stepMode = processor.masterData->stepMode;
        return stepMode.samplerData.track (track, stepMode.currentPattern()).fxData;
    }

    // Stores the text as the strip would and waits until the data model has
    // handed it to the track's chain.
    bool store (const juce::String& text)
    {
        live().setProperty (key, text, nullptr);
        // Waits for the chain's copy of the text and not for its order, because a damaged text and
        // the default give the same order. A text that is already there returns at once; after 5
        // seconds the wait gives up and returns false.
        return testhelpers::runMessageLoopUntil ([&] { return chainOf (1).getOrderText() == text; }, 5000);
    }

    std::vector<int> stripIds()
    {
        std::vector<int> ids;
        for (int i = 0; i < strip.getToolbar().getNumItems(); ++i)
            ids.push_back (strip.getToolbar().getItemId (i));
        return ids;
    }

    std::vector<int> chainIds()
    {
        std::vector<int> ids;
        // The chain counts positions from 0 and the strip counts ids from 1, so { 3, 2, 1, 0 } is
        // compared as 4 3 2 1.
        for (int position : chainOf (1).order.get())
            ids.push_back (position + 1);
        return ids;
    }

    TembrixAudioProcessor processor;
    FxOrderPanel3 strip { 1 };
    const juce::Identifier key { "B_C_B_R_Z_a" };
};
} // namespace

TEST_F (OrderOnChain, TheStripShowsWhatTheChainPlaysForEveryText)
{
    for (const auto& c : orderTextCases())
    {
        const auto label = c.text.substring (0, 24);

        // From a different order each time, so a text that names no order
        // cannot pass by leaving the previous order in place.
        ASSERT_TRUE (store ("TB:2 4 1 3"));
        ASSERT_TRUE (store (c.text)) << label;
        strip.loadOrderFromTree();

        EXPECT_EQ (stripIds(), c.ids) << label;
        EXPECT_EQ (chainIds(), c.ids) << label;
        EXPECT_EQ (live()[key].toString(), c.text) << "nothing is written back: " << label;
        EXPECT_FALSE (strip.isTimerRunning (FxOrderPanel3::saveTimer)) << label;
    }
}

TEST_F (OrderOnChain, WithoutAStoredTextBothPlayTheDefaultAndNothingIsWritten)
{
    live().removeProperty (key, nullptr);
    // The counter is attached after the removal, so that it sees only what the load itself might
    // write.
    widgettest::WriteCounter counter;
    live().addListener (&counter);

    strip.loadOrderFromTree();
    EXPECT_EQ (stripIds(), (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_EQ (chainIds(), (std::vector<int> { 1, 2, 3, 4 }));
    // A save the load asked for would have run by then.
    ASSERT_TRUE (testhelpers::runUntilEarlierTimersFired (FxOrderPanel3::saveDelayMs));
    EXPECT_EQ (counter.writes, 0);
    EXPECT_FALSE (live().hasProperty (key));
    live().removeListener (&counter);
}

TEST (FxOrderPreset, APresetWithADamagedOrderLoadsWholeAndPlaysTheDefaultThere)
{
    juce::MemoryBlock state;
    juce::ValueTree saved;
    {
        // This processor is gone before the second one is made; only the state block and a deep
        // copy of the tree outlive it.
        TembrixAudioProcessor source;
        auto live = source.modelTree.getChildWithName ("stepmodetree");
        live.setProperty ("B_C_A_R_Z_a", "TB:4 3 2 1", nullptr);
        live.setProperty ("B_C_B_R_Z_a", "TB:2 2 3 4", nullptr);
        live.setProperty ("B_C_C_R_Z_a", "TB:1 2 3 4 4 4 4", nullptr);
        // A value that has nothing to do with the order, so that the comparison below also shows
        // the rest of the state arriving.
        live.setProperty ("B_C_A_A_h", 0.3, nullptr);
        source.getStateInformation (state);
        saved = live.createCopy();
    }

    TembrixAudioProcessor target;
    target.setStateInformation (state.getData(), (int) state.getSize());
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return ! target.restorePhase.load(); }, 5000));
    // The restore finishes on the message loop. Another 50 ms, as long as the strip's save delay,
    // lets work that is still queued run before the trees are compared.
    testhelpers::runMessageLoopFor (50);

    auto live = target.modelTree.getChildWithName ("stepmodetree");
    EXPECT_TRUE (live.isEquivalentTo (saved)) << "the restored state is the saved one, damaged texts included";

    auto& stepMode = target.masterData->stepMode;
    const auto orderOf = [&] (int t) { return stepMode.samplerData.track (t, stepMode.currentPattern()).fxData.order.get(); };
    // Track 0 keeps its stored order, 4 3 2 1 counted from 0: the damaged texts of the other two
    // do not spoil it.
    EXPECT_EQ (orderOf (0), (FxOrder::Positions { { 3, 2, 1, 0 } }));
    EXPECT_EQ (orderOf (1), (FxOrder::Positions { { 0, 1, 2, 3 } }));
    EXPECT_EQ (orderOf (2), (FxOrder::Positions { { 0, 1, 2, 3 } }));

    FxOrderPanel3 strip (1);
    strip.setSize (60, 200);
    strip.setTree (target.modelTree);
    EXPECT_EQ (strip.getToolbar().toString(), "TB:1 2 3 4");
    EXPECT_EQ (live["B_C_B_R_Z_a"].toString(), "TB:2 2 3 4");
}
