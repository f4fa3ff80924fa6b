/*
 * Pins the colour table by position, its answer for positions without a colour, the fade timer's
 * interval and the table's lifetime. Panels reach the table through a juce::SharedResourcePointer,
 * so the first holder creates it and the last one to go deletes it.
 */
#include "gui/widgets/KelGuiBase.h"
#include "gui/widgets/KelGuiPalette.h"

#include <gtest/gtest.h>

TEST (KelGuiPalette, PanelShadesAreTruncatedBrightenings)
{
    const KelGuiPalette palette;

    struct Case { int position; juce::uint32 expected; };
    const Case cases[] = {
        { 0, 0xff121212 }, { 2, 0xff303030 }, { 3, 0xff1d1d1d }, { 4, 0xff252525 },
        { 9, 0x1afafdff }, { 22, 0xffbbbbbb }, { 23, 0xff212223 }, { 24, 0xff101112 }, { 25, 0xff707070 },
        { 30, 0xff2d2e2f }, { 34, 0xff00c29a }, { 41, 0xffe12341 }, { 42, 0xff89a7a0 }, { 45, 0xffb99eaa },
        { 46, 0xff141414 },
    };

    for (auto c : cases)
        EXPECT_EQ (palette[c.position].getARGB(), c.expected) << "position " << c.position;
}

TEST (KelGuiPalette, UnsetAndOutsidePositionsAreTransparentBlack)
{
    const KelGuiPalette palette;

    for (int position : { 6, 47, 50, 61, 62, -1, 1000 })
        EXPECT_EQ (palette[position].getARGB(), 0u) << "position " << position;
}

TEST (KelGuiPalette, FadeTimerRunsAtTheFrameRate)
{
    KelGuiPalette palette;
    EXPECT_EQ (palette.fadeTimerIntervalMs(), 25);

    // Plain division would give 2000 ms here, but the answer is 0. It has to be tested for before
    // starting a juce::Timer, which raises intervals below 1 to 1 ms.
    palette.frameRate = 0.5f;
    EXPECT_EQ (palette.fadeTimerIntervalMs(), 0) << "below one frame a second there is no animation";
}

TEST (KelGuiBase, PanelsShareOnePaletteWhileAnyIsAlive)
{
    struct Panel : KelGuiBase
    {
        const KelGuiPalette* table() const { return &palette.get(); }
    };

    auto first = std::make_unique<Panel>();
    auto second = std::make_unique<Panel>();
    EXPECT_EQ (first->table(), second->table());

    // The observer is a holder too: two panels and itself make 3, and it alone would keep the
    // table alive.
    const juce::SharedResourcePointer<KelGuiPalette> observer;
    EXPECT_EQ (observer.getReferenceCount(), 3);

    first.reset();
    EXPECT_EQ (observer.getReferenceCount(), 2);
    EXPECT_EQ (second->table(), &observer.get());
}
