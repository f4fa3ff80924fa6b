/*
 * Tests the send delay by feeding it impulses, noise and silence in blocks and finding where and
 * how loud the echoes come out. The fixture owns the settings and the tempo, which the tests
 * change between runs and the delay follows. Buffers are processed in place, so what went in as
 * the send comes back as the echoes. Tests that measure an echo on a new delay call makeDelay,
 * then settle, then impulseResponse, because the fade-in after prepare would weaken an impulse
 * sent at once.
 */
#include "engine/SendFX_Delay.h"

#include "dsp/DspHelpers.h"

#include "AllocationCounter.h"
#include "engine/SendTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>

namespace
{
using sendtest::noise;

// The settings and the tempo are declared before the delay that is built from them, so they are
// destroyed after it.
struct SendDelay : ::testing::Test
{
    SendFxSettings settings;
    // Stored as minutes per beat, the inverse of the tempo: 1 / 120 is 120 BPM, or half a second a
    // beat.
    Relaxed<float> minutesPerBeat { 1.0f / 120.0f };
    std::unique_ptr<SendFX_Delay> delay;
    double rate = 48000.0;
    static constexpr int blockSize = 512;

    void SetUp() override { makeDelay (48000.0); }

    // Replaces the delay with a new one, which drops old echoes and starts the fade-in again.
    // Settings are kept, so a test can set them before or after the call.
    void makeDelay (double sampleRate)
    {
        rate = sampleRate;
        delay = std::make_unique<SendFX_Delay> (settings, minutesPerBeat);
        delay->prepare ({ rate, (juce::uint32) blockSize, 2 });
    }

    // A dotted 1/8 with nothing on top: no repeats, no wobble, no ducking.
    void singleEcho()
    {
        settings.delaySync = true;
        settings.delaySyncTime = 4;
        settings.delaySyncType = 2;
        settings.delayFeedback = 0.0f;
        settings.delayModDepth = 0.0f;
    }

    void run (juce::AudioBuffer<float>& send, const juce::AudioBuffer<float>* key = nullptr)
    {
        sendtest::runInBlocks (*delay, send, key, blockSize);
    }

    // The send fades in over its first 10 ms after prepare.
    void settle()
    {
        // 1024 samples are about 21 ms at 48 kHz and 23 ms at 44.1 kHz, past the fade at both
        // rates.
        juce::AudioBuffer<float> silence (2, 1024);
        silence.clear();
        run (silence);
    }

    // The impulse sits at sample 0, so an echo's index in the result is its delay in samples.
    // Calls with 0.01 seconds are too short for an echo; they just make the delay take up changed
    // settings before its times are read.
    juce::AudioBuffer<float> impulseResponse (double seconds, float level = 1.0f)
    {
        juce::AudioBuffer<float> buffer (2, (int) (seconds * rate));
        buffer.clear();
        buffer.setSample (0, 0, level);
        buffer.setSample (1, 0, level);
        run (buffer);
        return buffer;
    }

    // Compares absolute values over from up to but not including to, where a negative to means the
    // end of the buffer. The first of equal peaks wins, and a silent range returns from.
    static int loudestIndex (const juce::AudioBuffer<float>& buffer, int channel, int from = 0, int to = -1)
    {
        to = to < 0 ? buffer.getNumSamples() : to;
        int best = from;
        for (int i = from; i < to; ++i)
            if (std::abs (buffer.getSample (channel, i)) > std::abs (buffer.getSample (channel, best)))
                best = i;
        return best;
    }

