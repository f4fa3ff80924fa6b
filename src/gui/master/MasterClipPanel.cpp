/*
 * Draws and runs the clipper section: a power switch, three knobs, four type buttons and a plot of
 * the chosen curve. The hidden slider in the type button holds the chosen type. A click writes the
 * slider at once, while a change from elsewhere starts a short timer that reads it back; both end
 * in select, which asks the enclosing panel to redraw. The plot depends on the type and on the
 * area that resized works out, so nothing is drawn before the first layout.
 */
#include "gui/master/MasterClipPanel.h"

#include "gui/master/MasterControlSetup.h"
#include "gui/widgets/KelSetupSteps.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace
{
struct ClipTypeText
{
    const char* text;
    const char* tooltip;
};

// Indexed by clip type, the number the slider stores and masterClipCurve switches on, so the order
// here must match its cases.
const ClipTypeText clipTypeTexts[MasterClipTypeButton::numTypes] = {
    { "Hard Clip", "Hard clip" },
    { "Soft Clip", "Soft clip" },
    { "Cubic", "Cubic clip" },
    { "Sine", "Sine clip" },
};

struct ClipKnobText
{
    const char* suffix;
    const char* caption;
    const char* tooltip;
};

// The index is shared with the knobs array and the columns in resized, so reordering moves the
// knobs on screen too.
const ClipKnobText clipKnobTexts[MasterClipPanel::numKnobs] = {
    { "_C_c", "Drive", "Sets the drive level" },
    { "_C_d", "LP", "Sets the cutoff frequency of the lowpass filter" },
    { "_C_e", "Mix", "Adjusts the mix balance" },
};

constexpr int clipCurvePoints = 1024;
constexpr float clipCurveStroke = 1.8f;
} // namespace

// The switch works on the bare input value. Soft nears 1 without a corner (input 1 gives about
// 0.707), while the default case is a straight line cut off at -1 and 1.
float masterClipCurve (int clipType, float m) noexcept
{
    switch (clipType)
    {
        case 1:
            return m / std::sqrt (m * m + 1.0f);

        case 2:
            // The cubic is used only between -1 and 1. At 1 it gives 1 - 0.333333, which meets the
            // flat 2/3 without a visible step; beyond that it would bend back down.
            if (m >= 1.0f)
                return 2.0f / 3.0f;
            if (m <= -1.0f)
                return -2.0f / 3.0f;
            return m - m * m * m * 0.333333f;

        case 3:
            // Peaks at input 2, where the angle is a quarter turn, and falls again to about 0.707
            // at input 3. The plotted angles stay within the -pi to pi range this approximation
            // needs.
            return juce::dsp::FastMathApproximations::sin (m * juce::MathConstants<float>::pi * 0.25f);

        default:
            return juce::jlimit (-1.0f, 1.0f, m);
    }
}

juce::Path masterClipCurvePath (int clipType, juce::Rectangle<float> area)
{
    juce::Path path;

    if (area.isEmpty())
        return path;

    for (int i = 0; i < clipCurvePoints; ++i)
    {
        // Maps step 0 to -3, step 512 to 0 and the last step, 1023, to about 2.994.
        const float m = ((float) i / (float) clipCurvePoints - 0.5f) * 6.0f;
        // Negated because screen y grows downwards.
        const juce::Point<float> p (m, -masterClipCurve (clipType, m));

        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }

    // Proportions are not kept: each curve's own bounds are stretched to the area. The cubic,
    // which tops out at 2/3, therefore fills the same height as the hard clip, which reaches 1.
    path.applyTransform (path.getTransformToScaleToFit (area, false));
    return path;
}

//==============================================================================
MasterClipTypeButton::MasterClipTypeButton()
{
    typeSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    typeSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // Hears changes the slider announces, such as those from a parameter attachment. The Value
    // listener added in bind also hears changes a bound tree makes without a slider notification.
    typeSlider.addListener (this);

    for (int i = 0; i < numTypes; ++i)
    {
        auto& button = buttons[(size_t) i];
        setupChoiceButton (button, clipTypeTexts[i].text, 0.7f, 4.0f, radioGroup, (*palette)[26], (*palette)[27],
                           (*palette)[28], (*palette)[29], *this);
        button.setLookAndFeel (&look.get());
        // Read back in buttonClicked to tell which type was chosen.
        button.getProperties().set ("index", i);
        button.onColour = (*palette)[26];
        button.offColour = (*palette)[27];
        button.onAmount = 0.2f;
        button.offAmount = 0.09f;
        button.setTooltip (clipTypeTexts[i].tooltip);
        button.addListener (this);
    }

    buttons[0].setConnectedEdges (juce::Button::ConnectedOnBottom);
    buttons[1].setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    buttons[2].setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    buttons[3].setConnectedEdges (juce::Button::ConnectedOnTop);

    // Agrees with the initial currentIndex of 0, so the display is consistent before bind.
    buttons[0].setToggleState (true, juce::dontSendNotification);
}

MasterClipTypeButton::~MasterClipTypeButton()
{
    stopTimer (0);
    typeSlider.getValueObject().removeListener (this);

    for (auto& button : buttons)
    {
        button.removeListener (this);
        button.setLookAndFeel (nullptr);
    }
}

