/*
 * Tests the gate frame that effect engines share, using small engines whose output is easy to
 * predict. A frame begins with beginFrame, which fades the effect's input in place and returns a
 * dry copy; the effect then works on the block, and addDry puts the faded dry signal back. The
 * doubling engine shows the fades, the tail engine shows that switching off stops the input but
 * not the ringing, and the inverting engine shows that a mixer of its own fits inside the frame.
 * Further tests cover reset, bypass, pattern limits and the shared tables.
 */
#include "effects/FxEngineTestHelpers.h"

#include "effects/KelFxEngineBase.h"
#include "dsp/RampDryWetMixer.h"

#include <memory>

namespace
{
// The gate frame around an effect that doubles its input, so the dry path
// (gain 1 when off) and the effect path (gain 2 when on) are told apart.
class DoublingEngine final : public KelFxEngineBase
{
public:
    DoublingEngine() : KelFxEngineBase (2, 0) {}

    void process (const juce::dsp::ProcessContextReplacing<float>& context) override
    {
        auto io = context.getOutputBlock();
        // Must come before the block is altered, because the dry copy is taken from it; addDry
        // must come last, or the dry part would be doubled too.
        const auto dry = beginFrame (io);
        io.multiplyBy (2.0f);
        addDry (io, dry);
    }
};

// An effect with a tail: a slow one-pole that keeps ringing after its input stops.
class TailEngine final : public KelFxEngineBase
{
public:
    TailEngine() : KelFxEngineBase (0, 0) {}

    void process (const juce::dsp::ProcessContextReplacing<float>& context) override
    {
        auto io = context.getOutputBlock();
        const auto dry = beginFrame (io);

        for (size_t ch = 0; ch < io.getNumChannels(); ++ch)
            for (size_t i = 0; i < io.getNumSamples(); ++i)
            {
                // The state moves 0.1 % of the way to the input with each sample, so it needs
                // about 1000 samples to rise or fall by 63 %. That is far longer than the gate's
                // ramp, so the tail outlasts the switch-off.
                state[ch] = 0.999f * state[ch] + 0.001f * io.getSample ((int) ch, (int) i);
                io.setSample ((int) ch, (int) i, state[ch]);
            }

        addDry (io, dry);
    }

    // One value for each of two channels, so the engine must not be run with more. It is public so
    // that a test can read the tail's level directly.
    float state[2] {};
};

// The usual shape of an engine with its own dry/wet mixer: the gate frame
// around the mixer, whose dry samples wait in blockC while blockB holds the
// gate's dry copy.
class InvertingMixEngine final : public KelFxEngineBase
{
public:
    InvertingMixEngine() : KelFxEngineBase (1, 0) {}

    void prepare (const juce::dsp::ProcessSpec& newSpec) override
    {
        KelFxEngineBase::prepare (newSpec);
        mixer.prepare (newSpec);
        // The dry storage is handed over after the base has been prepared, so the mixer gets
        // blockC as that call leaves it. It must not be blockB, which is in use for the gate's dry
        // copy during the same frame.
        mixer.setDryStorage (blockC());
        mixer.setRule (RampDryWetMixer::linear);
        reset();
    }

    void reset() override
    {
        KelFxEngineBase::reset();
        // The mix is set before the mixer's reset, so the reset starts from the current knob and
        // not from an older value with a ramp towards the new one.
        mixer.setMix (inputs().values.mix);
        mixer.reset();
    }

    void process (const juce::dsp::ProcessContextReplacing<float>& context) override
    {
        auto io = context.getOutputBlock();
        const auto dry = beginFrame (io);
        mixer.setMix (inputs().values.mix);
        // The mixer has to take its dry samples before the negation; afterwards both sides would
        // be inverted and the mix would have no audible effect beyond the sign.
        mixer.pushDrySamples (io);
        io.negate();
        mixer.mixWetSamples (io);
        addDry (io, dry);
    }

private:
    RampDryWetMixer mixer;
};

// Length of the gate's ramp, half a millisecond rounded down: 22 samples at 44.1 kHz, 24 at 48 kHz
// and 48 at 96 kHz.
int gateRampSamples (double sampleRate)
{
    return (int) std::floor (sampleRate * 0.0005);
}

// An engine settled in the off state at the given rate.
std::unique_ptr<DoublingEngine> settledOff (double sampleRate)
{
    auto engine = std::make_unique<DoublingEngine>();
    engine->prepare (fxtest::stereoSpec (sampleRate));
    engine->reset();
    auto warmUp = fxtest::constant (256, 1.0f);
    // A block with the gate off leaves the engine passing dry signal, so the next block that is
    // switched on starts a real fade.
    fxtest::run (*engine, warmUp, fxtest::inputs (false), 256);
    return engine;
}
} // namespace