    // The window is cut at both ends of the buffer, so a centre near an edge stays in range.
    static float peakAround (const juce::AudioBuffer<float>& buffer, int channel, int centre, int halfWidth)
    {
        const auto from = juce::jmax (0, centre - halfWidth);
        return buffer.getMagnitude (channel, from, juce::jmin (buffer.getNumSamples(), centre + halfWidth) - from);
    }
};

TEST_F (SendDelay, ADottedEighthAt120BpmEchoesAfter375Milliseconds)
{
    for (auto sampleRate : { 44100.0, 48000.0 })
    {
        singleEcho();
        makeDelay (sampleRate);
        settle();

        const auto response = impulseResponse (0.6);
        // A dotted eighth is 0.75 beats of 0.5 s. That makes 18000 samples at 48 kHz and 16537.5
        // at 44.1 kHz, rounded to 16538.
        const auto expected = (int) std::lround (0.375 * sampleRate);

        EXPECT_FLOAT_EQ (delay->getLeftSeconds(), 0.375f);
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_NEAR (loudestIndex (response, ch), expected, 3) << sampleRate << " channel " << ch;
    }
}

TEST_F (SendDelay, FreeTimeSpansThirtyMillisecondsToOneSecond)
{
    struct Case { float knob; float seconds; };

    for (auto c : { Case { 0.0f, 0.0301343f }, Case { 1.0f, 1.0f } })
    {
        settings.delaySync = false;
        settings.delayFreeTime = c.knob;
        impulseResponse (0.01);
        EXPECT_NEAR (delay->getLeftSeconds(), c.seconds, 1.0e-6f) << "knob " << c.knob;
    }
}

TEST_F (SendDelay, TheOffsetStretchesTheRightTimeUpToTheLongestDelay)
{
    struct Case { float offset; float beatsPerMinute; int noteIndex; float left; float right; };

    // The offset scales the right time alone: 0.5 leaves it equal to the left, 1 stretches it by
    // 4/3 to 0.5 s, and 0 shortens it to about 0.251 s. Six beats at 20 BPM last 18 s; at 5 BPM
    // they would last 72 s and are held at 18.
    const Case cases[] = {
        { 0.5f, 120.0f, 4, 0.375f, 0.375f },
        { 1.0f, 120.0f, 4, 0.375f, 0.375f * 1.33333336f },
        { 0.0f, 120.0f, 4, 0.375f, 0.375f * 0.67f },
        // A dotted whole note at 20 BPM is the longest delay; slower tempos
        // stop there, and so does the offset.
        { 1.0f, 20.0f, 7, 18.0f, 18.0f },
        { 1.0f, 5.0f, 7, 18.0f, 18.0f },
    };

    singleEcho();

    for (const auto& c : cases)
    {
        settings.delayTimeOffset = c.offset;
        settings.delaySyncTime = c.noteIndex;
        minutesPerBeat = 1.0f / c.beatsPerMinute;
        impulseResponse (0.01);

        EXPECT_NEAR (delay->getLeftSeconds(), c.left, 1.0e-5f) << "offset " << c.offset << " at " << c.beatsPerMinute;
        EXPECT_NEAR (delay->getRightSeconds(), c.right, 1.0e-5f) << "offset " << c.offset << " at " << c.beatsPerMinute;
    }

    // And the right channel's echo comes at its own time.
    settings.delayTimeOffset = 1.0f;
    settings.delaySyncTime = 4;
    minutesPerBeat = 1.0f / 120.0f;
    // The loop above left impulses in the line, so the echo is measured on a new delay.
    makeDelay (48000.0);
    settle();
    const auto response = impulseResponse (0.7);
    EXPECT_NEAR (loudestIndex (response, 0), 18000, 3);
    EXPECT_NEAR (loudestIndex (response, 1), 24000, 3);
}

TEST_F (SendDelay, FullFeedbackRingsForTwentySecondsWithoutGrowing)
{
    // Both routings run at full feedback and full modulation, where a loop gain slightly over 1
    // would build up over the 20 seconds.
    for (bool pingPong : { false, true })
    {
        settings.delayFeedback = 1.0f;
        settings.delayPingPong = pingPong;
        settings.delaySyncTime = 3;
        settings.delayModDepth = 1.0f;
        makeDelay (48000.0);

        auto burst = noise (4800, 5, 1.0f);
        run (burst);

        float peak = 0.0f;
        bool finite = true;
        for (int second = 0; second < 20; ++second)
        {
            juce::AudioBuffer<float> block (2, 48000);
            block.clear();
            run (block);
            peak = juce::jmax (peak, block.getMagnitude (0, block.getNumSamples()));
            // A NaN loses the comparison inside jmax and could leave the peak looking normal, so
            // finite samples are tracked on their own.
            finite = finite && DspHelpers::isFinite (juce::dsp::AudioBlock<const float> (block));
        }

        EXPECT_TRUE (finite) << "ping-pong " << pingPong;
        // The peak is the largest over all 20 seconds after the burst; the burst's own block is
        // not part of it.
        EXPECT_LT (peak, 4.0f) << "ping-pong " << pingPong;
        EXPECT_GT (peak, 0.1f) << "ping-pong " << pingPong << ": the loop keeps ringing";
    }
}

TEST_F (SendDelay, PingPongSendsAMonoHitLeftThenRightInTurn)
{
    settings.delayPingPong = true;
    settings.delaySync = true;
    settings.delaySyncTime = 3;   // 1/16 at 120 BPM: 0.125 s
    settings.delaySyncType = 0;
    settings.delayFeedback = 0.5f;
    settings.delayModDepth = 0.0f;
    makeDelay (48000.0);
    settle();

    // 0.6 s hold 28800 samples, enough for the fourth echo at 24000.
    const auto response = impulseResponse (0.6, 0.5f);
    const int step = 6000;

    for (int k = 1; k <= 4; ++k)
    {
        // Odd echoes sound on the left (channel 0), even ones on the right. The other side must
        // stay under 1 % of the sounding one.
        const int sounding = k % 2 == 1 ? 0 : 1;
        const auto loud = peakAround (response, sounding, k * step, 100);
        const auto quiet = peakAround (response, 1 - sounding, k * step, 100);
        EXPECT_GT (loud, 0.01f) << "echo " << k;
        EXPECT_LT (quiet, 0.01f * loud) << "echo " << k;
        EXPECT_NEAR (loudestIndex (response, sounding, k * step - 100, k * step + 100), k * step, 3) << "echo " << k;
    }
}

TEST_F (SendDelay, WithoutDuckSensitivityTheKeyChangesNothing)
{
    const auto send = noise (48000, 11, 0.5f);
    const auto loudKey = noise (48000, 12, 0.9f);
    juce::AudioBuffer<float> silentKey (2, 48000);
    silentKey.clear();

    // Builds a new delay for each render and works on a copy of the send, so the key and the
    // sensitivity are all that differs between results.
    auto render = [&] (float sensitivity, const juce::AudioBuffer<float>& key)
    {
        settings.delayDuckSens = sensitivity;
        settings.delayDuckRelease = 0.1f;
        makeDelay (48000.0);
        auto buffer = send;
        run (buffer, &key);
        return buffer;
    };

    const auto withKey = render (0.0f, loudKey);
    const auto withoutKey = render (0.0f, silentKey);

    // The match has to be exact. ASSERT stops at the first differing sample instead of reporting
    // up to 96000 of them.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < withKey.getNumSamples(); ++i)
            ASSERT_EQ (withKey.getSample (ch, i), withoutKey.getSample (ch, i)) << "channel " << ch << " sample " << i;

    // The same key ducks once the sensitivity is up.
    const auto ducked = render (1.0f, loudKey);
    // Levels are compared over the second half second, once the ducking has had time to take hold;
    // a tenth of the RMS level is 20 dB down.
    const auto tail = 24000;
    EXPECT_LT (ducked.getRMSLevel (0, tail, 24000), 0.1f * withoutKey.getRMSLevel (0, tail, 24000));
}

TEST_F (SendDelay, ResetMidPlayNeitherResizesNorBendsTheEchoes)
{
    if (! testhelpers::allocationCountingAvailable())
        GTEST_SKIP() << "sanitizer builds keep their own allocator";

    singleEcho();
    auto music = noise (48000, 3, 0.5f);
    // Fills the line with music first, so that reset has old echoes to get rid of.
    run (music);

    // Transport starts at the slowest tempo, then at 120 BPM again: the
    // line stays as prepared and the echo comes at once at its time.
    int allocations = 0;
    juce::AudioBuffer<float> response (2, 24000);

    std::thread audioThread ([&]
    {
        const testhelpers::ScopedAllocationCount counting;

        minutesPerBeat = 1.0f / 5.0f;
        settings.delaySyncTime = 7;
        delay->reset();
        auto more = music;
        run (more);

        minutesPerBeat = 1.0f / 120.0f;
        settings.delaySyncTime = 4;
        // No settle follows: the impulse comes directly after reset, so a fade-in here would
        // weaken the echo, a glide from the long time would shift it, and leftover music could
        // outshout it.
        delay->reset();
        response.clear();
        response.setSample (0, 0, 1.0f);
        response.setSample (1, 0, 1.0f);
        run (response);

        allocations = counting.count();
    });
    // The join comes before allocations and response are read, as the other thread writes both.
    audioThread.join();

    EXPECT_EQ (allocations, 0);
    EXPECT_NEAR (loudestIndex (response, 0), 18000, 3);
    // The 20 samples from 17990 surround the expected echo at 18000.
    EXPECT_GT (response.getMagnitude (0, 17990, 20), 0.5f);
}

TEST_F (SendDelay, GoesIdleOnceTheEchoesDieAndEchoesAgainOnTheNextHit)
{
    singleEcho();
    // Has to come after singleEcho, which sets the feedback to 0. With repeats, the delay has a
    // tail to ring out before it can go idle.
    settings.delayFeedback = 0.41666666f;
    settle();

    const auto first = impulseResponse (0.5, 0.5f);
    const auto firstIndex = loudestIndex (first, 0);
    const auto firstLevel = first.getSample (0, firstIndex);

    sendtest::runSilenceUntilIdle (*delay, blockSize);
    ASSERT_TRUE (delay->isIdle());

    juce::AudioBuffer<float> silence (2, 48000);
    silence.clear();
    // 1e-20 is still a normal nonzero float, so this tests the delay's signal threshold and not a
    // flush to zero.
    silence.setSample (0, 100, 1.0e-20f);   // below what counts as a signal
    run (silence);
    EXPECT_TRUE (delay->isIdle());
    // Exactly zero: the tiny input must not remain in the buffer either.
    EXPECT_EQ (silence.getMagnitude (0, silence.getNumSamples()), 0.0f);

    // The same impulse after waking must give an echo at the same sample and level, so neither the
    // wake-up nor a new fade-in may cost any of it. The delay is still busy at the end, with
    // repeats in the line.
    const auto again = impulseResponse (0.5, 0.5f);
    EXPECT_FALSE (delay->isIdle());
    EXPECT_EQ (loudestIndex (again, 0), firstIndex);
    EXPECT_NEAR (again.getSample (0, firstIndex), firstLevel, 1.0e-4f);
}
} // namespace