void MasterClipTypeButton::bind (MasterChainBinding& binding, const juce::String& suffix)
{
    typeSlider.getValueObject().removeListener (this);
    binding.bind (typeSlider, suffix);
    typeSlider.getValueObject().addListener (this);

    // Shown at once, without waiting for the follow timer.
    currentIndex = juce::jlimit (0, numTypes - 1, (int) typeSlider.getValue());
    // The stored type was clamped, so a value of 7 shows the last button; select would ignore it
    // instead. No redraw is requested on this path.
    buttons[(size_t) currentIndex].setToggleState (true, juce::dontSendNotification);
}

void MasterClipTypeButton::resized()
{
    // 87 is the height of the stack: three steps of 22 plus a last button of 21. At height 127 the
    // top is 20 and the stack ends at 107.
    const int top = (int) (0.5 * (getHeight() - 87));
    for (int i = 0; i < numTypes; ++i)
        buttons[(size_t) i].setBounds (1, top + 22 * i, juce::jmax (getWidth() - 1, 0), 21);
}

void MasterClipTypeButton::buttonClicked (juce::Button* button)
{
    // A JUCE radio group also reports a click from the button it turns off; only the one now on
    // counts.
    if (button == nullptr || ! button->getToggleState())
        return;

    // A missing index becomes -1, which select rejects.
    select ((int) button->getProperties().getWithDefault ("index", -1), true);
}

void MasterClipTypeButton::sliderValueChanged (juce::Slider*)
{
    // Starting a running timer begins its wait again, so a burst of changes leads to one update
    // with the final value.
    startTimer (0, followDelayMs);
}

void MasterClipTypeButton::valueChanged (juce::Value&)
{
    startTimer (0, followDelayMs);
}

void MasterClipTypeButton::timerCallback (int timerId)
{
    // Makes the timer fire once per start. It also cancels a pending wait when
    // MasterClipPanel::setTree calls this directly.
    stopTimer (timerId);

    if (timerId == 0)
        select ((int) typeSlider.getValue(), false);
}

void MasterClipTypeButton::select (int type, bool fromClick)
{
    // The equality test ends the echo of a click: setting the slider starts the timer, which comes
    // back with the type already current.
    if (type < 0 || type >= numTypes || type == currentIndex)
        return;

    currentIndex = type;

    // On a click the button is already lit and the slider must follow; otherwise the slider
    // already holds the type and the button must follow, silently so that it does not count as a
    // click.
    if (fromClick)
        typeSlider.setValue ((double) type, juce::sendNotificationSync);
    else
        buttons[(size_t) type].setToggleState (true, juce::dontSendNotification);

    if (auto* panel = findParentComponentOfClass<MasterClipPanel>())
        panel->rebuildCurve();
}

//==============================================================================
MasterClipPanel::MasterClipPanel (juce::AudioProcessorValueTreeState& parameters, MasterData& model, bool stepMode)
    : MasterClipPanel (stepMode ? &parameters : nullptr, model)
{
}

MasterClipPanel::MasterClipPanel (MasterData& model) : MasterClipPanel (nullptr, model)
{
}

MasterClipPanel::MasterClipPanel (juce::AudioProcessorValueTreeState* stepParameters, MasterData&)
    : binding (stepParameters)
{

    boxes.setFill (mastersection::boxColour (*palette));
    texts.setFill (juce::Colour (0xb2ffffff));
    curve.setFill (juce::Colour (0xffe0e0e0));
    axes.setFill (juce::Colour (0xff555555));

    for (auto* d : { &boxes, &texts })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (d);
    }

    mastersection::setupTitle (title, "CLIP", 0.8f, titleLook.get(), *this);
    mastersection::setupPowerButton (power, "Master clipper on/off", powerLook.get(), *this);

    for (int k = 0; k < numKnobs; ++k)
    {
        auto& knob = knobs[(size_t) k];
        mastersection::setupValueBox (knob, clipKnobTexts[k].tooltip, *palette, numboxLook.get(), *this);
        binding.bind (knob, clipKnobTexts[k].suffix);
    }

    addAndMakeVisible (typeButton);

    // Axes are added before the curve so that the curve is painted over them.
    for (auto* d : { &axes, &curve })
    {
        d->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (d);
    }

    typeButton.bind (binding, "_C_b");
    binding.bindPowerSwitch (power, "_C_a", [this] { updateEnablement(); });

    // Needed even after binding: a switch whose stored state equals its present one reports no
    // change, and the knobs would stay enabled while it is off.
    updateEnablement();
}

MasterClipPanel::~MasterClipPanel()
{
    // Comes first so that attachments and listeners are gone before the controls are taken apart.
    binding.release();

    // The look handles are declared after the controls and so are destroyed before them; each
    // control has to drop its look here.
    title.setLookAndFeel (nullptr);
    power.setLookAndFeel (nullptr);

    for (auto& knob : knobs)
        knob.setLookAndFeel (nullptr);
}

