#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// Every audio file and archive entry the program reads is opened here.
//
// The framework's WAV and AIFF readers believe what their metadata chunks
// state (cue points, loops, labels, markers, notes): they allocate by a
// chunk's stated size and loop by its stated count before a single sample is
// read, so a file of a kilobyte could take minutes and gigabytes just to be
// asked for a reader, and a label list that ends in mid-air never ends. They
// also parse XML metadata with the framework's XML reader, look past the
// end of a category list, lay out the channels of a WAV by its format chunk,
// which can name more of them than the framework's channel types can hold,
// and divide by an AIFF's frame size, which can be zero. The chunk list is
// walked first, as those readers walk it, and a file
// whose metadata claims more than it holds, or that they could not read
// safely, is refused unread. An audio data chunk cut short is no damage:
// such a file loads what it has.
namespace AudioFileOpener
{
    struct Opened
    {
        // Null when no registered format reads the file or it is damaged.
        std::unique_ptr<juce::AudioFormatReader> reader;
        // A metadata chunk claims more than the file holds.
        bool damaged = false;
    };

    // The format is chosen by the file's extension, as the framework does.
    Opened open (juce::AudioFormatManager& formats, const juce::File& file);
    // Any registered format that reads the stream, from its start.
    Opened open (juce::AudioFormatManager& formats, std::unique_ptr<juce::InputStream> stream);

    // True when the RIFF/RF64 WAVE or FORM AIFF/AIFC chunk list that starts
    // at the stream's position has a metadata chunk that runs past the end
    // of the stream, claims more entries than its size holds, whose entries
    // run past its end, or whose XML or category text the reader would
    // overrun on, a WAV format chunk shorter than its format needs or
    // naming more channels than the reader can lay out, or an AIFF common
    // chunk whose frames are less than a byte; any other stream is never
    // damaged. Moves only forward and reads chunk headers, counts, the
    // format and the XML text, so it costs no more than the readers' own
    // walk; the stream is left anywhere.
    bool hasDamagedChunks (juce::InputStream& stream);
} // namespace AudioFileOpener
