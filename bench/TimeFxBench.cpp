/*
 * Times six effect engines in seven set-ups, one engine appearing twice with a single switch
 * changed. Each benchmark builds its inputs with knobs and passes them to runTimeFx, which creates
 * the engine and leaves the measuring to the shared harness.
 */
#include "EngineBench.h"

#include "effects/KelChorusEngines.h"
#include "effects/KelDelayEngine.h"
#include "effects/KelDualCombEngine.h"
#include "effects/KelReverbEngine.h"
#include "effects/KelTrePanEngine.h"

// The time-based step-effect engines on the harness's stereo noise.

namespace
{
template <typename Engine>
void runTimeFx (benchmark::State& state, const KelFxBlockInputs& inputs)
{
    // Built anew on each call, so no tail or modulation phase carries over when the library
    // repeats a benchmark to settle its iteration count.
    Engine engine (0);
    EngineBench::runEngine (state, engine, inputs);
}

// Knobs half-way except the third (feedback or stereo width), with the
// given switches.
KelFxBlockInputs knobs (float p2, std::array<bool, 4> flags = {})
{
    auto inputs = EngineBench::onInputs();
    inputs.values.p2 = p2;
    // Replaces all four switches, so leaving out the argument turns every one off, whatever
    // onInputs had set.
    inputs.values.flags = flags;
    return inputs;
}

void BM_SmpDlEngine (benchmark::State& state)          { runTimeFx<KelSmpDlEngine> (state, knobs (0.7f)); }
// Differs from the run above only in flags[1], so the gap between the two times is that switch's
// cost.
void BM_SmpDlEnginePingPong (benchmark::State& state)  { runTimeFx<KelSmpDlEngine> (state, knobs (0.7f, { { false, true, false, false } })); }
void BM_ChorusEngine (benchmark::State& state)         { runTimeFx<KelChorusEngine> (state, knobs (1.0f)); }
void BM_FlangerEngine (benchmark::State& state)        { runTimeFx<KelFlangerEngine> (state, knobs (0.7f)); }
void BM_DualCombEngine (benchmark::State& state)       { runTimeFx<KelDualCombEngine> (state, knobs (0.5f, { { false, false, true, false } })); }
void BM_TrePanEngine (benchmark::State& state)         { runTimeFx<KelTrePanEngine> (state, knobs (1.0f)); }
void BM_ReverbEngine (benchmark::State& state)         { runTimeFx<KelReverbEngine> (state, knobs (0.5f)); }
} // namespace

BENCHMARK (BM_SmpDlEngine);
BENCHMARK (BM_SmpDlEnginePingPong);
BENCHMARK (BM_ChorusEngine);
BENCHMARK (BM_FlangerEngine);
BENCHMARK (BM_DualCombEngine);
BENCHMARK (BM_TrePanEngine);
BENCHMARK (BM_ReverbEngine);
