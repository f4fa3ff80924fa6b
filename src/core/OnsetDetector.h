#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Finds the slice points of a freshly loaded sample.
class OnsetDetector
{
public:
    OnsetDetector();
    ~OnsetDetector();

private:
    JUCE_DECLARE_NON_COPYABLE (OnsetDetector)
};
