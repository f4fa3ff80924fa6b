/*
 * Draws and edits a three-band EQ, whose values can be set both with number boxes and by dragging
 * handles over a response curve. A knob change starts a short timer, after which the panel reads
 * the six knobs and passes them to the display, which recomputes the curve and moves the handles.
 * A handle drag goes the other way: the display waits for its own timer, turns the handle's
 * position into two values and hands them to the panel, which sets the knobs and so sets off the
 * first path again. The loop stays calm because the display refuses outside handle moves during a
 * drag and skips a curve whose values are unchanged.
 */
#include "gui/master/MasterEqPanel.h"

#include "gui/master/MasterControlSetup.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace
{
constexpr double eqLowestHz = 20.0;
constexpr double eqHighestHz = 20000.0;
// One 80th of the logarithmic range, so point 79 lies at 0.9875 of it, or 20 × 1000^0.9875, about
// 18.3 kHz.
constexpr double eqPointStep = 0.0125;
constexpr double eqFloorHz = 2.0;
constexpr float eqCurveStroke = 1.5f;
constexpr int eqDragReportMs = 10;
constexpr int eqKnobFollowMs = 5;

const char* const eqBandNames[mastereq::numBands] = { "Low", "Mid", "High" };
const char* const eqHandleLetters[mastereq::numBands] = { "L", "M", "H" };

struct EqKnobText
{
    const char* gainSuffix;
    const char* frequencySuffix;
    const char* gainTooltip;
    const char* frequencyTooltip;
};

const EqKnobText eqKnobTexts[mastereq::numBands] = {
    { "_A_b", "_A_e", "Sets the gain level of the lowband", "Sets the cutoff frequency of the lowband" },
    { "_A_c", "_A_f", "Sets the gain level of the midband", "Sets the cutoff frequency of the midband" },
    { "_A_d", "_A_g", "Sets the gain level of the highband", "Sets the cutoff frequency of the highband" },
};

// The minor frequency lines (40 to 90 Hz, 200 to 900 Hz, 2 to 9 kHz) as
// 256ths of the width, 38.3256 × ln (f / 25); and the decades.
const float eqMinorLines[] = { 18.013f, 26.565f, 33.553f, 39.461f, 44.5789f, 49.093f,
                               79.696f, 95.2356f, 106.2613f, 114.8134f, 121.801f, 127.7089f, 132.8266f, 137.3407f,
                               167.944f, 183.4837f, 194.5094f, 203.0615f, 210.0491f, 215.957f, 221.0747f, 225.5888f };
// These are fractions of the width, not 256ths, from the same formula: 100 Hz gives 38.3256 × ln 4
// = 53.13, and 53.13 / 256 = 0.2075.
const float eqDecadeLines[] = { 0.20755371f, 0.5522684f, 0.8969809f };

// Holds a knob value to 0..1. NaN and both infinities become 0, so +infinity does not end up at 1.
float eqUnit (float v) noexcept
{
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}
} // namespace

