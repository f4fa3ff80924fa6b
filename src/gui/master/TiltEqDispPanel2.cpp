/*
 * Turns three knob values into the drawn response of a low and a high shelf, and turns pointer
 * positions back into knob values. New values pass through setValues to updateResponse, which
 * fills the magnitude table; rebuildPath draws from that table and ends in updateMarker, so a
 * resize needs no filter maths. In the other direction the mouse handlers note the position, and a
 * deferred callback sets the owner's knobs, whose change is expected to come back as new values.
 * The static functions hold the filter and geometry rules and touch no component state.
 */
#include "gui/master/TiltEqDispPanel2.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace
{
// The curve's vertical scale: +12.9 dB at 5 % of the height, -12.9 dB at 95 %.
constexpr double tiltDisplayRangeDb = 12.9;

// Minor verticals on an axis from 25 Hz to 20 kHz (x / W = ln (f / 25) / ln 800),
// in 256ths of the width: 40..90 Hz, 200..900 Hz, 2..9 kHz.
constexpr float tiltMinorGridPositions[] = {
    18.013f, 26.565f, 33.553f, 39.461f, 44.5789f, 49.093f,
    79.696f, 95.2356f, 106.2613f, 114.8134f, 121.801f, 127.7089f, 132.8266f, 137.3407f,
    167.944f, 183.4837f, 194.5094f, 203.0615f, 210.0491f, 215.957f, 221.0747f, 225.5888f
};

// 100 Hz, 1 kHz, 10 kHz on the same axis.
constexpr float tiltMajorGridPositions[] = { 0.20755371f, 0.5522684f, 0.8969809f };

// Keeps non-finite input out of the stored state by returning the previous value. The test is
// needed because jlimit would pass a NaN through; a finite 1.3 becomes 1.
float tiltKnobValue (float value, float previous) noexcept
{
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : previous;
}

double tiltGainFactor (double dB) noexcept
{
    return dB <= -100.0 ? 0.0 : std::pow (10.0, dB * 0.05);
}

struct TiltShelves
{
    juce::dsp::IIR::Coefficients<double> low, high;
};

// Builds both shelves around one corner with opposite gains, which makes the curve tilt. A tilt of
// 0.5 gives 0 dB on both sides and so a flat line; 0.75 gives -6 dB below and +6 dB above the
// corner; 1 gives -12 and +12.
TiltShelves tiltShelvesFor (float qValue, float tiltValue, float frequencyValue)
{
    using Coefficients = juce::dsp::IIR::ArrayCoefficients<double>;

    // Knob values from 0 to 1 give at least 50 Hz, so this floor acts only on values below that
    // range, which responseDb passes on unchecked.
    const double fc = juce::jmax (TiltEqDispPanel2::cornerFrequency (frequencyValue), 20.0);
    const double q = 0.52 * qValue + 0.38;
    const double lowDb = -12.0 + 24.0 * (1.0 - tiltValue);
    const double highDb = -12.0 + 24.0 * tiltValue;
    const double rate = TiltEqDispPanel2::displaySampleRate;

    return { juce::dsp::IIR::Coefficients<double> (Coefficients::makeLowShelf (rate, fc, q, tiltGainFactor (lowDb))),
             juce::dsp::IIR::Coefficients<double> (Coefficients::makeHighShelf (rate, juce::jmin (fc, rate * 0.5), q,
                                                                               tiltGainFactor (highDb))) };
}

// The floor of -100 dB also covers a magnitude of zero, whose logarithm would put an infinite
// coordinate into the path.
double tiltMagnitudeToDb (double magnitude) noexcept
{
    return magnitude > 0.0 ? juce::jmax (-100.0, 20.0 * std::log10 (magnitude)) : -100.0;
}

void addTiltStrip (juce::Path& path, float x1, float y1, float x2, float y2, float thickness)
{
    path.addLineSegment ({ x1, y1, x2, y2 }, thickness);
}
} // namespace

//==============================================================================
// The live display's horizontal step per analysis point: the 80 points span
// 1.0428 widths, so the curve always reaches past the right edge. The grid
// twin's shorter step ends inside and adds one point beyond instead.
TiltEqDispPanel2::Style TiltEqDispPanel2::Style::live() noexcept
{
    return { 0.0132, false, 1.0f, juce::Colour (0xff454545), juce::Colour (0xff656565), false, true };
}

