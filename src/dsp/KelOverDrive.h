#pragma once

#include <juce_dsp/juce_dsp.h>

// Soft overdrive: a drive amount turned into a pre-gain k and a make-up gain
// g around a rational tanh-like shaper, y = shape (k x) * g. The make-up keeps
// small signals near unity at low drive and full scale at full drive.
// Shapes mono and stereo blocks; other channel counts pass untouched.
class KelOverDrive : public juce::dsp::ProcessorBase
{
public:
    static constexpr int chunkSize = 64;

    KelOverDrive();

    // Gives the drive a 0.5 ms glide; an unprepared overdrive jumps.
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    // x in 0..1; the shaper sees 0.8 x.
    void setDrive (float x) noexcept;

    void processBlock (juce::dsp::AudioBlock<float> block) noexcept;

    float getPreGain() const noexcept { return k; }
    float getMakeUpGain() const noexcept { return g; }
    bool isRamping() const noexcept { return drive.isSmoothing(); }

    // x (x^2 + 27) / (9 x^2 + 27), clipped to +-1 beyond +-3.
    static float shape (float x) noexcept
    {
        if (x < -3.0f) return -1.0f;
        if (x > 3.0f) return 1.0f;
        const auto x2 = x * x;
        return x * (x2 + 27.0f) / (9.0f * x2 + 27.0f);
    }

private:
    void updateCoefficients() noexcept;
    void shapeChunk (juce::dsp::AudioBlock<float> block) const noexcept;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> drive { 0.0f };
    float k = 1.0f, g = 1.0f;
};
