/*
 * Draws a filter's magnitude response over a logarithmic frequency grid and lets the pointer set
 * cutoff and resonance. The curve follows setValues: the values become biquad coefficients, and
 * these become a stroked outline. The marker instead takes its place from the track's record in
 * the model, so the two have separate sources. Mouse events only store a position and request an
 * asynchronous update, which then sets the knobs of the enclosing KnobOwner.
 */
#include "gui/grid/FilterDispPanel.h"

#include "gui/grid/SamplerMainPrmPanel.h"
#include "model/MasterData.h"

#include <cmath>

namespace
{
const juce::Colour filterGridColour { 0xff404040 };

// Fine verticals in 256ths of the width: 40..90 Hz, 200..900 Hz, 2..9 kHz.
constexpr float filterFineGrid[] = {
    18.013f, 26.565f, 33.553f, 39.461f, 44.5789f, 49.093f,
    79.696f, 95.2356f, 106.2613f, 114.8134f, 121.801f, 127.7089f, 132.8266f, 137.3407f,
    167.944f, 183.4837f, 194.5094f, 203.0615f, 210.0491f, 215.957f, 221.0747f, 225.5888f
};

// 100 Hz, 1 kHz, 10 kHz.
constexpr float filterBoldGrid[] = { 0.20755371f, 0.5522684f, 0.8969809f };

void addFilterLine (juce::Path& p, float x1, float y1, float x2, float y2, float thickness)
{
    p.addLineSegment ({ x1, y1, x2, y2 }, thickness);
}
} // namespace

//==============================================================================
FilterDispPanel::FilterDispPanel (int t, MasterData& m) : track (juce::jlimit (0, 15, t)), model (m)
{
    fineGrid.setFill (filterGridColour);
    boldGrid.setFill (filterGridColour);
    response.setFill (juce::Colour (0xffe0e0e0));
    marker.setFill (juce::Colour (0xfffaca55));

    // Children added later lie on top, so the curve covers the grid and the marker covers the
    // curve. None of them takes clicks, which lets the panel receive every mouse event itself.
    for (auto* d : { &spare, &fineGrid, &boldGrid, &spare2, &response, &marker })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (d);
    }

    updateResponse();
}

FilterDispPanel::~FilterDispPanel()
{
    // An update may still be queued from the last mouse event, and it must not reach a panel that
    // is being destroyed.
    cancelPendingUpdate();
}

// Zero or a non-finite resonance gives the neutral Q of 0.707. Otherwise the curve is applied to
// the absolute value and the sign is put back, so a curve output of 1 gives Q 8 and a mirrored one
// of -1 gives -6.586.
double FilterDispPanel::qFor (double resonance, const CurveTables& curves)
{
    if (! std::isfinite (resonance) || resonance == 0.0)
        return 0.707;

    const double e = (resonance > 0.0 ? 1.0 : -1.0) * (double) curves.curve5 ((float) std::abs (resonance));
    return 0.707 + 7.293 * e;
}

// Equal knob steps are equal frequency ratios between 20 Hz and 22 kHz: 0.5 gives the geometric
// mean, about 663 Hz. A non-finite cutoff counts as fully up.
double FilterDispPanel::cutoffHz (double cutoff)
{
    const double c = std::isfinite (cutoff) ? juce::jlimit (0.0, 1.0, cutoff) : 1.0;
    return std::exp (std::log (20.0) + (std::log (22000.0) - std::log (20.0)) * c);
}

// The order is b0, b1, b2, a0, a1, a2. In all three types the gain at the cutoff frequency equals
// Q, so resonance shows directly as the height of the curve there.
std::array<double, 6> FilterDispPanel::coefficientsFor (const Values& v, const CurveTables& curves)
{
    const double f = cutoffHz (v.cutoff);
    // A mirrored resonance can bring Q to or below zero; the design needs a
    // positive one.
    const double Q = juce::jmax (0.01, qFor (v.resonance, curves));
    const double pi = juce::MathConstants<double>::pi;

    switch (v.type)
    {
        // Bandpass. Unlike the other two types its a0 is not 1, which is why rebuildPath has to
        // normalise before it measures.
        case 1:
        {
            const double w = 2.0 * pi * f / displaySampleRate;
            const double s = std::sin (w);
            return { s / 2.0, 0.0, -s / 2.0, 1.0 + s / (2.0 * Q), -2.0 * std::cos (w), 1.0 - s / (2.0 * Q) };
        }

        case 2:
        {
            const double n = std::tan (pi * f / displaySampleRate);
            const double c = 1.0 / (1.0 + n / Q + n * n);
            return { c, -2.0 * c, c, 1.0, 2.0 * c * (n * n - 1.0), c * (1.0 - n / Q + n * n) };
        }

        // Lowpass, which also serves any type other than 1 and 2. Here n is the cotangent, where
        // the highpass uses the tangent.
        default:
        {
            const double n = 1.0 / std::tan (pi * f / displaySampleRate);
            const double c = 1.0 / (1.0 + n / Q + n * n);
            return { c, 2.0 * c, c, 1.0, 2.0 * c * (1.0 - n * n), c * (1.0 - n / Q + n * n) };
        }
    }
}

