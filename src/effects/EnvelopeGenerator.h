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

    float getNextSample() noexcept;
    void advanceStage() noexcept;

    Stage getStage() const noexcept { return stage; }
    float getLevel() const noexcept { return level; }
    int getHoldCount() const noexcept { return holdCount; }
    float getAttackCoef() const noexcept { return attackCoef; }
    float getDecayCoef() const noexcept { return decayCoef; }
    float getReleaseStep() const noexcept { return releaseStep; }

private:
    float coefficientFor (float seconds) const noexcept;

    Stage stage = idle;
    float attackSeconds = 0.1f, decaySeconds = 0.1f;
    float sustainLevel = 1.0f;
    float releaseSeconds = 0.1f;
    double sampleRate = 44100.0;
    float level = 0.0f;
    float attackCoef = 0.0f, decayCoef = 0.0f, releaseStep = 0.0f, attackBase = 0.0f, decayBase = 0.0f;
    int holdCount = 0;
    float targetRatio = 1.0e-8f;
};
