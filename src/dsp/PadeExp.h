#pragma once

// e^a by its [4/4] Pade approximant. Knob curves that were tuned on this
// approximation keep its end points (e^ln 0.03 lands on 0.03013, 8 on
// 7.9997), so they must not switch to std::exp.
template <typename Float>
Float padeExp (Float a) noexcept
{
    const Float p = (((a + Float (20)) * a + Float (180)) * a + Float (840)) * a + Float (1680);
    const Float q = (((a - Float (20)) * a + Float (180)) * a - Float (840)) * a + Float (1680);
    return p / q;
}
