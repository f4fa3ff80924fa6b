/*
 * Builds small WAV, RF64 and AIFF files in memory, well-formed and broken, and checks which of
 * them AudioFileOpener calls damaged. TestBytes writes raw fields, chunkOf wraps them in a chunk,
 * and wavWith and aiffWith put a whole file around the chunk under test. The helpers take a stated
 * length or count apart from what is really written, and that gap is what makes a file broken. The
 * tables of cases go through expectVerdict, which asks the chunk walk and the opener separately
 * and wants the same answer from both.
 */
#include "core/AudioFileOpener.h"

#include "core/AudioFileTestHelpers.h"
#include "core/XmlTestTexts.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using testhelpers::textBlock;

// TestBytes of a test file, written in order.
struct TestBytes
{
    // Writes up to the first zero byte and leaves out the terminator, so bytes of value zero have
    // to come from byte or zeros.
    TestBytes& text (const char* s) { out.write (s, std::strlen (s)); return *this; }
    TestBytes& le16 (int v) { out.writeShort ((short) v); return *this; }
    // Keeps the low 32 bits, so -1 comes out as four bytes of 0xff.
    TestBytes& le32 (juce::int64 v) { out.writeInt ((int) v); return *this; }
    TestBytes& le64 (juce::int64 v) { out.writeInt64 (v); return *this; }
    TestBytes& be32 (juce::int64 v) { out.writeIntBigEndian ((int) v); return *this; }
    TestBytes& be16 (int v) { out.writeShortBigEndian ((short) v); return *this; }
    TestBytes& byte (int v) { out.writeByte ((char) v); return *this; }
    TestBytes& zeros (int n) { out.writeRepeatedByte (0, (size_t) n); return *this; }
    TestBytes& block (const juce::MemoryBlock& b) { out.write (b.getData(), b.getSize()); return *this; }
    juce::MemoryBlock done() const { return out.getMemoryBlock(); }

    juce::MemoryOutputStream out;
};

// A chunk, padded to an even length; `stated` replaces its true length. RIFF
// lengths are little-endian, AIFF ones big-endian.
juce::MemoryBlock chunkOf (const char* name, const juce::MemoryBlock& body, juce::int64 stated, bool bigEndian)
{
    // A negative `stated` means the true length, so a stated length of zero is still written as
    // given.
    const auto length = stated >= 0 ? stated : (juce::int64) body.getSize();
    TestBytes b;
    b.text (name);
    if (bigEndian)
        b.be32 (length);
    else
        b.le32 (length);
    b.block (body);
    // The pad byte is not part of the length. A chunk with a stated length gets no pad even when
    // its body is odd, so a caller that wants one adds it after the chunk.
    if (stated < 0 && body.getSize() % 2 != 0)
        b.byte (0);
    return b.done();
}

juce::MemoryBlock riffChunk (const char* name, const juce::MemoryBlock& body, juce::int64 stated = -1)
{
    return chunkOf (name, body, stated, false);
}

juce::MemoryBlock aiffChunk (const char* name, const juce::MemoryBlock& body, juce::int64 stated = -1)
{
    return chunkOf (name, body, stated, true);
}

// 16-bit mono PCM at 8 kHz.
juce::MemoryBlock wavFormat()
{
    // The fields must agree with each other: 2 bytes a frame at 8000 frames a second makes 16000
    // bytes a second.
    return riffChunk ("fmt ", TestBytes().le16 (1).le16 (1).le32 (8000).le32 (16000).le16 (2).le16 (16).done());
}

// Four frames of silence (or a data chunk claiming more), then `metadata`.
juce::MemoryBlock wavWith (const juce::MemoryBlock& metadata, juce::int64 statedDataBytes = -1)
{
    // The metadata follows the audio, so a walk has to step over the data chunk to reach it.
    // `statedDataBytes` changes only the length field: the chunk still holds 8 bytes, and the RIFF
    // length below counts the bytes really present.
    const auto body = TestBytes().text ("WAVE").block (wavFormat())
                          .block (riffChunk ("data", TestBytes().zeros (8).done(), statedDataBytes)).block (metadata).done();
    return TestBytes().text ("RIFF").le32 ((juce::int64) body.getSize()).block (body).done();
}

