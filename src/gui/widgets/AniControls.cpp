/*
 * Runs the hover fades of the editor's buttons, sliders and combo boxes. A mouse entry or exit
 * restarts the shared HoverFade and its timer, each tick passes one value to the control's
 * showFade, and the tick after the last value stops the timer and calls fadeEnded. Each showFade
 * turns the value into a component property, a brightened colour or both. The step slider adds a
 * highlight that overrides the fade while it is on.
 */
#include "gui/widgets/AniControls.h"

#include "gui/look/KelControlProps.h"

std::optional<float> HoverFade::tick() noexcept
{
    if (progress >= 1.0f)
        return std::nullopt;

    // Ten additions of 0.1f come to slightly more than 1, so the tenth tick still returns a value,
    // held to top, and the eleventh returns nothing. Fading out therefore runs from 0.9 down to a
    // tiny remainder just above 0.
    progress += step;
    const auto a = juce::jlimit (0.0f, top, progress);
    return fadeOut == 1 ? 1.0f - a : a;
}

void startFadeTimer (juce::Timer& timer, const KelGuiPalette& palette)
{
    const auto interval = palette.fadeTimerIntervalMs();

    if (interval > 0)
        timer.startTimer (interval);
    else
        timer.stopTimer();
}

juce::String colourPropertyText (juce::Colour c)
{
    // The cast keeps the bit pattern, and the hexadecimal text is made from those bits without a
    // sign: 0xff27282c becomes "ff27282c".
    return juce::String::toHexString ((int) c.getARGB());
}

void setBgcProperty (juce::Component& c, juce::Colour colour)
{
    c.getProperties().set (kelprops::bgc, colourPropertyText (colour));
}

namespace
{
void setFadeProperty (juce::Component& c, double f)
{
    c.getProperties().set (kelprops::fade, f);
}
} // namespace

//==============================================================================
HoverFadeTimer::~HoverFadeTimer()
{
    stopTimer();
}

void HoverFadeTimer::runFade (bool out)
{
    fade.start (out);
    startFadeTimer (*this, *palette);
}

void HoverFadeTimer::timerCallback()
{
    if (const auto f = fade.tick())
    {
        showFade (*f);
        return;
    }

    // The timer is stopped before the hook runs, so a control could start a new fade from
    // fadeEnded without having it cancelled here.
    stopTimer();
    fadeEnded();
}

//==============================================================================
AniButton::AniButton()
{
    setFadeProperty (*this, 0.0);
}

void AniButton::startHoverFade (bool out)
{
    if (! isEnabled())
    {
        // A disabled button shows its plain colours at once, whatever fade
        // was running.
        stopTimer();
        setFadeProperty (*this, 0.0);
        setColour (juce::TextButton::buttonOnColourId, onColour);
        setColour (juce::TextButton::buttonColourId, offColour);
        return;
    }

    runFade (out);
}

void AniButton::mouseEnter (const juce::MouseEvent&) { startHoverFade (false); }
void AniButton::mouseExit (const juce::MouseEvent&)  { startHoverFade (true); }

void AniButton::showFade (float f)
{
    setFadeProperty (*this, f);
    // The fade scales the brightening: at 0.5 with an onAmount of 0.2 the colour is brightened by
    // 0.1. The base colours stay untouched, so steps don't add up.
    setColour (juce::TextButton::buttonOnColourId, onColour.brighter (f * onAmount));
    setColour (juce::TextButton::buttonColourId, offColour.brighter (f * offAmount));
}

void AniButton::fadeEnded()
{
    // The framework's own exit handling never ran (the exit is not passed
    // on), so the hover state it would have cleared is cleared here.
    if (fade.fadeOut == 1)
        setState (juce::Button::buttonNormal);
}

//==============================================================================
AniSlider::AniSlider()
{
    setFadeProperty (*this, 0.0);
}

void AniSlider::mouseEnter (const juce::MouseEvent&) { if (isEnabled()) runFade (false); }
void AniSlider::mouseExit (const juce::MouseEvent&)  { if (isEnabled()) runFade (true); }

void AniSlider::showFade (float f)
{
    setFadeProperty (*this, f);
    // Changing a component property doesn't trigger a repaint, so it is asked for here.
    repaint();
}

//==============================================================================
AniCombo::AniCombo() = default;

void AniCombo::mouseEnter (const juce::MouseEvent&) { if (isEnabled()) runFade (false); }
void AniCombo::mouseExit (const juce::MouseEvent&)  { if (isEnabled()) runFade (true); }

void AniCombo::showFade (float f)
{
    // The combo box carries its light in the background colour alone and sets no "fade" property.
    setColour (juce::ComboBox::backgroundColourId, baseColour.brighter (f * amount));
}

//==============================================================================
AniStepButton::AniStepButton()
{
    setFadeProperty (*this, 0.0);
    // Gives the property a value before the first fade has run.
    setBgcProperty (*this, baseColour);
}

void AniStepButton::mouseEnter (const juce::MouseEvent&)
{
    // An exit is likewise ignored unless an entry came before it, so a forwarded event that
    // repeats the current state leaves a running fade alone.
    if (! isEnabled() || hovered)
        return;

    hovered = true;
    runFade (false);
}

void AniStepButton::mouseExit (const juce::MouseEvent&)
{
    if (! isEnabled() || ! hovered)
        return;

    hovered = false;
    runFade (true);
}

void AniStepButton::showFade (float f)
{
    setFadeProperty (*this, f);
    setBgcProperty (*this, baseColour.brighter (f * amount));
    repaint();
}

//==============================================================================
AniStepSlider::AniStepSlider()
{
    baseColour = (*palette)[30];
    setBgcProperty (*this, baseColour);
}

void AniStepSlider::mouseEnter (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    if (hovered)
    {
        repaint();
        return;
    }

    // Recorded even on the highlighted step, because setHighlighted(false) uses it to choose
    // between holding the light and fading out.
    hovered = true;

    // The highlighted step already shows the full light.
    if (highlighted)
        return;

    runFade (false);
}

void AniStepSlider::mouseExit (const juce::MouseEvent&)
{
    if (! isEnabled() || ! hovered)
        return;

    hovered = false;

    if (highlighted)
        return;

    runFade (true);
}

void AniStepSlider::showFade (float f)
{
    setFadeProperty (*this, f);
    setBgcProperty (*this, baseColour.brighter (f * amount));
    // The thumb never fades out completely: its opacity fraction runs from 0.7 to 1, for example
    // 0.85 at half fade.
    setColour (juce::Slider::thumbColourId, thumbColour.withAlpha (kelprops::alphaFromFraction (0.7f + 0.3f * f)));
}

void AniStepSlider::showFullLight()
{
    // A fade still running would overwrite the full light on its next tick.
    stopTimer();
    setFadeProperty (*this, 1.0);
    setBgcProperty (*this, baseColour.brighter (amount));
    setColour (juce::Slider::thumbColourId, thumbColour);
}

void AniStepSlider::setHighlighted (bool on)
{
    highlighted = on;

    if (on)
    {
        // The amount is set before showFullLight, which brightens the base colour by it.
        amount = highlightAmount;
        showFullLight();
        return;
    }

    // This amount also stays in use for later hovers, so hoverAmount applies only until the first
    // call of this method. The first fade-out value brightens by 0.9 x 0.048, about 0.043, so the
    // light drops from 0.133 in one step and then fades.
    amount = afterHighlightAmount;

    if (hovered)
    {
        showFullLight();
        return;
    }

    runFade (true);
}