void MasterClipPanel::setTree (juce::ValueTree modelRoot)
{
    binding.setTree (modelRoot);
    typeButton.timerCallback (0);   // the stored type at once, not 100 ms later
    updateEnablement();
}

void MasterClipPanel::updateEnablement()
{
    const bool on = power.getToggleState();

    for (auto& knob : knobs)
        knob.setEnabled (on);

    typeButton.setEnabled (on);
    // Only the curve hides; the axes stay.
    curve.setVisible (on);
}

void MasterClipPanel::rebuildCurve()
{
    if (curveArea.getWidth() <= 0.0f)
        return;

    const int type = typeButton.getCurrentIndex();
    // The type and area last drawn act as a cache key, so repeated calls cost nothing. The early
    // return above leaves the key untouched, and the first real layout still draws.
    if (type == drawnType && curveArea == drawnArea)
        return;

    // Insets 3% of the width and 6% of the height on each side, for example 6 pixels of 200. The
    // minimum of 1 exceeds half the stroke width, 0.9.
    const float ix = juce::jmax (1.0f, 0.03f * curveArea.getWidth());
    const float iy = juce::jmax (1.0f, 0.06f * curveArea.getHeight());
    const juce::Rectangle<float> target (curveArea.getX() + ix, curveArea.getY() + iy,
                                         juce::jmax (curveArea.getWidth() - 2.0f * ix, 0.0f),
                                         juce::jmax (curveArea.getHeight() - 2.0f * iy, 0.0f));

    juce::Path outline;
    juce::PathStrokeType (clipCurveStroke, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (outline, masterClipCurvePath (type, target));
    // The stroke is turned into an outline because the drawable paints it with its fill colour.
    curve.setPath (outline);

    drawnType = type;
    drawnArea = curveArea;
}

void MasterClipPanel::resized()
{
    // The area inside a 2-pixel margin, 4 more pixels off the right.
    const int aw = getWidth() - 8;
    const int ah = juce::jmax (getHeight() - 4, 0);

    title.setBounds (2, 2, juce::jmin (24, juce::jmax (aw, 0)), ah);
    power.setBounds (juce::Rectangle<int> (2, 2, 24, juce::jmin (24, ah)).reduced (4));

    const int t = juce::jmax (aw - 32, 0);   // the rest from x 34

    // Lower box: drive, LP and mix.
    const int hb = juce::jmin ((int) (0.41 * ah), ah);
    // With a panel 154 high, ah is 150 and hb 61, so the box starts at 95, is 57 high and ends at
    // 152, 2 above the bottom edge.
    const int yb = 2 + ah - hb + 4;
    const int boxHeight = juce::jmax (hb - 4, 0);

    juce::Path boxPath, textPath;
    if (t > 0 && boxHeight > 0)
        boxPath.addRoundedRectangle (34.0f, (float) yb, (float) t, (float) boxHeight, 2.0f);

    const int U = ah - hb - 2;
    const int inner = t - 8;
    const int k = (int) (0.333333 * inner);
    const int k2 = juce::jmin (k, juce::jmax (inner - k, 0));
    // The last column takes what rounding leaves: an inner width of 252 splits into 83, 83 and 86.
    const int k3 = inner - k - k2;
    const int r = juce::jmin (18, hb - 10);
    const int q = (hb - 10) - r;
    // Centres the 20-pixel knob in the space under the caption, 10 being half its height.
    const int knobY = yb + 2 + r + q / 2 - 10;
    const int columnX[numKnobs] = { 0, k, k + k2 };
    const int columnW[numKnobs] = { k, k2, k3 };

    for (int i = 0; i < numKnobs; ++i)
    {
        mastersection::addCaption (textPath, clipKnobTexts[i].caption,
                                   { (float) (42 + columnX[i]), (float) (yb + 2), (float) juce::jmax (columnW[i] - 8, 0),
                                     (float) juce::jmax (r, 0) },
                                   12.0f);
        knobs[(size_t) i].setBounds (46 + columnX[i], knobY, juce::jmax (columnW[i] - 16, 0), 20);
    }

    // Upper part: the type buttons and the curve plot beside them.
    const int c = juce::jmin (t, (int) (0.33 * t));
    typeButton.setBounds (34, 3, juce::jmax (c - 2, 0), juce::jmax (U, 0));

    curveArea = { (float) (39 + c), 7.0f, (float) juce::jmax (t - c - 9, 0), (float) juce::jmax (U - 8, 0) };

    juce::Path axesPath;
    if (! curveArea.isEmpty())
    {
        // Shifted by half of the 0.5 line thickness so that the line is centred on the plot.
        const float midX = curveArea.getX() + 0.5f * curveArea.getWidth() - 0.25f;
        const float midY = 7.0f + 0.5f * curveArea.getHeight() - 0.25f;
        axesPath.addRectangle (midX, 7.25f, 0.5f, curveArea.getHeight() - 0.5f);
        axesPath.addRectangle (curveArea.getX() + 0.25f, midY, curveArea.getWidth() - 0.5f, 0.5f);
    }
    axes.setPath (axesPath);

    boxes.setPath (boxPath);
    texts.setPath (textPath);
    // Comes last because it reads the curveArea set above.
    rebuildCurve();
}
