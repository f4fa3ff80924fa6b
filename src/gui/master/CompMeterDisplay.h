#pragma once

#include "model/EffectSettings.h"
#include "model/Relaxed.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// What the track and master compressor displays share: the transfer curve
// (output over input level, bent at the threshold with the slope of the
// ratio) on a square-ruled grid, a dashed crosshair through the knee, a dot
// that rides the curve at the compressor's input level and a gain-reduction
// bar beside the plot. The two displays differ only in the proportions of
// their layout, their grid colour and the weight of the curve below the knee
// (CompDisplayStyle).

// The proportions of one display.
struct CompDisplayStyle
{
    float insetFactor;        // margin d round the plot, a fraction of the height
    float dotFactor;          // dot diameter, a fraction of the plot height or of the inner width
    bool dotFromPlotHeight;   // true: dotFactor × plot height; false: dotFactor × (width - 2d)
    float kneeThickness;      // the curve below the knee; 0 draws it at the line thickness
    juce::Colour gridColour;

    static CompDisplayStyle track() noexcept;    // the quick panel's per-track display
    static CompDisplayStyle master() noexcept;   // the master effects page's display
    static CompDisplayStyle gridTrack() noexcept; // the grid tracks' display: the track one with a smaller dot
};

// Where everything goes in a width × height display.
struct CompDisplayLayout
{
    juce::Rectangle<float> plot;          // x0, y0, Wp, Hp
    juce::Rectangle<float> meterColumn;
    juce::Rectangle<float> meterRect;     // the column inset on both sides
    juce::Rectangle<float> barArea;       // the reduction bar's room inside the meter
    float lineThickness = 1.0f;           // T
    float dotSize = 0.0f;                 // S

    static CompDisplayLayout compute (const CompDisplayStyle&, float width, float height) noexcept;
};

// The transfer curve of a threshold t and a ratio knob r (both 0..1) in a plot.
struct CompTransferCurve
{
    juce::Point<float> start, knee, end;
    float slope = 1.0f;                   // output rise per input rise above the knee

    // The ratio the knob sets: 1:1 at 0 to (nearly) 10:1 at 1, on the
    // program's exponential knob taper.
    static float ratioForKnob (float ratioKnob) noexcept;

    static CompTransferCurve compute (float threshold, float ratioKnob, juce::Rectangle<float> plot,
                                      float lineThickness) noexcept;
};

// The dot's place for a level: input position e (-60 dB at 0, +6 dB at 1)
// and output position o on the curve; e <= 0 hides the dot.
struct CompDotPosition
{
    float input = 0.0f, output = 0.0f;

    static CompDotPosition compute (float level, float threshold, float slope) noexcept;
};

// The smoothing of the polled meter values: the level jumps up to a new peak
// and falls a tenth of the way per poll (0.85 of itself when nothing came);
// the reduction moves half-way to the published figure per poll.
//
// After park() (the display hidden or disabled) the next poll takes the
// published figure as it is, so a display that comes back never shows a
// reduction that is not there.
class CompMeterFollower
{
public:
    // One poll with the values taken from the queue and the published figure;
    // true when the level or the reduction changed. Non-numbers are ignored.
    bool poll (const float* levels, int count, float publishedReduction) noexcept;
    void park() noexcept;

    float getLevel() const noexcept { return level; }
    float getReduction() const noexcept { return reduction; }

private:
    float level = 0.0f;
    float reduction = 0.0f;
    bool takeReductionDirectly = true;
};

//==============================================================================
// The display itself. It reads a compressor's meter queue and its published
// reduction figure (a relaxed atomic) on the message thread; the compressor
// never waits for it (the queue's writer only try-locks).
//
// Polling runs only while the display is showing and enabled: the watchdog
// timer parks it once a second otherwise, and a change of enablement,
// visibility or parent checks at once.
class CompMeterDisplay : public juce::Component,
                         public juce::MultiTimer
{
public:
    enum TimerId
    {
        settleTimer = 0,     // one-shot: a redraw after a layout or enablement change
        pollTimer = 1,       // takes the queue and the reduction figure
        redrawTimer = 2,     // redraws the moving parts when they changed
        startupTimer = 3,    // one-shot: the first redraw after construction
        watchdogTimer = 4    // parks or resumes polling
    };

    static constexpr int pollIntervalMs = 50;
    static constexpr int resumeIntervalMs = 60;
    static constexpr int watchdogIntervalMs = 1000;
    static constexpr int startupDelayMs = 1500;

    CompMeterDisplay (MeterQueue& queue, const Relaxed<float>& publishedReduction, const CompDisplayStyle& style);
    ~CompMeterDisplay() override;

    // The threshold and ratio knob values, 0..1 (held to the range; a
    // non-number keeps the previous value). Redraws the curve and crosshair.
    void setThresholdAndRatio (float threshold, float ratioKnob);

    void resized() override;
    void enablementChanged() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void timerCallback (int timerId) override;

    // One poll of the queue and the reduction figure (what the poll timer
    // does); sets the dirty flag when something changed.
    void pollMeters();
    // Redraws the dot and the bar from the smoothed values (enabled only).
    void updateMeter();
    // Starts or parks polling by whether the display is showing and enabled.
    void updatePolling();

    bool isPolling() const noexcept { return isTimerRunning (pollTimer); }
    bool isDirty() const noexcept { return dirty; }
    const CompMeterFollower& getFollower() const noexcept { return follower; }
    const CompDisplayLayout& getLayout() const noexcept { return layout; }
    const CompTransferCurve& getCurve() const noexcept { return transfer; }

    const juce::DrawablePath& getGridDrawable() const noexcept { return grid; }
    const juce::DrawablePath& getCurveDrawable() const noexcept { return curve; }
    const juce::DrawablePath& getBarDrawable() const noexcept { return bar; }
    const juce::DrawablePath& getCrosshairDrawable() const noexcept { return crosshair; }
    const juce::DrawablePath& getDotDrawable() const noexcept { return dot; }

private:
    void buildGrid();
    void rebuildCurve();

    MeterQueue& meterQueue;
    const Relaxed<float>& reductionFigure;
    const CompDisplayStyle style;

    float threshold = 1.0f, ratioKnob = 0.0f;
    CompDisplayLayout layout;
    CompTransferCurve transfer;
    CompMeterFollower follower;
    std::array<float, MeterQueue::capacity> levels {};
    bool dirty = false;

    juce::DrawablePath grid, curve, bar, crosshair, dot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompMeterDisplay)
};
