/*
 * Turns a block's step events into note-on, note-off and controller messages while tracking the
 * notes still held. update compares the held notes with the new events first, ending one-shots and
 * marking sustained notes for release, then plays the events that are not renewals and adds them
 * to the list. countDown shortens the hold of notes that are not sustained and drops those that
 * run out. Held entries are themselves step events, so both methods work on the same fields.
 */
#include "engine/HeldNoteList.h"

#include <cmath>

namespace
{
int roundTo127 (float value) noexcept
{
    return juce::jlimit (0, 127, (int) std::nearbyint (value * 127.0f));
}

void addMessage (juce::MidiBuffer& midi, int status, int data1, int data2, int sample) noexcept
{
    const juce::uint8 bytes[3] = { (juce::uint8) status, (juce::uint8) (data1 & 0x7f), (juce::uint8) (data2 & 0x7f) };
    midi.addEvent (bytes, 3, sample);
}

// Channels 1..16 become 0..15; the clamp keeps a stray channel out of the status bits that hold
// the message type.
int statusChannel (int channel) noexcept { return juce::jlimit (0, 15, channel - 1); }
} // namespace

int HeldNoteList::controllerValue (const StepEvent& e, int j) noexcept
{
    // Percentages are cut off while 0..127 values are rounded: 0.5 becomes 50 here and 64 through
    // scaled. A negative override means unset and sends nothing.
    const auto percent = [] (float v) { return v >= 0.0f ? (int) (v * 100.0f) : -1; };
    const auto scaled = [] (float v) { return v >= 0.0f ? roundTo127 (v) : -1; };

    switch (j)
    {
        case levelOverride:              return scaled (e.level);
        case chanceOverride:             return percent (e.chance);
        case reverseModeOverride:        return e.reverseMode;
        case reverseProbabilityOverride: return percent (e.reverseProbability);
        case rollCountOverride:          return e.rollCount;
        case rollModeOverride:           return e.rollMode;
        case tuneOverride:               return e.tune >= 0.0f ? (int) e.tune : -1;
        case panOverride:                return percent (e.pan);
        case cutoffOverride:             return scaled (e.cutoff);
        case ampHoldOverride:            return scaled (e.ampHold);
        case sendDelayOverride:          return scaled (e.sendDelay);
        case sendReverbOverride:         return scaled (e.sendReverb);
        case reservedOverride:
        default:                         return -1;
    }
}

void HeldNoteList::update (juce::MidiBuffer& midi, StepEventList& events, int numSamples) noexcept
{
    // At least 1, so that n - 1 below is a valid sample position even for an empty block.
    const int n = juce::jmax (1, numSamples);

    // 1. Held notes against this block's events.
    for (int h = held.size(); --h >= 0;)
    {
        auto& note = held[h];

        // A sustained note survives a block without events, because only an event can mark it for
        // release. Events for other notes mark it, but a later matching event overrides that mark
        // and decides by its own sustained flag.
        if (note.sustained)
        {
            for (auto& e : events)
            {
                if (e.note == note.note)
                {
                    // Step 2 gives a matched event note -1, which also fails the range check in
                    // step 5, so it is neither played nor added.
                    e.matched = true;
                    note.releasePending = ! e.sustained;
                    if (! e.sustained)
                        note.nextHoldLength = e.holdLength;
                    break;
                }

                note.releasePending = true;
                // A hold of 1000 against an event hold of 400 becomes 399; a hold of 300 against
                // 400 becomes 200.
                note.nextHoldLength = note.holdLength > e.holdLength ? juce::jmax (e.holdLength - 1, 0)
                                                                     : juce::jmax (e.holdLength / 2, 1);
            }

            continue;
        }

        if (events.isEmpty())
            continue;

        // A held one-shot ends where the first new event starts (one sample
        // before it), or at once when its hold has run out; one note-off is
        // enough whatever the number of events.
        auto& first = events[0];
        // Moving the event to sample 1 leaves sample 0 free for the note-off that goes one sample
        // before it. Step 5 plays the event at the moved position.
        if (first.sampleOffset == 0)
            first.sampleOffset = 1;

        // With the first event at 100, a hold of 40 ends the note at 40, a hold of 300 ends it at
        // 99 and a negative hold ends it at 0.
        const int offSample = note.holdLength < 0 ? 0
                                                  : juce::jmin (juce::jmax (first.sampleOffset - 1, 0), note.holdLength);
        addMessage (midi, 0x80 | statusChannel (note.channel), juce::jlimit (0, 127, note.note), 0,
                    juce::jmin (offSample, n - 1));
        // The list is walked from its end, so removing an entry leaves the lower indexes still to
        // be visited valid.
        held.remove (h);
    }

    // 2. Renewed sustained notes are not played again.
    for (auto& e : events)
        if (e.matched)
            e.note = -1;

    // 3. Requested releases take effect.
    for (auto& note : held)
    {
        // The note becomes a one-shot only after step 1 has finished, so this update does not also
        // send its note-off.
        if (note.releasePending)
        {
            note.releasePending = false;
            note.sustained = false;
            note.holdLength = note.nextHoldLength;
        }
    }

    // 4. A note played again in this block replaces its held entry.
    for (int h = held.size(); --h >= 0;)
    {
        for (const auto& e : events)
        {
            if (e.note == held[h].note && e.channel == held[h].channel)
            {
                held.remove (h);
                break;
            }
        }
    }

    // 5. Note-on and overrides of every event.
    for (const auto& e : events)
    {
        if (e.note < firstStepNote || e.note > lastStepNote)
            continue;

        const int s = juce::jlimit (0, n - 1, e.sampleOffset);
        // The floor of 0.01 yields velocity 1, since MIDI reads a note-on with velocity 0 as a
        // note-off.
        const int velocity = juce::jlimit (0, 127, (int) std::nearbyint (juce::jmax (e.velocity, 0.01f) * 127.0f));
        addMessage (midi, 0x90 | statusChannel (e.channel), e.note, velocity, s);

        // Controllers travel on the step's channel, not on the event's own. Note 53 on track 2
        // gives channel index 1 and base 52, so its pan, override 7, goes out as controller 59.
        const int stepChannel = (e.note - firstStepNote) % 16;
        const int base = firstStepController + 16 * juce::jlimit (0, 4, e.track);

        for (int j = 0; j < numOverrides; ++j)
        {
            const int value = controllerValue (e, j);
            const int controller = base + j;

            if (value >= 0 && controller <= lastStepController)
                addMessage (midi, 0xb0 | stepChannel, controller, value, s);
        }

        held.add (e);
    }
}

void HeldNoteList::countDown (int numSamples) noexcept
{
    for (int h = held.size(); --h >= 0;)
    {
        auto& note = held[h];
        if (note.sustained)
            continue;

        note.holdLength -= numSamples;
        // A hold of 600 with 512-sample blocks falls to 88, then to -424, and the entry goes on
        // the second call.
        if (note.holdLength <= 0)
            held.remove (h);
    }
}
