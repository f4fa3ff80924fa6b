#pragma once

// Turns a time constant and a sample rate into the one-pole smoothing
// coefficient of an envelope follower. The limiter's fast envelope derives
// from it and replaces the coefficient curve with its own.
class EnvDetectorForLimiter
{
public:
    EnvDetectorForLimiter (float timeSeconds, float sampleRateHz);
    virtual ~EnvDetectorForLimiter() = default;

    virtual void setTime (float timeSeconds);
    virtual float getTime() const noexcept { return time; }
    virtual void setSampleRate (float sampleRateHz);
    virtual float getSampleRate() const noexcept { return sampleRate; }
    virtual void updateCoefficient();

    float getCoefficient() const noexcept { return coefficient; }

protected:
    // exp (logOfDecay / (time * rate)): the decay reached after the time.
    // The product of time and rate is taken in single precision, the rest in
    // double, and the result is narrowed before the finiteness check, so a
    // value that overflows a float falls back like a NaN does.
    static float coefficientFor (float timeSeconds, float sampleRateHz, double logOfDecay, float fallback) noexcept;

    float sampleRate;
    float time;
    float coefficient;
};
