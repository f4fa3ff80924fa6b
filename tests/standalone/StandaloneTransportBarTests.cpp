// The Standalone's transport bar: its controls drive the transport, and the
// tempo is kept in the Standalone's settings and taken back; the transport
// always starts stopped.
#include "TestHelpers.h"
#include "XErrorTolerance.h"
#include "gui/GuiTestHelpers.h"
#include "standalone/StandaloneTransportBar.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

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

namespace
{
// A bar on the screen (under Xvfb in CI), so that the tempo's text box takes
// the keyboard focus when it opens, as it does for a click.
struct ShownBar
{
    explicit ShownBar (double tempo)
    {
        testhelpers::tolerateXErrors();
        bar.tempoSlider.setValue (tempo, juce::sendNotificationSync);
        bar.setSize (600, StandaloneTransportBar::height);
        bar.setVisible (true);
        bar.addToDesktop (0);
    }

    ~ShownBar()
    {
        if (auto* box = bar.tempoTextBox())
            box->hideEditor (true);

        bar.removeFromDesktop();
    }

    // What a click on the tempo does: the text box opens with its text selected.
    juce::TextEditor& openTheTempo()
    {
        auto* box = bar.tempoTextBox();
        if (box == nullptr)
            throw std::runtime_error ("the tempo has no text box");

        box->showEditor();
        if (box->getCurrentTextEditor() == nullptr)
            throw std::runtime_error ("the tempo's text box did not open");

        return *box->getCurrentTextEditor();
    }

    // The characters drawn inside the tempo box, in the order they are drawn
    // (a space draws nothing), each read back through the face it was drawn in.
    juce::String textInTheTempoBox()
    {
        const auto box = bar.tempoSlider.getBounds().toFloat();
        juce::String text;

        for (const auto& glyph : guitest::recordComponent (bar).glyphs())
            if (box.contains (glyph.deviceBounds().getPosition()))
                text << characterOf (glyph);

        return text;
    }

    static juce::juce_wchar characterOf (const guitest::Recorded& glyph)
    {
        const auto face = glyph.font.getTypefacePtr();

        for (juce::juce_wchar c = '!'; c <= '~'; ++c)
        {
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            face->getGlyphPositions (juce::String::charToString (c), glyphs, offsets);

            if (glyphs.size() == 1 && glyphs[0] == glyph.glyph)
                return c;
        }

        return '?';
    }

    StandaloneTransport transport;
    StandaloneTransportBar bar { transport, nullptr };
};
} // namespace

TEST (StandaloneTransportBar, TheTempoBoxShowsOnlyTheTextBeingTyped)
{
    ShownBar shown (97.0);
    ASSERT_NE (shown.bar.tempoTextBox(), nullptr);
    juce::TextEditor* editor = nullptr;

    struct Step { const char* action; std::function<void()> act; const char* drawn; bool open; };
    const Step steps[] = {
        { "shown", [] {}, "97BPM", false },
        // The value is selected, to be typed over; it shows once, not
        // again beside or behind the selection.
        { "clicked", [&] { editor = &shown.openTheTempo(); }, "97BPM", true },
        { "110 typed", [&] { editor->insertTextAtCaret ("110"); }, "110", true },
        { "Enter pressed", [&]
          {
              // The editor hands Enter on through a message.
              editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
              testhelpers::deliverPendingMessages();
          },
          "110BPM", false },
    };

    for (const auto& step : steps)
    {
        step.act();
        EXPECT_EQ (shown.textInTheTempoBox().toStdString(), step.drawn) << step.action;
        EXPECT_EQ (shown.bar.tempoTextBox()->isBeingEdited(), step.open) << step.action;
    }

    EXPECT_DOUBLE_EQ (shown.transport.getRequestedTempo(), 110.0);
}

// Nothing of the value being replaced, its text or its bar, shows while a
// new one is typed: the picture is the same whatever the tempo was.
TEST (StandaloneTransportBar, WhileATempoIsTypedTheOldValueDoesNotShow)
{
    const auto pictureWhileTyping = [] (double oldTempo)
    {
        ShownBar shown (oldTempo);
        shown.openTheTempo().insertTextAtCaret ("110");
        return guitest::renderComponent (shown.bar);
    };

    const auto reference = pictureWhileTyping (StandaloneTransport::minimumTempo);

    for (double oldTempo : { 97.0, 250.0, StandaloneTransport::maximumTempo })
    {
        const auto picture = pictureWhileTyping (oldTempo);
        ASSERT_EQ (picture.getBounds(), reference.getBounds());

        int differing = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                differing += picture.getPixelAt (x, y) != reference.getPixelAt (x, y) ? 1 : 0;

        EXPECT_EQ (differing, 0) << "pixels that tell the old tempo " << oldTempo;
    }
}
