#include "EngineBench.h"

#include "effects/KelChorus.h"
#include "effects/KelDelayEngine.h"
#include "effects/KelDualComb.h"
#include "effects/KelReverbEngine.h"
#include "effects/KelTrePan.h"

// The time-based step-effect engines on the harness's stereo noise.

namespace
{
void BM_KelSmpDlEngine (benchmark::State& state)
{
    KelSmpDlEngine engine (0);
    auto inputs = EngineBench::onInputs();
    inputs.values.p2 = 0.7f;
    EngineBench::runEngine (state, engine, inputs);
}
BENCHMARK (BM_KelSmpDlEngine);

void BM_KelSmpDlEnginePingPong (benchmark::State& state)
{
    KelSmpDlEngine engine (0);
    auto inputs = EngineBench::onInputs();
    inputs.values.p2 = 0.7f;
    inputs.values.flags[1] = true;
    EngineBench::runEngine (state, engine, inputs);
}
BENCHMARK (BM_KelSmpDlEnginePingPong);

void BM_KelChorusEngine (benchmark::State& state)
{
    KelChorusEngine engine (0);
    auto inputs = EngineBench::onInputs();
    inputs.values.p2 = 1.0f;
    EngineBench::runEngine (state, engine, inputs);
}
BENCHMARK (BM_KelChorusEngine);

void BM_KelFlangerEngine (benchmark::State& state)
{
    KelFlangerEngine engine (0);
    auto inputs = EngineBench::onInputs();
    inputs.values.p2 = 0.7f;
    EngineBench::runEngine (state, engine, inputs);
}
BENCHMARK (BM_KelFlangerEngine);

void BM_KelDualCombEngine (benchmark::State& state)
{
    KelDualCombEngine engine (0);
    auto inputs = EngineBench::onInputs();
    inputs.values.flags[2] = true;
    EngineBench::runEngine (state, engine, inputs);
}
BENCHMARK (BM_KelDualCombEngine);

void BM_KelTrePanEngine (benchmark::State& state)
{
    KelTrePanEngine engine (0);
    auto inputs = EngineBench::onInputs();
    inputs.values.p2 = 1.0f;
    EngineBench::runEngine (state, engine, inputs);
}
BENCHMARK (BM_KelTrePanEngine);

void BM_KelReverbEngine (benchmark::State& state)
{
    KelReverbEngine engine (0);
    EngineBench::runEngine (state, engine, EngineBench::onInputs());
}
BENCHMARK (BM_KelReverbEngine);
} // namespace
