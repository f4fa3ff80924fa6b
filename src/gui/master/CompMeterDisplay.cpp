/*
 * Draws a compressor's transfer curve with a moving dot for the input level and a bar for the gain
 * reduction. New knob values or a new size rebuild the curve and crosshair at once, while dot and
 * bar depend on timers: one drains the meter queue into a follower that smooths the readings and
 * marks the display dirty on a change, another redraws when it is dirty. Both run only while the
 * component is enabled and showing, which a watchdog timer keeps rechecking.
 */
#include "gui/master/CompMeterDisplay.h"

#include "dsp/ExpTaper.h"

#include <cmath>

namespace
{
// A level below this after a reading counts as silence.
constexpr float compMeterSilence = 0.00005f;
// A reduction at or below this draws no bar.
constexpr float compBarThreshold = 0.00001f;

// A non-finite knob value keeps the previous one, so NaN never reaches the curve's coordinates;
// 1.4 becomes 1.
float compKnobValue (float value, float previous) noexcept
{
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : previous;
}
} // namespace

//==============================================================================
CompDisplayStyle CompDisplayStyle::track() noexcept
{
    return { 0.07f, 0.15f, true, 0.0f, juce::Colour (0xff484848) };
}

CompDisplayStyle CompDisplayStyle::master() noexcept
{
    return { 0.05f, 0.1f, false, 1.2f, juce::Colour (0xff434343) };
}

CompDisplayStyle CompDisplayStyle::gridTrack() noexcept
{
    return { 0.07f, 0.1f, false, 0.0f, juce::Colour (0xff484848) };
}

CompDisplayLayout CompDisplayLayout::compute (const CompDisplayStyle& style, float w, float h) noexcept
{
    CompDisplayLayout l;

    const float d = style.insetFactor * h;
    const float inner = juce::jmax (w - 2.0f * d, 0.0f);          // W'
    const float plotW = 0.9f * inner;
    const float plotH = juce::jmax (h - 2.0f * d, 0.0f);
    l.plot = { d, d, plotW, plotH };

    const float columnX = juce::jmin (w - 1.0f, d + plotW);
    // The column ends one pixel short of the right edge, not at the inset d. With insetFactor
    // 0.07, w = 200 and h = 100, d is 7, the plot is 167.4 wide and the column runs from 174.4 to
    // 199.
    const float columnW = juce::jmax (w - 1.0f - (d + plotW), 0.0f);
    l.meterColumn = { columnX, d, columnW, plotH };

    // At least 2 pixels stay free on each side, so a column of 4 pixels or less leaves the meter
    // no width.
    const float m = juce::jmax (columnW / 4.0f, 2.0f);
    const float meterW = juce::jmax (columnW - 2.0f * m, 0.0f);
    l.meterRect = { columnX + m, d, meterW, plotH };
    l.barArea = { columnX + m, d + 0.12f * plotH, meterW, 0.88f * plotH };

    l.lineThickness = juce::jlimit (1.0f, 4.0f, 0.015f * h);
    l.dotSize = style.dotFactor * (style.dotFromPlotHeight ? plotH : inner);
    return l;
}

float CompTransferCurve::ratioForKnob (float ratioKnob) noexcept
{
    return 1.0f + 9.0f * expCurve20 (ratioKnob);
}

CompTransferCurve CompTransferCurve::compute (float t, float r, juce::Rectangle<float> plot, float lineThickness) noexcept
{
    CompTransferCurve c;
    const float x0 = plot.getX(), y0 = plot.getY(), w = plot.getWidth(), h = plot.getHeight();

    // The floor of 1 keeps the slope at or below 1, so the curve never steepens above the
    // threshold.
    c.slope = 1.0f / juce::jmax (ratioForKnob (r), 1.0f);
    c.start = { x0, y0 + h };
    c.knee = { t * w + x0 - lineThickness * 0.5f, (1.0f - t) * h + y0 };
    // Full input comes out at t + (1 - t) * slope: t = 0.5 and slope 0.25 give 0.625, which puts
    // the end point 37.5 % of the plot height below its top.
    c.end = { x0 + w - lineThickness * 0.5f, juce::jmax (1.0f - ((1.0f - t) * c.slope + t), 0.0f) * h + y0 };
    return c;
}

