/*
 * Tests a track's modulation page, its tabbed header and the area that holds the pages of the
 * tracks. A page can be chosen by a command, by a click in the header or by the stored "modtab"
 * property, and the tests check that the visible tab and, where it is written, the model agree
 * with the choice. The fixture works on track 2, so its choices are stored in that track's
 * settings.
 */
#include "gui/grid/GridModeModMainPanel.h"

#include "gui/grid/GridTestHelpers.h"

namespace
{
struct TrackModPage : ::testing::Test
{
    TrackModPage()
    {
        page.setSize (500, 240);
        page.setModelTree (grid.root);
    }

    int storedPage() const { return (int) grid.settingsTrack (2)["modtab"]; }

    gridtest::GridModel grid;
    GridTrkModPanel page { 2, grid.model };
};
} // namespace

TEST_F (TrackModPage, CommandsChooseThePageHeldToTheFivePages)
{
    struct Case { int command, page; };
    // A command is 1000 plus the page, held to 0 to 4: 1002 gives page 2, 999 gives -1 and so 0,
    // 1010 gives 10 and so 4.
    const Case cases[] = { { 1002, 2 }, { 999, 0 }, { 1010, 4 }, { 1004, 4 }, { 1001, 1 }, { -5, 0 } };

    for (auto c : cases)
    {
        page.handleCommandMessage (c.command);
        EXPECT_EQ (page.getHeader().getCurrentPage(), c.page) << c.command;
        EXPECT_EQ (page.getPages().getCurrentTabIndex(), c.page) << c.command;
        EXPECT_EQ (storedPage(), c.page) << c.command;
        EXPECT_TRUE (page.getHeader().getTabButton (c.page).getToggleState()) << c.command;
    }
}

TEST_F (TrackModPage, TheOpenTabJoinsTheBodyAndTheOthersAreDark)
{
    page.handleCommandMessage (1002);
    const auto& l = page.getHeader().getLayout();
    // Shape 2 covers the tabs that are not open, so the open tab's centre must fall outside it.
    const auto dark = page.getHeader().getShape (2).getPath();

    for (int t = 0; t < ModBgPanel::numPages; ++t)
        EXPECT_EQ (dark.contains (l.tabs[(size_t) t].getCentre()), t != 2) << "tab " << t;

    // The selected tab's outline rises from the body's top edge to the tab's top.
    const auto outline = page.getHeader().getShape (1).getPath().getBounds();
    EXPECT_NEAR (outline.getY(), l.tabs[2].getY() - 0.5f, 0.01f);
    EXPECT_NEAR (outline.getRight(), l.origin.x + l.bodyWidth, 0.01f) << "its butt end on the body's right edge";

    // Laid out again, the page keeps its tab.
    page.setSize (520, 260);
    EXPECT_EQ (page.getHeader().getCurrentPage(), 2);
    // The centres are read from the layout for the new size, so a shape left over from the old
    // size could not pass unnoticed for tab 2.
    EXPECT_TRUE (page.getHeader().getShape (2).getPath().contains (page.getHeader().getLayout().tabs[0].getCentre()));
    EXPECT_FALSE (page.getHeader().getShape (2).getPath().contains (page.getHeader().getLayout().tabs[2].getCentre()));
}

TEST (ModHeader, FiveTabsAcrossAHeader500Wide)
{
    const auto l = ModBgPanel::layoutFor (500.0f, 240.0f);
    // Four tabs of 99 follow one another from 0.5, and the last takes what is left: 396.5 + 103 =
    // 499.5, half a pixel short of the header's width.
    const float xs[] = { 0.5f, 99.5f, 198.5f, 297.5f, 396.5f };
    const float ws[] = { 99.0f, 99.0f, 99.0f, 99.0f, 103.0f };

    for (int t = 0; t < 5; ++t)
    {
        EXPECT_FLOAT_EQ (l.tabs[(size_t) t].getX(), xs[t]) << t;
        EXPECT_FLOAT_EQ (l.tabs[(size_t) t].getWidth(), ws[t]) << t;
    }

    // The tab buttons take the left 24 % (tab 0) and 32 % of the tab's inner width.
    EXPECT_NEAR (l.buttons[0].getWidth(), 97.0f * 0.24f, 1.0e-3f);
    EXPECT_NEAR (l.buttons[4].getWidth(), 101.0f * 0.32f, 1.0e-3f);

    // A component has no size until it is given one, so the layout has to cope with 0 by 0.
    const auto zero = ModBgPanel::layoutFor (0.0f, 0.0f);
    for (const auto& tab : zero.tabs)
        EXPECT_TRUE (tab.isEmpty());
}

TEST_F (TrackModPage, AClickOnATabSelectsAndStoresIt)
{
    page.setSize (500, 240);
    auto& header = page.getHeader();
    const float y = 0.5f * header.getLayout().header;

    // x = 397 lies just inside the last tab, which starts at 396.5 when the header is 500 wide.
    header.mouseDown (gridtest::eventAt (header, { 397, (int) y }));
    EXPECT_EQ (header.getCurrentPage(), 4);
    EXPECT_EQ (page.getPages().getCurrentTabIndex(), 4);
    EXPECT_EQ (storedPage(), 4);

    header.mouseDown (gridtest::eventAt (header, { 150, 200 }));
    EXPECT_EQ (header.getCurrentPage(), 4) << "below the tabs nothing changes";
}

TEST_F (TrackModPage, AStoredPageIsShownWhenBound)
{
    grid.settingsTrack (2).setProperty ("modtab", 3, nullptr);
    // Binding is what reads the stored page, so the property is set first and the tree is then
    // bound again.
    page.setModelTree (grid.root);
    EXPECT_EQ (page.getPages().getCurrentTabIndex(), 3);

    grid.settingsTrack (2).setProperty ("modtab", 77, nullptr);
    page.setModelTree (grid.root);
    EXPECT_EQ (page.getPages().getCurrentTabIndex(), 4) << "a damaged page is held to the last";
}

TEST (ModArea, ShowSourcePageReachesTheShownTrack)
{
    gridtest::GridModel grid;
    GridModeModMainPanel area (grid.model);
    area.setSize (600, 200);
    area.setModelTree (grid.root);

    area.showTrack (6);
    // The command goes to the track being shown, so showTrack has to come first.
    area.showSourcePage (3);
    testhelpers::deliverPendingMessages();   // the page hears it as a message
    EXPECT_EQ (area.getTrackPage (6)->getPages().getCurrentTabIndex(), 3);
    EXPECT_EQ ((int) grid.settingsTrack (6)["modtab"], 3);
    // Track 5 keeps its page, so the choice has not spilled over to the neighbouring track.
    EXPECT_EQ ((int) grid.settingsTrack (5)["modtab"], 0);
}

TEST (TrackSourcesPage, FourHandlesForTheTrackSources)
{
    TrkModSrcPanel panel;
    const char* ids[] = { "ts1", "ts2", "ts3", "ts4" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (panel.getHandle (i).getSourceId(), ids[i]);

    const auto l = TrkModSrcPanel::layoutFor (401.0f, 201.0f);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR (l.handles[(size_t) i].getX(), l.labels[(size_t) i].getRight(), 1.0e-3f) << "handle beside label " << i;
        // The first label has none above it; for the others a strict comparison demands a gap
        // between rows.
        if (i > 0)
        {
            EXPECT_GT (l.labels[(size_t) i].getY(), l.labels[(size_t) i - 1].getBottom());
        }
    }
}
