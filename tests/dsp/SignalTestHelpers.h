#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

// Measurements on rendered signals: the level of one frequency, zero
// crossings, and test tones.
namespace signaltest
{
inline juce::AudioBuffer<float> sine (int numSamples, double hz, double sampleRate, float amplitude = 0.5f,
                                      int numChannels = 2)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / sampleRate));

    return buffer;
}

// Amplitude of the component at `hz` in samples [start, start + length) of
// a channel, through a Hann window: a sine of amplitude A reads A.
inline double levelAt (const juce::AudioBuffer<float>& buffer, int channel, double hz, double sampleRate,
                       int start, int length)
{
    const auto* data = buffer.getReadPointer (channel, start);
    double re = 0.0, im = 0.0, windowSum = 0.0;

    for (int i = 0; i < length; ++i)
    {
        const auto w = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / (length - 1));
        const auto angle = juce::MathConstants<double>::twoPi * hz * i / sampleRate;
        re += w * data[i] * std::cos (angle);
        im -= w * data[i] * std::sin (angle);
        windowSum += w;
    }

    return 2.0 * std::sqrt (re * re + im * im) / windowSum;
}

inline double decibels (double ratio)
{
    return 20.0 * std::log10 (juce::jmax (ratio, 1.0e-12));
}

inline int zeroCrossings (const float* data, int numSamples)
{
    int count = 0;

    for (int i = 1; i < numSamples; ++i)
        if ((data[i - 1] < 0.0f) != (data[i] < 0.0f))
            ++count;

    return count;
}

inline double rms (const float* data, int numSamples)
{
    double sum = 0.0;

    for (int i = 0; i < numSamples; ++i)
        sum += (double) data[i] * data[i];

    return numSamples > 0 ? std::sqrt (sum / numSamples) : 0.0;
}
} // namespace signaltest
