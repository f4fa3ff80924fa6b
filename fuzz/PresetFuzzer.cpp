// Opens arbitrary bytes as a preset archive through the code the preset menu
// uses (zip directory, the first entry's size and text checks, the state
// restore), then reads the units back out of the archive as the deferred
// reload does, hands them to the engines and renders.
#include "FuzzHost.h"

#include "core/PresetArchive.h"

namespace
{
struct PresetFuzzHost
{
    explicit PresetFuzzHost (const juce::File& file) : archiveFile (file) {}

    juce::File archiveFile;
    fuzzhost::Host host;
};

PresetFuzzHost* presetFuzzHost = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    const auto home = fuzzhost::makeScratchHome();
    presetFuzzHost = new PresetFuzzHost (home.getChildFile ("fuzzed preset.zip"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = presetFuzzHost->host.processor;
    const auto& file = presetFuzzHost->archiveFile;

    if (! file.replaceWithData (data, size))
        std::abort();

    PresetArchive archive (processor);
    if (archive.open (file).succeeded())
    {
        processor.unitSamples.reloadUnitSamples();
        processor.masterData->loadModelFromTree();
        processor.masterData->gridSeqData.rebuildGridSteps();
        processor.handOverUnitBuffers();
        processor.unitSamples.releaseRetiredSamples();
    }

    presetFuzzHost->host.renderBlock();
    return 0;
}
