#include "gui/grid/ModSourceNames.h"

namespace
{
const char* const modSourceMenuTexts[ModSourceNames::numSources] = {
    "Velocity", "Random1 Uni", "Random2 Bi", "Alternate", "LFO1", "LFO2", "2D LFO X1",
    "2D LFO Y1", "2D LFO X2", "2D LFO Y2", "S&H1", "S&H2", "Env1", "Env2"
};

const char* const modSourceShortLabels[ModSourceNames::numSources] = {
    "V", "R1", "R2", "A", "1", "2", "x1", "y1", "x2", "y2", "1", "2", "1", "2"
};
} // namespace

ModSourceNames::ModSourceNames()
{
    for (int i = 0; i < numSources; ++i)
        labels[(size_t) i] = modSourceShortLabels[i];

    for (int k = 1; k <= 4; ++k) ids.add ("ts" + juce::String (k));
    for (int k = 1; k <= 2; ++k) ids.add ("lfo" + juce::String (k));
    for (int k = 1; k <= 2; ++k)
    {
        ids.add ("2dlfox" + juce::String (k));
        ids.add ("2dlfoy" + juce::String (k));
    }
    for (int k = 1; k <= 2; ++k) ids.add ("sah" + juce::String (k));
    for (int k = 1; k <= 2; ++k) ids.add ("env" + juce::String (k));
}

bool ModSourceNames::contains (const juce::String& description) const
{
    return indexOf (description) >= 0;
}

int ModSourceNames::indexOf (const juce::String& description) const
{
    // Case matters: a description is an identifier, not a caption.
    for (int i = 0; i < ids.size(); ++i)
        if (ids[i] == description)
            return i;

    return -1;
}

juce::String ModSourceNames::shortLabel (int source) const
{
    return isSource (source) ? labels[(size_t) (source - 1)] : juce::String ("-");
}

juce::String ModSourceNames::menuText (int source)
{
    return isSource (source) ? juce::String (modSourceMenuTexts[source - 1]) : juce::String();
}

int ModSourceNames::colourGroup (int source) noexcept
{
    if (! isSource (source))
        return 0;

    return 17 + pageFor (source);
}

int ModSourceNames::pageFor (int source) noexcept
{
    if (source <= 4) return 0;
    if (source <= 6) return 1;
    if (source <= 10) return 2;
    if (source <= 12) return 3;
    return source <= numSources ? 4 : 0;
}
