#pragma once

// Audio files and zip archives that the unit-sample and preset tests write
// as their input.

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>
#include <vector>

namespace testhelpers
{
enum class Format { wavFloat, wav16, aiff24, flac24, ogg };

inline std::unique_ptr<juce::AudioFormat> makeFormat (Format format)
{
    switch (format)
    {
        case Format::wavFloat:
        case Format::wav16:  return std::make_unique<juce::WavAudioFormat>();
        case Format::aiff24: return std::make_unique<juce::AiffAudioFormat>();
        case Format::flac24: return std::make_unique<juce::FlacAudioFormat>();
        case Format::ogg:    return std::make_unique<juce::OggVorbisAudioFormat>();
    }
    return {};
}

inline int bitsOf (Format format)
{
    switch (format)
    {
        case Format::wavFloat: return 32;
        case Format::wav16:    return 16;
        case Format::ogg:      return 16;
        case Format::aiff24:
        case Format::flac24:   return 24;
    }
    return 16;
}

// Channel c of a test signal: a quiet sine whose frequency tells the
// channels apart.
inline juce::AudioBuffer<float> sineBuffer (int numChannels, int length, double rate, double hz = 440.0)
{
    juce::AudioBuffer<float> buffer (numChannels, length);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < length; ++i)
            buffer.setSample (c, i, (float) (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * hz * (c + 1) * i / rate)));
    return buffer;
}

inline bool writeAudio (const juce::File& file, Format format, double rate, const juce::AudioBuffer<float>& content)
{
    file.deleteFile();
    auto fileFormat = makeFormat (format);
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;

    std::unique_ptr<juce::AudioFormatWriter> writer (fileFormat->createWriterFor (
        stream.get(), rate, (unsigned int) content.getNumChannels(), bitsOf (format), {}, format == Format::ogg ? 8 : 0));
    if (writer == nullptr)
        return false;

    stream.release();
    return writer->writeFromAudioSampleBuffer (content, 0, content.getNumSamples());
}

inline juce::MemoryBlock contentsOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

inline juce::MemoryBlock textBlock (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

struct ArchiveEntry
{
    juce::String name;
    juce::MemoryBlock data;
};

// A zip archive holding these entries in this order.
inline juce::File writeArchive (const juce::File& file, const std::vector<ArchiveEntry>& entries)
{
    juce::ZipFile::Builder builder;
    for (const auto& entry : entries)
        builder.addEntry (new juce::MemoryInputStream (entry.data, true), 9, entry.name, juce::Time::getCurrentTime());

    file.deleteFile();
    juce::FileOutputStream out (file);
    builder.writeToStream (out, nullptr);
    return file;
}
} // namespace testhelpers
