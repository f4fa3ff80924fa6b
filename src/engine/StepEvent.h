#pragma once

#include <cstddef>
#include <vector>

// One fired step: which note (track and step), where in the block, and the
// per-step overrides of the lanes that are switched on for its track (-1 for
// a lane that is off). The held-note list turns it into a note-on and the
// step controller messages.
struct StepEvent
{
    int note = -1;                 // 36 + 16 * track + step; -1 disables the event
    int holdLength = 0;            // samples the note stays in the held list
    bool sustained = false;        // held until its own release
    int sampleOffset = 0;
    float velocity = 1.0f;         // 0..1
    int channel = 1;               // 1..16
    int track = 0;                 // 0..4
    bool releasePending = false;
    int nextHoldLength = 0;
    bool matched = false;          // renewed a sustained held note; not played

    float sendReverb = -1.0f;
    float sendDelay = -1.0f;
    float ampHold = -1.0f;
    float cutoff = -1.0f;
    float pan = -1.0f;             // 0..1, 0.5 centre
    float tune = -1.0f;            // semitones + 24
    int rollMode = -1;
    int rollCount = -1;
    float reverseProbability = -1.0f;
    int reverseMode = -1;
    float chance = -1.0f;
    float level = -1.0f;
};

// A list of step events whose storage is reserved off the audio thread: once
// full it drops further events instead of growing.
class StepEventList
{
public:
    void reserve (int capacity)
    {
        events.reserve ((std::size_t) capacity);
        limit = capacity;
    }

    // Neither clear nor remove gives storage back (std::vector keeps its
    // capacity), so the audio thread never allocates here.
    void clear() noexcept { events.clear(); }

    bool add (const StepEvent& event) noexcept
    {
        if ((int) events.size() >= limit)
            return false;

        events.push_back (event);
        return true;
    }

    void remove (int i) noexcept { events.erase (events.begin() + i); }

    int size() const noexcept { return (int) events.size(); }
    bool isEmpty() const noexcept { return events.empty(); }
    int capacity() const noexcept { return limit; }
    StepEvent& operator[] (int i) noexcept { return events[(std::size_t) i]; }
    const StepEvent& operator[] (int i) const noexcept { return events[(std::size_t) i]; }

    auto begin() noexcept { return events.begin(); }
    auto end() noexcept { return events.end(); }
    auto begin() const noexcept { return events.begin(); }
    auto end() const noexcept { return events.end(); }

private:
    std::vector<StepEvent> events;
    int limit = 0;
};