namespace mastereq
{
// Interpolates between the logarithms of the two limits, so equal knob steps are equal frequency
// ratios: 0.5 gives 20 × 1000^0.5, about 632 Hz.
double bandFrequency (float value) noexcept
{
    return std::exp (std::log (eqLowestHz) + (double) eqUnit (value) * (std::log (eqHighestHz) - std::log (eqLowestHz)));
}

double bandGainDb (float value) noexcept
{
    return 18.0 * (double) eqUnit (value) - 9.0;
}

double pointFrequency (int point) noexcept
{
    return std::exp (std::log (eqLowestHz) + (double) point * eqPointStep * (std::log (eqHighestHz) - std::log (eqLowestHz)));
}

// Treats the bands as filters in series: their magnitudes are multiplied at a point and the
// product is turned into dB. With the gains at 0.5 the factors are all 1 and the curve is flat at
// 0 dB. Bands reach 20 kHz and points 18.3 kHz, both under the 22.05 kHz limit that the display
// sample rate sets.
std::array<float, numPoints> responseDb (const BandValues& v)
{
    using Coefficients = juce::dsp::IIR::Coefficients<double>;

    const auto gainFactor = [] (float value) { return juce::Decibels::decibelsToGain (bandGainDb (value), -100.0); };
    const auto frequency = [] (float value) { return juce::jmax (eqFloorHz, bandFrequency (value)); };

    const Coefficients::Ptr bands[numBands] = {
        Coefficients::makeLowShelf (displaySampleRate, frequency (v.frequencies[0]), 0.75, gainFactor (v.gains[0])),
        Coefficients::makePeakFilter (displaySampleRate, frequency (v.frequencies[1]), 0.69, gainFactor (v.gains[1])),
        Coefficients::makeHighShelf (displaySampleRate, frequency (v.frequencies[2]), 0.75, gainFactor (v.gains[2])),
    };

    std::array<float, numPoints> result {};

    for (int i = 0; i < numPoints; ++i)
    {
        double magnitude = 1.0;
        for (const auto& band : bands)
            magnitude *= band->getMagnitudeForFrequency (pointFrequency (i), displaySampleRate);

        // A zero or non-finite product has no usable logarithm, so it takes the floor value
        // directly.
        result[(size_t) i] = magnitude > 0.0 && std::isfinite (magnitude)
                                 ? (float) juce::jmax (-100.0, 20.0 * std::log10 (magnitude))
                                 : -100.0f;
    }

    return result;
}

// The handle travels over the size less its own 16 pixels, so it stays wholly inside, and y runs
// downwards, so a high gain is near the top. In a 216 × 116 display the travel is 200 × 100, and
// frequency 0.25 with gain 0.5 gives (50, 50).
juce::Point<int> handlePosition (float frequencyValue, float gainValue, int width, int height) noexcept
{
    const float x = (float) juce::jmax (width - handleSize, 0) * eqUnit (frequencyValue);
    const float y = (float) juce::jmax (height - handleSize, 0) * (1.0f - eqUnit (gainValue));
    return { juce::roundToInt (x), juce::roundToInt (y) };
}

// The inverse of handlePosition: (50, 50) in a 216 × 116 display gives 0.25 and 0.5 again.
// Positions are whole pixels, so with 200 pixels of travel the frequency value moves in steps of
// 0.005, and a value sent through both functions can come back slightly changed.
std::optional<juce::Point<float>> valuesForHandle (juce::Point<int> position, int width, int height) noexcept
{
    // A display no larger than a handle gives the handle no travel, and so
    // no value to read.
    const int travelX = width - handleSize, travelY = height - handleSize;
    if (travelX <= 0 || travelY <= 0)
        return std::nullopt;

    return juce::Point<float> (juce::jlimit (0.0f, 1.0f, (float) position.x / (float) travelX),
                               1.0f - juce::jlimit (0.0f, 1.0f, (float) position.y / (float) travelY));
}
} // namespace mastereq

//==============================================================================
MasterEqPosComp::MasterEqPosComp (int bandIndex) : band (juce::jlimit (0, mastereq::numBands - 1, bandIndex))
{
    for (auto* d : { &ring, &letter })
    {
        // The drawables let the mouse through, so that hover and drag events reach the handle
        // itself.
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (d);
    }
}

void MasterEqPosComp::setHandleColour (juce::Colour c)
{
    colour = c;
    updateLook();
}

void MasterEqPosComp::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();

    // The glyph outline is made once, at the first usable height; later sizes only rescale it.
    if (letterOutline.isEmpty() && H > 0.0f)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (juce::Font ("Medium", "Bold", 0.85f * H), eqHandleLetters[band], 0.0f, 0.0f, W, H,
                              juce::Justification::centred, 1, 0.8f);
        glyphs.createPath (letterOutline);
    }

    // Fits the letter into the middle of the handle with its proportions kept: at 16 × 16 the box
    // is 8 × 8 at (4, 4). A width of half the height or less would leave the box no width, so the
    // letter is then not scaled.
    if (! letterOutline.isEmpty() && W > H * 0.5f)
        letterOutline.applyTransform (letterOutline.getTransformToScaleToFit ({ H / 4.0f, H / 4.0f, W - H / 2.0f, H / 2.0f }, true));

    updateLook();
}

void MasterEqPosComp::updateLook()
{
    // The inset of one pixel leaves room for the half of the ring's stroke that falls outside the
    // circle.
    const auto circleArea = getLocalBounds().toFloat().reduced (1.0f);
    juce::Path circle;
    if (! circleArea.isEmpty())
        circle.addEllipse (circleArea);

    // A drag counts as lit by itself, so the handle stays filled even where the pointer has run on
    // past its limits.
    const bool lit = dragging || isMouseOver (true);

    if (lit)
    {
        ring.setPath (circle);
        letter.setFill (juce::Colour (0xff202020));
    }
    else
    {
        juce::Path outline;
        // The ring is stroked into an outline of its own, so that one fill colour serves both the
        // full disc and the thin ring.
        juce::PathStrokeType (1.0f).createStrokedPath (outline, circle);
        ring.setPath (outline);
        letter.setFill (colour);
    }

    ring.setFill (colour);
    letter.setPath (letterOutline);
}

