// Hands arbitrary bytes to the VST3 component's setState, as a host restoring
// a project hands back the state it saved: the framework's VST3 wrapper reads
// its own private tail and gives the rest to the processor's restore.
//
// The wrapper is compiled into this program (from the patched modules, the
// same source the VST3 module is built from) and the component is made by
// its own plug-in factory, as a host makes it. Loading the built module
// instead would put a second copy of the framework into the process, and the
// module's instrumentation would have to find the fuzzer's and the
// sanitizers' runtimes across the load; here the wrapper is instrumented and
// its coverage counted like the rest of the program.
//
// The plug-in runs its messages on this thread, as under a host that drives
// them from its own run loop: the restore then happens inside setState, where
// the fuzzer sees it, instead of on the plug-in's own message thread.

// The SDK's interfaces come before the X headers that the plug-in's message
// thread needs, as in the wrapper: those define names the SDK uses.
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_core/system/juce_TargetPlatform.h>
#include <juce_core/system/juce_CompilerWarnings.h>
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>

#include <cstdlib>
#include <cstring>

namespace
{
struct Vst3Host
{
    Vst3Host()
    {
        auto* factory = GetPluginFactory();

        for (Steinberg::int32 i = 0; factory != nullptr && i < factory->countClasses(); ++i)
        {
            Steinberg::PClassInfo info;
            void* instance = nullptr;

            if (factory->getClassInfo (i, &info) == Steinberg::kResultOk
                && std::strcmp (info.category, kVstAudioEffectClass) == 0
                && factory->createInstance (info.cid, Steinberg::Vst::IComponent_iid, &instance) == Steinberg::kResultOk)
            {
                component = static_cast<Steinberg::Vst::IComponent*> (instance);
                break;
            }
        }

        if (component == nullptr || component->initialize (nullptr) != Steinberg::kResultOk)
            std::abort();
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::HostDrivenEventLoop eventLoop;

    // Lives as long as the process; never released.
    Steinberg::Vst::IComponent* component = nullptr;
};

Vst3Host* vst3Host = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The processor keeps its settings under HOME: a fresh folder for this
    // process, as fuzzhost::makeScratchHome makes (its header brings the
    // processor's, which the X headers above would break).
    char homeTemplate[] = "/tmp/tembrix-fuzz-home-XXXXXX";
    const char* home = mkdtemp (homeTemplate);
    if (home == nullptr)
        std::abort();
    setenv ("HOME", home, 1);

    vst3Host = new Vst3Host();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The SDK's stream takes memory it could write to: a copy of the input.
    juce::MemoryBlock state (data, size);
    Steinberg::MemoryStream stream (state.getData(), (Steinberg::TSize) state.getSize());
    vst3Host->component->setState (&stream);

    // What the restore left for later (its timers) runs as the host's loop
    // would run it, and the queue stays empty from one input to the next.
    vst3Host->eventLoop.processPendingEvents();
    return 0;
}
