#include "gui/master/EnvGraphCurve.h"

#include <cmath>

namespace
{
float envGraphStageValue (float value) noexcept
{
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
}
} // namespace

EnvGraphCurve EnvGraphCurve::compute (float x0, float width, float attack, float hold, float decay) noexcept
{
    const float stage = stageShare * width;

    EnvGraphCurve c;
    c.xa = x0 + envGraphStageValue (attack) * stage;
    c.xh = c.xa + envGraphStageValue (hold) * stage;
    c.xd = c.xh + envGraphStageValue (decay) * stage;
    return c;
}

juce::Path EnvGraphCurve::makePath (float x0, float width, float top, float bottom, float attack, float hold,
                                    float decay)
{
    const auto c = compute (x0, width, attack, hold, decay);

    juce::Path p;
    p.startNewSubPath (x0, bottom);
    // A fast rise that bends over into the peak, then a decay that drops
    // steeply and flattens towards the bottom.
    p.cubicTo (x0, bottom, x0 + 0.450025f * (c.xa - x0), 0.5f * top, c.xa, top);
    p.lineTo (c.xh, top);
    p.cubicTo (c.xh, top, c.xh + 0.05f * (c.xd - c.xh), bottom - 0.9f * top, c.xd, bottom);
    return p;
}