void MasterEqPosComp::mouseEnter (const juce::MouseEvent&) { updateLook(); }
void MasterEqPosComp::mouseExit (const juce::MouseEvent&)  { updateLook(); }

// The flag is set only when a parent display takes the drag, and it gates mouseDrag and mouseUp. A
// right press leaves it unset, so the moves and the release after it do nothing.
void MasterEqPosComp::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    if (auto* display = findParentComponentOfClass<MasterEqDispPanel>())
    {
        dragging = true;
        display->beginHandleDrag (*this, e);
        updateLook();
    }
}

void MasterEqPosComp::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    if (auto* display = findParentComponentOfClass<MasterEqDispPanel>())
        display->dragHandle (e);
}

void MasterEqPosComp::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;

    // Cleared before updateLook, which would otherwise still draw the handle as dragged.
    dragging = false;

    if (auto* display = findParentComponentOfClass<MasterEqDispPanel>())
        display->endHandleDrag();

    updateLook();
}

//==============================================================================
MasterEqDispPanel::MasterEqDispPanel()
{
    const juce::uint32 gridFills[] = { 0x3bffffff, 0x33ffffff, 0x42ffffff, 0x59ffffff };

    for (size_t i = 0; i < grid.size(); ++i)
    {
        grid[i].setFill (juce::Colour (gridFills[i]));
        grid[i].setInterceptsMouseClicks (false, false);
        addAndMakeVisible (grid[i]);
    }

    curve.setFill (juce::Colour (0xe6f7f6fb));
    curve.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (curve);

    // The handles are added last, which puts them above the grid and the curve. Their stored
    // values start from the default band values, so the first resized can place them before the
    // panel has sent anything.
    for (int b = 0; b < mastereq::numBands; ++b)
    {
        handles[(size_t) b] = std::make_unique<MasterEqPosComp> (b);
        handles[(size_t) b]->setHandleColour (juce::Colour (0xffdddddd));
        addAndMakeVisible (*handles[(size_t) b]);
        handleValues[(size_t) b] = { values.frequencies[(size_t) b], values.gains[(size_t) b] };
    }
}

MasterEqDispPanel::~MasterEqDispPanel()
{
    stopTimer();
}

MasterEqPosComp& MasterEqDispPanel::getHandle (int band) noexcept
{
    return *handles[(size_t) juce::jlimit (0, mastereq::numBands - 1, band)];
}

void MasterEqDispPanel::setValues (const mastereq::BandValues& newValues)
{
    // The first call must go through even when its values equal the defaults, since the response
    // is still all zeros then; hasValues tells the two cases apart.
    if (hasValues && newValues.gains == values.gains && newValues.frequencies == values.frequencies)
        return;

    values = newValues;
    hasValues = true;
    response = mastereq::responseDb (values);
    rebuildCurve();
}

// Refuses all bands during a drag, not just the dragged one. Without this, the knob change caused
// by a drag report would come back through the panel and pull the handle from under the pointer.
void MasterEqDispPanel::setHandlePosition (juce::Point<float> handleValue, int band)
{
    if (draggedHandle != nullptr || ! juce::isPositiveAndBelow (band, mastereq::numBands))
        return;

    if (! std::isfinite (handleValue.x) || ! std::isfinite (handleValue.y))
        return;

    handleValues[(size_t) band] = handleValue;
    const auto at = mastereq::handlePosition (handleValue.x, handleValue.y, getWidth(), getHeight());
    handles[(size_t) band]->setBounds (at.x, at.y, mastereq::handleSize, mastereq::handleSize);
}

