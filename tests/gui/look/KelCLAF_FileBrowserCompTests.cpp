/*
 * Draws file browser rows into a recording context and checks the recorded fills and glyphs
 * against expected colours and geometry. The fixture owns a tree whose colours the look reads
 * while drawing, and each call records one row. The first test covers what a row shows in its
 * folder, file and selected states. The second keeps a single look through several row sizes,
 * because the icon box is state held in the look between rows.
 */
#include "gui/look/KelCLAF_FileBrowserComp.h"
#include "gui/look/LookTestHelpers.h"

namespace
{
struct BrowserFixture
{
    BrowserFixture()
    {
        tree.setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, juce::Colour (0xff304050));
        tree.setColour (juce::DirectoryContentsDisplayComponent::textColourId, juce::Colour (0xffa0a0a0));
        tree.setColour (juce::DirectoryContentsDisplayComponent::highlightedTextColourId, juce::Colour (0xfff0f0f0));
        tree.setSize (240, 300);
    }

    guitest::RecordingContext drawRow (KelCLAF_FileBrowserComp& look, int w, int h, bool directory, bool selected)
    {
        return guitest::record ([&] (juce::Graphics& g)
        {
            look.drawFileBrowserRow (g, w, h, juce::File(), "kick 01.wav", nullptr, "12 KB", "yesterday",
                                     directory, selected, 0, tree);
        });
    }

    // The declaration order matters: the list refers to the thread and the tree to the list, so
    // they must be built in this order and destroyed in reverse.
    juce::TimeSliceThread thread { "browser test" };
    juce::DirectoryContentsList list { nullptr, thread };
    juce::FileTreeComponent tree { list };
};
} // namespace

TEST (FileBrowserCompLook, RowsShowIconAndNameInTheirStateColours)
{
    struct Case { bool directory, selected; juce::uint32 icon, text; float iconW, iconH; };
    const Case cases[] = {
        // Folder 31.29 x 23.92 and file 23.21 x 33.21 fitted into the 14 x 14 box.
        { true, false, 0xffc0c0c0, 0xffa0a0a0, 14.0f, 14.0f * 23.916f / 31.292f },
        { false, false, 0xffc0c0c0, 0xffa0a0a0, 14.0f * 23.208f / 33.208f, 14.0f },
        { false, true, 0xfff0f0f0, 0xfff0f0f0, 14.0f * 23.208f / 33.208f, 14.0f },
    };

    for (const auto& c : cases)
    {
        KelCLAF_FileBrowserComp look;
        BrowserFixture browser;
        const auto drawn = browser.drawRow (look, 200, 20, c.directory, c.selected);
        // A mutable copy, so that the highlight can be removed below and the icon sits at index 0
        // in every case.
        auto fills = drawn.fills();

        if (c.selected)
        {
            ASSERT_FALSE (fills.empty());
            EXPECT_EQ (fills[0].colour, juce::Colour (0xff304050));
            // The bounds match the tree's 240 x 300 size, not the 200 x 20 row passed in.
            EXPECT_EQ (fills[0].deviceBounds(), juce::Rectangle<float> (0.0f, 0.0f, 240.0f, 300.0f)) << "clipped to the row when painted";
            fills.erase (fills.begin());
        }

        ASSERT_EQ (fills.size(), 1u) << "only the icon";
        EXPECT_EQ (fills[0].colour, juce::Colour (c.icon));
        EXPECT_TRUE (looktest::near (fills[0].deviceBounds(), juce::Rectangle<float> (c.iconW, c.iconH).withCentre ({ 10.0f, 10.0f }), 0.02f))
            << looktest::str (fills[0].deviceBounds());

        const auto glyphs = looktest::glyphsIn (drawn, juce::Colour (c.text));
        // "kick 01.wav" has eleven characters, but the space leaves no glyph.
        ASSERT_EQ (glyphs.size(), 10u) << "the name only, no size or date";
        EXPECT_EQ (glyphs[0].font.getTypefaceName(), "Regular");
        EXPECT_NEAR (glyphs[0].font.getHeight(), 12.8f, 0.001f);
        EXPECT_NEAR (glyphs[0].deviceBounds().getX(), 20.0f, 0.5f) << "the name starts right of the icon square";
    }
}

TEST (FileBrowserCompLook, IconBoxFollowsTheRowSizeAndIsKeptBetweenRows)
{
    KelCLAF_FileBrowserComp look;
    BrowserFixture browser;
    EXPECT_EQ (look.getIconBox(), juce::Rectangle<float> (0.0f, 0.0f, 50.0f, 50.0f));

    struct Step { int w, h; juce::Rectangle<float> box; };
    // The box is inset by 15 % of the row height on every side: height 20 gives 3 and 20 - 6 = 14,
    // height 30 gives 4.5 and 21. Width matters only through the same inset, so 10 x 20 leaves 10
    // - 6 = 4. The last step repeats the first to show that the narrow row leaves nothing behind.
    const Step steps[] = {
        { 200, 20, { 3.0f, 3.0f, 14.0f, 14.0f } },
        { 180, 20, { 3.0f, 3.0f, 14.0f, 14.0f } },
        { 200, 30, { 4.5f, 4.5f, 21.0f, 21.0f } },
        { 10, 20, { 3.0f, 3.0f, 4.0f, 14.0f } },   // narrower than high
        { 200, 20, { 3.0f, 3.0f, 14.0f, 14.0f } },
    };

    for (const auto& s : steps)
    {
        const auto drawn = browser.drawRow (look, s.w, s.h, false, false);
        EXPECT_TRUE (looktest::near (look.getIconBox(), s.box, 0.001f)) << s.w << "x" << s.h;

        const auto icon = looktest::fillsIn (drawn, juce::Colour (0xffc0c0c0));
        ASSERT_EQ (icon.size(), 1u);
        // The icon keeps its proportions and may fill only one side of the box, so containment is
        // tested, not equality.
        EXPECT_TRUE (s.box.expanded (0.01f).contains (icon[0].deviceBounds())) << s.w << "x" << s.h;

        // A row narrower than it is high leaves the name no room.
        EXPECT_EQ (drawn.glyphs().empty(), s.w < s.h);
    }
}
