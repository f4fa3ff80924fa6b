#pragma once

#include <juce_dsp/juce_dsp.h>

#include <memory>

// Waveshaper of the master clipper: one of four clipping curves applied at
// twice the sample rate. The owner reads the latency to delay its dry path.
class KelClip : public juce::dsp::ProcessorBase
{
public:
    enum CurveType { hard = 0, soft, cubic, sine };

    void setType (int newType) noexcept { type = newType; }
    int getType() const noexcept { return type; }

    // Whole samples of delay at the host rate; none while the block is bypassed.
    int getLatencyInSamples() const noexcept;

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // One sample of a curve; `previous` is the hard curve's memory of its last
    // output (the other curves leave it alone). Any other type passes x.
    static float applyCurve (int curveType, float x, float& previous) noexcept;

private:
    template <typename Curve>
    void shapeChannels (juce::dsp::AudioBlock<float>& block, Curve&& curve) noexcept;

    juce::HeapBlock<float> previous;
    size_t numChannels = 0;
    size_t maximumBlockSize = 0;
    int type = hard;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
};