TiltEqDispPanel2::Style TiltEqDispPanel2::Style::grid() noexcept
{
    return { 0.013, true, 1.2f, juce::Colour (0xff3a3a3a), juce::Colour (0xff555555), true, false };
}

TiltEqDispPanel2::TiltEqDispPanel2() : TiltEqDispPanel2 (Style::live()) {}

TiltEqDispPanel2::TiltEqDispPanel2 (const Style& s) : style (s)
{
    curveLine.preallocateSpace (1024);

    gridMinor.setFill (style.minorGrid);
    gridMajor.setFill (style.majorGrid);
    curve.setFill (juce::Colour (0xffffffff));
    handle.setFill (juce::Colour (0xfffaca55));

    // The list order is the stacking order, so the handle lies on top. The drawables ignore the
    // mouse so that presses reach this component's own handlers.
    for (auto* d : { &gridMinor, &gridMajor, &curve, &handle })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (d);
    }
}

TiltEqDispPanel2::~TiltEqDispPanel2()
{
    // Drops a pointer update that is still queued while the members it would use exist.
    cancelPendingUpdate();
}

// Interpolates between logarithms, so equal knob steps are equal frequency ratios: 0.5 gives the
// geometric mean of the bounds, about 775 Hz.
double TiltEqDispPanel2::cornerFrequency (float frequencyValue) noexcept
{
    const double lowLog = std::log ((double) lowBoundHz), highLog = std::log ((double) highBoundHz);
    return std::exp (lowLog + (highLog - lowLog) * (double) frequencyValue);
}

// The factor is about 1/79, so index 79, the last of the 80 points, lands just under 21 kHz.
double TiltEqDispPanel2::analysisFrequency (int index) noexcept
{
    const double lowLog = std::log (20.0), highLog = std::log (21000.0);
    return std::exp (lowLog + index * 0.0126582 * (highLog - lowLog));
}

// The shelves act in series, so their magnitudes multiply. Each call builds the coefficients anew,
// whereas updateResponse builds them once for its whole table.
double TiltEqDispPanel2::responseDb (float qValue, float tiltValue, float frequencyValue, double frequencyHz)
{
    const auto shelves = tiltShelvesFor (qValue, tiltValue, frequencyValue);
    const auto rate = displaySampleRate;
    return tiltMagnitudeToDb (shelves.low.getMagnitudeForFrequency (frequencyHz, rate)
                              * shelves.high.getMagnitudeForFrequency (frequencyHz, rate));
}

TiltEqDispPanel2::Handle TiltEqDispPanel2::handleFor (float width, float height, float frequencyValue,
                                                      float tiltValue) noexcept
{
    return handleFor (Style::live(), width, height, frequencyValue, tiltValue);
}

// hitArea is centred on the point the knob values give and may hang over the edges; drawn is the
// same disc pushed inside. In a 200 by 100 display the size is 16.5: at frequency 0 hitArea starts
// at x = -8.25, while drawn starts at 0.5 in the live style and at 0 in the grid style. An empty
// display returns size 0, which callers test for.
TiltEqDispPanel2::Handle TiltEqDispPanel2::handleFor (const Style& style, float width, float height, float frequencyValue,
                                                      float tiltValue) noexcept
{
    Handle h;

    if (width <= 0.0f || height <= 0.0f)
        return h;

    h.size = handleSizeFactor * height;
    h.hitArea = { width * frequencyValue - h.size * 0.5f, (1.0f - tiltValue) * height - h.size * 0.5f, h.size, h.size };

    if (style.handleInOwnArea)
    {
        const float w = juce::jmin (width, h.size), hh = juce::jmin (height, h.size);
        h.drawn = { juce::jlimit (0.0f, juce::jmax (width - h.size, 0.0f), h.hitArea.getX()),
                    juce::jlimit (0.0f, juce::jmax (height - h.size, 0.0f), h.hitArea.getY()), w, hh };
        return h;
    }

    // The drawn ellipse shrinks to the display when the display is the
    // narrower, and its clamp range is measured with the size it is drawn at,
    // so the range can never turn over.
    const float w = juce::jmax (0.0f, juce::jmin (width - 1.0f, h.size));
    const float hh = juce::jmax (0.0f, juce::jmin (height - 1.0f, h.size));
    // The half pixel at each end leaves room for the one-pixel ring that updateMarker strokes
    // along the edge: at width 200 maxX is 183, so the disc ends at 199.5.
    const float maxX = juce::jmax (0.5f, juce::jmax (width - 1.0f, 0.0f) - w + 0.5f);
    const float maxY = juce::jmax (0.5f, juce::jmax (height - 1.0f, 0.0f) - hh + 0.5f);

    h.drawn = { juce::jlimit (0.5f, maxX, h.hitArea.getX()), juce::jlimit (0.5f, maxY, h.hitArea.getY()), w, hh };
    return h;
}

