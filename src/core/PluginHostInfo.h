#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What the program adjusts to the host it runs in. The framework's host
// detection is read once, when the processor is built, into this small value,
// so the rest of the program (and a test) can ask it, or set it, without
// knowing how the host was told apart.
struct PluginHostInfo
{
    enum class Kind
    {
        other,
        flStudio,     // keeps its plug-in windows at their own size
        proTools,
        sonar,        // SONAR and Cakewalk by BandLab
        reaper,
        logic,
        steinberg     // Cubase, Nuendo, WaveLab and the test host
    };

    Kind kind = Kind::other;

    static PluginHostInfo detect();
    static PluginHostInfo fromHostType (const juce::PluginHostType& host);

    // Whether the host may resize the editor window itself; the editor's
    // corner grip resizes it in every host.
    bool hostMayResizeEditor() const noexcept { return kind != Kind::flStudio; }

    // These hosts start their transport a little before the beat.
    bool startsTransportEarly() const noexcept { return kind == Kind::logic || kind == Kind::steinberg; }
};
