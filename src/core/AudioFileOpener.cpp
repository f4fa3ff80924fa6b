#include "core/AudioFileOpener.h"

#include "core/OutsideXml.h"

#include <limits>

namespace
{
using juce::int64;
using juce::uint32;
using juce::uint64;

// A chunk name as the framework's readers compare it: its four bytes read as
// a little-endian number.
constexpr uint32 chunkTag (const char* name) noexcept
{
    return (uint32) (unsigned char) name[0] | ((uint32) (unsigned char) name[1] << 8)
         | ((uint32) (unsigned char) name[2] << 16) | ((uint32) (unsigned char) name[3] << 24);
}

// No file holds this much; a 64-bit size beyond it would overflow the
// reader's own position arithmetic.
constexpr int64 maxClaimedDataBytes = (int64) 1 << 62;

// The stream as the chunk walk sees it. Every move is forward and checked:
// an archive entry's length is only what its archive claims, and a
// decompressing stream stops where its data does whatever position it was
// asked for, so a position counts as reached only when the stream is there.
class ChunkCursor
{
public:
    explicit ChunkCursor (juce::InputStream& s) : in (s), total (s.getTotalLength()) {}

    int64 position() { return in.getPosition(); }
    bool exhausted() { return in.isExhausted(); }

    bool reach (int64 target)
    {
        if (total >= 0 && target > total)
            return false;

        if (in.getPosition() >= target)
            return true;

        return in.setPosition (target) && in.getPosition() == target;
    }

    bool read (void* destination, int numBytes) { return in.read (destination, numBytes) == numBytes; }

    // The chunk's bytes from here to `end`, only when the stream can hold them.
    bool readUpTo (int64 end, juce::MemoryBlock& destination)
    {
        const auto numBytes = end - in.getPosition();
        if ((total >= 0 && end > total) || numBytes < 0)
            return false;

        return in.readIntoMemoryBlock (destination, (juce::pointer_sized_int) numBytes) == (size_t) numBytes;
    }

    bool littleEndian32 (uint32& value) { return number<4> (value, juce::ByteOrder::littleEndianInt); }
    bool bigEndian32 (uint32& value) { return number<4> (value, juce::ByteOrder::bigEndianInt); }
    bool bigEndian16 (uint32& value) { return number<2> (value, juce::ByteOrder::bigEndianShort); }
    bool littleEndian64 (int64& value) { return number<8> (value, juce::ByteOrder::littleEndianInt64); }

private:
    template <int numBytes, typename Value, typename Convert>
    bool number (Value& value, Convert convert)
    {
        char bytes[numBytes];
        if (! read (bytes, numBytes))
            return false;

        value = (Value) convert (bytes);
        return true;
    }