CompDotPosition CompDotPosition::compute (float level, float threshold, float slope) noexcept
{
    const float dB = juce::jmax (-100.0f, 20.0f * std::log10 (juce::jmax (level, 0.001f)));
    // Maps -60 dB to 0 and +6 dB to 1, so level 1 gives 60 / 66 = 0.909. With threshold 0.5 and
    // slope 0.25 its output is 0.5 + 0.409 * 0.25 = 0.602.
    const float e = (dB + 60.0f) / 66.0f;
    return { e, e > threshold ? threshold + (e - threshold) * slope : e };
}

bool CompMeterFollower::poll (const float* levels, int count, float publishedReduction) noexcept
{
    const float oldLevel = level, oldReduction = reduction;

    if (count <= 0)
    {
        level *= 0.85f;
    }
    else
    {
        float peak = 0.0f;

        for (int i = 0; i < count; ++i)
            if (levels[i] > peak)   // a non-number never compares greater
                peak = levels[i];

        // A louder peak is taken at once, a quieter one approached by a tenth per poll: from 1.0
        // with a peak of 0.5 the level becomes 0.95.
        level = level > peak ? 0.1f * peak + 0.9f * level : peak;

        if (level < compMeterSilence)
            level = 0.0f;
    }

    // Each poll halves the distance to the published figure: from 0 towards 0.8 it gives 0.4, 0.6,
    // 0.7. A non-finite figure counts as no reduction.
    const float v = std::isfinite (publishedReduction) ? juce::jlimit (0.0f, 1.0f, publishedReduction) : 0.0f;
    reduction = takeReductionDirectly ? v : (v + reduction) * 0.5f;
    takeReductionDirectly = false;

    return level != oldLevel || reduction != oldReduction;
}

void CompMeterFollower::park() noexcept
{
    level = 0.0f;
    reduction = 0.0f;
    // Makes the next poll show the current reduction outright instead of gliding up from zero.
    takeReductionDirectly = true;
}

//==============================================================================
CompMeterDisplay::CompMeterDisplay (MeterQueue& queue, const Relaxed<float>& publishedReduction,
                                    const CompDisplayStyle& s)
    : meterQueue (queue), reductionFigure (publishedReduction), style (s)
{
    grid.setFill (style.gridColour);
    curve.setFill (juce::Colour (0xffe0e0e0));
    bar.setFill (juce::Colour (0xffa0a0a0));
    crosshair.setFill (juce::Colour (0xffcccccc));
    dot.setFill (juce::Colour (0xffffffff));

    // This is also the stacking order, from the grid at the back to the dot in front.
    for (auto* d : { &grid, &curve, &bar, &crosshair, &dot })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (d);
    }

    startTimer (startupTimer, startupDelayMs);
    startTimer (watchdogTimer, watchdogIntervalMs);
    updatePolling();
}

CompMeterDisplay::~CompMeterDisplay()
{
    // Relies on the timer ids being consecutive, with settleTimer the lowest and watchdogTimer the
    // highest.
    for (int id = settleTimer; id <= watchdogTimer; ++id)
        stopTimer (id);
}

void CompMeterDisplay::setThresholdAndRatio (float t, float r)
{
    threshold = compKnobValue (t, threshold);
    ratioKnob = compKnobValue (r, ratioKnob);
    rebuildCurve();
}

void CompMeterDisplay::rebuildCurve()
{
    transfer = CompTransferCurve::compute (threshold, ratioKnob, layout.plot, layout.lineThickness);

    // A style thickness of 0 means the line thickness that scales with the height.
    const float kneeThickness = style.kneeThickness > 0.0f ? style.kneeThickness : layout.lineThickness;
    juce::Path line;
    line.addLineSegment ({ transfer.start, transfer.knee }, kneeThickness);
    line.addLineSegment ({ transfer.knee, transfer.end }, layout.lineThickness);
    curve.setPath (line);

    // Each line is dashed on its own: a dash that ran past the end of one
    // line would otherwise be drawn on to the start of the next.
    const auto& p = layout.plot;
    // The minimum of 1 keeps the dash pattern from shrinking to zero length on a flat plot.
    const float dash = juce::jmax (0.05f * p.getHeight(), 1.0f);
    const float dashes[] = { dash, dash };
    juce::Path cross;

    for (auto line : { juce::Line<float> (transfer.knee.x, p.getY(), transfer.knee.x, p.getBottom()),
                       juce::Line<float> (p.getX(), transfer.knee.y, p.getRight(), transfer.knee.y) })
    {
        juce::Path single, dashed;
        single.startNewSubPath (line.getStart());
        single.lineTo (line.getEnd());
        juce::PathStrokeType (0.5f).createDashedStroke (dashed, single, dashes, 2);
        cross.addPath (dashed);
    }

    crosshair.setPath (cross);
}

