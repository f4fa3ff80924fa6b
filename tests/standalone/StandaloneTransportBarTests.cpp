// The Standalone's transport bar: its controls drive the transport, and the
// tempo is kept in the Standalone's settings and taken back; the transport
// always starts stopped.
#include "standalone/StandaloneTransportBar.h"

#include <gtest/gtest.h>

TEST (StandaloneTransportBar, TakesTheKeptTempoBackAndStartsStopped)
{
    struct Case { const char* stored; double tempo; };
    const Case cases[] = {
        { "", 120.0 }, { "95.5", 95.5 }, { "1000", 300.0 }, { "5", 20.0 }, { "fast", 120.0 }, { "-90", 120.0 },
    };

    for (const auto& c : cases)
    {
        juce::PropertySet settings;
        if (*c.stored != 0)
            settings.setValue (StandaloneTransportBar::tempoKey, c.stored);

        StandaloneTransport transport;
        StandaloneTransportBar bar (transport, &settings);
        EXPECT_DOUBLE_EQ (transport.getRequestedTempo(), c.tempo) << "stored \"" << c.stored << "\"";
        EXPECT_DOUBLE_EQ (bar.tempoSlider.getValue(), c.tempo) << "stored \"" << c.stored << "\"";
        EXPECT_FALSE (transport.isPlayRequested());
    }

    // Settings written by a Standalone that was closed while it played.
    juce::PropertySet settings;
    settings.setValue (StandaloneTransportBar::tempoKey, "97");
    settings.setValue (StandaloneTransportBar::stalePlayingKey, true);
    StandaloneTransport transport;
    StandaloneTransportBar bar (transport, &settings);
    transport.prepare (48000.0);   // the device starts
    EXPECT_FALSE (transport.isPlayRequested()) << "a transport left playing opens stopped";
    EXPECT_FALSE (transport.getPosition()->getIsPlaying());
    EXPECT_EQ (bar.playButton.getButtonText(), "Play");
    EXPECT_DOUBLE_EQ (*transport.getPosition()->getBpm(), 97.0);
    EXPECT_FALSE (settings.containsKey (StandaloneTransportBar::stalePlayingKey));
}

TEST (StandaloneTransportBar, PlayAndTempoReachTheTransportAndTheSettings)
{
    juce::PropertySet settings;
    StandaloneTransport transport;
    StandaloneTransportBar bar (transport, &settings);
    EXPECT_EQ (bar.playButton.getButtonText(), "Play");
    EXPECT_EQ (bar.tempoSlider.getTextFromValue (bar.tempoSlider.getValue()), "120 BPM");

    bar.playButton.onClick();
    EXPECT_TRUE (transport.isPlayRequested());
    EXPECT_EQ (bar.playButton.getButtonText(), "Stop");
    EXPECT_FALSE (settings.containsKey (StandaloneTransportBar::stalePlayingKey)) << "the play state is not kept";

    bar.togglePlay();   // the space bar
    EXPECT_FALSE (transport.isPlayRequested());
    EXPECT_EQ (bar.playButton.getButtonText(), "Play");

    // Typed tempos, as the tempo's text box hands them on.
    struct Case { const char* typed; double tempo; const char* shown; };
    const Case cases[] = {
        { "87.5", 87.5, "87.5 BPM" }, { "140 BPM", 140.0, "140 BPM" }, { "500", 300.0, "300 BPM" }, { "3", 20.0, "20 BPM" },
    };
    for (const auto& c : cases)
    {
        bar.tempoSlider.setValue (bar.tempoSlider.getValueFromText (c.typed), juce::sendNotificationSync);
        EXPECT_NEAR (transport.getRequestedTempo(), c.tempo, 1.0e-9) << c.typed;
        EXPECT_NEAR (settings.getDoubleValue (StandaloneTransportBar::tempoKey, 0.0), c.tempo, 1.0e-9) << c.typed;
        EXPECT_EQ (bar.tempoSlider.getTextFromValue (bar.tempoSlider.getValue()), c.shown) << c.typed;
    }
}
