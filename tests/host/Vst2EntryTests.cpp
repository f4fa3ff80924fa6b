// Talks to the built VST2 plug-in through its entry point, as a VST2 host does.
#include <pluginterfaces/vst2.x/aeffectx.h>

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using EntryPoint = AEffect* (*) (audioMasterCallback);

// The plug-in may call this from inside its entry point, before any effect exists, so it ignores
// the effect pointer. Opcodes other than the version query get 0.
t_fstPtrInt VSTCALLBACK hostCallback (AEffect*, int opcode, int, t_fstPtrInt, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

std::string dispatchText (AEffect* effect, int opcode)
{
    // Zero-filled, so an opcode that writes nothing yields an empty string rather than stray
    // bytes.
    char text[256] = {};
    effect->dispatcher (effect, opcode, 0, 0, text, 0.0f);
    return text;
}
} // namespace

TEST (Vst2Entry, DescribesRendersAndClosesTheInstrument)
{
    juce::DynamicLibrary module;
    ASSERT_TRUE (module.open (TEMBRIX_VST2_PLUGIN)) << TEMBRIX_VST2_PLUGIN;

    auto entry = reinterpret_cast<EntryPoint> (module.getFunction ("VSTPluginMain"));
    ASSERT_NE (entry, nullptr);

    AEffect* effect = entry (hostCallback);
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (effect->magic, 0x56737450);             // 'VstP'
    EXPECT_EQ (effect->uniqueID, 0x4b6c3532);          // 'Kl52'
    EXPECT_EQ (effect->numParams, 115);
    EXPECT_EQ (effect->numInputs, 0);
    EXPECT_GE (effect->numOutputs, 2);
    EXPECT_NE (effect->flags & effFlagsIsSynth, 0);

    // Open comes first, then sample rate and block size while processing is still off, and only
    // then mains on.
    effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0.0f);
    EXPECT_EQ (dispatchText (effect, effGetEffectName), "Tembrix");
    EXPECT_EQ (dispatchText (effect, effGetVendorString), "Corvane");

    effect->dispatcher (effect, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    effect->dispatcher (effect, effSetBlockSize, 0, 256, nullptr, 0.0f);
    effect->dispatcher (effect, effMainsChanged, 0, 1, nullptr, 0.0f);

    // One buffer per output, each as long as the announced block size. The vectors are not resized
    // afterwards, so the pointers taken below stay valid.
    std::vector<std::vector<float>> channels ((size_t) effect->numOutputs, std::vector<float> (256, 1.0f));
    std::vector<float*> outputs;
    for (auto& c : channels)
        outputs.push_back (c.data());

    for (int block = 0; block < 20; ++block)
    {
        // Null inputs are acceptable because the effect reported no input channels.
        effect->processReplacing (effect, nullptr, outputs.data(), 256);
        for (auto& c : channels)
            for (float x : c)
                ASSERT_TRUE (std::isfinite (x));
    }

    // Shutdown mirrors the start: mains off, then close, and the library last because the effect's
    // code lives in it.
    effect->dispatcher (effect, effMainsChanged, 0, 0, nullptr, 0.0f);
    effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
    module.close();
}