std::optional<TiltEqDispPanel2::KnobValues> TiltEqDispPanel2::knobValuesFor (juce::Point<float> position, float width,
                                                                            float height) noexcept
{
    // A display that cannot hold its handle gives no sensible position, and a
    // non-number must never reach a knob and through it a host parameter.
    const float handleSize = handleSizeFactor * height;

    // Written as a negated conjunction so that a NaN size is rejected too.
    if (! (width > 0.0f && height > 0.0f && width >= handleSize && height >= handleSize))
        return std::nullopt;

    if (! (std::isfinite (position.x) && std::isfinite (position.y)))
        return std::nullopt;

    // A drag can leave the display, so both ratios are held to 0..1. The tilt is flipped because y
    // grows downwards: (50, 25) in a 200 by 100 display gives frequency 0.25 and tilt 0.75.
    const double u = juce::jlimit (0.0, 1.0, (double) position.x / width);
    const double v = juce::jlimit (0.0, 1.0, (double) position.y / height);
    return KnobValues { u, 1.0 - v };
}

//==============================================================================
void TiltEqDispPanel2::setValues (float q, float tilt, float frequency)
{
    qValue = tiltKnobValue (q, qValue);
    tiltValue = tiltKnobValue (tilt, tiltValue);
    frequencyValue = tiltKnobValue (frequency, frequencyValue);
    updateResponse();
}

void TiltEqDispPanel2::updateResponse()
{
    const auto shelves = tiltShelvesFor (qValue, tiltValue, frequencyValue);

    for (int i = 0; i < numPoints; ++i)
    {
        const double f = analysisFrequency (i);
        magnitudes[(size_t) i] = shelves.low.getMagnitudeForFrequency (f, displaySampleRate)
                                 * shelves.high.getMagnitudeForFrequency (f, displaySampleRate);
    }

    rebuildPath();
}

void TiltEqDispPanel2::rebuildPath()
{
    const float W = (float) juce::jmax (getWidth() - 2, 0);
    const float H = (float) juce::jmax (getHeight() - 2, 0);

    curveLine.clear();

    // Only the analysis points are drawn: the last lies past the right edge,
    // so the curve spans the whole width.
    for (int i = 0; i < numPoints; ++i)
    {
        const double dB = tiltMagnitudeToDb (magnitudes[(size_t) i]);
        const auto x = (float) (W * style.curveStep * i);
        // 0 dB lands at 0.5 H and +12 dB at about 0.081 H. Nothing is clamped: before the first
        // updateResponse the table holds zeros, which count as -100 dB and put the line about 3.99
        // H down, below the display.
        const auto y = (float) ((1.0 - ((dB + tiltDisplayRangeDb) * 0.9 / (2.0 * tiltDisplayRangeDb) + 0.05)) * H);

        if (i == 0)
            curveLine.startNewSubPath (x, y);
        else
            curveLine.lineTo (x, y);
    }

    // With the grid style's step the last point is at 79 × 0.013 = 1.027 W, and the extension runs
    // level from there to 1.127 W.
    if (style.extendEnd && ! curveLine.isEmpty())
    {
        const auto last = curveLine.getCurrentPosition();
        curveLine.lineTo (last.x + 0.1f * W, last.y);
    }

    juce::Path outline;
    // The drawable is given only a fill, so the line is first converted to the outline of its
    // stroke; curveLine keeps the centre line.
    juce::PathStrokeType (style.curveThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, curveLine);
    curve.setPath (outline);

    updateMarker();
}