    juce::InputStream& in;
    const int64 total;
};

// A chunk that starts with a count of fixed-size entries (cue points, sample
// loops). The reader fills the bytes the chunk lacks with zeros, so a count
// that lies partly beyond a short chunk is read that way too.
bool countedChunkIsDamaged (ChunkCursor& cursor, int64 contentStart, uint32 length, uint32 countOffset,
                            uint32 headerBytes, uint32 entryBytes)
{
    unsigned char countBytes[4] = {};
    if (length > countOffset)
    {
        const auto present = (int) juce::jmin ((uint32) 4, length - countOffset);
        if (! cursor.reach (contentStart + countOffset) || ! cursor.read (countBytes, present))
            return true;
    }

    const auto count = (uint64) juce::ByteOrder::littleEndianInt (countBytes);
    if (count > 0 && (uint64) headerBytes + count * entryBytes > (uint64) length)
        return true;

    return ! cursor.reach (contentStart + length);
}

// Labels, notes and labelled regions inside a "LIST" "adtl" chunk. The
// reader reads a label's text by its stated length less the fields before
// it (a shorter one reads the whole rest of the file, once per label), and
// walks the sub-chunks to the padded end of the list without noticing that
// the file has ended there: the list's pad byte has to be present.
bool labelListIsDamaged (ChunkCursor& cursor, int64 contentStart, uint32 length)
{
    const auto contentEnd = contentStart + length;
    const auto listEnd = contentEnd + (length & 1);
    auto position = contentStart + 4;

    while (position < listEnd)
    {
        uint32 type = 0, subLength = 0;
        if (! cursor.reach (position) || ! cursor.littleEndian32 (type) || ! cursor.littleEndian32 (subLength))
            return true;

        const auto subEnd = position + 8 + subLength;
        const bool label = type == chunkTag ("labl") || type == chunkTag ("note");
        const bool region = type == chunkTag ("ltxt");

        if ((label && subLength < 4) || (region && subLength < 20) || ((label || region) && subEnd > contentEnd))
            return true;

        position = subEnd + (subLength & 1);
    }

    return ! cursor.reach (listEnd);
}

bool listChunkIsDamaged (ChunkCursor& cursor, int64 contentStart, uint32 length)
{
    const auto contentEnd = contentStart + length;
    if (! cursor.reach (contentStart))
        return true;

    uint32 listType = 0;
    if (length >= 4)
    {
        if (! cursor.littleEndian32 (listType))
            return true;

        if (listType == chunkTag ("adtl") && labelListIsDamaged (cursor, contentStart, length))
            return true;
    }

    return ! cursor.reach (contentEnd);
}

// XML metadata ("axml", "iXML"), which the reader parses as text. It takes
// the bytes as UTF-8 unchecked, and the framework's XML reader walks a broken
// multi-byte sequence past the end of its text (for ever, or into memory
// that is not its own).
bool xmlChunkIsDamaged (ChunkCursor& cursor, int64 contentStart, uint32 length)
{
    juce::MemoryBlock text;
    if (! cursor.reach (contentStart) || ! cursor.readUpTo (contentStart + length, text))
        return true;

    const auto numBytes = (int) juce::jmin (text.getSize(), (size_t) std::numeric_limits<int>::max());
    return ! juce::CharPointer_UTF8::isValidString (static_cast<const char*> (text.getData()), numBytes)
        || ! OutsideXml::isSafeToParse (text.toString());
}

// The format. The reader takes its first sixteen bytes whatever the chunk's
// length, and its extensible form's channel mask and sub-format from the
// forty bytes that form needs. Channels the mask leaves unnamed it numbers
// on from the framework's first discrete channel type, in an enumeration
// that has room for only so many of those: the reader's own layout of a file
// with more is undefined behaviour.
bool formatChunkIsDamaged (ChunkCursor& cursor, int64 contentStart, uint32 length)
{
    constexpr uint32 plainBytes = 16, extensibleBytes = 40;
    constexpr uint32 extensibleFormat = 0xfffe;
    constexpr uint32 maxUnnamedChannels = 256 - (uint32) juce::AudioChannelSet::discreteChannel0;

    unsigned char fields[extensibleBytes] = {};
    if (length < plainBytes || ! cursor.reach (contentStart) || ! cursor.read (fields, (int) plainBytes))
        return true;

    if (juce::ByteOrder::littleEndianShort (fields) != extensibleFormat)
        return false;

    if (length < extensibleBytes || ! cursor.read (fields + plainBytes, (int) (extensibleBytes - plainBytes)))
        return true;

    // The reader counts the named channels in the mask's magnitude, read as
    // a signed number.
    const auto mask = (juce::int32) juce::ByteOrder::littleEndianInt (fields + 20);
    const auto magnitude = (uint32) (mask < 0 ? -(int64) mask : (int64) mask);
    const auto named = (uint32) juce::countNumberOfBits (magnitude);
    const auto channels = (uint32) juce::ByteOrder::littleEndianShort (fields + 2);

    return channels > named + maxUnnamedChannels;
}

bool wavChunkIsDamaged (ChunkCursor& cursor, uint32 type, int64 contentStart, uint32 length)
{
    if (type == chunkTag ("fmt "))
        return formatChunkIsDamaged (cursor, contentStart, length);

    if (type == chunkTag ("cue "))
        return countedChunkIsDamaged (cursor, contentStart, length, 0, 4, 24);

    if (type == chunkTag ("smpl"))
        return countedChunkIsDamaged (cursor, contentStart, length, 28, 36, 24);

    if (type == chunkTag ("LIST"))
        return listChunkIsDamaged (cursor, contentStart, length);

    if (type == chunkTag ("axml") || type == chunkTag ("iXML"))
        return xmlChunkIsDamaged (cursor, contentStart, length);

    // Read whole into memory of their stated size.
    for (auto* name : { "bext", "inst", "INST", "acid", "Trkn" })
        if (type == chunkTag (name))
            return ! cursor.reach (contentStart + length);

    return false;
}

// The walk of the framework's WAV reader: a RIFF (or RF64 with its "ds64"
// sizes) "WAVE" chunk list, each chunk padded to an even length.
bool wavIsDamaged (ChunkCursor& cursor, bool rf64)
{
    uint32 riffLength = 0, waveTag = 0;
    if (! cursor.littleEndian32 (riffLength))
        return false;

    const auto riffStart = cursor.position();
    uint64 end = rf64 ? 0 : (uint64) riffLength + (uint64) riffStart;

    if (! cursor.littleEndian32 (waveTag) || waveTag != chunkTag ("WAVE"))
        return false;

    int64 rf64DataLength = 0;
    if (rf64)
    {
        uint32 type = 0, length = 0;
        int64 fileLength = 0;
        if (! cursor.littleEndian32 (type) || type != chunkTag ("ds64") || ! cursor.littleEndian32 (length)
            || length < 28)
            return false;

        const auto ds64End = cursor.position() + length + (length & 1);
        if (! cursor.littleEndian64 (fileLength) || ! cursor.littleEndian64 (rf64DataLength))
            return false;

        if (rf64DataLength > maxClaimedDataBytes)
            return true;

        end = (uint64) fileLength + (uint64) riffStart;
        if (! cursor.reach (ds64End))
            return false;
    }

    while ((uint64) cursor.position() < end && ! cursor.exhausted())
    {
        uint32 type = 0, length = 0;
        if (! cursor.littleEndian32 (type) || ! cursor.littleEndian32 (length))
            return false;

        const auto contentStart = cursor.position();
        auto chunkEnd = contentStart + length + (length & 1);

        if (type == chunkTag ("data"))
        {
            if (rf64 && rf64DataLength > 0)
                chunkEnd = contentStart + rf64DataLength + (rf64DataLength & 1);
        }
        else if (wavChunkIsDamaged (cursor, type, contentStart, length))
        {
            return true;
        }

        // Past the end of the file (audio cut short): the reader stops here too.
        if (! cursor.reach (chunkEnd))
            return false;
    }

    return false;
}

// Markers and comments: a count, then per entry its fields, the last of them
// the length of a text that follows, each entry padded to an even length. A
// marker's fields are an id, a position and the text's one-byte length; a
// comment's a time, a marker id and a two-byte length.
bool textEntriesAreDamaged (ChunkCursor& cursor, int64 contentStart, uint32 length, bool markers)
{
    const auto contentEnd = contentStart + length;
    const int fieldBytes = markers ? 7 : 8;
    uint32 count = 0;
    if (length < 2 || ! cursor.reach (contentStart) || ! cursor.bigEndian16 (count))
        return true;

    auto position = contentStart + 2;
    for (uint32 i = 0; i < count; ++i)
    {
        unsigned char fields[8];
        if (position + fieldBytes > contentEnd || ! cursor.reach (position) || ! cursor.read (fields, fieldBytes))
            return true;

        const auto textLength = markers ? (uint32) fields[6] : (uint32) juce::ByteOrder::bigEndianShort (fields + 6);
        const auto textEnd = position + fieldBytes + textLength;
        if (textEnd > contentEnd)
            return true;

        position = textEnd + ((fieldBytes + textLength) & 1);
    }

    return ! cursor.reach (contentEnd);
}

// Apple Loops categories: four bytes, then tags the reader looks at three
// characters at a time wherever one may start, up to the last character.
// Tags that end in two zero bytes keep those looks inside the chunk.
bool categoryChunkIsDamaged (ChunkCursor& cursor, int64 contentStart, uint32 length)
{
    if (length == 4)
        return ! cursor.reach (contentStart + length);

    unsigned char last[2] = { 1, 1 };
    return length < 6 || ! cursor.reach (contentStart + length - 2) || ! cursor.read (last, 2)
        || last[0] != 0 || last[1] != 0;
}

// The common chunk: the channel count, the frame count and the sample size,
// which the reader reads as signed numbers whatever the chunk's length, and
// from which it takes its frame size in whole bytes. A frame of less than a
// byte reads as zero bytes, and the reader divides by that as it reads the
// samples. Bytes the file lacks read as zeros, as they do for the reader.
bool commonChunkIsDamaged (ChunkCursor& cursor, int64 contentStart)
{
    unsigned char fields[8] = {};
    if (! cursor.reach (contentStart))
        return false;

    (void) cursor.read (fields, (int) sizeof (fields));

    const auto channels = (uint32) (juce::int16) juce::ByteOrder::bigEndianShort (fields);
    const auto sampleBits = (uint32) (juce::int16) juce::ByteOrder::bigEndianShort (fields + 6);
    return channels != 0 && ((channels * sampleBits) >> 3) == 0;
}

bool aiffChunkIsDamaged (ChunkCursor& cursor, uint32 type, int64 contentStart, uint32 length)
{
    if (type == chunkTag ("COMM"))
        return commonChunkIsDamaged (cursor, contentStart);

    if (type == chunkTag ("MARK") || type == chunkTag ("COMT"))
        return textEntriesAreDamaged (cursor, contentStart, length, type == chunkTag ("MARK"));

    if (type == chunkTag ("cate"))
        return categoryChunkIsDamaged (cursor, contentStart, length);

    for (auto* name : { "INST", "basc" })
        if (type == chunkTag (name))
            return ! cursor.reach (contentStart + length);

    return false;
}

// The walk of the framework's AIFF reader: a FORM "AIFF" or "AIFC" chunk
// list with big-endian lengths, each chunk starting at an even position.
bool aiffIsDamaged (ChunkCursor& cursor)
{
    uint32 formLength = 0, formType = 0;
    if (! cursor.bigEndian32 (formLength))
        return false;

    // The reader takes the length as signed: a negative one ends its walk
    // before it starts.
    const auto end = cursor.position() + (int64) (juce::int32) formLength;

    if (! cursor.littleEndian32 (formType) || (formType != chunkTag ("AIFF") && formType != chunkTag ("AIFC")))
        return false;

    while (cursor.position() < end)
    {
        uint32 type = 0, length = 0;
        if (! cursor.littleEndian32 (type) || ! cursor.bigEndian32 (length))
            return false;

        const auto contentStart = cursor.position();
        const auto chunkEnd = contentStart + length;

        if (aiffChunkIsDamaged (cursor, type, contentStart, length))
            return true;

        if (! cursor.reach (chunkEnd + (chunkEnd & 1)))
            return false;
    }

    return false;
}
} // namespace

namespace AudioFileOpener
{
bool hasDamagedChunks (juce::InputStream& stream)
{
    ChunkCursor cursor (stream);

    uint32 first = 0;
    if (! cursor.littleEndian32 (first))
        return false;

    if (first == chunkTag ("RIFF") || first == chunkTag ("RF64"))
        return wavIsDamaged (cursor, first == chunkTag ("RF64"));

    if (first == chunkTag ("FORM"))
        return aiffIsDamaged (cursor);

    return false;
}

Opened open (juce::AudioFormatManager& formats, const juce::File& file)
{
    Opened result;
    {
        juce::FileInputStream stream (file);
        if (! stream.openedOk())
            return result;

        result.damaged = hasDamagedChunks (stream);
    }

    if (! result.damaged)
        result.reader.reset (formats.createReaderFor (file));

    return result;
}

Opened open (juce::AudioFormatManager& formats, std::unique_ptr<juce::InputStream> stream)
{
    Opened result;
    if (stream == nullptr)
        return result;

    const auto start = stream->getPosition();
    result.damaged = hasDamagedChunks (*stream);

    if (! result.damaged && stream->setPosition (start))
        result.reader.reset (formats.createReaderFor (std::move (stream)));

    return result;
}
} // namespace AudioFileOpener