void CompMeterDisplay::buildGrid()
{
    const auto& p = layout.plot;
    juce::Path lines;

    for (int k = 1; k <= 7; ++k)
    {
        const float x = p.getX() + (float) k * p.getWidth() / 8.0f;
        const float y = p.getY() + (float) k * p.getHeight() / 8.0f;
        lines.addLineSegment ({ x, p.getY(), x, p.getBottom() }, 0.5f);
        lines.addLineSegment ({ p.getX(), y, p.getRight(), y }, 0.5f);
    }

    // The meter's frame belongs to the grid path, so it stays visible while the display is
    // disabled.
    juce::Path meter;
    meter.addRectangle (layout.meterRect);
    juce::Path meterOutline;
    juce::PathStrokeType (0.5f).createStrokedPath (meterOutline, meter);
    lines.addPath (meterOutline);

    grid.setPath (lines);
}

void CompMeterDisplay::resized()
{
    // Must come first, as both rebuilds read the layout.
    layout = CompDisplayLayout::compute (style, (float) getWidth(), (float) getHeight());
    buildGrid();
    rebuildCurve();
    // Dot and bar still have their old geometry. Each further resize restarts this countdown, so
    // they are marked for redrawing 100 ms after the last one, even if the level has not changed.
    startTimer (settleTimer, 100);
}

void CompMeterDisplay::enablementChanged()
{
    const bool enabled = isEnabled();

    for (auto* d : { &curve, &bar, &crosshair, &dot })
        d->setVisible (enabled);

    startTimer (settleTimer, 10);
    // Runs after the loop above because it has the last word on the dot, hiding it again when the
    // component is enabled but not showing.
    updatePolling();
}

void CompMeterDisplay::visibilityChanged()
{
    updatePolling();
}

void CompMeterDisplay::parentHierarchyChanged()
{
    updatePolling();
}

void CompMeterDisplay::updatePolling()
{
    if (isShowing() && isEnabled())
    {
        if (! isTimerRunning (pollTimer))
        {
            // What piled up while parked is old news: the first reading after
            // the return is taken from values that arrive from now on.
            meterQueue.takeAll (levels.data(), (int) levels.size());
            startTimer (pollTimer, resumeIntervalMs);
            startTimer (redrawTimer, resumeIntervalMs);
        }

        dot.setVisible (true);
    }
    else
    {
        if (isTimerRunning (pollTimer) || isTimerRunning (redrawTimer))
        {
            stopTimer (pollTimer);
            stopTimer (redrawTimer);
        }

        dot.setVisible (false);
        follower.park();
    }
}

void CompMeterDisplay::pollMeters()
{
    const int count = meterQueue.takeAll (levels.data(), (int) levels.size());

    // Only ever sets the flag, so a change seen between two redraws is not lost when a later poll
    // finds none.
    if (follower.poll (levels.data(), count, reductionFigure.load()))
        dirty = true;
}

void CompMeterDisplay::updateMeter()
{
    if (! isEnabled())
        return;

    const auto position = CompDotPosition::compute (follower.getLevel(), threshold, transfer.slope);
    const auto& p = layout.plot;
    juce::Path dotPath;

    // At the bottom of the scale the path stays empty, which removes the previous dot.
    if (position.input > 0.0f)
    {
        const juce::Point<float> centre { position.input * p.getWidth() + p.getX(),
                                          (1.0f - position.output) * p.getHeight() + p.getY() };
        dotPath.addEllipse (juce::Rectangle<float> (layout.dotSize, layout.dotSize).withCentre (centre));
    }

    dot.setPath (dotPath);

    juce::Path barPath;
    const float r = follower.getReduction();

    // The bar hangs from the top of its area and grows downwards with the reduction.
    if (r > compBarThreshold)
        barPath.addRectangle (layout.barArea.withHeight (r * layout.barArea.getHeight()));

    bar.setPath (barPath);
}

void CompMeterDisplay::timerCallback (int timerId)
{
    switch (timerId)
    {
        case settleTimer:
        case startupTimer:
            // Timers repeat until stopped, so this makes both of them one-shot.
            stopTimer (timerId);
            dirty = true;
            break;

        case pollTimer:
            pollMeters();
            break;

        case redrawTimer:
            if (dirty)
            {
                dirty = false;
                updateMeter();
            }
            break;

        case watchdogTimer:
            // Hiding a parent changes isShowing without calling visibilityChanged here, so only
            // this regular check notices it.
            updatePolling();
            break;

        default:
            break;
    }
}