// The common chunk of an AIFF at 44.1 kHz that states two frames.
juce::MemoryBlock aiffCommon (int channels, int sampleBits)
{
    // The rate is an 80-bit float of ten bytes. Exponent 0x400e less the bias 16383 is 15, and a
    // mantissa starting 0xac44 then reads as 44100; the six zeros fill the rest. The chunk is 2 +
    // 4 + 2 + 10 = 18 bytes.
    return aiffChunk ("COMM", TestBytes().be16 (channels).be32 (2).be16 (sampleBits).text ("\x40\x0e\xac\x44").zeros (6).done());
}

juce::MemoryBlock aiffForm (const juce::MemoryBlock& chunks)
{
    const auto body = TestBytes().text ("AIFF").block (chunks).done();
    return TestBytes().text ("FORM").be32 ((juce::int64) body.getSize()).block (body).done();
}

// The same as an AIFF: two channels of 16 bits, two frames.
juce::MemoryBlock aiffWith (const juce::MemoryBlock& metadata)
{
    // The offset and block size, both zero, come before the samples; 8 bytes are two frames of 2 x
    // 2 bytes.
    const auto sound = TestBytes().be32 (0).be32 (0).zeros (8).done();
    return aiffForm (TestBytes().block (aiffCommon (2, 16)).block (aiffChunk ("SSND", sound)).block (metadata).done());
}

juce::MemoryBlock cuePoints (int stated, int present)
{
    // A cue point takes 24 bytes after the 4-byte count. Stating 3 with 2 present leaves 52 bytes
    // where 76 are needed.
    return riffChunk ("cue ", TestBytes().le32 (stated).zeros (24 * present).done());
}

juce::MemoryBlock sampleLoops (int stated, int present)
{
    // The loop count sits at byte 28 of a 36-byte header, and a loop takes 24 bytes. Two stated
    // with one present leaves 24 bytes where 48 are needed.
    return riffChunk ("smpl", TestBytes().zeros (28).le32 (stated).le32 (0).zeros (24 * present).done());
}

juce::MemoryBlock adtlList (const juce::MemoryBlock& subChunks, juce::int64 stated = -1)
{
    // A stated list length has to include the four bytes of the "adtl" tag.
    return riffChunk ("LIST", TestBytes().text ("adtl").block (subChunks).done(), stated);
}

juce::MemoryBlock adtlEntry (const char* type, int idAndText, juce::int64 stated = -1)
{
    return riffChunk (type, TestBytes().zeros (idAndText).done(), stated);
}

juce::MemoryBlock markerChunk (int stated, int textLength, int present)
{
    TestBytes b;
    b.be16 (stated);
    for (int i = 0; i < present; ++i)
    {
        // A name is a length byte followed by its text, and the two together must fill an even
        // number of bytes. A 3-letter name fills 4 and needs no pad, while a 4-letter name fills 5
        // and gets one, so such a marker takes 2 + 4 + 6 = 12 bytes.
        b.be16 (i + 1).be32 (0).byte (textLength).zeros (textLength);
        if (textLength % 2 == 0)
            b.byte (0);
    }
    return aiffChunk ("MARK", b.done());
}

juce::MemoryBlock commentChunk (int stated, int textLength, int present)
{
    TestBytes b;
    b.be16 (stated);
    // Here the length is two bytes, so the text alone decides the pad: 5 letters take 6 bytes, and
    // the whole comment 8 + 6 = 14.
    for (int i = 0; i < present; ++i)
        b.be32 (0).be16 (0).be16 (textLength).zeros (textLength + (textLength & 1));
    return aiffChunk ("COMT", b.done());
}

// A stream that counts the bytes read from it.
class CountingStream final : public juce::MemoryInputStream
{
public:
    // The stream reads the caller's block without copying it, so the block must outlive the
    // stream.
    explicit CountingStream (const juce::MemoryBlock& data) : juce::MemoryInputStream (data, false) {}

    int read (void* destination, int numBytes) override
    {
        const int got = juce::MemoryInputStream::read (destination, numBytes);
        // A negative result must not lower the count.
        bytesRead += juce::jmax (0, got);
        return got;
    }

    juce::int64 bytesRead = 0;
};

// An archive entry whose archive claims more bytes than it holds.
class ClaimingStream final : public juce::MemoryInputStream
{
public:
    ClaimingStream (const juce::MemoryBlock& data, juce::int64 claimed)
        : juce::MemoryInputStream (data, false), claimedLength (claimed) {}