void MasterEqDispPanel::placeHandles()
{
    for (int b = 0; b < mastereq::numBands; ++b)
    {
        auto& handle = *handles[(size_t) b];
        // The area starts half a handle in and is as large as the travel, so it spans the places a
        // handle's centre can take: in a 216 pixel wide display, x from 8 to 208, for left edges
        // from 0 to 200.
        handle.constrainer.area = { mastereq::handleSize / 2, mastereq::handleSize / 2,
                                    juce::jmax (getWidth() - mastereq::handleSize, 0),
                                    juce::jmax (getHeight() - mastereq::handleSize, 0) };

        // A handle being dragged keeps its place, as its stored value may lag behind the pointer.
        if (&handle != draggedHandle)
        {
            const auto v = handleValues[(size_t) b];
            const auto at = mastereq::handlePosition (v.x, v.y, getWidth(), getHeight());
            handle.setBounds (at.x, at.y, mastereq::handleSize, mastereq::handleSize);
        }
    }
}

void MasterEqDispPanel::resized()
{
    placeHandles();
    buildGrid();

    // Without values from the panel yet, the defaults are worked out here, because rebuildCurve
    // only draws what response holds.
    if (! hasValues)
    {
        hasValues = true;
        response = mastereq::responseDb (values);
    }

    rebuildCurve();
}

// Switching off hides the curve and the handles but leaves the grid. Hidden handles get no mouse,
// so no new drag can begin.
void MasterEqDispPanel::enablementChanged()
{
    const bool on = isEnabled();
    curve.setVisible (on);

    for (auto& handle : handles)
        handle->setVisible (on);
}

