#include "EngineBench.h"

#include "effects/KelDistEngine.h"
#include "effects/KelSvfEngine.h"

namespace
{
    void BM_SvfEngine (benchmark::State& state)
    {
        KelSvfEngine engine (0);
        auto inputs = EngineBench::onInputs();
        inputs.values.p1 = 0.7f;
        EngineBench::runEngine (state, engine, inputs);
    }
}

BENCHMARK (BM_SvfEngine);

namespace
{
    void BM_DistEngine (benchmark::State& state)
    {
        KelDistEngine engine (0);
        EngineBench::runEngine (state, engine, EngineBench::onInputs());
    }
}

BENCHMARK (BM_DistEngine);
