#include "gui/grid/ModSourceDisplays.h"

#include "grid/GridModEngines.h"
#include "gui/grid/ModSourceUnits.h"
#include "model/MasterData.h"

#include <cmath>

namespace
{
// Enough points that the stepped waveforms keep their edges.
constexpr size_t lfoWaveTablePoints = 1024;

void addModDisplayRect (juce::Path& p, juce::Rectangle<float> r)
{
    if (r.getWidth() > 0.0f && r.getHeight() > 0.0f)
        p.addRectangle (r);
}

juce::Path modDisplayBackground (int width, int height)
{
    juce::Path p;
    const float w = (float) juce::jmax (width - 1, 0), h = (float) juce::jmax (height - 1, 0);
    if (w > 0.0f && h > 0.0f)
        p.addRoundedRectangle (0.5f, 0.5f, w, h, 4.0f);
    return p;
}

juce::Path modDisplayStroke (const juce::Path& line, float thickness)
{
    juce::Path out;
    juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (out, line);
    return out;
}

GridModSource& modDisplayRecord (MasterData& model, int track, int kind, int unit)
{
    auto& record = model.gridTracks[(size_t) juce::jlimit (0, 15, track)];
    const auto u = (size_t) juce::jlimit (0, 1, unit);

    switch (kind)
    {
        case 0: return record.lfo[u];
        case 1: return record.lfo2d[u];
        default: return record.sampleHold[u];
    }
}
} // namespace

//==============================================================================
LfoWaveTables::LfoWaveTables()
{
    for (int n = 0; n < numWaveforms; ++n)
        tables[(size_t) n].initialise ([n] (float x) { return KelLfoEngine::waveform (n, x); }, 0.0f, 1.0f, lfoWaveTablePoints);

    shaper.initialise ([] (float x) { return std::tanh (1.5f * x) / std::tanh (1.5f); }, -1.0f, 1.0f, 128);
}

float LfoWaveTables::wave (int n, float x) const noexcept
{
    if (! juce::isPositiveAndBelow (n, numWaveforms))
        return 0.0f;

    return tables[(size_t) n].processSample (juce::jlimit (0.0f, 1.0f, x));
}

//==============================================================================
ModDisplayBase::ModDisplayBase (int t, int u, MasterData& m)
    : track (juce::jlimit (0, 15, t)), unit (juce::jlimit (0, 1, u)), model (m)
{
    background.setFill (juce::Colour (0xff0c0c0c));
    background.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (background);
    startTimer (watchdogTimer, 1000);
}

ModDisplayBase::~ModDisplayBase()
{
    for (int id = followTimer; id <= requestTimer; ++id)
        stopTimer (id);
}

bool ModDisplayBase::isEnabledAll() const
{
    for (auto* c = static_cast<const juce::Component*> (this); c != nullptr; c = c->getParentComponent())
        if (! c->isEnabled())
            return false;

    return true;
}

void ModDisplayBase::updateAnimationState()
{
    active = isShowing() && isEnabledAll();
    showMovingParts (active);

    if (active)
    {
        for (int id : { followTimer, redrawTimer })
            if (! isTimerRunning (id))
                startTimer (id, frameMs);

        redrawShape();
    }
    else
    {
        stopTimer (followTimer);
        stopTimer (redrawTimer);
    }
}

void ModDisplayBase::timerCallback (int timerId)
{
    switch (timerId)
    {
        case followTimer:
            followLiveValues();
            break;

        case redrawTimer:
            if (redrawPending)
            {
                redrawPending = false;
                redrawShape();
            }
            break;

        case watchdogTimer:
            if (isShowing() && isEnabledAll() != active)
                updateAnimationState();
            else if (! isShowing() && active)
                updateAnimationState();
            break;

        case requestTimer:
            stopTimer (requestTimer);
            redrawShape();
            break;

        default:
            break;
    }
}

//==============================================================================
LfoWaveDispPanel::LfoWaveDispPanel (int t, int u, MasterData& m) : ModDisplayBase (t, u, m)
{
    wave.setFill (juce::Colour (0xff3ea8fb));
    dot.setFill (juce::Colour (0xffe0e0e0));
    centreLine.setFill (juce::Colour (0xff404040));

    for (auto* d : { &spare, &centreLine, &wave, &dot })
    {
        d->setInterceptsMouseClicks (false, false);
        addChildComponent (d);
    }
}

