// Feeds arbitrary bytes to a live processor's state restore, reads the
// restored tree into the data model as the deferred loads would, and renders.
#include "FuzzHost.h"

#include <limits>

namespace
{
fuzzhost::Host* stateFuzzHost = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzzhost::makeScratchHome();
    stateFuzzHost = new fuzzhost::Host();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = stateFuzzHost->processor;
    processor.setStateInformation (data, (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max()));
    processor.masterData->loadModelFromTree();
    processor.masterData->gridSeqData.rebuildGridSteps();

    stateFuzzHost->renderBlock();
    return 0;
}