void MasterEqDispPanel::rebuildCurve()
{
    const float W = (float) (getWidth() - 2), H = (float) (getHeight() - 2);

    if (W <= 0.0f || H <= 0.0f)
    {
        curve.setPath ({});
        return;
    }

    // The height covers 24 dB: +12 dB lies at 0, 0 dB at H / 2 and -12 dB at H. Bands add up, so a
    // response beyond ±12 dB runs out of the display.
    const auto yFor = [H] (float dB) { return (1.0f - (dB + 12.0f) / 24.0f) * H; };

    juce::Path line;
    for (int i = 0; i < mastereq::numPoints; ++i)
    {
        const juce::Point<float> p (0.013f * (float) i * W, yFor (response[(size_t) i]));

        if (i == 0)
            line.startNewSubPath (p);
        else
            line.lineTo (p);
    }

    // One step on past the last point, so the curve runs out of the right edge.
    const float lastX = 0.013f * (float) (mastereq::numPoints - 1) * W;
    line.lineTo (lastX + 0.1f * W, yFor (response.back()));

    juce::Path outline;
    juce::PathStrokeType (eqCurveStroke, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (outline, line);
    curve.setPath (outline);
}

void MasterEqDispPanel::buildGrid()
{
    const float g = (float) (getWidth() - 1), h = (float) (getHeight() - 1);
    std::array<juce::Path, 4> paths;

    // With no room the paths stay empty, and the loop at the end then clears the lines of the
    // former size.
    if (g > 0.0f && h > 0.0f)
    {
        const auto horizontal = [g] (juce::Path& p, float y, float thickness)
        {
            p.addRectangle (0.5f, y - 0.5f * thickness, g, thickness);
        };
        const auto vertical = [h] (juce::Path& p, float x, float thickness)
        {
            p.addRectangle (x - 0.5f * thickness, 0.5f, thickness, h);
        };

        // The lines lie at eighths of the height, 3 dB apart on a 24 dB scale. k = 3 would be the
        // middle, 4/8, which is left to the stronger 0 dB line below.
        for (int k = 0; k < 7; ++k)
            if (k != 3)
                horizontal (paths[0], (float) (k + 1) * h / 8.0f, 0.4f);

        for (float p : eqMinorLines)
            vertical (paths[1], p / 256.0f * g + 0.5f, 0.3f);

        for (float f : eqDecadeLines)
            vertical (paths[2], g * f + 0.5f, 0.6f);

        horizontal (paths[3], 0.5f * h + 0.5f, 0.65f);
    }

    for (size_t i = 0; i < grid.size(); ++i)
        grid[i].setPath (paths[i]);
}

// handleIndex is kept after the drag ends, because the last report comes from the timer when
// draggedHandle is already null.
void MasterEqDispPanel::beginHandleDrag (MasterEqPosComp& handle, const juce::MouseEvent& e)
{
    draggedHandle = &handle;
    handleIndex = handle.getBand();
    dragger.startDraggingComponent (&handle, e);
}

void MasterEqDispPanel::dragHandle (const juce::MouseEvent& e)
{
    if (draggedHandle == nullptr)
        return;

    dragger.dragComponent (draggedHandle, e, &draggedHandle->constrainer);
    // Starting a running timer begins its wait afresh, so moves less than 10 ms apart hold the
    // report back until the pointer pauses.
    startTimer (eqDragReportMs);
}

// Asks for one more report, so the final position is not lost, and even a click without a move
// reports. By the time it runs draggedHandle is null, so the panel may again place the handle by
// the knob values.
void MasterEqDispPanel::endHandleDrag()
{
    if (draggedHandle == nullptr)
        return;

    startTimer (eqDragReportMs);
    draggedHandle = nullptr;
}

void MasterEqDispPanel::timerCallback()
{
    stopTimer();
    reportHandleValues();
}

// Reads the values from where the handle stands now, not from the mouse event. Before the first
// press handleIndex is -1 and nothing is reported.
void MasterEqDispPanel::reportHandleValues()
{
    if (! juce::isPositiveAndBelow (handleIndex, mastereq::numBands))
        return;

    const auto& handle = *handles[(size_t) handleIndex];
    const auto v = mastereq::valuesForHandle (handle.getPosition(), getWidth(), getHeight());

    if (! v.has_value())
        return;

    // Stored here because setHandlePosition refuses during a drag; a later resize places the
    // handle from this value.
    handleValues[(size_t) handleIndex] = *v;

    if (onHandleMoved)
        onHandleMoved (handleIndex, v->x, v->y);
}

//==============================================================================
MasterEqPanel::MasterEqPanel (juce::AudioProcessorValueTreeState& parameters, MasterData& model, bool stepMode)
    : MasterEqPanel (stepMode ? &parameters : nullptr, model)
{
}

MasterEqPanel::MasterEqPanel (MasterData& model) : MasterEqPanel (nullptr, model)
{
}

// A null pointer stands for the grid chain, a non-null one for the step chain with its host
// parameters.
MasterEqPanel::MasterEqPanel (juce::AudioProcessorValueTreeState* stepParameters, MasterData&)
    : binding (stepParameters)
{

    boxes.setFill (mastersection::boxColour (*palette));
    names.setFill (juce::Colour (0xb2ffffff));
    for (auto* d : { &boxes, &names })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (d);
    }

    mastersection::setupTitle (title, "EQ", 0.8f, titleLook.get(), *this);
    mastersection::setupPowerButton (power, "3Band EQ on/off", powerLook.get(), *this);

    for (int b = 0; b < mastereq::numBands; ++b)
    {
        auto& gain = gainKnobs[(size_t) b];
        auto& frequency = frequencyKnobs[(size_t) b];
        mastersection::setupValueBox (gain, eqKnobTexts[b].gainTooltip, *palette, numboxLook.get(), *this);
        mastersection::setupValueBox (frequency, eqKnobTexts[b].frequencyTooltip, *palette, numboxLook.get(), *this);
        gain.getProperties().set ("biflag", 1);

        binding.bind (gain, eqKnobTexts[b].gainSuffix);
        binding.bind (frequency, eqKnobTexts[b].frequencySuffix);

        // The timer gathers changes that come close together, such as the two a handle report
        // makes, into one refresh.
        gain.onValueChange = frequency.onValueChange = [this] { startTimer (eqKnobFollowMs); };
    }

    addAndMakeVisible (display);
    display.onHandleMoved = [this] (int band, float frequencyValue, float gainValue)
    {
        setBandFromHandle (band, frequencyValue, gainValue);
    };

    binding.bindPowerSwitch (power, "_A_a", [this] { updateEnablement(); });

    // Shows the starting state directly, so it does not depend on binding having triggered a
    // callback.
    updateDisplay();
    updateEnablement();
}

// The timer, the display callback and the binding are stopped first, while everything they use
// still exists. The looks must be detached by hand: their shared pointers are declared after the
// controls and so are destroyed before them, which could leave a control pointing at a deleted
// look.
MasterEqPanel::~MasterEqPanel()
{
    stopTimer();
    display.onHandleMoved = nullptr;
    binding.release();

    title.setLookAndFeel (nullptr);
    power.setLookAndFeel (nullptr);

    for (auto* knobs : { &gainKnobs, &frequencyKnobs })
        for (auto& knob : *knobs)
            knob.setLookAndFeel (nullptr);
}

