#include "engine/CompressorFx.h"
#include "engine/ChainTestHelpers.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
using chaintest::blockSize;

float thresholdPositionFor (float dB) { return std::pow ((dB + 60.0f) / 66.0f, 1.0f / 0.7f); }

// The meter block comes first, so it is built before the compressor that
// writes to it.
struct CompMeters
{
    MasterChainSettings meters;
};

// A master compressor on its own meter block.
struct CompRig : CompMeters, chaintest::UnitRig<MasterCompFx>
{
    explicit CompRig (CompressorStage::Parameters p, double rate = 44100.0) : UnitRig (p, rate, meters) {}
};

struct GainCase
{
    const char* name;
    bool makeup;
    float threshold, ratio, gain, expectedFactor;
};
} // namespace

// A signal far below every threshold passes the compressor at unity, so
// what comes out is the make-up factor times the output gain.
TEST (CompressorStage, MakeupIsHeldBetweenUnityAndTwentyAndScalesTheOutputGain)
{
    const GainCase cases[] = {
        { "make-up off",                                false, 0.00001f,                      1.0f, 0.5f, 1.0f },
        { "threshold near 0, ratio 10: upper clamp",     true,  0.0f,                          1.0f, 0.5f, 20.0f },
        { "upper clamp times +6 dB",                     true,  0.0f,                          1.0f, 0.75f, 20.0f * 1.9952623f },
        { "-20 dB, ratio 10: 0.9 / 0.1 / 2",             true,  thresholdPositionFor (-20.0f), 1.0f, 0.5f, 4.5f },
        { "ratio 1 needs no make-up",                    true,  0.00001f,                      0.0f, 0.5f, 1.0f },
        { "+6 dB threshold: lower clamp",                true,  1.0f,                          1.0f, 0.5f, 1.0f },
        { "output gain 0: -12 dB",                       false, 0.5f,                          0.5f, 0.0f, 0.25118864f },
        { "output gain 1: +12 dB",                       false, 0.5f,                          0.5f, 1.0f, 3.9810717f },
    };

    for (const auto& c : cases)
    {
        CompressorStage::Parameters p;
        p.makeup = c.makeup;
        p.threshold = c.threshold;
        p.ratio = c.ratio;
        p.gain = c.gain;
        p.mix = 1.0f;
        CompRig rig (p);

        // -80 dB: below the lowest threshold (-60 dB).
        auto buffer = fxtest::constant (4410, 0.0001f);
        rig.run (buffer);

        // At full mix a trace of the dry signal (gain sqrt (1e-7)) remains.
        EXPECT_NEAR (buffer.getSample (0, 4409) / 0.0001f, c.expectedFactor, c.expectedFactor * 1.0e-3f + 4.0e-4f) << c.name;
    }
}

TEST (CompressorStage, MixZeroPassesTheDrySignal)
{
    CompressorStage::Parameters p;
    p.threshold = 0.00001f;
    p.ratio = 1.0f;
    p.attack = 0.0f;
    p.mix = 0.0f;
    CompRig rig (p);

    const auto input = fxtest::noise (8820, 3);
    auto buffer = chaintest::copyOf (input);
    rig.run (buffer);

    // Only sqrt (1e-7) of the heavily compressed signal is mixed in, with no delay.
    EXPECT_LT (chaintest::largestDifference (buffer, input), 1.0e-3f);
}

TEST (CompressorStage, MetersGiveThePeakAndTheGainReduction)
{
    CompressorStage::Parameters p;
    p.threshold = thresholdPositionFor (-30.0f);
    p.ratio = 1.0f;
    p.attack = 0.0f;
    CompRig rig (p);

    auto buffer = fxtest::constant (blockSize * 40, 0.5f);
    rig.run (buffer);

    float values[MeterQueue::capacity] {};
    const int count = rig.meters.compMeterQueue.takeAll (values, MeterQueue::capacity);
    ASSERT_EQ (count, 40) << "one value per block";
    EXPECT_FLOAT_EQ (values[39], 0.5f * 0.65f);

    // 0.5 is 24 dB over a -30 dB threshold; at 10:1 the gain is ~-21.6 dB.
    EXPECT_NEAR (rig.meters.compGainReduction.load(), 1.0f - 0.083f, 0.01f);

    rig.unit.reset();
    EXPECT_EQ (rig.meters.compGainReduction.load(), 0.0f);
}

TEST (CompressorStage, UnreadMetersNeverGrowPastTheQueue)
{
    CompRig rig ({});
    auto buffer = fxtest::noise (blockSize * 600, 5);
    rig.run (buffer);

    const int size = rig.meters.compMeterQueue.size();
    EXPECT_GT (size, 0);
    EXPECT_LE (size, 513);

    rig.unit.reset();
    EXPECT_EQ (rig.meters.compMeterQueue.size(), 0);
}

// A display reads and empties the queue on its own thread while the audio
// thread keeps rendering; pushes that meet a read are dropped, never waited on.
TEST (CompressorStage, MetersCrossWhileADisplayReads)
{
    CompRig rig ({});
    std::atomic<bool> audioDone { false };
    std::atomic<int> received { 0 };
    std::atomic<bool> allValuesRight { true };

    std::thread display ([&]
    {
        float values[MeterQueue::capacity];

        while (! audioDone.load())
        {
            const int n = rig.meters.compMeterQueue.takeAll (values, MeterQueue::capacity);
            for (int i = 0; i < n; ++i)
                if (values[i] != 0.5f * 0.65f)
                    allValuesRight = false;
            received += n;
            std::this_thread::yield();
        }
    });

    // A display that the machine stops inside a read holds the queue for as
    // long as it waits, and every push meanwhile is dropped: a busy machine
    // can do that for a whole render. The renders go on until values have
    // crossed.
    int renders = 0;
    bool finite = true;
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    do
    {
        auto buffer = fxtest::constant (blockSize * 2000, 0.5f);
        rig.run (buffer);
        finite = finite && fxtest::allFinite (buffer);
        ++renders;
    } while (received.load() + rig.meters.compMeterQueue.size() == 0 && juce::Time::getMillisecondCounter() < deadline);
    audioDone = true;
    display.join();

    EXPECT_TRUE (allValuesRight.load());
    EXPECT_GT (received.load() + rig.meters.compMeterQueue.size(), 0);
    EXPECT_LE (received.load(), 2000 * renders) << "one value a block";
    EXPECT_TRUE (finite);
}
