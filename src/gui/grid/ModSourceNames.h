#pragma once

#include "core/ModSourceHover.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The names of the grid voices' modulation sources, shared by every
// modulation slot (juce::SharedResourcePointer<ModSourceNames>). Sources are
// numbered 1..14 (0 none) in the order velocity, random 1, random 2,
// alternate, LFO 1, LFO 2, 2D LFO X1, Y1, X2, Y2, S&H 1, S&H 2, envelope 1,
// envelope 2; a number outside 1..14 (a hand-edited state) counts as none.
class ModSourceNames
{
public:
    static constexpr int numSources = ModSourceHover::numSources;
    static constexpr int numLabels = 18;

    ModSourceNames();

    // True for one of the fourteen drag identifiers exactly.
    bool contains (const juce::String& description) const;
    // 0..13 for a drag identifier, -1 for anything else.
    int indexOf (const juce::String& description) const;

    // The short label a slot shows for a source ("V", "R1", .. "y1", ..), "-"
    // for none.
    juce::String shortLabel (int source) const;

    std::array<juce::String, numLabels> labels;   // 0..13 sources 1..14, the rest empty
    juce::StringArray ids;

    static bool isSource (int source) noexcept { return source >= 1 && source <= numSources; }

    // The source menu's text of a source ("Velocity" .. "Env2"); empty for none.
    static juce::String menuText (int source);

    // The palette position of the source's colour group: 17 track sources,
    // 18 LFOs, 19 2D LFOs, 20 S&Hs, 21 envelopes; 0 for none.
    static int colourGroup (int source) noexcept;

    // The modulation page that shows the source: 0 track sources, 1 LFOs,
    // 2 2D LFOs, 3 S&Hs, 4 envelopes (0 for none).
    static int pageFor (int source) noexcept;

private:
    JUCE_DECLARE_NON_COPYABLE (ModSourceNames)
};
