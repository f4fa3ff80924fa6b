/*
 * Turns segment times into per-sample recursions and decides which stage follows which. New times
 * and levels reach the curves only through updateCoefficients, which also moves on a running stage
 * they leave with nothing to do. Stage changes made there and in getNextSample share advanceStage.
 */
#include "dsp/EnvelopeGenerator.h"

#include <cmath>

void EnvelopeGenerator::setTargetRatio (float ratio) noexcept
{
    // The curves aim at 1 + ratio and -ratio; a ratio at or below zero has no
    // logarithm, and one far below 1e-9 is lost in rounding next to 1, so the
    // attack would never arrive.
    targetRatio = ratio > 1.0e-9f ? (double) ratio : 1.0e-9;
}

double EnvelopeGenerator::coefficientFor (float seconds) const noexcept
{
    const auto samples = seconds * static_cast<float> (sampleRate);

    if (! (samples > 0.0f))
        return 0.0;

    // The distance to the target shrinks from 1 + ratio to ratio over the given samples: ratio 1
    // over 100 samples gives about 0.9931.
    return std::exp (-std::log ((1.0 + targetRatio) / targetRatio) / (double) samples);
}

void EnvelopeGenerator::updateCoefficients() noexcept
{
    attackCoef = coefficientFor (attackSeconds);
    attackBase = (1.0 - attackCoef) * (1.0 + targetRatio);

    decayCoef = coefficientFor (decaySeconds);
    decayBase = (1.0 - decayCoef) * (0.0 - targetRatio);

    // The -1 stands for no release time, and a step at or below zero ends the release at once.
    releaseStep = releaseSeconds > 0.0f ? sustainLevel / ((double) releaseSeconds * (double) static_cast<float> (sampleRate)) : -1.0;

    const bool stuck = (stage == attack && attackCoef <= 0.0)
                    || (stage == hold && holdCount <= 0)
                    || (stage == decay && (decayCoef <= 0.0 || sustainLevel >= level))
                    || (stage == release && releaseStep <= 0.0);

    if (stuck)
        advanceStage();
}

void EnvelopeGenerator::start (Stage startStage, float startLevel, int holdSamples) noexcept
{
    holdCount = holdSamples;
    level = (double) startLevel;
    stage = startStage;
}

void EnvelopeGenerator::stop() noexcept
{
    stage = idle;
    level = 0.0;
    holdCount = 0;
}

void EnvelopeGenerator::advanceStage() noexcept
{
    switch (stage)
    {
        // Skips an empty hold, and also a decay whose coefficient is 0.
        case attack:
            stage = holdCount >= 1 ? hold : (decayCoef > 0.0 ? decay : release);
            break;
        case hold:
            stage = decay;
            break;
        case decay:
        case sustain:
            stage = release;
            break;
        case release:
        case idle:
            stop();
            break;
    }
}
