#pragma once

#include "grid/GridModEngines.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

class MasterData;
struct ModulatedValue;

// A grid voice's modulation sources: two each of LFO, 2D LFO, S&H and
// envelope of its track, rendered block by block into the voice's
// eleven-channel modulation buffer, beside the four per-note values. A
// modulatable field names up to two of the fourteen sources with a depth
// each; evaluateModulation turns them into one amount per block.
//
// Buffer channels: 0 the per-note values in samples 0..3 (velocity,
// random 1, random 2, alternate); 1-2 LFO 1-2; 3-4 and 5-6 the X and Y of
// 2D LFO 1 and 2; 7-8 S&H 1-2; 9-10 envelope 1-2.
class GridMode_VoiceModBank
{
public:
    static constexpr int numChannels = 11;
    static constexpr int numSources = 14;
    // Sources are read at this sample of a block at the latest.
    static constexpr int latestReadSample = 128;

    GridMode_VoiceModBank (int track, MasterData& masterData);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();

    // The voice's modulation buffer: eleven channels, kept alive by the voice.
    void setBuffer (juce::dsp::AudioBlock<float> view) noexcept { buffer = view; }

    // Renders every source over n samples of the buffer from `start` (the
    // voice's render offset); samples beyond the buffer are not written.
    void render (int numSamples, int start = 0) noexcept;

    void noteOn() noexcept;
    void noteOff() noexcept;
    bool isGateOn() const noexcept { return gate; }

    // The amount of a field for a block of n samples rendered from `start`:
    // the depth-shaped sum of its two sources, within +-0.9999999. A block
    // of no samples, an inactive field or a source outside 1..14 adds
    // nothing.
    float evaluateModulation (const ModulatedValue& field, int numSamples, int start) const noexcept;

    // The value of source 1..14 for such a block (0 for any other number).
    float sourceValue (int source, int numSamples, int start) const noexcept;

    KelLfoEngine& getLfo (int i) noexcept { return lfos[(size_t) juce::jlimit (0, 1, i)]; }
    TdLfoEngine& getLfo2d (int i) noexcept { return lfos2d[(size_t) juce::jlimit (0, 1, i)]; }
    SahEngine& getSampleHold (int i) noexcept { return sampleHolds[(size_t) juce::jlimit (0, 1, i)]; }
    EnvEngine& getEnvelope (int i) noexcept { return envelopes[(size_t) juce::jlimit (0, 1, i)]; }
    int getTrack() const noexcept { return track; }

private:
    juce::SharedResourcePointer<CurveTables> curves;
    juce::dsp::ProcessSpec spec { 44100.0, 0, 1 };
    const int track;
    bool gate = false;
    std::array<KelLfoEngine, 2> lfos;
    std::array<TdLfoEngine, 2> lfos2d;
    std::array<SahEngine, 2> sampleHolds;
    std::array<EnvEngine, 2> envelopes;
    juce::dsp::AudioBlock<float> buffer;
    [[maybe_unused]] MasterData& masterData;

    JUCE_DECLARE_NON_COPYABLE (GridMode_VoiceModBank)
};
