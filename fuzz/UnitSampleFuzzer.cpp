// Loads arbitrary bytes as a unit's sample through the load a drop or the
// sample browser runs: the format chosen by the file's extension, the
// readers' header checks, the length, rate and channel limits, the decode and
// resampling, and the onset analysis that slices it. The first byte picks the
// extension, the rest is the file.
#include "FuzzHost.h"

namespace
{
const char* const unitFuzzExtensions[] = { ".wav", ".aiff", ".flac", ".ogg" };

struct UnitFuzzHost
{
    explicit UnitFuzzHost (const juce::File& f) : folder (f) {}

    juce::File folder;
    fuzzhost::Host host;
};

UnitFuzzHost* unitFuzzHost = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    const auto home = fuzzhost::makeScratchHome();
    unitFuzzHost = new UnitFuzzHost (home);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return -1;

    const auto extension = unitFuzzExtensions[data[0] % std::size (unitFuzzExtensions)];
    const auto file = unitFuzzHost->folder.getChildFile (juce::String ("fuzzed sample") + extension);

    if (! file.replaceWithData (data + 1, size - 1))
        std::abort();

    auto& processor = unitFuzzHost->host.processor;
    const int unit = data[0] / (int) std::size (unitFuzzExtensions) % TembrixAudioProcessor::numUnits;

    processor.unitSamples.acceptsAudioFile (file);
    processor.unitSamples.loadSlicerSample (file.getFullPathName(), unit, true);
    processor.handOverUnitBuffers();

    unitFuzzHost->host.renderBlock();
    processor.unitSamples.releaseRetiredSamples();
    file.deleteFile();
    return 0;
}
