// The Standalone's transport bar: its controls drive the transport, and the
// tempo and play state are kept in the Standalone's settings and taken back.
#include "standalone/StandaloneTransportBar.h"

#include <gtest/gtest.h>

TEST (StandaloneTransportBar, TakesTheKeptTempoAndPlayStateBack)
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

    juce::PropertySet settings;
    settings.setValue (StandaloneTransportBar::playingKey, true);
    StandaloneTransport transport;
    StandaloneTransportBar bar (transport, &settings);
    EXPECT_TRUE (transport.isPlayRequested()) << "a transport left playing plays again";
    EXPECT_EQ (bar.playButton.getButtonText(), "Stop");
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
    EXPECT_TRUE (settings.getBoolValue (StandaloneTransportBar::playingKey, false));
    EXPECT_EQ (bar.playButton.getButtonText(), "Stop");

    bar.togglePlay();   // the space bar
    EXPECT_FALSE (transport.isPlayRequested());
    EXPECT_FALSE (settings.getBoolValue (StandaloneTransportBar::playingKey, true));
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
