/*
 * Fills the colour table once, in two passes: fixed literals first, then the few entries computed
 * from others or given an alpha. Lookups afterwards only read it, with a range check in place of
 * an error.
 */
#include "gui/widgets/KelGuiPalette.h"

#include <iterator>

KelGuiPalette::KelGuiPalette()
{
    const juce::uint32 literals[] = {
        /*  0 */ 0xff121212, /*  1 */ 0xff3b3d3f, /*  2 */ 0, /*  3 */ 0, /*  4 */ 0,
        /*  5 */ 0xff2d2d2d, /*  6 */ 0,          /*  7 */ 0xff999999, /*  8 */ 0xffc0c0c0,
        /*  9 */ 0,          /* 10 */ 0xff3f3f3f, /* 11 */ 0xffc0c0c0, /* 12 */ 0xff404040,
        /* 13 */ 0xff18191a, /* 14 */ 0xff606060, /* 15 */ 0xffb0b0b0, /* 16 */ 0xffd0d0d0,
        /* 17 */ 0xff0fd795, /* 18 */ 0xff3ea8fb, /* 19 */ 0xff8a75fe, /* 20 */ 0xfff58133,
        /* 21 */ 0xffe85377, /* 22 */ 0xffbbbbbb, /* 23 */ 0xff212223, /* 24 */ 0xff101112,
        /* 25 */ 0xff707070, /* 26 */ 0xffbbbbbb, /* 27 */ 0xff303132, /* 28 */ 0xff101112,
        /* 29 */ 0xff999999, /* 30 */ 0xff2d2e2f, /* 31 */ 0xffc0c0c0, /* 32 */ 0xff2d2e2f,
        /* 33 */ 0xff606060,
        /* 34..41: slicer units */
        0xff00c29a, 0xff037fdd, 0xfffa91af, 0xffdfb33c, 0xff78a6a5, 0xff7441a5, 0xfff58666, 0xffe12341,
        /* 42..45: step-effect slots */
        0xff89a7a0, 0xffc3b388, 0xff9ca5b3, 0xffb99eaa,
        /* 46; 47..61 stay transparent */
        0xff141414
    };

    // Catches a literal added or dropped by accident, which would shift the later positions that
    // panels refer to by number.
    static_assert (std::size (literals) == 47);

    // Must run before the shades below, which read entry 0 and replace the zeros held at 2, 3, 4
    // and 9.
    for (size_t i = 0; i < std::size (literals); ++i)
        colours[i] = juce::Colour (literals[i]);

    // The panel backgrounds are shades of the editor background, so they follow
    // it if it ever changes; brighter() truncates, giving 0x30, 0x1d and 0x25.
    colours[2] = colours[0].brighter (0.15f);
    // Each channel becomes 255 - (255 - c) / (1 + amount): for 0x12 and 0.05 that is 255 - 237 /
    // 1.05 = 29.3, cut to 0x1d.
    colours[3] = colours[0].brighter (0.05f);
    colours[4] = colours[0].brighter (0.09f);
    colours[9] = juce::Colour (0xfffafdff).withAlpha (0.1f);
}

juce::Colour KelGuiPalette::operator[] (int position) const noexcept
{
    return juce::isPositiveAndBelow (position, numColours) ? colours[(size_t) position] : juce::Colour();
}

int KelGuiPalette::fadeTimerIntervalMs() const noexcept
{
    // The rate is cut to whole frames before dividing: 40 gives 25 ms, 29.97 counts as 29 and
    // gives 34 ms. The check also keeps a rate below one from dividing by zero.
    const auto framesPerSecond = (int) frameRate;
    return framesPerSecond >= 1 ? 1000 / framesPerSecond : 0;
}