// Spaces the points evenly in the logarithm of frequency, from lowestHz at the first to lowestHz
// times axisSpan at the last.
double FilterDispPanel::pointFrequency (int i)
{
    const double u = juce::jlimit (0.0, 1.0, (double) i / (double) (numPoints - 1));
    return (double) lowestHz * std::pow ((double) axisSpan, u);
}

// Maps gain to a height measured downwards. A gain of 1 is 0 dB, so l is 1.0 and y about 0.52 Hp.
// The floor of -24 dB gives about 1.18 Hp, below the visible area, so a silent stretch leaves the
// picture instead of lying on its bottom edge. From about 18.4 dB the curve stays flat near the
// top; Q 8, at 18.06 dB, still fits beneath that.
float FilterDispPanel::yForMagnitude (double magnitude, float Hp)
{
    const double g = std::isfinite (magnitude) ? juce::jmin (magnitude, 23.9) : 0.0;
    const double dB = g < 0.063096 ? -24.0 : juce::jmax (juce::jmax (20.0 * std::log10 (g), -100.0), -24.0);
    const double l = (dB + 24.0) * 1.8 / 48.0 + 0.1;
    return (float) ((1.0 - juce::jmin (l, 1.69) * 0.58332) * 1.25 * (double) Hp);
}

// Gives cutoff first and resonance second, with y turned over so that up means more. In a 200 x
// 100 panel the point (50, 25) gives 0.25 and 0.75. Positions outside are held to the edge, which
// keeps a drag working beyond the panel; an empty panel or a non-finite point gives no values.
std::optional<std::pair<double, double>> FilterDispPanel::knobValuesFor (juce::Point<float> p, float w, float h)
{
    if (! (w > 0.0f && h > 0.0f) || ! std::isfinite (p.x) || ! std::isfinite (p.y))
        return std::nullopt;

    return std::make_pair (juce::jlimit (0.0, 1.0, (double) p.x / w), 1.0 - juce::jlimit (0.0, 1.0, (double) p.y / h));
}

//==============================================================================
void FilterDispPanel::setValues (const Values& v)
{
    // Resonance may be negative here, although the pointer only produces 0 to 1.
    values.resonance = std::isfinite (v.resonance) ? juce::jlimit (-1.0, 1.0, v.resonance) : 0.0;
    values.cutoff = std::isfinite (v.cutoff) ? juce::jlimit (0.0, 1.0, v.cutoff) : 1.0;
    values.type = juce::jlimit (0, 2, v.type);
    updateResponse();
}

void FilterDispPanel::updateResponse()
{
    coefficients = coefficientsFor (values, *curves);
    // The path is measured from the stored coefficients, so they have to be renewed first. A
    // change of size alone needs only rebuildPath.
    rebuildPath();
}

void FilterDispPanel::rebuildPath()
{
    const float Wp = (float) juce::jmax (getWidth() - 2, 0), Hp = (float) juce::jmax (getHeight() - 2, 0);
    const auto& c = coefficients;
    const double a0 = c[3];
    // An a0 of zero gives all-zero coefficients, as the framework's own
    // normalisation would.
    const double k = a0 != 0.0 ? 1.0 / a0 : 0.0;
    juce::dsp::IIR::Coefficients<double> normalised (c[0] * k, c[1] * k, c[2] * k, 1.0, c[4] * k, c[5] * k);

    juce::Path line;
    const float step = 1.0f / (float) (numPoints - 1);

    for (int j = 0; j < numPoints; ++j)
    {
        const double magnitude = k != 0.0 ? normalised.getMagnitudeForFrequency (pointFrequency (j), displaySampleRate) : 0.0;
        const juce::Point<float> p (Wp * (float) j * step, yForMagnitude (magnitude, Hp));

        if (j == 0)
            line.startNewSubPath (p);
        else
            line.lineTo (p);
    }

    juce::Path outline;
    // A DrawablePath is given a fill here, so the line is turned into the outline of its own
    // stroke; filling the open line itself would paint the area under the curve.
    juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, line);
    response.setPath (outline);

    updateMarker();
}