std::array<float, LfoWaveDispPanel::numPoints> LfoWaveDispPanel::waveValues (const LfoDisplaySettings& s,
                                                                          const LfoWaveTables& tables)
{
    std::array<float, numPoints> out {};
    const float base = s.options[0] ? (1.0f - s.depth) * 0.5f : 0.0f;

    for (int i = 0; i < numPoints; ++i)
    {
        const float m = juce::jmin ((float) i * 0.007874f, 1.0f);
        const float u = std::fmod (s.phase + m, 1.0f);
        float v = tables.wave (s.waveform, u);

        if (s.options[1]) v = 1.0f - v;
        if (s.options[2]) v = v * v;
        if (s.options[3]) v = tables.shape (v);

        const float value = (v + s.offset) * s.depth + base;
        out[(size_t) i] = std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
    }

    return out;
}

int LfoWaveDispPanel::dotIndex (float phase) noexcept
{
    if (! std::isfinite (phase))
        return 0;

    return juce::jlimit (0, numPoints - 1, (int) juce::jlimit (-1.0f, 1000.0f, phase * (float) numPoints));
}

void LfoWaveDispPanel::resized()
{
    background.setPath (modDisplayBackground (getWidth(), getHeight()));

    const auto box = juce::Rectangle<float> (0.5f, 0.5f, (float) juce::jmax (getWidth() - 1, 0), (float) juce::jmax (getHeight() - 1, 0));
    inner = box.reduced (juce::jmax (0.02f * (float) getWidth(), 1.0f), juce::jmax (0.12f * (float) getHeight(), 1.0f));
    inner.setSize (juce::jmax (0.0f, inner.getWidth()), juce::jmax (0.0f, inner.getHeight()));
    dotRadius = juce::jlimit (1.0f, 20.0f, 0.065f * inner.getHeight());

    juce::Path line;
    addModDisplayRect (line, { inner.getX(), inner.getY() + 0.5f * inner.getHeight() - 0.25f, inner.getWidth(), 0.5f });
    centreLine.setPath (line);

    rebuildWavePath();
    lastPhase = -2.0f;
    followLiveValues();
}

void LfoWaveDispPanel::rebuildWavePath()
{
    auto* owner = findParentComponentOfClass<LfoUnitPanel>();

    if (! (inner.getWidth() > 0.0f) || ! isEnabledAll() || owner == nullptr)
    {
        wave.setPath ({});
        return;
    }

    const auto s = owner->getDisplaySettings();

    // A waveform index from a damaged state names no wave: nothing is drawn.
    if (! juce::isPositiveAndBelow (s.waveform, LfoWaveTables::numWaveforms))
    {
        wave.setPath ({});
        return;
    }

    wave.setVisible (true);
    centreLine.setVisible (s.options[0]);
    values = waveValues (s, *tables);

    juce::Path line;
    for (int i = 0; i < numPoints; ++i)
    {
        const float m = juce::jmin ((float) i * 0.007874f, 1.0f);
        const juce::Point<float> p (inner.getX() + m * inner.getWidth(), inner.getY() + (1.0f - values[(size_t) i]) * inner.getHeight());

        if (i == 0)
            line.startNewSubPath (p);
        else
            line.lineTo (p);
    }

    wave.setPath (modDisplayStroke (line, 1.5f));
}

void LfoWaveDispPanel::followLiveValues()
{
    const float phase = modDisplayRecord (model, track, 0, unit).displayPhase;

    if (phase == lastPhase)
        return;

    lastPhase = phase;
    juce::Path p;

    if (phase >= 0.0f && std::isfinite (phase))
    {
        const int j = dotIndex (phase);
        const float x = inner.getX() + juce::jmin (phase, 1.0f) * inner.getWidth();
        const float y = inner.getY() + (1.0f - values[(size_t) j]) * inner.getHeight();
        p.addEllipse (x - dotRadius, y - dotRadius, 2.0f * dotRadius, 2.0f * dotRadius);
    }

    dot.setPath (p);
}

void LfoWaveDispPanel::showMovingParts (bool on)
{
    wave.setVisible (on);
    dot.setVisible (on);
}

//==============================================================================
TwoDLfoWaveDispPanel::TwoDLfoWaveDispPanel (int t, int u, MasterData& m) : ModDisplayBase (t, u, m)
{
    shape.setFill (juce::Colour (0xff8a75fe));
    dot.setFill (juce::Colour (0xffe0e0e0));
    crosshair.setFill (juce::Colour (0xff404040));

    addAndMakeVisible (crosshair);
    for (auto* d : { &crosshair, &shape, &dot })
    {
        d->setInterceptsMouseClicks (false, false);
        if (d != &crosshair)
            addChildComponent (d);
    }
}

