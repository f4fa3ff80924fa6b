#pragma once

#include <juce_graphics/juce_graphics.h>

// The outline of a step track's amp envelope graph (attack, hold, decay):
// from the bottom-left up to the top, along the top and down again. Each
// stage takes at most a third of the plot's width; the part right of the
// decay's end stays empty. The envelope graph of the quick panel draws it.
struct EnvGraphCurve
{
    static constexpr float stageShare = 0.333333f;

    // Where the attack peaks (xa), the hold ends (xh) and the decay ends (xd),
    // for values 0..1 (held to that range; a non-number counts as 0).
    float xa = 0.0f, xh = 0.0f, xd = 0.0f;

    static EnvGraphCurve compute (float x0, float width, float attack, float hold, float decay) noexcept;

    // The open path in a plot whose left edge is x0, of the given width,
    // between y = top and y = bottom.
    static juce::Path makePath (float x0, float width, float top, float bottom, float attack, float hold,
                                float decay);
};