    // Only the length is inflated; reads still stop where the real data ends.
    juce::int64 getTotalLength() override { return claimedLength; }

private:
    juce::int64 claimedLength;
};

AudioFileOpener::Opened openBytes (const juce::MemoryBlock& data)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // The stream keeps its own copy, because the reader handed back may go on reading after the
    // caller's block is gone.
    return AudioFileOpener::open (formats, std::make_unique<juce::MemoryInputStream> (data, true));
}

// The verdict on a file, from the chunk walk and from the opener; an
// undamaged file still opens, a damaged one never reaches the framework.
AudioFileOpener::Opened expectVerdict (const juce::MemoryBlock& file, bool damaged, const char* what)
{
    // The walk gets a stream of its own, so where it stops reading cannot affect the opener's
    // turn.
    juce::MemoryInputStream stream (file, false);
    EXPECT_EQ (AudioFileOpener::hasDamagedChunks (stream), damaged) << what;

    auto opened = openBytes (file);
    EXPECT_EQ (opened.damaged, damaged) << what;
    EXPECT_EQ (opened.reader != nullptr, ! damaged) << what;
    return opened;
}
} // namespace

TEST (AudioFileOpener, MetadataThatClaimsMoreThanTheFileHoldsIsDamaged)
{
    struct Case { const char* what; juce::MemoryBlock file; bool damaged; };
    // Audio may be cut short, but metadata may not: the data chunk claiming 1000 bytes passes,
    // while the cue chunk claiming 1000 fails. The odd lists show the pad rule: a label of 8 + 9
    // bytes after the 4-byte tag makes 21, which is damaged when the file ends right there and
    // accepted once one more byte follows.
    const Case cases[] = {
        { "plain WAV", wavWith ({}), false },
        { "audio cut short", wavWith ({}, 1000), false },
        { "two cue points", wavWith (cuePoints (2, 2)), false },
        { "three cue points in the room of two", wavWith (cuePoints (3, 2)), true },
        { "cue points past the end", wavWith (riffChunk ("cue ", TestBytes().le32 (1).done(), 1000)), true },
        { "one loop", wavWith (sampleLoops (1, 1)), false },
        { "two loops in the room of one", wavWith (sampleLoops (2, 1)), true },
        { "a label", wavWith (adtlList (adtlEntry ("labl", 9))), false },
        { "a region", wavWith (adtlList (adtlEntry ("ltxt", 24))), false },
        { "a label shorter than its id", wavWith (adtlList (adtlEntry ("labl", 2))), true },
        { "a region shorter than its fields", wavWith (adtlList (adtlEntry ("ltxt", 12))), true },
        { "a label past its list", wavWith (adtlList (adtlEntry ("note", 4, 100))), true },
        { "an odd list that ends the file unpadded", wavWith (adtlList (adtlEntry ("labl", 9, 9), 21)), true },
        { "an odd list with its pad", wavWith (TestBytes().block (adtlList (adtlEntry ("labl", 9, 9), 21)).byte (0).done()), false },
        { "information text", wavWith (riffChunk ("LIST", TestBytes().text ("INFOINAM").le32 (5).text ("Kick").byte (0).done())), false },
        { "broadcast text past the end", wavWith (riffChunk ("bext", TestBytes().zeros (16).done(), 1 << 20)), true },
        { "XML metadata", wavWith (riffChunk ("iXML", TestBytes().text ("<BWFXML><NOTE>take 1</NOTE></BWFXML>").done())), false },
        { "XML metadata nested too deep", wavWith (riffChunk ("axml", textBlock (juce::String::repeatedString ("<a>", 5000)))), true },
        { "XML metadata with a document type", wavWith (riffChunk ("iXML", TestBytes().text ("<!DOCTYPE a [<!ENTITY e \"x&e;\">]><a>&e;</a>").done())), true },
        { "XML metadata the reader loops on", wavWith (riffChunk ("iXML", TestBytes().text ("<a><?x?>b</a>").done())), true },
        { "XML metadata that nests deep through broken references", wavWith (riffChunk ("iXML", textBlock ("<BWFXML>" + xmltexts::brokenReferenceNesting (2000) + "</BWFXML>"))), true },
        { "XML metadata cut off in a reference", wavWith (riffChunk ("iXML", TestBytes().text ("<BWFXML>&#x").done())), false },
        { "XML metadata with a harmless instruction", wavWith (riffChunk ("axml", TestBytes().text ("<a><?x?><b/></a>").done())), false },
        { "XML metadata padded with zeros", wavWith (riffChunk ("iXML", TestBytes().text ("<BWFXML/>").zeros (7).done())), false },
        // The unit-sample fuzzer's find: the reader never returned.
        { "XML metadata broken inside a character", wavWith (riffChunk ("iXML", TestBytes().text ("<a><a><a").byte (0xcd).byte (0xcc).text ("L?").done())), true },
        { "plain AIFF", aiffWith ({}), false },
        { "two markers", aiffWith (markerChunk (2, 3, 2)), false },
        { "three markers in the room of two", aiffWith (markerChunk (3, 4, 2)), true },
        { "a marker name past its chunk", aiffWith (aiffChunk ("MARK", TestBytes().be16 (1).be16 (1).be32 (0).byte (200).done())), true },
        { "a comment", aiffWith (commentChunk (1, 5, 1)), false },
        { "two comments in the room of one", aiffWith (commentChunk (2, 6, 1)), true },
        { "instrument past the end", aiffWith (aiffChunk ("INST", TestBytes().zeros (20).done(), 1 << 20)), true },
        { "categories", aiffWith (aiffChunk ("cate", TestBytes().zeros (4).text ("Drums").zeros (45).done())), false },
        { "categories ending in a tag", aiffWith (aiffChunk ("cate", TestBytes().zeros (4).text ("Kick").done())), true },
    };

    for (const auto& c : cases)
        expectVerdict (c.file, c.damaged, c.what);

    // A file that is neither RIFF nor AIFF has no chunks to judge, so the walk must not call it
    // damaged. The opener is left out, as these zeros are no playable sound.
    juce::MemoryInputStream other (TestBytes().text ("fLaC").zeros (60).done(), true);
    EXPECT_FALSE (AudioFileOpener::hasDamagedChunks (other));
}

