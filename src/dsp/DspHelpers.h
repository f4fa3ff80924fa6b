#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

// Small rate and range guards shared by every DSP block, so that each limit
// lives in one place.
namespace DspHelpers
{
    // A one-pole (TPT) cutoff at or above Nyquist folds its warped gain back
    // and the filter loses its shape or goes unstable; every fixed one-pole
    // stage takes its cutoff through here before computing coefficients.
    constexpr double maxOnePoleCutoffRatio = 0.49;

    template <typename FloatType>
    inline FloatType limitOnePoleCutoff (FloatType hz, double sampleRate) noexcept
    {
        const auto top = static_cast<FloatType> (maxOnePoleCutoffRatio * sampleRate);
        return hz > FloatType (0) ? (hz < top ? hz : top) : FloatType (0);
    }

    // Clamps a control value into [low, high]; a NaN lands on low, so a
    // broken value upstream can never reach a filter or an index.
    template <typename FloatType>
    inline FloatType clampFinite (FloatType value, FloatType low, FloatType high) noexcept
    {
        return value > low ? (value < high ? value : high) : low;
    }

    inline float clampUnit (float value) noexcept { return clampFinite (value, 0.0f, 1.0f); }

    // A frequency on an exponential sweep from lo (position 0) to hi
    // (position 1), as the tone knobs move their cutoffs.
    inline float sweepHz (float position, float lo, float hi) noexcept
    {
        return std::exp (std::log (lo) + (std::log (hi) - std::log (lo)) * position);
    }

    // Number of whole samples in a span of seconds, as ramp lengths are counted.
    inline int secondsToSamples (double seconds, double sampleRate) noexcept
    {
        const auto samples = std::floor (seconds * sampleRate);
        return samples > 0.0 ? static_cast<int> (samples < 1.0e9 ? samples : 1.0e9) : 0;
    }

    inline bool isFinite (const juce::dsp::AudioBlock<const float>& block) noexcept
    {
        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        {
            const auto* data = block.getChannelPointer (ch);

            for (size_t i = 0; i < block.getNumSamples(); ++i)
                if (! std::isfinite (data[i]))
                    return false;
        }

        return true;
    }
}

namespace DspHelpers
{
    // Multiplies every channel of a block by a linear ramp, one ramp step per
    // sample. The settled cases (by far the most common) cost a clear or
    // nothing at all.
    inline void applyGainRamp (juce::dsp::AudioBlock<float> block,
                               juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>& ramp) noexcept
    {
        if (ramp.isSmoothing())
        {
            block.multiplyBy (ramp);
            return;
        }

        const auto gain = ramp.getTargetValue();

        if (gain == 0.0f)
            block.clear();
        else if (gain != 1.0f)
            block.multiplyBy (gain);
    }
}

namespace DspHelpers
{
    // A bypassed context leaves its input in its output; returns true when
    // it was bypassed, so the caller stops there.
    inline bool passIfBypassed (const juce::dsp::ProcessContextReplacing<float>& context) noexcept
    {
        if (! context.isBypassed)
            return false;

        if (context.usesSeparateInputAndOutputBlocks())
            context.getOutputBlock().copyFrom (context.getInputBlock());

        return true;
    }
}

namespace DspHelpers
{
    // Two channels' samples in the first two lanes of a SIMD register, the
    // other lanes zero, for loops that run a stereo pair side by side. On SSE
    // the register is put together from the two values directly: building it
    // in memory would stall every sample on stores that cannot forward to the
    // wider load.
    inline juce::dsp::SIMDRegister<float> stereoLanes (float left, float right) noexcept
    {
       #if JUCE_USE_SSE_INTRINSICS
        return juce::dsp::SIMDRegister<float>::fromNative (_mm_unpacklo_ps (_mm_set_ss (left), _mm_set_ss (right)));
       #else
        alignas (16) float lanes[juce::dsp::SIMDRegister<float>::size()] {};
        lanes[0] = left;
        lanes[1] = right;
        return juce::dsp::SIMDRegister<float>::fromRawArray (lanes);
       #endif
    }

    // The framework's flush of tiny filter states (below 1e-8 to zero),
    // lane by lane.
    inline void snapToZero (juce::dsp::SIMDRegister<float>& lanes) noexcept
    {
        for (size_t i = 0; i < juce::dsp::SIMDRegister<float>::size(); ++i)
        {
            auto value = lanes.get (i);
            juce::dsp::util::snapToZero (value);
            lanes.set (i, value);
        }
    }
}
