#include "effects/FxEngineTestHelpers.h"

#include "dsp/NoteResonator.h"

namespace
{
void processAll (NoteResonator& resonator, juce::AudioBuffer<float>& buffer, int blockSize = 256)
{
    juce::dsp::AudioBlock<float> whole (buffer);

    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        auto block = whole.getSubBlock ((size_t) start, (size_t) juce::jmin (blockSize, buffer.getNumSamples() - start));
        resonator.process (juce::dsp::ProcessContextReplacing<float> (block));
    }
}

juce::AudioBuffer<float> impulseResponse (NoteResonator& resonator, int length)
{
    auto buffer = fxtest::constant (length, 0.0f);
    buffer.setSample (0, 0, 1.0f);
    buffer.setSample (1, 0, 1.0f);
    processAll (resonator, buffer);
    return buffer;
}

float windowPeak (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    return buffer.getMagnitude (0, start, length);
}
} // namespace

struct NoteCase { int note; float hz; };

TEST (NoteResonator, NotesFromC3)
{
    const NoteCase cases[] = { { 0, 130.81f }, { 9, 220.0f }, { 21, 440.0f }, { 33, 880.0f }, { -12, 65.41f } };

    for (auto c : cases)
        EXPECT_NEAR (NoteResonator::frequencyForNote (c.note), c.hz, 0.01f) << "note " << c.note;
}

TEST (NoteResonator, PeriodAndFeedbackFollowTheNoteAndRate)
{
    for (auto rate : { 44100.0, 96000.0 })
    {
        NoteResonator resonator;
        resonator.prepare (fxtest::stereoSpec (rate));
        EXPECT_NEAR (resonator.getPeriodSamples(), rate / 130.8128 - 1.0, 0.01) << "rate " << rate;

        resonator.setNote (21);
        EXPECT_NEAR (resonator.getPeriodSamples(), rate / 440.0 - 1.0, 0.01) << "rate " << rate;
        EXPECT_NEAR (resonator.getFeedbackGain(), std::exp (-6.9077554 / 440.0), 1.0e-6);

        resonator.setDecay (0.25f);
        EXPECT_NEAR (resonator.getFeedbackGain(), std::exp (-6.9077554 / 110.0), 1.0e-6);
    }
}

TEST (NoteResonator, RingsAtTheNote)
{
    for (auto rate : { 44100.0, 48000.0 })
    {
        NoteResonator resonator;
        resonator.prepare (fxtest::stereoSpec (rate));
        resonator.setNote (45);
        resonator.reset();
        const auto out = impulseResponse (resonator, (int) rate / 2);

        // Zero crossings of the tail over a quarter of a second.
        const auto start = (int) rate / 8, length = (int) rate / 4;
        int crossings = 0;

        for (int i = start + 1; i < start + length; ++i)
            crossings += (out.getSample (0, i - 1) < 0.0f) != (out.getSample (0, i) < 0.0f) ? 1 : 0;

        EXPECT_NEAR (crossings / 2.0 / 0.25, 1760.0, 1760.0 * 0.01) << "rate " << rate;
    }
}

TEST (NoteResonator, LosesAtLeastSixtyDecibelsOverTheDecayTime)
{
    NoteResonator resonator;
    resonator.prepare (fxtest::stereoSpec (44100.0));
    resonator.setNote (45);
    resonator.setDecay (0.5f);
    resonator.reset();
    const auto out = impulseResponse (resonator, 44100);

    const auto early = windowPeak (out, 2205, 441);
    const auto late = windowPeak (out, 2205 + 22050, 441);
    // The feedback alone loses 60 dB; the delay's interpolation and the loop
    // filter take a little more each pass at this pitch.
    const auto dropDb = 20.0 * std::log10 (late / early);
    EXPECT_LT (dropDb, -58.0);
    EXPECT_GT (dropDb, -90.0);
}

TEST (NoteResonator, ResetSilencesTheLoop)
{
    NoteResonator resonator;
    resonator.prepare (fxtest::stereoSpec (44100.0));
    impulseResponse (resonator, 1000);
    resonator.reset();

    auto silence = fxtest::constant (4096, 0.0f);
    processAll (resonator, silence);
    EXPECT_EQ (fxtest::peak (silence), 0.0f);
}

TEST (NoteResonator, FiniteForExtremeSettings)
{
    for (auto response : { NoteResonator::LoopResponse::lowPass, NoteResonator::LoopResponse::highPass, NoteResonator::LoopResponse::allPass })
        for (auto n : { -40, 0, 100 })
            for (auto damping : { 0.0f, 0.999f })
            {
                NoteResonator resonator;
                resonator.prepare (fxtest::stereoSpec (44100.0));
                resonator.setLoopResponse (response);
                resonator.setNote (n);
                resonator.setDecay (600.0f);
                resonator.setDamping (damping);

                auto buffer = fxtest::noise (11025, 3);
                processAll (resonator, buffer);
                EXPECT_TRUE (fxtest::allFinite (buffer)) << "note " << n << " damping " << damping;
            }
}
