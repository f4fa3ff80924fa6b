/*
 * Checks how stored audio becomes vertical bars, one per pixel column, by recording the rectangles
 * that the drawing calls fill. A fixture feeds a known signal through reset and then addBlock;
 * reset comes first because it announces the channels, rate and length that the blocks fill. The
 * expected heights are worked out by hand: the larger swing of a column, scaled by zoom * height /
 * 256, on both sides of the centre line, plus 0.3 pixel each way.
 */
#include "gui/GuiTestHelpers.h"
#include "gui/slicer/MyAudioThumbnail.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace
{
// 0.4 s at 1000 Hz, two channels, fed as the processor feeds a unit. The
// first channel swings from -64/127 to +32/127 for 0.2 s, then is silent;
// the second holds 100/127 throughout. Stored per two samples, that is the
// pair (-64, 32), the widened silent pair (0, 1) and (100, 101).
struct FedThumbnail
{
    FedThumbnail()
    {
        formats.registerBasicFormats();

        juce::AudioBuffer<float> buffer (2, 400);
        for (int i = 0; i < 400; ++i)
        {
            // Levels are whole 127ths so that they land on whole stored steps. Even samples swing
            // down and odd ones up, so each stored pair of the loud part holds both.
            buffer.setSample (0, i, i < 200 ? (i % 2 == 0 ? -64.0f : 32.0f) / 127.0f : 0.0f);
            buffer.setSample (1, i, 100.0f / 127.0f);
        }

        // 400 samples at two per stored pair make 200 pairs, which the tests draw into areas 200
        // wide so that each column shows exactly one pair.
        thumbnail.reset (2, 1000.0, 400);
        thumbnail.addBlock (0, buffer, 0, 400);
    }

    juce::AudioFormatManager formats;
    juce::AudioThumbnailCache cache { 5 };
    MyAudioThumbnail thumbnail { formats, cache };
};

// The bars of one drawing call, by column.
std::map<int, juce::Rectangle<float>> barsOf (const guitest::RecordingContext& context)
{
    // A second fill in the same column replaces the first, so this suits drawings of one channel;
    // with two bands the fills are gone through directly. The map also sorts the columns from left
    // to right.
    std::map<int, juce::Rectangle<float>> bars;

    for (const auto& r : context.fills())
        bars[(int) r.deviceBounds().getX()] = r.deviceBounds();

    return bars;
}
} // namespace

TEST (MyAudioThumbnail, FeedingThroughResetAndAddBlockGivesTheWholeLength)
{
    FedThumbnail fed;
    EXPECT_EQ (fed.thumbnail.getNumChannels(), 2);
    EXPECT_DOUBLE_EQ (fed.thumbnail.getTotalLength(), 0.4);
    EXPECT_TRUE (fed.thumbnail.isFullyLoaded());
}

TEST (MyAudioThumbnail, BarsAreSymmetricAboutTheCentreLine)
{
    FedThumbnail fed;

    // 200 columns of one stored pair each; height 256 at zoom 1: one pixel
    // per stored step.
    const auto context = guitest::record ([&] (juce::Graphics& g)
    {
        g.setColour (juce::Colours::white);
        fed.thumbnail.drawChannel (g, { 0, 10, 200, 256 }, 0.0, 0.4, 0, 1.0f);
    });

    const auto bars = barsOf (context);
    ASSERT_EQ (bars.size(), 200u);

    // Columns below 100 show the loud first 0.2 s. The centre is 10 + 256 / 2 = 138, and the
    // larger swing, 64, counts on both sides although the signal only reaches 32 upwards.
    for (int x : { 5, 50, 90 })
    {
        const auto bar = bars.at (x);
        EXPECT_FLOAT_EQ (bar.getY(), 138.0f - 64.0f - 0.3f) << x;
        EXPECT_FLOAT_EQ (bar.getBottom(), 138.0f + 64.0f + 0.3f) << x << ": as far below as above";
        EXPECT_FLOAT_EQ (bar.getWidth(), 1.0f);
    }
}

TEST (MyAudioThumbnail, ASilentColumnIsTwoStepsAndSixTenthsHigh)
{
    FedThumbnail fed;

    struct Case { juce::Rectangle<int> area; float zoom; };
    const Case cases[] = { { { 0, 0, 200, 256 }, 1.0f }, { { 0, 20, 200, 100 }, 1.5f }, { { 0, 0, 200, 40 }, 0.5f } };

    for (auto c : cases)
    {
        const auto context = guitest::record ([&] (juce::Graphics& g) { fed.thumbnail.drawChannel (g, c.area, 0.0, 0.4, 0, c.zoom); });
        // For height 100 at zoom 1.5 one step is 0.586 pixel, so the bar is 2 * 0.586 + 0.6 = 1.77
        // high; the 0.6 does not scale.
        const auto s = c.zoom * (float) c.area.getHeight() / 256.0f;
        const auto centre = (float) c.area.getY() + (float) c.area.getHeight() * 0.5f;

        for (int x : { 110, 150, 190 })
        {
            // The copy matters: barsOf returns a temporary map, and a reference into it would
            // dangle after this line.
            const auto bar = barsOf (context).at (x);
            EXPECT_NEAR (bar.getHeight(), 2.0f * s + 0.6f, 1.0e-4f) << x << " zoom " << c.zoom;
            EXPECT_NEAR (bar.getCentreY(), centre, 1.0e-4f) << x << " zoom " << c.zoom;
        }
    }
}