void FilterDispPanel::rebuildGrid()
{
    const float W = (float) juce::jmax (getWidth() - 2, 0), H = (float) juce::jmax (getHeight() - 2, 0);

    juce::Path fine;
    // The fourth of the eight divisions is left out because the bold centre line is drawn there.
    for (int k : { 1, 2, 3, 5, 6, 7 })
        addFilterLine (fine, 1.0f, (float) k * H / 8.0f, W + 1.0f, (float) k * H / 8.0f, 0.4f);
    for (float p : filterFineGrid)
        addFilterLine (fine, W * p / 256.0f, 1.0f, W * p / 256.0f, H + 1.0f, 0.3f);

    juce::Path bold;
    for (float p : filterBoldGrid)
        addFilterLine (bold, W * p, 1.0f, W * p, H + 1.0f, 0.6f);
    addFilterLine (bold, 1.0f, H / 2.0f + 1.0f, W + 1.0f, H / 2.0f + 1.0f, 0.65f);

    fineGrid.setPath (fine);
    boldGrid.setPath (bold);
}

void FilterDispPanel::updateMarker()
{
    const float w = (float) getWidth(), h = (float) getHeight();

    // Without an area the previous marker and its hit rectangle are kept.
    if (! (w > 0.0f && h > 0.0f))
        return;

    const auto& record = model.gridTracks[(size_t) track];
    const auto unitValue = [] (float v) { return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f; };
    const float c = unitValue (record.paramH.value), r = unitValue (record.paramI.value);
    const float size = 0.16f * h;
    // Centres the marker on the value, then pushes it back inside the panel. At 200 x 100 it is 16
    // across: a cutoff of 0.25 puts its left edge at 42, and a cutoff of 1 would give 192 but is
    // held to 184.
    const float x = juce::jlimit (0.0f, juce::jmax (w - size, 0.0f), w * c - size / 2.0f);
    const float y = juce::jlimit (0.0f, juce::jmax (h - size, 0.0f), (1.0f - r) * h - size / 2.0f);
    markerRect = { x, y, juce::jmin (size, w), juce::jmin (size, h) };

    juce::Path disc;
    disc.addEllipse (markerRect);

    // The disc is filled while pressed or hovered and reduced to a ring otherwise.
    if (! pressed && ! hovered)
    {
        juce::Path ring;
        juce::PathStrokeType (1.0f).createStrokedPath (ring, disc);
        disc = ring;
    }

    marker.setPath (disc);
}

void FilterDispPanel::resized()
{
    rebuildGrid();
    rebuildPath();
}

// Only the curve and the marker disappear when disabled; the grid stays.
void FilterDispPanel::enablementChanged()
{
    auto* parent = getParentComponent();
    const bool on = isEnabled() && (parent == nullptr || parent->isEnabled());
    response.setVisible (on);
    marker.setVisible (on);
}

void FilterDispPanel::mouseDown (const juce::MouseEvent& e)
{
    pressed = true;
    mousePosition = e.position;
    // Several events arriving before the message loop gets round to the update are merged into
    // one, which uses the latest position.
    triggerAsyncUpdate();
}

void FilterDispPanel::mouseDrag (const juce::MouseEvent& e)
{
    mousePosition = e.position;
    triggerAsyncUpdate();
}

void FilterDispPanel::mouseUp (const juce::MouseEvent&)
{
    pressed = false;
    updateMarker();
}

void FilterDispPanel::mouseMove (const juce::MouseEvent& e)
{
    const bool over = e.position.x >= markerRect.getX() && e.position.x < markerRect.getRight()
                      && e.position.y >= markerRect.getY() && e.position.y < markerRect.getBottom();

    // Rebuilds the marker only when the pointer crosses its edge, not on each move.
    if (over != hovered)
    {
        hovered = over;
        updateMarker();
    }
}

void FilterDispPanel::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    updateMarker();
}

void FilterDispPanel::handleAsyncUpdate()
{
    applyPointerToKnobs();
}

void FilterDispPanel::applyPointerToKnobs()
{
    const auto v = knobValuesFor (mousePosition, (float) getWidth(), (float) getHeight());
    auto* owner = findParentComponentOfClass<KnobOwner>();

    if (! v.has_value() || owner == nullptr)
        return;

    // Synchronous notification means the cutoff's listeners have finished before the resonance is
    // set. Either knob may be absent without affecting the other.
    if (auto* knob = owner->getCutoffKnob())
        knob->setValue (v->first, juce::sendNotificationSync);
    if (auto* knob = owner->getResonanceKnob())
        knob->setValue (v->second, juce::sendNotificationSync);
}

//==============================================================================
FilterTypeButton::FilterTypeButton()
    : ChoiceButtonBase ({ { "LP", "BP", "HP" }, { "Lowpass", "Bandpass", "Highpass" }, 0.8f, 2.0f, 22, true, 330 },
                        std::make_unique<SharedLook<kelwidgetlooks::ConnectButton>>())
{
}

void FilterTypeButton::choiceMade()
{
    // The choice is followed up by the enclosing section's timer, not here; outside such a section
    // nothing happens.
    if (auto* section = findParentComponentOfClass<SamplerFilterPanel>())
        section->startTimer (5);
}
