// Writes the seed inputs of the preset, unit-sample and VST3 state fuzzers:
// tiny audio files in every format a unit reads (each behind the byte that
// picks its extension), preset archives saved by the program itself, with and
// without samples, and the program's state behind the tails the VST3 wrapper
// writes and hostile ones. Run by `scripts/fuzz.sh --write-seeds`; the
// results are committed under fuzz/.
#include "FuzzHost.h"

#include "core/AudioFileTestHelpers.h"
#include "host/Vst3ComponentState.h"
#include "core/PresetArchive.h"
#include "model/ModelKey.h"

#include <iostream>

namespace
{
using testhelpers::Format;

// Two clicks in silence, so the onset analysis has something to slice.
juce::AudioBuffer<float> seedClicks (int numChannels, int length)
{
    juce::AudioBuffer<float> audio (numChannels, length);
    audio.clear();
    for (int click : { 0, length / 2 })
        for (int i = 0; i < 64 && click + i < length; ++i)
            for (int c = 0; c < numChannels; ++c)
                audio.setSample (c, click + i, 0.8f * std::exp (-(float) i / 12.0f) * (i % 2 == 0 ? 1.0f : -1.0f));
    return audio;
}

bool writeUnitSeed (const juce::File& folder, const juce::String& name, juce::uint8 selector, Format format,
                    double rate, int numChannels, int length)
{
    const auto audioFile = folder.getChildFile (name + ".tmp");
    if (! testhelpers::writeAudio (audioFile, format, rate, seedClicks (numChannels, length)))
        return false;

    juce::MemoryBlock seed (&selector, 1);
    const auto content = testhelpers::contentsOf (audioFile);
    seed.append (content.getData(), content.getSize());
    audioFile.deleteFile();
    return folder.getChildFile (name).replaceWithData (seed.getData(), seed.getSize());
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: " << argv[0] << " <preset seed folder> <unit sample seed folder> <VST3 state seed folder>\n";
        return 2;
    }

    const auto presetSeeds = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const auto unitSeeds = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
    const auto vst3Seeds = juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]);
    const auto home = fuzzhost::makeScratchHome();
    bool ok = presetSeeds.createDirectory().wasOk() && unitSeeds.createDirectory().wasOk()
           && vst3Seeds.createDirectory().wasOk();

    // The selector byte: extension index (.wav .aiff .flac .ogg) + 4 * unit.
    ok = ok && writeUnitSeed (unitSeeds, "wav-16bit-mono", 0, Format::wav16, 22050.0, 1, 600);
    ok = ok && writeUnitSeed (unitSeeds, "wav-float-stereo", 4 * 3 + 0, Format::wavFloat, 48000.0, 2, 300);
    ok = ok && writeUnitSeed (unitSeeds, "aiff-24bit-stereo", 1, Format::aiff24, 44100.0, 2, 400);
    ok = ok && writeUnitSeed (unitSeeds, "flac-24bit-stereo", 4 * 5 + 2, Format::flac24, 44100.0, 2, 800);
    ok = ok && writeUnitSeed (unitSeeds, "ogg-stereo", 3, Format::ogg, 22050.0, 2, 2000);

    {
        fuzzhost::Host host;
        auto& processor = host.processor;
        processor.firstRestorePending = false;

        PresetArchive archive (processor);
        const auto plain = presetSeeds.getChildFile ("without-samples.zip");
        ok = ok && archive.saveChosenPreset (plain, false).status == PresetResult::Status::saved;

        // Three units hold audio the state names, as a drop leaves them; the
        // save packs those files, the rest of the units stay out.
        const struct { int unit; const char* name; Format format; int numChannels, length; } units[] = {
            { 0, "unit.wav", Format::wav16, 2, 300 },
            { 2, "unit.flac", Format::flac24, 1, 500 },
            { 4, "unit.ogg", Format::ogg, 1, 1500 },
        };
        for (const auto& u : units)
        {
            const auto file = home.getChildFile (u.name);
            ok = ok && testhelpers::writeAudio (file, u.format, 48000.0, seedClicks (u.numChannels, u.length))
                    && processor.unitSamples.loadSlicerSample (file.getFullPathName(), u.unit, true) == UnitSampleBank::LoadResult::loaded;
            processor.modelTree.getOrCreateChildWithName ("slicertree", nullptr)
                .getOrCreateChildWithName (ModelKeys::unitTreeType (u.unit), nullptr)
                .setProperty ("E_0_fname", file.getFullPathName(), nullptr);
        }

        const auto withSamples = presetSeeds.getChildFile ("with-samples.zip");
        ok = ok && archive.saveChosenPreset (withSamples, true).status == PresetResult::Status::saved;
    }

    // A small archive with stored (not deflated) entries, so that mutations
    // reach the state text and the audio header directly.
    {
        const auto wav = home.getChildFile ("stored.wav");
        ok = ok && testhelpers::writeAudio (wav, Format::wav16, 22050.0, seedClicks (1, 200));

        const juce::String state ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                  "<TEMBRIX pluginVersion=\"1.12\" presetName=\"Stored\" W_k=\"1\" W_l=\"2\">"
                                  "<mastertree V_a=\"1\"><slicertree><unit1tree E_0_fname=\"unit.wav\"/></slicertree>"
                                  "</mastertree></TEMBRIX>\r\n");
        // The zip format dates entries from 1980 on.
        const juce::Time date (2024, 0, 1, 12, 0);
        juce::ZipFile::Builder builder;
        builder.addEntry (new juce::MemoryInputStream (testhelpers::textBlock (state), true), 0, "Stored.tmbx2", date);
        builder.addEntry (new juce::MemoryInputStream (testhelpers::contentsOf (wav), true), 0, "unit1", date);

        juce::FileOutputStream out (presetSeeds.getChildFile ("stored-minimal.zip"));
        ok = ok && out.openedOk() && out.truncate().wasOk() && builder.writeToStream (out, nullptr);
    }

    // A small state of the program behind each tail (the default state is
    // some 40 kB, which would slow every mutation and restore); the deep tree
    // nests a few levels, which a seed needs no more than to reach the check
    // of children.
    {
        juce::XmlElement state ("TEMBRIX");
        state.setAttribute ("pluginVersion", "1.12");
        state.setAttribute ("presetName", "Seed");
        state.setAttribute ("W_l", 2);
        state.createNewChildElement ("mastertree")->setAttribute ("V_a", 0);
        juce::MemoryBlock pluginPart;
        juce::AudioProcessor::copyXmlToBinary (state, pluginPart);

        for (const auto& s : vst3state::validStates (pluginPart))
            ok = ok && vst3Seeds.getChildFile (s.name).replaceWithData (s.state.getData(), s.state.getSize());
        for (const auto& s : vst3state::hostileStates (pluginPart, 100))
            ok = ok && vst3Seeds.getChildFile (s.name).replaceWithData (s.state.getData(), s.state.getSize());
    }

    home.deleteRecursively();
    std::cout << (ok ? "seeds written\n" : "writing the seeds failed\n");
    return ok ? 0 : 1;
}
