#pragma once

#include "gui/widgets/KelGuiBase.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

class MasterData;
struct GridModSource;

// The LFO engine's eight waveforms (index 0..7) and its shaping curve as
// lookup tables, shared by the modulation-source displays.
class LfoWaveTables
{
public:
    static constexpr int numWaveforms = 8;

    LfoWaveTables();

    // Waveform n at phase x (0..1); an index outside 0..7 reads 0.
    float wave (int n, float x) const noexcept;
    // The "Sat" option's curve over -1..1.
    float shape (float x) const noexcept { return shaper.processSample (x); }

private:
    std::array<juce::dsp::LookupTableTransform<float>, numWaveforms> tables;
    juce::dsp::LookupTableTransform<float> shaper;

    JUCE_DECLARE_NON_COPYABLE (LfoWaveTables)
};

// What the LFO display draws, read from its unit's controls.
struct LfoDisplaySettings
{
    std::array<bool, 4> options {};   // bipolar, invert, square, shape
    float phase = 0.0f;                // phase offset 0..1
    float offset = 0.0f;               // (knob - 0.5) × 2
    float depth = 1.0f;
    int waveform = 0;
};

// The timer scheme every animated modulation display shares: timer 0 follows
// the live values, timer 1 redraws when a redraw is pending, timer 2 checks
// once a second whether the display shows, timer 3 is a one-shot redraw.
class ModDisplayBase : public KelGuiBase,
                       public juce::MultiTimer
{
public:
    enum TimerId { followTimer = 0, redrawTimer = 1, watchdogTimer = 2, requestTimer = 3 };
    static constexpr int frameMs = 55;

    ModDisplayBase (int track, int unit, MasterData& model);
    ~ModDisplayBase() override;

    // Starts or stops the animation by whether the display shows and it and
    // its parents are enabled.
    virtual void updateAnimationState();
    bool isActive() const noexcept { return active; }

    // Redraws the shape 10 ms from now.
    void scheduleRedraw() { startTimer (requestTimer, 10); }

    void visibilityChanged() override { updateAnimationState(); }
    void parentHierarchyChanged() override { updateAnimationState(); }
    void enablementChanged() override { updateAnimationState(); }
    void timerCallback (int timerId) override;

    // Whether the display and every ancestor are enabled.
    bool isEnabledAll() const;

protected:
    virtual void followLiveValues() {}
    virtual void redrawShape() = 0;
    virtual void showMovingParts (bool) {}

    const int track, unit;
    MasterData& model;
    bool active = false, redrawPending = false;
    juce::DrawablePath background;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModDisplayBase)
};

class LfoUnitPanel;

// One LFO's wave over one cycle from its phase offset, with a dot that rides
// it at the engine's live phase.
class LfoWaveDispPanel : public ModDisplayBase
{
public:
    static constexpr int numPoints = 128;

    LfoWaveDispPanel (int track, int unit, MasterData& model);

    void resized() override;

    // The 128 drawn values (0..1) for the settings.
    static std::array<float, numPoints> waveValues (const LfoDisplaySettings&, const LfoWaveTables&);
    // The value index the dot sits on at a phase: (int) (phase × 128) held to 0..127.
    static int dotIndex (float phase) noexcept;

    juce::Rectangle<float> getInner() const noexcept { return inner; }
    const std::array<float, numPoints>& getValues() const noexcept { return values; }
    const juce::DrawablePath& getWave() const noexcept { return wave; }
    const juce::DrawablePath& getDot() const noexcept { return dot; }
    const juce::DrawablePath& getCentreLine() const noexcept { return centreLine; }

    void rebuildWavePath();
    void followLiveValues() override;

private:
    void redrawShape() override { rebuildWavePath(); }
    void showMovingParts (bool) override;

    juce::SharedResourcePointer<LfoWaveTables> tables;
    juce::Rectangle<float> inner;
    juce::DrawablePath spare, wave, dot, centreLine;
    float lastPhase = -2.0f, dotRadius = 1.0f;
    std::array<float, numPoints> values {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoWaveDispPanel)
};

// The closed path of a 2D LFO in a square, with a dot at its live X and Y.
class TwoDLfoWaveDispPanel : public ModDisplayBase
{
public:
    TwoDLfoWaveDispPanel (int track, int unit, MasterData& model);

    void resized() override;

    // Adds the shape's 101 points for shape 0..5 (another index adds
    // nothing), offset amount q and depth d, in the square (x, y, s, s).
    static void addTwoDLfoShape (juce::Path&, int shape, juce::Rectangle<float> square, float q, float d);

    juce::Rectangle<float> getSquare() const noexcept { return square; }
    const juce::DrawablePath& getShape() const noexcept { return shape; }
    const juce::DrawablePath& getDot() const noexcept { return dot; }

    void rebuildShapePath();
    void updateDot();
    void followLiveValues() override { updateDot(); }

private:
    void redrawShape() override { rebuildShapePath(); }
    void showMovingParts (bool) override;

    juce::Rectangle<float> square;
    juce::DrawablePath shape, dot, crosshair;
    float dotRadius = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoDLfoWaveDispPanel)
};

// A sample-and-hold's held level traced across the display as it runs.
class SahWaveDispPanel : public ModDisplayBase
{
public:
    static constexpr float traceStep = 0.02f;

    SahWaveDispPanel (int track, int unit, MasterData& model);

    void resized() override;
    void updateAnimationState() override;
    void timerCallback (int timerId) override;

    void updateTrace();

    float getPosition() const noexcept { return position; }
    const juce::DrawablePath& getTrace() const noexcept { return trace; }
    const juce::DrawablePath& getCentreLine() const noexcept { return centreLine; }

private:
    void redrawShape() override {}

    juce::Rectangle<float> inner;
    juce::DrawablePath trace, centreLine;
    juce::Path tracePath;
    float lastPhase = -1.0f, level = 0.0f, position = 2.0f;
    bool started = false, restart = true, lastBipolar = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SahWaveDispPanel)
};

// An envelope's attack, hold and decay as a filled curve.
class EnvDispPanel : public ModDisplayBase
{
public:
    EnvDispPanel (int track, int unit, MasterData& model);

    void resized() override;

    // (curve, decay, hold, attack), then a redraw.
    void setValues (float curve, float decay, float hold, float attack);

    // The unstroked outline over the inner rectangle.
    static juce::Path envelopeShape (juce::Rectangle<float> inner, float attack, float hold, float decay, float curve);

    juce::Rectangle<float> getInner() const noexcept { return inner; }
    const juce::DrawablePath& getOutline() const noexcept { return outline; }
    const juce::DrawablePath& getFill() const noexcept { return fill; }

    void rebuildShape();

private:
    void redrawShape() override { rebuildShape(); }
    void showMovingParts (bool) override;

    juce::Rectangle<float> inner;
    juce::DrawablePath spare, outline, fill;
    float curve = 0.5f, attack = 0.0f, hold = 0.0f, decay = 0.5f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvDispPanel)
};