TEST (AudioFileOpener, AWavFormatTheReaderCannotLayOutIsDamaged)
{
    using testhelpers::extensibleWav;

    // Stereo, its format chunk `formatBytes` long.
    const auto plain = [] (int formatBytes)
    {
        auto format = TestBytes().le16 (1).le16 (2).le32 (8000).le32 (32000).le16 (4).le16 (16).done();
        // The sample size is the last two of the 16 bytes, so cutting the chunk to 14 removes
        // exactly that field.
        format.setSize ((size_t) formatBytes);
        const auto body = TestBytes().text ("WAVE").block (riffChunk ("fmt ", format))
                              .block (riffChunk ("data", TestBytes().zeros (8).done())).done();
        return TestBytes().text ("RIFF").le32 ((juce::int64) body.getSize()).block (body).done();
    };

    // `channels` is compared only when a reader was made, so the damaged cases put 0 there.
    struct Case { const char* what; juce::MemoryBlock file; bool damaged; int channels; };
    // Channels without a name are the count less the bits set in the mask. 0x3ffff has 18 bits, so
    // 146 channels leave 128 and pass, while 147 leave 129 and fail. 0xffffffff is -1 as a signed
    // number, whose magnitude has one bit, so 129 channels pass and 130 fail. 0x8000 is -32768 in
    // 16 signed bits.
    const Case cases[] = {
        { "plain stereo", plain (16), false, 2 },
        { "plain, its sample size cut off", plain (14), true, 0 },
        { "extensible stereo", extensibleWav (2, 3, 2), false, 2 },
        { "extensible, its sub-format cut short", extensibleWav (2, 3, 2, {}, 36), true, 0 },
        // Channels beyond the mask's are numbered on from the first discrete
        // type, which has room for 128 of them.
        { "128 unnamed channels", extensibleWav (128, 0, 2), false, 128 },
        { "129 unnamed channels", extensibleWav (129, 0, 2), true, 0 },
        { "200 unnamed channels", extensibleWav (200, 0, 2), true, 0 },
        { "18 named and 128 unnamed", extensibleWav (146, 0x3ffff, 2), false, 146 },
        { "18 named and 129 unnamed", extensibleWav (147, 0x3ffff, 2), true, 0 },
        // The reader counts the bits of a negative mask's magnitude: one here.
        { "a mask of all ones and 128 unnamed", extensibleWav (129, 0xffffffff, 2), false, 129 },
        { "a mask of all ones and 129 unnamed", extensibleWav (130, 0xffffffff, 2), true, 0 },
        { "a channel count the reader takes as negative", extensibleWav (0x8000, 0, 1), true, 0 },
    };

    for (const auto& c : cases)
    {
        const auto opened = expectVerdict (c.file, c.damaged, c.what);
        if (opened.reader != nullptr)
        {
            EXPECT_EQ ((int) opened.reader->numChannels, c.channels) << c.what;
        }
    }
}