TEST (KelFxEngineBase, PlainBaseAndBypassLeaveTheBlockExactlyAsItCame)
{
    for (auto rate : { 44100.0, 48000.0 })
        for (auto on : { false, true })
        {
            KelFxEngineBase base (0, 0);
            KelBypassEngine bypass (1);

            // The cast gives both list entries the same pointer type, which a braced list in a
            // range-for needs.
            for (KelFxEngineBase* engine : { &base, static_cast<KelFxEngineBase*> (&bypass) })
            {
                engine->prepare (fxtest::stereoSpec (rate));
                engine->reset();
                const auto input = fxtest::noise (1000, 3);
                auto buffer = input;
                // The offset of 17 places the gate change inside the block, and 1000 samples in
                // blocks of 128 end with a short one of 104. The output must still match bit for
                // bit.
                fxtest::run (*engine, buffer, fxtest::inputs (on, 17), 128);

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i));
            }
        }

    EXPECT_EQ (KelBypassEngine (3).getParamGroup(), 1);
    EXPECT_EQ (KelBypassEngine (3).getSlotIndex(), 3);
    EXPECT_EQ (KelBypassEngine (3).getLatency(), 0);
}

TEST (KelFxEngineBase, SwitchingOnFadesIntoTheEffectFromTheGateSample)
{
    struct Case { double rate; int offset; int blockSize; int expectedChange; };
    // An offset past the end is held to two samples before it, so 500 in a block of 128 becomes
    // 126, and a negative one becomes 0.
    const Case cases[] = {
        { 44100.0, 0, 128, 0 },       // ramps start at the first sample
        { 48000.0, 40, 128, 40 },
        { 44100.0, 500, 128, 126 },   // beyond the block: two samples before its end
        { 48000.0, -9, 64, 0 },       // negative counts as 0
    };

    for (auto c : cases)
    {
        auto engine = settledOff (c.rate);
        auto buffer = fxtest::constant (c.blockSize, 1.0f);
        fxtest::run (*engine, buffer, fxtest::inputs (true, c.offset), c.blockSize);

        const auto ramp = gateRampSamples (c.rate);
        const auto* out = buffer.getReadPointer (1);

        for (int i = 0; i < c.expectedChange; ++i)
            ASSERT_FLOAT_EQ (out[i], 1.0f) << "rate " << c.rate << " sample " << i;

        // One ramp step in at the change point: dry 1 - 1/L, effect 2/L.
        EXPECT_NEAR (out[c.expectedChange], 1.0f + 1.0f / (float) ramp, 1.0e-5f) << "rate " << c.rate;

        for (int i = c.expectedChange + ramp; i < c.blockSize; ++i)
            ASSERT_FLOAT_EQ (out[i], 2.0f) << "rate " << c.rate << " sample " << i;

        // Skipped where the ramp runs past the block, as it does from 126. For a change at 0 with
        // 22 steps, sample 21 is the first at full level, so sample 20 must still be below 2.
        if (c.expectedChange + ramp - 1 < c.blockSize)
        {
            EXPECT_LT (out[c.expectedChange + ramp - 2], 2.0f) << "the ramp lasts " << ramp << " samples";
        }
    }
}

