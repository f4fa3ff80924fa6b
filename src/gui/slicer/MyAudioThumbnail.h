#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

// The waveform summary of one slicer unit, fed block by block as a sample is
// loaded; the editor repaints on its change broadcasts.
class MyAudioThumbnail : public juce::AudioThumbnail
{
public:
    MyAudioThumbnail (juce::AudioFormatManager& formatManager, juce::AudioThumbnailCache& cache);
};