void TiltEqDispPanel2::buildGrid()
{
    const float W = (float) juce::jmax (getWidth() - 2, 0);
    const float H = (float) juce::jmax (getHeight() - 2, 0);

    juce::Path minor;
    juce::Path frame;
    frame.addRoundedRectangle (1.0f, 1.0f, W, H, 4.0f);
    juce::PathStrokeType (0.5f).createStrokedPath (minor, frame);

    // The fourth eighth is left out because the thicker centre line is drawn there with the major
    // lines.
    for (int k : { 1, 2, 3, 5, 6, 7 })
    {
        const float y = (float) k * H / 8.0f;
        addTiltStrip (minor, 1.0f, y, W + 1.0f, y, 0.4f);
    }

    for (float p : tiltMinorGridPositions)
    {
        const float x = W * p / 256.0f;
        addTiltStrip (minor, x, 1.0f, x, H + 1.0f, 0.3f);
    }

    juce::Path major;

    for (float p : tiltMajorGridPositions)
        addTiltStrip (major, W * p, 1.0f, W * p, H + 1.0f, 0.6f);

    addTiltStrip (major, 1.0f, H * 0.5f + 1.0f, W + 1.0f, H * 0.5f + 1.0f, 0.8f);

    gridMinor.setPath (minor);
    gridMajor.setPath (major);
}

// Shows a filled disc while the handle is hovered or pressed, and a ring otherwise. The position
// comes from the stored knob values, not from the pointer.
void TiltEqDispPanel2::updateMarker()
{
    const auto h = handleFor (style, (float) getWidth(), (float) getHeight(), frequencyValue, tiltValue);

    juce::Path disc;

    if (h.size > 0.0f)
    {
        disc.addEllipse (h.drawn);

        if (! (hovered || pressed))
        {
            juce::Path ring;
            juce::PathStrokeType (1.0f).createStrokedPath (ring, disc);
            disc = ring;
        }
    }

    handle.setPath (disc);
}

void TiltEqDispPanel2::resized()
{
    buildGrid();

    // The curve and the handle are drawn in pixels: a new size redraws them
    // from the response already computed.
    rebuildPath();
}

void TiltEqDispPanel2::enablementChanged()
{
    const bool enabled = isEnabled();
    curve.setVisible (enabled);
    handle.setVisible (enabled);

    if (style.rebuildOnEnablement)
        rebuildPath();
}

//==============================================================================
void TiltEqDispPanel2::mouseDown (const juce::MouseEvent& e)
{
    // A press anywhere in the display moves the knobs, not only one on the handle. The handle
    // shows the flag at the next updateMarker.
    pressed = true;
    mousePosition = e.position;
    triggerAsyncUpdate();
}

void TiltEqDispPanel2::mouseDrag (const juce::MouseEvent& e)
{
    mousePosition = e.position;
    // Triggers coalesce: several drags before the message loop runs the callback cause one knob
    // change, with the newest position.
    triggerAsyncUpdate();
}

void TiltEqDispPanel2::mouseUp (const juce::MouseEvent&)
{
    // A pending update is left to run, so the last drag position still reaches the knobs after the
    // release.
    pressed = false;
    updateMarker();
}

void TiltEqDispPanel2::mouseMove (const juce::MouseEvent& e)
{
    const auto h = handleFor (style, (float) getWidth(), (float) getHeight(), frequencyValue, tiltValue);
    const bool over = h.size > 0.0f && h.hitArea.contains (e.position);

    // Moves arrive often, so the path is rebuilt only when the hover state flips.
    if (over != hovered)
    {
        hovered = over;
        updateMarker();
    }
}

void TiltEqDispPanel2::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    updateMarker();
}

void TiltEqDispPanel2::handleAsyncUpdate()
{
    applyPointerToKnobs();
}

void TiltEqDispPanel2::applyPointerToKnobs()
{
    // Both values are fixed before the first setValue, because its synchronous listeners may
    // already call setValues here while the tilt knob still holds its old value.
    const auto values = knobValuesFor (mousePosition, (float) getWidth(), (float) getHeight());

    if (! values.has_value())
        return;

    if (auto* owner = findParentComponentOfClass<KnobOwner>())
    {
        // The knobs' own listeners bring the values back through the owner's
        // update, so the handle follows the knobs rather than the pointer.
        if (auto* knob = owner->getTiltFrequencyKnob())
            knob->setValue (values->frequency, juce::sendNotificationSync);

        if (auto* knob = owner->getTiltAmountKnob())
            knob->setValue (values->tilt, juce::sendNotificationSync);
    }
}
