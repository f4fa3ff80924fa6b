#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <cstdint>
#include <vector>

// The waveform summary of one slicer unit, fed block by block as a sample is
// loaded; the editor repaints on its change broadcasts.
//
// It stores what the framework's thumbnail stores (a signed 8-bit minimum and
// maximum per two source samples and channel) but draws each pixel column as
// a bar symmetric about the centre line, as tall as the column's larger
// excursion, so a slice reads the same whichever polarity it starts with.
// Drawing is for the message thread only: the column cache is not guarded.
class MyAudioThumbnail : public juce::AudioThumbnail
{
public:
    // Two source samples per stored pair keeps a slice's detail visible at
    // the slicer's deepest zoom.
    static constexpr int samplesPerThumbSample = 2;

    MyAudioThumbnail (juce::AudioFormatManager& formatManager, juce::AudioThumbnailCache& cache);

    void drawChannel (juce::Graphics&, const juce::Rectangle<int>& area, double startTimeSeconds,
                      double endTimeSeconds, int channelNum, float verticalZoomFactor) override;

    // One band per channel, stacked top to bottom.
    void drawChannels (juce::Graphics&, const juce::Rectangle<int>& area, double startTimeSeconds,
                       double endTimeSeconds, float verticalZoomFactor) override;

    // The first channel over the whole area, every second column only
    // (the first, third, ... visible column): the light form that the step
    // slots draw.
    void drawChannelAlternateColumns (juce::Graphics&, const juce::Rectangle<int>& area, double startTimeSeconds,
                                      double endTimeSeconds, float verticalZoomFactor);

    // Every way the stored data can change passes here first, so the column
    // cache never outlives the data it was read from.
    void clear() override;
    bool setSource (juce::InputSource* newSource) override;
    void setReader (juce::AudioFormatReader* newReader, juce::int64 hashCode) override;
    void reset (int numChannels, double sampleRate, juce::int64 totalSamplesInSource = 0) override;
    void addBlock (juce::int64 sampleNumberInSource, const juce::AudioBuffer<float>& newData,
                   int startOffsetInBuffer, int numSamples) override;
    bool loadFrom (juce::InputStream& input) override;

private:
    // A column's stored pair, as the framework keeps it (-128..127).
    struct ColumnLevels
    {
        std::int8_t minimum = 1, maximum = 0;   // empty until read
        bool read = false;
    };

    // The columns of the last area drawn: one row per channel, each column
    // read from the stored data the first time it becomes visible.
    struct ColumnCache
    {
        int width = 0;
        int numChannels = 0;
        double startTime = 0.0, endTime = 0.0;
        juce::int64 samplesFinished = -1;
        std::uint64_t generation = 0;
        std::vector<std::vector<ColumnLevels>> channels;
    };

    // Draws the bars of `channel` in the visible columns of `area`, every
    // `columnStep`-th column from the left edge of the visible part.
    void drawBars (juce::Graphics&, const juce::Rectangle<int>& area, double startTime, double endTime, int channel,
                   float verticalZoomFactor, int columnStep);

    // False when nothing can be drawn for this area and time range.
    bool prepareColumns (int width, double startTime, double endTime);
    const ColumnLevels& columnLevels (int channel, int column);

    ColumnCache columns;
    std::uint64_t dataGeneration = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyAudioThumbnail)
};