TEST (MyAudioThumbnail, BarsNeverLeaveTheirArea)
{
    FedThumbnail fed;

    // Zoomed far in, the second channel's bars would reach past the band.
    const auto context = guitest::record ([&] (juce::Graphics& g) { fed.thumbnail.drawChannel (g, { 0, 30, 200, 50 }, 0.0, 0.4, 1, 8.0f); });

    for (const auto& [x, bar] : barsOf (context))
    {
        EXPECT_FLOAT_EQ (bar.getY(), 30.0f) << x;
        EXPECT_FLOAT_EQ (bar.getBottom(), 80.0f) << x;
    }
}

TEST (MyAudioThumbnail, DrawChannelsGivesEachChannelItsBand)
{
    FedThumbnail fed;
    const auto context = guitest::record ([&] (juce::Graphics& g) { fed.thumbnail.drawChannels (g, { 0, 0, 200, 512 }, 0.0, 0.4, 1.0f); });

    int upper = 0, lower = 0;
    for (const auto& r : context.fills())
    {
        const auto bar = r.deviceBounds();
        if (bar.getCentreY() < 256.0f)
            ++upper;
        else
            ++lower;

        if (bar.getX() == 50.0f && bar.getCentreY() > 256.0f)
        {
            EXPECT_FLOAT_EQ (bar.getHeight(), 2.0f * 101.0f + 0.6f) << "the second channel, centred in the lower band";
        }
    }

    EXPECT_EQ (upper, 200);
    EXPECT_EQ (lower, 200);
}

TEST (MyAudioThumbnail, AlternateColumnsDrawTheFirstChannelOnlyInEverySecondVisibleColumn)
{
    FedThumbnail fed;

    const auto context = guitest::record ([&] (juce::Graphics& g)
    {
        // The visible columns run from 5 to 54; every second one from 5 gives 25 bars, the last at
        // 53.
        g.reduceClipRegion (5, 0, 50, 256);
        fed.thumbnail.drawChannelAlternateColumns (g, { 0, 0, 200, 256 }, 0.0, 0.4, 1.0f);
    });

    const auto bars = barsOf (context);
    ASSERT_EQ (bars.size(), 25u);

    int expectedX = 5;
    for (const auto& [x, bar] : bars)
    {
        EXPECT_EQ (x, expectedX) << "counted from the left edge of what is visible";
        expectedX += 2;
        EXPECT_FLOAT_EQ (bar.getHeight(), 2.0f * 64.0f + 0.6f) << x << ": the first channel, over the whole height";
    }

    // The same into an image: lit and dark columns alternate.
    const auto image = guitest::renderToImage (200, 256, [&] (juce::Graphics& g)
    {
        g.setColour (juce::Colours::white);
        fed.thumbnail.drawChannelAlternateColumns (g, { 0, 0, 200, 256 }, 0.0, 0.4, 1.0f);
    });

    // Without a narrower clip the count starts at column 0, so the even columns are lit.
    for (int x = 20; x < 30; ++x)
        EXPECT_EQ (image.getPixelAt (x, 128).getAlpha(), x % 2 == 0 ? 255 : 0) << x;
}

TEST (MyAudioThumbnail, NothingIsDrawnWithoutWidthOrTime)
{
    FedThumbnail fed;
    juce::AudioFormatManager formats;
    juce::AudioThumbnailCache cache (5);
    MyAudioThumbnail empty (formats, cache);

    struct Case { const char* what; MyAudioThumbnail* thumbnail; juce::Rectangle<int> area; double start, end; };
    // A comparison with NaN is false, so "no time" is not caught by a test for an end at or before
    // the start.
    const Case cases[] = {
        { "zero width", &fed.thumbnail, { 0, 0, 0, 100 }, 0.0, 0.4 },
        { "end at start", &fed.thumbnail, { 0, 0, 200, 100 }, 0.2, 0.2 },
        { "end before start", &fed.thumbnail, { 0, 0, 200, 100 }, 0.3, 0.1 },
        { "no time", &fed.thumbnail, { 0, 0, 200, 100 }, 0.0, std::numeric_limits<double>::quiet_NaN() },
        { "past the end", &fed.thumbnail, { 0, 0, 200, 100 }, 10.0, 11.0 },
        { "no sample", &empty, { 0, 0, 200, 100 }, 0.0, 0.4 },
    };

    for (const auto& c : cases)
    {
        const auto context = guitest::record ([&] (juce::Graphics& g)
        {
            c.thumbnail->drawChannel (g, c.area, c.start, c.end, 0, 1.0f);
            c.thumbnail->drawChannels (g, c.area, c.start, c.end, 1.0f);
            c.thumbnail->drawChannelAlternateColumns (g, c.area, c.start, c.end, 1.0f);
        });

        EXPECT_TRUE (context.fills().empty()) << c.what;
    }
}

TEST (MyAudioThumbnail, ANewSampleIsDrawnNotTheColumnsOfTheOldOne)
{
    FedThumbnail fed;
    const auto draw = [&]
    {
        return barsOf (guitest::record ([&] (juce::Graphics& g) { fed.thumbnail.drawChannel (g, { 0, 0, 200, 256 }, 0.0, 0.4, 0, 1.0f); }));
    };

    // This first drawing is needed: without it there would be no columns of the loud sample that
    // the second drawing could wrongly reuse.
    ASSERT_NEAR (draw().at (50).getHeight(), 128.6f, 1.0e-4f);

    juce::AudioBuffer<float> quiet (2, 400);
    quiet.clear();
    fed.thumbnail.reset (2, 1000.0, 400);
    fed.thumbnail.addBlock (0, quiet, 0, 400);

    EXPECT_NEAR (draw().at (50).getHeight(), 2.6f, 1.0e-4f) << "the same area and time range, drawn from the new data";
}
