#include "gui/slicer/MyAudioThumbnail.h"

// 512 source samples per thumbnail sample keeps a 300 s unit summary small.
MyAudioThumbnail::MyAudioThumbnail (juce::AudioFormatManager& formatManager, juce::AudioThumbnailCache& cache)
    : juce::AudioThumbnail (512, formatManager, cache)
{
}