TEST (KelFxEngineBase, SwitchedOffMidBlockPassesTheDryInputPlusTheEffectTail)
{
    TailEngine engine;
    engine.prepare (fxtest::stereoSpec (48000.0));
    engine.reset();

    // After 4096 samples of 1.0 the tail stands at about 1 - 0.999^4096 = 0.98, which the
    // assertion above 0.9 confirms before the gate is closed.
    auto charge = fxtest::constant (4096, 1.0f);
    fxtest::run (engine, charge, fxtest::inputs (true), 256);
    const auto tailBefore = engine.state[0];
    ASSERT_GT (tailBefore, 0.9f);

    auto buffer = fxtest::constant (256, 0.25f);
    fxtest::run (engine, buffer, fxtest::inputs (false, 100), 256);
    const auto ramp = gateRampSamples (48000.0);

    // From sample 124 the dry path is back at gain 1, so subtracting the input of 0.25 leaves the
    // tail alone. It decays by only about 12 % over the rest of the block and so stays well above
    // 0.5.
    for (int i = 100 + ramp; i < 256; ++i)
    {
        const auto tail = buffer.getSample (0, i) - 0.25f;
        ASSERT_GT (tail, 0.5f) << "the effect keeps ringing at sample " << i;
        ASSERT_LE (tail, tailBefore);
    }
}

TEST (KelFxEngineBase, AnEnginesOwnMixerWorksBesideTheGateFrame)
{
    struct Case { float mix; float expectedGain; };
    // The wet signal is the negated input, so a linear mix m gives a gain of (1 - m) - m = 1 - 2m;
    // a quarter wet gives 0.5.
    const Case cases[] = { { 0.0f, 1.0f }, { 1.0f, -1.0f }, { 0.25f, 0.5f } };

    for (auto rate : { 44100.0, 96000.0 })
        for (auto c : cases)
        {
            InvertingMixEngine engine;
            auto in = fxtest::inputs (true);
            in.values.mix = c.mix;
            // The inputs are set before prepare because this engine's prepare ends in a reset,
            // which reads the mix from them.
            engine.setBlockInputs (in);
            engine.prepare (fxtest::stereoSpec (rate));

            auto settle = fxtest::noise (1024, 2);
            fxtest::run (engine, settle, in, 256);

            const auto input = fxtest::noise (512, 3);
            auto buffer = input;
            // Blocks of 200 split the 512 samples into 200, 200 and 112, so the two dry stores are
            // also tried with block lengths other than the 256 used for settling.
            fxtest::run (engine, buffer, in, 200);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    ASSERT_NEAR (buffer.getSample (ch, i), c.expectedGain * input.getSample (ch, i), 1.0e-5f)
                        << "rate " << rate << " mix " << c.mix << " sample " << i;
        }
}

TEST (KelFxEngineBase, ResetSnapsTheGateRampsToTheirTargets)
{
    auto engine = settledOff (44100.0);
    auto buffer = fxtest::constant (8, 1.0f);
    // Eight samples cover only part of the 22-sample ramp, so the reset comes while the gate is
    // still moving. If it left the ramp alone, the first sample afterwards would be below 2.
    fxtest::run (*engine, buffer, fxtest::inputs (true), 8);   // starts the ramp
    engine->reset();

    auto after = fxtest::constant (8, 1.0f);
    engine->setBlockInputs (fxtest::inputs (true));
    juce::dsp::AudioBlock<float> block (after);
    engine->process (juce::dsp::ProcessContextReplacing<float> (block));

    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ (after.getSample (0, i), 2.0f);
}

TEST (KelFxEngineBase, PatternIndexIsClampedToTheThirtyTwoRecords)
{
    struct Case { int pattern; int expected; };
    const Case cases[] = { { 0, 0 }, { 17, 17 }, { 31, 31 }, { 40, 31 }, { -3, 0 } };

    for (auto c : cases)
        EXPECT_EQ (KelFxEngineBase::clampPattern (c.pattern), c.expected) << c.pattern;
}

TEST (KelFxEngineBase, EnginesShareOneSetOfTables)
{
    {
        // Both engines must be gone before the counts are read again, hence the inner scope. The
        // counts are for the whole process, so an engine kept alive elsewhere, for instance in a
        // static, would make this test fail.
        KelBypassEngine a (0), b (1);
        EXPECT_EQ (CurveTables::getLiveCount(), 1);
        EXPECT_EQ (SyncRateTable::getLiveCount(), 1);
    }

    EXPECT_EQ (CurveTables::getLiveCount(), 0);
    EXPECT_EQ (SyncRateTable::getLiveCount(), 0);
}

TEST (KelFxEngineBase, FrameStaysFiniteWithExtremeValues)
{
    fxtest::expectFiniteForAllKnobSettings ([] { return std::make_unique<DoublingEngine>(); });
}