mastereq::BandValues MasterEqPanel::getKnobValues() const
{
    mastereq::BandValues v;

    for (size_t b = 0; b < (size_t) mastereq::numBands; ++b)
    {
        v.gains[b] = (float) gainKnobs[b].getValue();
        v.frequencies[b] = (float) frequencyKnobs[b].getValue();
    }

    return v;
}

void MasterEqPanel::setTree (juce::ValueTree modelRoot)
{
    // The binding has to move to the new root first, as the two refreshes read the knobs and the
    // switch.
    binding.setTree (modelRoot);
    updateDisplay();
    updateEnablement();
}

// The power button itself is left enabled, or the EQ could not be switched on again. Disabling the
// display reaches enablementChanged there, which hides the curve and handles.
void MasterEqPanel::updateEnablement()
{
    const bool on = power.getToggleState();

    for (auto* knobs : { &gainKnobs, &frequencyKnobs })
        for (auto& knob : *knobs)
            knob.setEnabled (on);

    display.setEnabled (on);
}

// During a drag only the curve follows, since the display then ignores the handle positions.
void MasterEqPanel::updateDisplay()
{
    const auto v = getKnobValues();
    display.setValues (v);

    for (int b = 0; b < mastereq::numBands; ++b)
        display.setHandlePosition ({ v.frequencies[(size_t) b], v.gains[(size_t) b] }, b);
}

void MasterEqPanel::timerCallback()
{
    stopTimer();
    updateDisplay();
}

void MasterEqPanel::setBandFromHandle (int band, float frequencyValue, float gainValue)
{
    if (! juce::isPositiveAndBelow (band, mastereq::numBands) || ! std::isfinite (frequencyValue) || ! std::isfinite (gainValue))
        return;

    // The synchronous notification runs the knob's change callback within this call, which starts
    // the timer that redraws the curve. A value equal to the present one notifies nobody.
    frequencyKnobs[(size_t) band].setValue (juce::jlimit (0.0, 1.0, (double) frequencyValue), juce::sendNotificationSync);
    gainKnobs[(size_t) band].setValue (juce::jlimit (0.0, 1.0, (double) gainValue), juce::sendNotificationSync);
}

void MasterEqPanel::resized()
{
    auto area = getLocalBounds().reduced (2);
    const int ah = area.getHeight();

    title.setBounds (area.removeFromLeft (24));
    // The switch lies over the top of the title strip and shows above it because it was added
    // later. The 24 pixel square shrinks by 4 on all sides to 16.
    power.setBounds (juce::Rectangle<int> (2, 2, 24, juce::jmin (24, ah)).reduced (4));
    area.removeFromLeft (6);

    display.setBounds (area.removeFromTop ((int) (0.5 * ah)));
    area.removeFromTop (6);

    // Taking 3 from each third frees 9 pixels for the two gaps of 4. With 272 left, k is 90 - 3 =
    // 87, and 3 × 87 + 8 = 269 fits.
    const int k = (int) (0.3333 * area.getWidth()) - 3;
    juce::Path boxPath, namePath;

    for (int b = 0; b < mastereq::numBands; ++b)
    {
        if (b > 0)
            area.removeFromLeft (4);

        const auto column = area.removeFromLeft (juce::jmax (k, 0));
        const int x = column.getX(), y = column.getY(), cw = column.getWidth(), ch = column.getHeight();

        if (! column.isEmpty())
            boxPath.addRoundedRectangle (column.toFloat(), 2.0f);

        const int t = juce::jmax (juce::jmin (16, ch - 2), 0);
        mastersection::addCaption (namePath, eqBandNames[b],
                                   { (float) (x + 4), (float) (y + 1), (float) juce::jmax (cw - 8, 0), (float) t }, 11.0f);

        const int knobTop = y + 1 + t + 4 + 1;
        // R is the height the two boxes share, and each takes 41 % of it, the gain at the top and
        // the frequency at the bottom. For a column height of 94, t is 16, R is 66 and kh is 27,
        // which leaves 12 between them. The clamps keep sizes from going negative in a low panel.
        const int R = juce::jmax (juce::jmax (ch - 2 - t - 4 - 2, 0) - 4, 0);
        const int kh = (int) (0.41 * R);
        const int kw = juce::jmax (cw - 20, 0);
        gainKnobs[(size_t) b].setBounds (x + 10, knobTop, kw, kh);
        frequencyKnobs[(size_t) b].setBounds (x + 10, knobTop + R - kh, kw, kh);
    }

    boxes.setPath (boxPath);
    names.setPath (namePath);
}
