/*
 * Makes test input in two forms: audio files and zip archives on disk, and byte blocks in memory.
 * writeAudio turns one Format value into a JUCE format object and a bit depth through makeFormat
 * and bitsOf, then stores a buffer such as the one sineBuffer returns. contentsOf reads a file
 * back as bytes, which can then serve as the data of an ArchiveEntry for writeArchive.
 * extensibleWav and fuzzedCueChunkWavs bypass JUCE's writers and return raw WAV bytes, so a header
 * there can disagree with what follows it.
 */
#pragma once

// Audio files and zip archives that the unit-sample and preset tests write
// as their input.

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace testhelpers
{
// Each value fixes a container and a bit depth, so a new one needs a case in both makeFormat and
// bitsOf. wavFloat and wav16 share one format class and differ in depth alone.
enum class Format { wavFloat, wav16, aiff24, flac24, ogg };

inline std::unique_ptr<juce::AudioFormat> makeFormat (Format format)
{
    // There is no default label, so a compiler can warn when an enumerator is added without a
    // case. A value outside the enum drops through to the null return.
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

// writeAudio passes this depth to the JUCE writer. For WAV, 32 selects floating-point samples,
// while 16 gives integer PCM.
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
    // A new AudioBuffer holds undefined samples, so the loops below have to set each one. At the
    // default 440 Hz, channel 0 carries 440 Hz and channel 1 carries 880 Hz, both with a peak of
    // 0.5 and starting from zero. The rate must not be zero.
    juce::AudioBuffer<float> buffer (numChannels, length);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < length; ++i)
            buffer.setSample (c, i, (float) (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * hz * (c + 1) * i / rate)));
    return buffer;
}

// Returns false if the file can't be opened, if the format refuses this rate, channel count or
// depth, or if writing fails. An existing file is gone in each of these cases.
inline bool writeAudio (const juce::File& file, Format format, double rate, const juce::AudioBuffer<float>& content)
{
    // A JUCE file output stream appends to an existing file, so old contents would otherwise stay
    // in front of the new audio.
    file.deleteFile();
    auto fileFormat = makeFormat (format);
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;

    // The writer gets a raw pointer while the unique_ptr still owns the stream, because
    // createWriterFor takes ownership only when it succeeds. The last argument is a quality index,
    // which is set for Ogg alone.
    std::unique_ptr<juce::AudioFormatWriter> writer (fileFormat->createWriterFor (
        stream.get(), rate, (unsigned int) content.getNumChannels(), bitsOf (format), {}, format == Format::ogg ? 8 : 0));
    if (writer == nullptr)
        return false;

    // The writer now owns the stream and deletes it. Releasing before the null check would leak
    // the stream on failure, and not releasing at all would delete it twice.
    stream.release();
    // The writer is destroyed on return, which completes the header and closes the file, so the
    // caller can read it at once.
    return writer->writeFromAudioSampleBuffer (content, 0, content.getNumSamples());
}

// A missing file gives an empty block, the same result as a file of zero bytes.
inline juce::MemoryBlock contentsOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

