/*
 * Shows four pads that mirror the data model's held step-effect notes. A slow watch timer runs for
 * the panel's whole life and switches a fast poll timer on and off, and the poll copies the held
 * flags into the pads' toggle states. The note names come separately, from the processor, a short
 * while after construction.
 */
#include "gui/step/StpFxTrigPanel.h"

#include "gui/editor/EditorAccess.h"
#include "gui/widgets/KelSetupSteps.h"
#include "model/MasterData.h"

namespace
{
// The pad colours are the slot colour with its red, green and blue scaled.
juce::Colour trigPadScaled (juce::Colour c, float k)
{
    // The product is cut to a whole number, so 200 x 0.2857143 gives 57. Alpha is left unscaled.
    const auto scale = [k] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, (int) ((float) v * k)); };
    return juce::Colour (scale (c.getRed()), scale (c.getGreen()), scale (c.getBlue()), c.getAlpha());
}
} // namespace

StpFxTrigPanel::StpFxTrigPanel (MasterData& dataModel) : model (dataModel)
{
    for (int i = 0; i < numPads; ++i)
    {
        auto& pad = pads[(size_t) i];
        const auto c = (*palette)[KelGuiPalette::firstSlotColour + i];

        setupChoiceButton (pad, {}, 0.65f, 1.0f, 0, c, trigPadScaled (c, 0.2857143f), trigPadScaled (c, 0.5263158f),
                           trigPadScaled (c, 0.71428573f), *this);
        pad.setInterceptsMouseClicks (false, false);
        // A component doesn't own its look, so the destructor takes it off each pad again.
        pad.setLookAndFeel (&look.get());
    }

    // The processor's notes, once the strip has found its editor.
    juce::Component::SafePointer<StpFxTrigPanel> safeThis (this);
    // The delayed call can't be cancelled and the panel may be deleted before it runs; the safe
    // pointer then reads as null.
    juce::Timer::callAfterDelay (notesFromProcessorDelayMs, [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->takeNotesFromProcessor();
    });

    startTimer (watchTimer, watchIntervalMs);
}

StpFxTrigPanel::~StpFxTrigPanel()
{
    stopTimer (pollTimer);
    stopTimer (watchTimer);

    for (auto& pad : pads)
        pad.setLookAndFeel (nullptr);
}

void StpFxTrigPanel::takeNotesFromProcessor()
{
    if (auto* processor = findProcessorAbove (*this))
    {
        // The numbering is set first because setTriggerNotes builds the texts from it.
        numbering = octaveNumberingFor (processor->hostInfo);
        setTriggerNotes (processor->midiStepFxNotes);
    }
}

void StpFxTrigPanel::setOctaveNumbering (MidiOctaveNumbering newNumbering)
{
    numbering = newNumbering;
    // Passing the stored notes back in rebuilds the pad texts under the new numbering.
    setTriggerNotes (triggerNotes);
}

void StpFxTrigPanel::setTriggerNotes (const std::array<int, numPads>& notes)
{
    triggerNotes = notes;

    for (int i = 0; i < numPads; ++i)
        pads[(size_t) i].setButtonText (midiNoteName (juce::jlimit (0, 127, notes[(size_t) i]), numbering));
}

void StpFxTrigPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const int quarter = (int) ((float) W * 0.25f);
    int x0 = 0, rest = W;

    for (auto& pad : pads)
    {
        const int share = juce::jmin (quarter, rest);
        // Each share leaves 2 pixels free on the left and 1 on the right. At a width of 403 the
        // share is 100, so the pads start at 2, 102, 202 and 302, each 97 wide, and the last 3
        // pixels stay unused.
        pad.setBounds (x0 + 2, 0, juce::jmax (0, share - 3), juce::jmax (0, H - 1));
        x0 += share;
        rest -= share;
    }
}

void StpFxTrigPanel::visibilityChanged()
{
    // This reacts at once when the panel itself is shown or hidden. Hiding a parent doesn't call
    // it, so that case waits for the watch timer.
    watchPolling();
}

void StpFxTrigPanel::timerCallback (int timerId)
{
    if (timerId == watchTimer)
        watchPolling();
    else if (timerId == pollTimer)
        followHeldNotes();
}

void StpFxTrigPanel::watchPolling()
{
    const bool wanted = model.stepFxMidiOn && isShowing();

    if (wanted && ! isTimerRunning (pollTimer))
        startTimer (pollTimer, pollIntervalMs);
    else if (! wanted && isTimerRunning (pollTimer))
        stopTimer (pollTimer);
}

void StpFxTrigPanel::followHeldNotes()
{
    for (int i = 0; i < numPads; ++i)
    {
        auto& pad = pads[(size_t) i];
        const bool held = model.stepFxNoteStates[(size_t) i].held;

        if (pad.getToggleState() != held)
            pad.setToggleState (held, juce::dontSendNotification);
    }
}
