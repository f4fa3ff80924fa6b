#pragma once

// The sampler voices' amplitude envelope: exponential attack and decay (their
// curvature set by the target ratio), a hold counted in samples and a linear
// release. It runs as a one-shot: the decay leads into the release, so a
// started envelope runs to its end without a note-off.
class EnvelopeGenerator
{
public:
    enum Stage
    {
        idle = 0,
        attack,
        decay,
        hold,
        sustain,
        release
    };

    EnvelopeGenerator() noexcept { updateCoefficients(); }

    // Setters store only; call updateCoefficients() after them.
    void setAttack (float seconds) noexcept { attackSeconds = seconds; }
    void setDecay (float seconds) noexcept { decaySeconds = seconds; }
    void setSustain (float level) noexcept { sustainLevel = level; }
    void setRelease (float seconds) noexcept { releaseSeconds = seconds; }
    void setSampleRate (double rate) noexcept { sampleRate = rate; }
    void setTargetRatio (float ratio) noexcept;

    // Derives the segment coefficients; a running stage that can no longer
    // proceed with them moves on at once.
    void updateCoefficients() noexcept;

    // Starts (or restarts) at a given stage and level, with the samples the
    // hold stage will last.
    void start (Stage startStage, float startLevel, int holdSamples) noexcept;
    void stop() noexcept;

    inline float getNextSample() noexcept;
    void advanceStage() noexcept;

    Stage getStage() const noexcept { return stage; }
    float getLevel() const noexcept { return (float) level; }
    int getHoldCount() const noexcept { return holdCount; }
private:
    double coefficientFor (float seconds) const noexcept;

    Stage stage = idle;
    float attackSeconds = 0.1f, decaySeconds = 0.1f;
    float sustainLevel = 1.0f;
    float releaseSeconds = 0.1f;
    double sampleRate = 44100.0;
    // The segments run in double precision: in single precision an attack
    // aiming at 1 + 1e-8 rounds to aiming at exactly 1, creeps towards it and
    // never reaches it, and the envelope would hang in its attack.
    double level = 0.0;
    double attackCoef = 0.0, decayCoef = 0.0, releaseStep = 0.0, attackBase = 0.0, decayBase = 0.0;
    int holdCount = 0;
    double targetRatio = 1.0e-8;
};

// Inline: the sampler voices call it once per sample.
inline float EnvelopeGenerator::getNextSample() noexcept
{
    switch (stage)
    {
        case idle:
            return 0.0f;

        case attack:
            level = attackCoef * level + attackBase;

            if (level >= 1.0)
            {
                level = 1.0;
                advanceStage();
            }
            break;

        case decay:
            level = decayCoef * level + decayBase;

            if (level - 0.00011 <= 0.0)
            {
                level = sustainLevel;
                advanceStage();
            }
            break;

        case hold:
            if (--holdCount <= 0)
                advanceStage();
            break;

        case sustain:
            level = sustainLevel;
            break;

        case release:
            // A release without a positive step (no release time, or no level
            // to release from) ends at once instead of climbing forever.
            if (releaseStep <= 0.0)
            {
                stop();
                break;
            }

            level -= releaseStep;

            if (level <= 0.0)
                advanceStage();
            break;
    }

    return (float) level;
}
