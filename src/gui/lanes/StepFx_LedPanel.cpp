/*
 * Two timers drive the strip: a slow one checks whether it is on screen and starts or stops a fast
 * one, which reads the clock's step from the data model and moves the light. lastLitStep carries
 * the lit position from one poll to the next, so a poll that finds the same step changes nothing.
 */
#include "gui/lanes/StepFx_LedPanel.h"

#include "model/MasterData.h"

StepFx_LedPanel::StepFx_LedPanel (MasterData& dataModel) : model (dataModel)
{
    setInterceptsMouseClicks (false, false);

    for (int i = 0; i < numSteps; ++i)
    {
        leds[(size_t) i] = std::make_unique<AniStepLed3> (i);
        addAndMakeVisible (*leds[(size_t) i]);
    }

    // Runs for the panel's whole life: hiding a parent changes isShowing() but does not call
    // visibilityChanged() here.
    startTimer (watchTimer, watchIntervalMs);
}

StepFx_LedPanel::~StepFx_LedPanel()
{
    stopTimer (pollTimer);
    stopTimer (watchTimer);
}

void StepFx_LedPanel::resized()
{
    int x = 0;

    for (auto& led : leds)
    {
        // Lights past the right edge shrink to nothing: at 900 px, fifteen take 870 and the last
        // gets 30.
        const int w = juce::jlimit (0, cellWidth, getWidth() - x);
        led->setBounds (x, 0, w, getHeight());
        x += w;
    }
}

void StepFx_LedPanel::visibilityChanged()
{
    watchVisibility();
}

void StepFx_LedPanel::timerCallback (int timerId)
{
    if (timerId == watchTimer)
        watchVisibility();
    else if (timerId == pollTimer)
        followClock();
}

void StepFx_LedPanel::watchVisibility()
{
    const bool showing = isShowing();

    if (showing && ! isTimerRunning (pollTimer))
        startTimer (pollTimer, pollIntervalMs);
    else if (! showing && isTimerRunning (pollTimer))
        stopTimer (pollTimer);
}

void StepFx_LedPanel::followClock()
{
    const auto& stepMode = model.stepMode;
    const bool shownPatternPlays = stepMode.currentStepPattern == stepMode.currentPattern();

    // The clock writes -1 once the transport stops; anything above the last
    // light is held to it.
    const int step = shownPatternPlays ? juce::jmin ((int) stepMode.patternTable.fxCurrentStep, numSteps - 1) : -1;
    const int shown = step < 0 ? -1 : step;

    if (shown == lastLitStep)
        return;

    if (shown >= 0)
        leds[(size_t) shown]->setLit (true);

    // Cannot be the light just lit, since equal steps returned above.
    if (lastLitStep >= 0)
        leds[(size_t) lastLitStep]->setLit (false);

    lastLitStep = shown;
}
