#include "gui/master/FxOrderPanel3.h"
#include "gui/widgets/TooltipPanel.h"
#include "gui/widgets/WidgetTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using Item = FxOrderPanel3::DemoToolbarItemFactory::CustomToolbarButton;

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

    juce::DragAndDropTarget::SourceDetails dragOf (int index, juce::Point<int> position)
    {
        return { juce::Toolbar::toolbarDragDescriptor, &item (index), position };
    }

    void load (const juce::var& stored)
    {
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
    const Case cases[] = {
        { "TB:3 1 4 2", { 3, 1, 4, 2 } },
        { "TB:1 2 3 9", { 1, 2, 3, 9 } },
        { "TB:2 2 3 4", { 2, 2, 3, 4 } },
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

    load ("TB:1 2 3 9");
    EXPECT_EQ (item (3).getButtonText(), "----");
    panel.timerCallback (FxOrderPanel3::saveTimer);
    EXPECT_EQ (stepMode[key].toString(), "TB:1 2 3 9") << "unknown ids are written back as they are";
}

TEST_F (OrderStrip, WithoutAStepModeTreeTheDefaultShowsAndNothingIsWritten)
{
    juce::ValueTree bare ("mastertree");
    panel.setTree (bare);
    EXPECT_EQ (shownIds(), (std::vector<int> { 1, 2, 3, 4 }));
    panel.requestOrderSave();
    panel.timerCallback (FxOrderPanel3::saveTimer);
    EXPECT_EQ (bare.getNumProperties(), 0);
    EXPECT_EQ (bare.getNumChildren(), 0);
}

TEST_F (OrderStrip, TheItemsSpeakThroughTheTooltipStripAndNeverClick)
{
    auto& it = item (0);
    juce::Component* handle = nullptr;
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
    custom->handleCommandMessage (0x2f3f4f99);   // the framework's click message
    EXPECT_EQ (clicks, 0);
    EXPECT_EQ (it.findColour (juce::TextButton::buttonColourId), juce::Colour (0xffd7d7d7));

    int preferred = 0, minimum = 0, maximum = 0;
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
    EXPECT_EQ (all, juce::Array<int> ({ 1, 2, 3, 4, -1, -2, -3 }));
    EXPECT_EQ (defaults, juce::Array<int> ({ 1, 2, 3, 4 }));

    // A toolbar outside any order panel drops without anyone to tell.
    KelDraggableToolbar loose;
    std::unique_ptr<juce::ToolbarItemComponent> stray (factory.createItem (2));
    loose.itemDropped ({ juce::Toolbar::toolbarDragDescriptor, stray.get(), {} });
}
