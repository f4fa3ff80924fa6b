/*
 * Draws a step light as one filled path: switching on paints the full colour, switching off starts
 * a timer whose ticks repaint it at falling alpha, and the subclasses only choose the rectangle.
 */
#include "gui/widgets/AniStepLed.h"

#include "gui/look/KelControlProps.h"

AniStepLedBase::AniStepLedBase (int stepIndex, juce::Colour colour)
    : litColour (colour), index (stepIndex)
{
    led.setFill (juce::Colours::transparentBlack);
    addAndMakeVisible (led);
}

AniStepLedBase::~AniStepLedBase()
{
    stopTimer();
}

void AniStepLedBase::setLedRectangle (juce::Rectangle<float> area)
{
    juce::Path p;
    p.addRectangle (area);
    led.setPath (p);
}

void AniStepLedBase::setLit (bool shouldBeLit)
{
    lit = shouldBeLit;

    if (lit)
    {
        // A fade still running would paint over the full colour on its next tick.
        stopTimer();
        led.setFill (litColour);
        return;
    }

    progress = 1.0f;
    startTimer (fadeIntervalMs);
}

void AniStepLedBase::timerCallback()
{
    if (progress <= 0.0f)
        stopTimer();

    if (progress >= 0.0f)
    {
        progress -= 0.1f;
        led.setFill (litColour.withAlpha (kelprops::alphaFromFraction (juce::jmax (0.0f, progress))));
    }
}

juce::Colour AniStepLedBase::getLedColour() const
{
    return led.getFill().colour;
}

void AniStepLed2::resized()
{
    setLedRectangle (getLocalBounds().toFloat());
}

void AniStepLed3::resized()
{
    // Leaves 4 pixels free on each side: width 30 gives a bar from 4 to 26, width 8 or less an
    // empty one.
    setLedRectangle ({ 4.0f, 0.0f, (float) juce::jmax (getWidth() - 8, 0), (float) juce::jmax (getHeight(), 0) });
}