inline juce::MemoryBlock textBlock (const juce::String& text)
{
    // The byte count leaves out the terminating null, so the block holds the text alone. The
    // MemoryBlock copies the bytes and doesn't depend on the string's lifetime.
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

// name is the path stored inside the archive, and data is the content before compression.
struct ArchiveEntry
{
    juce::String name;
    juce::MemoryBlock data;
};

// A zip archive holding these entries in this order.
inline juce::File writeArchive (const juce::File& file, const std::vector<ArchiveEntry>& entries)
{
    juce::ZipFile::Builder builder;
    // The builder owns each stream and reads it only in writeToStream. Passing true makes the
    // stream keep its own copy of the data. Names aren't compared here, so two entries with the
    // same name are both added.
    for (const auto& entry : entries)
        builder.addEntry (new juce::MemoryInputStream (entry.data, true), 9, entry.name, juce::Time::getCurrentTime());

    // As in writeAudio, the old file has to go first, or the new archive would be appended to it.
    file.deleteFile();
    juce::FileOutputStream out (file);
    // The output stream is flushed and closed when it goes out of scope, so the returned File is
    // ready to open.
    builder.writeToStream (out, nullptr);
    return file;
}

// A WAV of 16-bit PCM at 8 kHz in the extensible form, which names its
// channels by a mask; `sample (channel, frame)` gives each sample (silence
// without it). `formatBytes` below 40 cuts the format chunk short.
inline juce::MemoryBlock extensibleWav (int numChannels, juce::uint32 mask, int numFrames,
                                        const std::function<juce::int16 (int, int)>& sample = {},
                                        int formatBytes = 40)
{
    // The whole 40-byte format chunk is built first and cut to formatBytes when it is copied out,
    // so formatBytes must lie between 0 and 40. The JUCE stream writes these integers in
    // little-endian order, as WAV requires.
    juce::MemoryOutputStream format;
    // This tag marks the extensible form. The real sample type is given by the 16 bytes after the
    // mask.
    format.writeShort ((short) 0xfffe);
    format.writeShort ((short) numChannels);
    format.writeInt (8000);
    // Bytes per second are 8000 frames times 2 bytes times the channels. Stereo gives 32000, with
    // a frame size of 4 bytes in the next field.
    format.writeInt (16000 * numChannels);
    format.writeShort ((short) (2 * numChannels));
    format.writeShort (16);
    // Size of the extension that follows: 2 bytes of valid bits, 4 of mask and 16 of subformat. It
    // stays 22 even when formatBytes cuts the extension off.
    format.writeShort (22);
    format.writeShort (16);
    // The mask is written as given and isn't checked against numChannels, so a test can make the
    // two disagree.
    format.writeInt ((int) mask);
    for (int byte : { 1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71 })   // PCM
        format.writeByte ((char) byte);

    juce::MemoryOutputStream data;
    // Frames are the outer loop because WAV interleaves its channels: stereo is stored as left 0,
    // right 0, left 1, right 1.
    for (int frame = 0; frame < numFrames; ++frame)
        for (int channel = 0; channel < numChannels; ++channel)
            data.writeShort (sample ? sample (channel, frame) : (juce::int16) 0);

    juce::MemoryOutputStream file;
    file.write ("RIFF", 4);
    // The RIFF size counts everything after itself: "WAVE", two chunk headers of 8 bytes and both
    // chunk bodies. Ten stereo frames with a full format chunk give 4 + 8 + 40 + 8 + 40 = 100, in
    // a file of 108 bytes.
    file.writeInt (4 + 8 + formatBytes + 8 + (int) data.getDataSize());
    file.write ("WAVEfmt ", 8);
    // The chunk states its shortened length, so a reader still finds the data chunk right behind
    // it.
    file.writeInt (formatBytes);
    file.write (format.getData(), (size_t) formatBytes);
    file.write ("data", 4);
    file.writeInt ((int) data.getDataSize());
    file << data.getMemoryBlock();
    return file.getMemoryBlock();
}

// WAV files the unit-sample fuzzer found (the same bytes, after the byte that
// picks the extension, seed it as fuzz/corpus-unit-sample/finding-wav-cue-*):
// each "cue " chunk states a size far beyond the file and more cue points
// than the file has bytes. The framework's reader took about 2 s to refuse
// the first and ran for minutes into gigabytes on the second.
inline std::vector<juce::MemoryBlock> fuzzedCueChunkWavs()
{
    // Adjacent literals join into one string and a comma ends each file. A comma lost or added
    // between lines would merge two files or split one.
    const char* const encoded[] = {
        // wav-cue-count.wav (178 bytes)
        "UklGRsAJAABXQVZFY3VlIDRSRjY0AAEAAAD5AAEAAAD2AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
        "AACvr6+vAAAAZm10IBAAAAADAAIAgGnlAGlpaWlpuwAAANwFAAgAIABkYQAAAAAAAAAAAAAAAAAAAAAAEAAAAAAAAAAAAAAAAAAA"
        "AAAAAAAAAAAAAAAoAAAAAAAAAAAAAAAAAAAAAA==",
        // wav-cue-memory.wav (1160 bytes)
        "UklGRsAJAABXQVZFY3VlIDRSRjY0AAFGT1JNAAAJjkFJRkZDT01NAAAAEgACAAABkAAYQAasRAAAAAAAAFNTTkQAAAloAAAAAAAA"
        "AABmZmZmF5v9J6/9J68CnhQCnhT9l3/9l38CNTACNzX99iT99iQB4CIB4CINAAAAAGAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
        "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAGAAAAAAAAAAAAAAAAAAAAAAEAAPkBAAD2AAA3AAAAAAAAAAAA"
        "AAAAAAAAAAAAAAAAAAAQAAAAAAAAAAAAAAAAAAAAAAAAAAAAZm10IBAAAAADAAIAgNFpaWlpaWlpuwAAANwFAAgAIABkYXRhYAkA"
        "AM3MTD/NzEw/02w8v9NsPL8GXC0/BlwtP5d/H7+Xf4uLi4uLi4uLi4uLi4uLi4uLi4uLi4uLi4uLi4uLi4uLi4uLi4uLi4uLi4uL"
        "i4uLi4uLi4uLi4uLi4uLi4uLi4uLi4uLi4uLi4uLi4uLi4uLi4uLi4uLi4uLi4sAAAAAAAAAAAAAAAAAAAAAZm10IBAAAAADAAIA"
        "gLsAAADcBQAIACAAZGF0YUNPAAAAAAAAAAAAAAAATU3NzEw/zcxMP9NsPL/TbDy/BlwtPwZcLT+Xfx+/l38fv+C+vb29vb29vb29"
        "vb29vb29vb29vb29vb29vb29vb29vb29vb29Ej/gvuU/MwMHvzMDBwAALoA+Wm/4PjqS5L46kuSesEvSPrBL0j45e8G+OXvBvu0C"
        "sj7tArI+R8ejvkfHo771rpY+9a6WPqyiir6sooq+/xldPv8Zfz5qi4uLi4uLi4uLi4uLi4uLi4uLi4uLi4uLix+/4L4SP+C+Ej8w"
        "Awe/MwMHv1pv+D5ab/g+OpLkAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAtGq+arRqvlPwVz5T8Fc+W6xG"
        "vlusRr7KyTY+ysk2PlwsTElTVCi+F7oAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAF+np6enp6en"
        "p6enp6enp6enAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAGj4Xuho+ClsOvgpbDr43+QK4yPkCPgAAAAAAAAAAAAAAAAAAAAAAAAAA"
        "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAHe9Unh3vfCuYz3wrmM9k3pRvZN6"
        "Ub3XukA917pAPepRMb3qAAAAAAAAAAAAAAAAAJsRPDb3Bbw29wW8QAAAAAAAAACC9jtAgvY7i8ziu4vM4rtFqtA7RarQOzP7v7sz"
        "+7+7maGwO5mhsDsxggAAAAAAAAAAorsxgqK74IOVAAAAAAAAAAAAAAAAAAAAAAAAAAAAAXZvcmJpcwAAAAAAAAAAAAAAAAAAAAAA"
        "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=",
        // variant-1 (441 bytes)
        "UklGRsAJAABXQVZFY3VlIDRSRgN2b3JiaXM2NAAAAAABAAD5AQAA9gAANwAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAEAAAAAAAAAAA"
        "AAAAAAAAAAAAAAAAAGZtdCAQAAAAAwACAIDRaWlpaWlpabsAAADcBQAIACAAZGF0YWBBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFB"
        "QUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUEJAADNzEwAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAp6enp6enp6enp6enp6enp6cA"
        "AAAlAAAA////+gAAAAAAAAAAAAAAAAAAAAAAAPj/AAAAAAAAAAAAAAAAEAAAAAAAAAAAAAAAAAAAAAAAAAAAAGZtdCAQAAAAAwAC"
        "AIDRaWlpaWlpabsAAADcBQAIACAAZGF0YWAJAADNzEwAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAKenp6enp6enp6enp6en"
        "p6enAAA6AAAAAAAAAAAA9gAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
        // variant-2 (94 bytes)
        "UklGRsAJAABXQVZFY3VlIDRpaWlpabsAAADcBQAIACAAZGEAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
        "AAAAAAAAAAAAAAAAAAAAAAAAAA==",
        // variant-3 (593 bytes)
        "UklGRsAJAABXQVZFY3VlIDROMTBfX2N4eGFiaXYxMTdfX2NsYXNzX3R5cGVfaW5mb0UAAAAAAAAAAAAAAAAAJwAAAAAAAAAAXQAA"
        "AAAAAAAAIHRmAG0QAAAAAAAAUklGRhAFAABXQVZFSlVOSzQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
        "AAA7AAAAAAAAAAAAAAAAZm10IBAAAAABAAEAIlYAAESsAAACABAAZGF0YVN0OXR5cGVfaW5mb19JfrwbPtvGkjSfz4AsDterJVed"
        "4x+p4v4aKufZFvrqVxM07kSsAABfEO/w2w0/87sLNfXuCd32ZwhE+B0HdPkFBnX6GQVP+1AEB/ynA6P8FwMn/Z4Cl/03Avb94AFG"
        "/pYBiv5YAcP+IwH0/vYAHf/QAED/sABd/5UAdv8AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
        "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA/v8AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAEA"
        "AQAiVgAARKwAAAIAEABkYXRhU3Q5dHlwZV9pbmZvX0l+vBs+28aSNKHPgCwO16slV93jH6ni/hoq59kW+gAAAAAAAAAAAAAAAAAA"
        "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAEAAAAAAAAAAAAAAAAA=",
        // variant-4 (390 bytes)
        "UklGRsAJAABXQVZFY3VlIDRSRjY0AExJU1QAAAABAAD5AQAA9gAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
        "XQAAAAAAAAAAIHRmAG0QAAAAAAAAUklGRhAFAABXQVZFSlVOSzQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
        "AAAAAABErAAAOwAAAAAAAAAAAAAAAGZtdCAQAAAAAQABACJWAABErAAAAgAQAGRhdGFTdDl0eXBlX2luZm9fSX68Gz7bxpI0oc+A"
        "LA7XqyVX3eMfqeL+Girn2Rb66lcTNO5ErAAAXxDv8NsNP/O7CzX17gnd9mcIRPgdB3T5BQZ1+hkFT/tQBAf8pwOj/BcDJ/2eApf9"
        "NwL2/eABRv6WAYr+WAHD/iMB9P72AB3/0ABA/7AAXf+VAHb/AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
        "AAAAAAAAAAAAAAAAAAAA",
        // variant-5 (205 bytes)
        "UklGRsAJAABXQVZFY3VlIDRSRjY0AEAAAAEAAPkBAAD2AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
        "AACvr6+vAAAAZm10IBAAAAADAAIAgGlpaWlpaWlpuwAAANwFAAgA/////////////////////////////////////yAAZGEAAAAA"
        "AAD+/wAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA==",
        // variant-7 (137 bytes)
        "UklGRsAJAABXQVZFY3VlIAkAAFdBVkVjdWUgNFJGNjQAAAAAAQAA+QEAAPYAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
        "AAEAAAAAAAADAAAAAAAAXQAAAAAAAAAAAgCAaWlpaWlpaWm7AAAA3AUACAAgAGRhAAAAAAAAIAAAAAAAAAA=",
        // variant-8 (119 bytes)
        "UklGRsAJAABXQVZFY3VlIDRSRjY0AAAgEAD///8AAAMAAgCAaWlpaWlpaWm7AAAA3AUAYQAAAAAAAP7/AAAAAAAAAAAAAAAAAAAA"
        "AAAJAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=",
    };

    // The blocks keep the order of the table, so the first two are the ones described above.
    std::vector<juce::MemoryBlock> files;
    for (const auto* text : encoded)
    {
        juce::MemoryOutputStream decoded;
        juce::Base64::convertFromBase64 (decoded, text);
        files.push_back (decoded.getMemoryBlock());
    }
    return files;
}
} // namespace testhelpers
