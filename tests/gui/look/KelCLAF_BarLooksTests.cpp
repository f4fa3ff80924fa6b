#include "gui/look/KelCLAF_BarLooks.h"
#include "gui/look/LookTestHelpers.h"

using namespace looktest;

TEST (KelCLAF_Scrollbar, DrawsOnlyTheThumbInsetByOneAndOutlinedInBlack)
{
    KelCLAF_Scrollbar look;
    juce::ScrollBar bar (false);
    bar.setColour (juce::ScrollBar::thumbColourId, onColour);

    struct Case { int thumbStart, thumbSize, y, height; bool vertical; juce::Rectangle<float> thumb; };
    const Case cases[] = {
        { 30, 50, 0, 12, false, { 31, 1, 48, 10 } },
        { 30, 50, 4, 12, true, { 31, 5, 48, 10 } },    // runs along x whatever the orientation
        { 10, 2, 0, 12, false, { 11, 1, 0, 10 } },     // a thumb of 2 or less has no width
        { 10, 1, 0, 1, false, { 11, 1, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        const auto drawn = guitest::record ([&] (juce::Graphics& g)
        {
            look.drawScrollbar (g, bar, 0, c.y, 200, c.height, c.vertical, c.thumbStart, c.thumbSize, false, false);
        });

        const auto fills = drawn.fills();
        ASSERT_EQ (fills.size(), 2u) << "fill and outline";
        EXPECT_EQ (fills[0].colour, onColour);
        EXPECT_TRUE (nearRect (fills[0].deviceBounds(), c.thumb)) << c.thumbSize;
        EXPECT_EQ (fills[1].colour, juce::Colours::black);

        if (c.thumb.getWidth() > 0.0f)
        {
            EXPECT_TRUE (nearRect (fills[1].deviceBounds(), c.thumb.expanded (0.25f), 0.02f)) << "a 0.5-wide stroke";
        }
        else
        {
            EXPECT_TRUE (c.thumb.expanded (0.26f).contains (fills[1].deviceBounds())) << "only the outline may show";
        }
    }

    // Rounded by 4: the thumb's corner is left open.
    const auto drawn = guitest::record ([&] (juce::Graphics& g) { look.drawScrollbar (g, bar, 0, 0, 200, 12, false, 30, 50, false, false); });
    EXPECT_FALSE (drawn.fills()[0].devicePath().contains (31.5f, 1.5f));
    EXPECT_TRUE (drawn.fills()[0].devicePath().contains (35.0f, 6.0f));
}

TEST (KelCLAF_ToolbarButton2, DrawsAGreyTagPointingDownWithItsNameReadingUpwards)
{
    KelEditorLook editorLook;
    KelCLAF_ToolbarButton2 look;
    juce::ToolbarButton item (1, "Drive", std::make_unique<juce::DrawablePath>(), nullptr);

    const auto drawn = guitest::record ([&] (juce::Graphics& g)
    {
        look.paintToolbarButtonLabel (g, 0, 0, 24, 101, "Compressor", item);
    });

    const auto fills = drawn.fills();
    ASSERT_EQ (fills.size(), 2u);

    // 24 x 101: a tag 22 wide from x 1, its sides ending 85 below its top
    // (0.5) and its point 100 below.
    const auto tag = fills[0].devicePath();
    EXPECT_EQ (fills[0].colour, juce::Colour (0xffaaaaaa));
    EXPECT_TRUE (nearRect (tag.getBounds(), { 1.0f, 0.5f, 22.0f, 100.0f }));
    EXPECT_TRUE (tag.contains (1.2f, 85.0f));
    EXPECT_FALSE (tag.contains (1.2f, 86.0f));
    EXPECT_TRUE (tag.contains (12.0f, 100.0f));

    // The name, turned a quarter, runs along the tag and centres on its straight part.
    const auto text = fills[1].deviceBounds();
    EXPECT_EQ (fills[1].colour, juce::Colour (0xff202020));
    EXPECT_GT (text.getHeight(), 2.0f * text.getWidth());
    EXPECT_NEAR (text.getCentreX(), 12.0f, 1.5f);
    EXPECT_NEAR (text.getCentreY(), 0.5f + 42.5f, 2.0f);

    // Nothing behind the items: the toolbar and the item buttons stay clear.
    juce::Toolbar toolbar;
    const auto background = guitest::record ([&] (juce::Graphics& g)
    {
        look.paintToolbarBackground (g, 200, 30, toolbar);
        look.drawButtonBackground (g, item, juce::Colours::red, true, true);
    });
    EXPECT_TRUE (background.records.empty());
}
