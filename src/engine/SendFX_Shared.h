#pragma once

#include "engine/KelDucker_Engine.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

// What the send delay and the send reverb do alike: the tone sweeps, telling
// an empty send and a dead tail from a signal, and the ducking of the output.
namespace sendfx
{
    // A send that no track feeds holds exact zeros; anything above this is
    // a signal.
    constexpr float silenceLevel = 1.0e-9f;
    // A tail below this (-120 dB) is taken as gone.
    constexpr float quietLevel = 1.0e-6f;

    // An exponential sweep from lo to hi over a 0..1 position.
    inline float peakOf (const juce::dsp::AudioBlock<float>& block) noexcept
    {
        float peak = 0.0f;

        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        {
            const auto range = juce::FloatVectorOperations::findMinAndMax (block.getChannelPointer (ch), (int) block.getNumSamples());
            peak = juce::jmax (peak, -range.getStart(), range.getEnd());
        }

        return peak;
    }

    // The run of quiet samples after a block: a block that came in silent
    // and went out quiet lengthens it, anything else starts it again. The
    // count stops growing long before it could overflow.
    inline int quietAfter (int quietSamples, bool silentIn, const juce::dsp::AudioBlock<float>& out) noexcept
    {
        return silentIn && peakOf (out) < quietLevel ? juce::jmin (quietSamples + (int) out.getNumSamples(), 1 << 30) : 0;
    }

    // Lowers the send under the key while ducking is on. The first block
    // without ducking clears the follower, so ducking that comes back starts
    // from an open gain.
    inline void finishDucking (KelDucker_Engine& ducker, bool& duckActive, juce::dsp::AudioBlock<float> send, bool ducking) noexcept
    {
        if (ducking)
        {
            ducker.applyGain (send);
            duckActive = true;
        }
        else if (duckActive)
        {
            ducker.reset();
            duckActive = false;
        }
    }
}