void TwoDLfoWaveDispPanel::addTwoDLfoShape (juce::Path& path, int shapeIndex, juce::Rectangle<float> sq, float q, float d)
{
    if (shapeIndex < 0 || shapeIndex > 5)
        return;

    constexpr float pi = juce::MathConstants<float>::pi;
    const float s = sq.getWidth();

    for (int i = 0; i <= 100; ++i)
    {
        const float theta = 6.2831855f * (float) i * 0.01f;
        float X = 0.0f, Y = 0.0f;

        switch (shapeIndex)
        {
            case 0: X = std::sin (theta + 3.14f * q); Y = std::sin (2.0f * theta); break;
            case 1: X = std::pow (std::cos (theta + pi * q), 3.0f); Y = std::pow (std::sin (theta - pi * q), 3.0f); break;
            case 2:
                X = 0.666667f * std::cos (theta + pi * q) + 0.333333f * std::cos (-2.000003f * theta);
                Y = 0.666667f * std::sin (theta - pi * q) + 0.333333f * std::sin (-2.000003f * theta);
                break;
            case 3:
            {
                const float rho = 0.7f * std::cos (theta) + 0.3f;
                X = rho * std::cos (theta + 2.0f * pi * q);
                Y = rho * std::sin (theta - 2.0f * pi * q);
                break;
            }
            case 4: X = std::cos (theta + pi * q); Y = std::sin (theta - pi * q); break;
            default:
            {
                const float a = 0.5f * pi * q;
                X = 0.8f * std::cos (theta + a) - 0.2f * std::cos (4.0f * theta);
                Y = 0.8f * std::sin (theta - a) - 0.2f * std::sin (4.0f * theta);
                break;
            }
        }

        const juce::Point<float> p (sq.getX() + s * (X * d * 0.5f + 0.5f), sq.getY() + s * (1.0f - (Y * d * 0.5f + 0.5f)));

        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
}

void TwoDLfoWaveDispPanel::resized()
{
    background.setPath (modDisplayBackground (getWidth(), getHeight()));

    const float side = (float) juce::jmax (getHeight() - 1, 0);
    square = { ((float) juce::jmax (getWidth() - 1, 0)) / 2.0f + 0.5f - side / 2.0f, 0.5f, side, side };
    dotRadius = juce::jlimit (1.0f, 20.0f, 0.06f * side);

    juce::Path cross;
    addModDisplayRect (cross, { square.getX(), square.getCentreY() - 0.25f, side, 0.5f });
    addModDisplayRect (cross, { square.getCentreX() - 0.25f, square.getY(), 0.5f, side });
    crosshair.setPath (cross);

    rebuildShapePath();
    updateDot();
}

void TwoDLfoWaveDispPanel::rebuildShapePath()
{
    if (! isEnabledAll() || ! (square.getWidth() > 0.0f))
    {
        shape.setPath ({});
        return;
    }

    const auto& r = modDisplayRecord (model, track, 1, unit);
    juce::Path line;
    addTwoDLfoShape (line, r.whole ('b'), square, r.get ('g'), r.get ('h'));
    shape.setPath (modDisplayStroke (line, juce::jlimit (1.0f, 2.0f, 0.018f * square.getWidth())));
}

void TwoDLfoWaveDispPanel::updateDot()
{
    juce::Path p;

    if (isEnabledAll())
    {
        const auto& r = modDisplayRecord (model, track, 1, unit);
        const float X = juce::jlimit (-1.0f, 1.0f, (float) r.displayX), Y = juce::jlimit (-1.0f, 1.0f, (float) r.displayY);
        const float side = square.getWidth();
        const juce::Point<float> c (square.getX() + (X * 0.5f + 0.5f) * side, square.getY() + (1.0f - (Y * 0.5f + 0.5f)) * side);
        if (std::isfinite (c.x) && std::isfinite (c.y))
            p.addEllipse (c.x - dotRadius, c.y - dotRadius, 2.0f * dotRadius, 2.0f * dotRadius);
    }

    dot.setPath (p);
}

void TwoDLfoWaveDispPanel::showMovingParts (bool on)
{
    shape.setVisible (on);
    dot.setVisible (on);
}

//==============================================================================
SahWaveDispPanel::SahWaveDispPanel (int t, int u, MasterData& m) : ModDisplayBase (t, u, m)
{
    trace.setFill (juce::Colour (0xfff58133));
    centreLine.setFill (juce::Colour (0xff404040));

    for (auto* d : { &centreLine, &trace })
    {
        d->setInterceptsMouseClicks (false, false);
        addChildComponent (d);
    }
}

void SahWaveDispPanel::resized()
{
    background.setPath (modDisplayBackground (getWidth(), getHeight()));

    const auto box = juce::Rectangle<float> (0.5f, 0.5f, (float) juce::jmax (getWidth() - 1, 0), (float) juce::jmax (getHeight() - 1, 0));
    inner = box.reduced (juce::jmax (0.02f * (float) getWidth(), 1.0f), juce::jmax (0.12f * (float) getHeight(), 1.0f));
    inner.setSize (juce::jmax (0.0f, inner.getWidth()), juce::jmax (0.0f, inner.getHeight()));

    juce::Path line;
    addModDisplayRect (line, { inner.getX(), inner.getY() + 0.5f * inner.getHeight() - 0.25f, inner.getWidth(), 0.5f });
    centreLine.setPath (line);

    restart = true;
    updateTrace();
}

void SahWaveDispPanel::updateAnimationState()
{
    active = isShowing() && isEnabledAll();
    trace.setVisible (active);

    if (active)
    {
        if (! isTimerRunning (followTimer))
        {
            // The next tick starts a fresh trace.
            position = 1.1f;
            startTimer (followTimer, frameMs);
        }
    }
    else
    {
        stopTimer (followTimer);
    }

    if (! isTimerRunning (redrawTimer))
        startTimer (redrawTimer, 1000);
}

void SahWaveDispPanel::timerCallback (int timerId)
{
    if (timerId == followTimer)
        updateTrace();
    else if (timerId == redrawTimer)
        updateAnimationState();
    else
        ModDisplayBase::timerCallback (timerId);
}

void SahWaveDispPanel::updateTrace()
{
    const auto& r = modDisplayRecord (model, track, 2, unit);
    const bool bipolar = r.flag ('d');

    if (bipolar != lastBipolar)
    {
        centreLine.setVisible (bipolar);
        lastBipolar = bipolar;
    }

    const float phase = r.displayPhase;

    if (phase != lastPhase && std::isfinite (phase))
    {
        const float held = r.displayValue;
        level = std::isfinite (held) ? juce::jlimit (0.0f, 1.0f, held) : 0.0f;
        lastPhase = juce::jlimit (1.0e-8f, 1.0f, phase);
        started = true;
    }

    if (restart)
    {
        position = 2.0f;
        restart = false;
    }

    if (! started)
        return;

    position += traceStep;
    const float y = inner.getY() + (1.0f - level) * inner.getHeight();

    if (position > 0.99f || tracePath.isEmpty())
    {
        position = 0.0f;
        tracePath.clear();
        tracePath.startNewSubPath (inner.getX(), y);
    }
    else
    {
        tracePath.lineTo (inner.getX() + position * inner.getWidth(), y);
    }

    trace.setPath (modDisplayStroke (tracePath, juce::jlimit (1.0f, 2.0f, 0.06f * inner.getHeight())));
}

//==============================================================================
EnvDispPanel::EnvDispPanel (int t, int u, MasterData& m) : ModDisplayBase (t, u, m)
{
    fill.setFill (juce::Colour (0x40e85377));
    outline.setFill (juce::Colour (0xffe85377));

    for (auto* d : { &spare, &fill, &outline })
    {
        d->setInterceptsMouseClicks (false, false);
        addChildComponent (d);
    }
}

void EnvDispPanel::setValues (float c, float d, float h, float a)
{
    const auto unitValue = [] (float v, float previous) { return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : previous; };
    curve = unitValue (c, curve);
    decay = unitValue (d, decay);
    hold = unitValue (h, hold);
    attack = unitValue (a, attack);
    rebuildShape();
}

juce::Path EnvDispPanel::envelopeShape (juce::Rectangle<float> in, float A, float Hd, float D, float c)
{
    const float x0 = in.getX(), W = in.getWidth(), top = in.getY(), bottom = in.getBottom();
    const float xa = x0 + 0.3f * A * W;
    const float xh = xa + 0.35f * Hd * W;
    const float xd = xh + 0.35f * D * W;
    const float o = (1.0f - c) * 0.949999f + 1.0e-6f;

    juce::Path p;
    p.startNewSubPath (x0, bottom);
    p.cubicTo (x0, bottom, x0 + (xa - x0) * o, top * 0.5f, xa, top);
    p.lineTo (xh, top);
    p.cubicTo (xh, top, xh + (xd - xh) * o, bottom + 0.03f * in.getHeight(), xd, bottom);
    return p;
}

void EnvDispPanel::resized()
{
    background.setPath (modDisplayBackground (getWidth(), getHeight()));

    const auto box = juce::Rectangle<float> (0.5f, 0.5f, (float) juce::jmax (getWidth() - 1, 0), (float) juce::jmax (getHeight() - 1, 0));
    inner = box.reduced (juce::jmax (0.04f * (float) getWidth(), 1.0f), juce::jmax (0.1f * (float) getHeight(), 1.0f));
    inner.setSize (juce::jmax (0.0f, inner.getWidth()), juce::jmax (0.0f, inner.getHeight()));
    rebuildShape();
}

void EnvDispPanel::rebuildShape()
{
    const auto shape = envelopeShape (inner, attack, hold, decay, curve);
    fill.setPath (shape);
    outline.setPath (modDisplayStroke (shape, 1.5f));
}

void EnvDispPanel::showMovingParts (bool on)
{
    fill.setVisible (on);
    outline.setVisible (on);
}