// The framework's AIFF reader takes its frame size in whole bytes and
// divides by it as it reads; a sound chunk would have set the length of a
// zero-byte frame to nothing, so the fault shows without one.
TEST (AudioFileOpener, AnAiffWhoseFramesAreLessThanAByteIsDamaged)
{
    struct Case { int channels, sampleBits; bool damaged; };
    // A frame is channels times bits, divided by 8 and rounded down. 4 x 2 bits is exactly one
    // byte and passes; 3 x 2 bits is 6, which rounds to zero and is damaged.
    const Case cases[] = {
        { 2, 16, false }, { 1, 8, false }, { 4, 2, false }, { 2, 2, true }, { 1, 4, true }, { 3, 2, true }, { 1, 0, true },
    };

    for (auto c : cases)
    {
        const auto what = juce::String (c.channels) + " channels of " + juce::String (c.sampleBits) + " bits";
        expectVerdict (aiffForm (aiffCommon (c.channels, c.sampleBits)), c.damaged, what.toRawUTF8());
    }

    // The unit-sample fuzzer's find: two channels of two bits, sixteen frames.
    juce::MemoryOutputStream find;
    juce::Base64::convertFromBase64 (find, "Rk9STQAAAERBSUZGQ09NTQAAABIAAgAAABAAAkAOrEQA+wAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
                                           "AAABrE9STaHJlm5vdGUAAAAAAAAAAAAAAGNhdGUAAAAFAAAAAUEA");
    expectVerdict (find.getMemoryBlock(), true, "the fuzzer's find");
}

TEST (AudioFileOpener, AnRf64DataSizeBeyondAnyFileIsDamaged)
{
    const auto rf64 = [] (juce::int64 dataBytes)
    {
        // RF64 writes -1 in the two 32-bit length fields and keeps the real sizes in ds64. Only
        // the data size varies here; the chunk itself always holds 8 bytes, four frames.
        return TestBytes().text ("RF64").le32 (-1).text ("WAVE")
            .block (riffChunk ("ds64", TestBytes().le64 (100).le64 (dataBytes).le64 (4).le32 (0).done()))
            .block (wavFormat()).text ("data").le32 (-1).zeros (8).done();
    };

    EXPECT_FALSE (openBytes (rf64 (8)).damaged);
    EXPECT_FALSE (openBytes (rf64 (1 << 30)).damaged);   // cut short: loads what it has
    // The largest 64-bit value leaves no room to add even the chunk's own offset without
    // overflowing.
    EXPECT_TRUE (openBytes (rf64 (std::numeric_limits<juce::int64>::max())).damaged);
}

TEST (AudioFileOpener, ChunksAreCheckedAgainstTheBytesThereNotTheLengthClaimed)
{
    // Ten cue points fit the length an archive claims for its entry, not the
    // bytes the entry has.
    const auto file = wavWith (riffChunk ("cue ", TestBytes().le32 (10).zeros (24 * 2).done(), 4 + 24 * 10));
    // The cue chunk states 4 + 240 = 244 bytes but holds 52. The missing 192 lie within the extra
    // 1000 claimed, so a check that trusted getTotalLength would let the file pass.
    ClaimingStream stream (file, (juce::int64) file.getSize() + 1000);
    EXPECT_TRUE (AudioFileOpener::hasDamagedChunks (stream));
}

TEST (AudioFileOpener, TheFuzzersCueChunkFilesAreRefusedAfterAFewBytes)
{
    for (const auto& file : testhelpers::fuzzedCueChunkWavs())
    {
        CountingStream stream (file);
        EXPECT_TRUE (AudioFileOpener::hasDamagedChunks (stream)) << file.getSize() << " bytes";
        // The counter starts at zero for each file. The bound makes sure the verdict comes early,
        // before any long run through the records a chunk claims to have.
        EXPECT_LE (stream.bytesRead, 64) << file.getSize() << " bytes";

        const auto opened = openBytes (file);
        EXPECT_TRUE (opened.damaged);
        EXPECT_EQ (opened.reader, nullptr);
    }
}
