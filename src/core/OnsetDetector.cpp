#include "core/OnsetDetector.h"

#include "dsp/QuietPointSearch.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float highPassHz = 150.0f;
constexpr float lowPassHz = 10000.0f;

// Frames within this many frames either side set the adaptive threshold.
constexpr int thresholdReach = 30;
constexpr float thresholdFactor = 1.8f;

// Attacks closer than this share of the sample length count as one.
constexpr float minSpacingShare = 0.033f;

// A slice point lands this far into its frame before the refinements.
constexpr int frameOnsetOffset = 50;

constexpr float loudAtPoint = 0.01f;

// The band limits run at 1 kHz at least. Below 20 kHz the upper limit lies
// past Nyquist; the one-pole keeps it just below, where it passes the whole
// band, which is what a limit above the signal's band means.
double bandLimitRate (float rate) noexcept
{
    return (double) std::max (1000.0f, rate);
}
} // namespace

//==============================================================================
OnsetDetector::OnsetDetector() = default;
OnsetDetector::~OnsetDetector() = default;

float OnsetDetector::spectralFlux (const float* frame, int available)
{
    // The analysis window is a Kaiser window with beta 0: all ones, so the
    // frame goes into the transform unchanged.
    std::fill (work.begin(), work.end(), 0.0f);
    std::copy (frame, frame + available, work.begin());

    fft.performRealOnlyForwardTransform (work.data(), false);

    float flux = 0.0f;
    for (size_t bin = 0; bin < magnitudes.size(); ++bin)
    {
        magnitudes[bin] = std::hypot (work[2 * bin], work[2 * bin + 1]);
        flux += std::max (magnitudes[bin] - previousMagnitudes[bin], 0.0f);
    }

    previousMagnitudes = magnitudes;
    return std::isnan (flux) ? 0.0f : flux;
}

void OnsetDetector::detectOnsets (const juce::dsp::AudioBlock<const float>& block, double sampleRate)
{
    const float rate = (float) sampleRate;
    highPass.setCutoff (highPassHz, bandLimitRate (rate));
    lowPass.setCutoff (lowPassHz, bandLimitRate (rate));
    highPass.reset();
    lowPass.reset();
    onsets.clear();

    const int n = (int) block.getNumSamples();
    const auto numChannels = block.getNumChannels();

    if (n <= 0 || numChannels == 0 || ! (rate > 0.0f))
        return;

    const int minSpacing = (int) ((float) n * minSpacingShare);

    // Half-wave rectified mono mix, band-limited to where attacks show.
    std::vector<float> mono ((size_t) n);
    {
        const float* left = block.getChannelPointer (0);
        const float* right = numChannels == 2 ? block.getChannelPointer (1) : nullptr;
        const float leftGain = numChannels == 1 ? 1.0f : 0.5f;

        for (int i = 0; i < n; ++i)
        {
            const float sum = left[i] * leftGain + (right != nullptr ? right[i] * 0.5f : 0.0f);
            mono[(size_t) i] = std::max (sum, 0.0f);
        }

        float* monoChannel[] = { mono.data() };
        const juce::dsp::AudioBlock<float> monoBlock (monoChannel, 1, (size_t) n);
        highPass.process (monoBlock);
        lowPass.process (monoBlock);
    }

    // The last frame is never a peak, so a single frame cannot yield one.
    const int numFrames = (n + frameSize - 1) / frameSize;
    if (numFrames < 2)
        return;

    std::fill (previousMagnitudes.begin(), previousMagnitudes.end(), 0.0f);
    std::vector<float> flux ((size_t) numFrames);

    for (int frame = 0; frame < numFrames; ++frame)
    {
        const int first = frame * frameSize;
        flux[(size_t) frame] = spectralFlux (mono.data() + first, std::min (frameSize, n - first));
    }

    std::vector<float> detection ((size_t) numFrames);

    for (int m = 0; m < numFrames; ++m)
    {
        const int lo = std::max (m - thresholdReach, 0);
        const int hi = std::min (m + thresholdReach, numFrames - 1);

        float sum = 0.0f;
        for (int k = lo; k <= hi; ++k)
            sum += flux[(size_t) k];

        // The sum is divided by the index span, not by the frame count: the
        // threshold the slicing was tuned with.
        const float threshold = sum / (float) (hi - lo) * thresholdFactor;
        const float value = flux[(size_t) m];
        detection[(size_t) m] = value >= threshold ? value - threshold : 0.0f;
    }

    const float frameStep = -(float) frameSize / rate;

    for (int m = 0; m + 1 < numFrames; ++m)
    {
        const float peak = detection[(size_t) m] > detection[(size_t) m + 1] ? detection[(size_t) m] : 0.0f;
        if (! (peak > 0.0f))
            continue;

        // The frame's start in samples, taken through seconds as the slicing
        // always has been (one sample off by rounding at some frames).
        const int position = m == 0 ? 0 : std::min (frameOnsetOffset - (int) (frameStep * (float) m * rate), n - 1);
        onsets.push_back ({ peak, position });

        const auto count = onsets.size();
        if (count >= 2 && onsets[count - 1].position - onsets[count - 2].position < minSpacing)
        {
            if (onsets[count - 2].strength > onsets[count - 1].strength)
                onsets.pop_back();
            else
                onsets.erase (onsets.end() - 2);
        }
    }

    std::sort (onsets.begin(), onsets.end(), [] (const Onset& a, const Onset& b) { return a.position < b.position; });

    // Move each point onto a quiet sample: first within 1 ms after it, then,
    // where it still sits in a loud passage, within the 20 ms before it.
    const float* channel = block.getChannelPointer (0);
    const int lookAhead = (int) (rate * 0.001f);
    const int lookBack = (int) (rate * 20.0f * 0.001f);

    for (auto& onset : onsets)
        if (onset.position + lookAhead < n)
            onset.position = findQuietestIndex (onset.position, onset.position + lookAhead, channel, n, 0);

    for (auto& onset : onsets)
        if (std::abs (mono[(size_t) onset.position]) > loudAtPoint && onset.position - lookBack > 0)
            onset.position = findQuietestIndex (onset.position - lookBack, onset.position, channel, n, 1);
}
