/*
 * Draws the stored levels as one bar per pixel column and caches them for a single view. Each
 * override that changes the data raises dataGeneration and then calls the base class. Drawing goes
 * through drawBars: prepareColumns empties the cache if the view or the data has changed, and
 * columnLevels then reads each column on first use. columnLevels relies on prepareColumns having
 * returned true for the same view.
 */
#include "gui/slicer/MyAudioThumbnail.h"

#include <cmath>
#include <cstdlib>

namespace
{
// The framework hands a stored level back divided by 128; this gives the
// stored byte again.
std::int8_t thumbnailStoredLevel (float level) noexcept
{
    // A level of -0.5 gives -64. The limit matters at 1.0, which scales to 128 and would not fit
    // the signed byte.
    return (std::int8_t) juce::jlimit (-128, 127, juce::roundToInt (level * 128.0f));
}
} // namespace

MyAudioThumbnail::MyAudioThumbnail (juce::AudioFormatManager& formatManager, juce::AudioThumbnailCache& cache)
    : juce::AudioThumbnail (samplesPerThumbSample, formatManager, cache)
{
}

//==============================================================================
void MyAudioThumbnail::clear()
{
    // The counter is only compared for inequality, so a base call that leads to another override
    // and raises it twice does no harm.
    ++dataGeneration;
    juce::AudioThumbnail::clear();
}

bool MyAudioThumbnail::setSource (juce::InputSource* newSource)
{
    ++dataGeneration;
    return juce::AudioThumbnail::setSource (newSource);
}

void MyAudioThumbnail::setReader (juce::AudioFormatReader* newReader, juce::int64 hashCode)
{
    ++dataGeneration;
    juce::AudioThumbnail::setReader (newReader, hashCode);
}

void MyAudioThumbnail::reset (int numChannels, double sampleRate, juce::int64 totalSamplesInSource)
{
    ++dataGeneration;
    juce::AudioThumbnail::reset (numChannels, sampleRate, totalSamplesInSource);
}

void MyAudioThumbnail::addBlock (juce::int64 sampleNumberInSource, const juce::AudioBuffer<float>& newData,
                                 int startOffsetInBuffer, int numSamples)
{
    // A block over samples already counted as finished may leave the finished count unchanged, so
    // the counter is what makes the cache notice it.
    ++dataGeneration;
    juce::AudioThumbnail::addBlock (sampleNumberInSource, newData, startOffsetInBuffer, numSamples);
}

bool MyAudioThumbnail::loadFrom (juce::InputStream& input)
{
    ++dataGeneration;
    return juce::AudioThumbnail::loadFrom (input);
}

//==============================================================================
void MyAudioThumbnail::drawChannel (juce::Graphics& g, const juce::Rectangle<int>& area, double startTimeSeconds,
                                    double endTimeSeconds, int channelNum, float verticalZoomFactor)
{
    drawBars (g, area, startTimeSeconds, endTimeSeconds, channelNum, verticalZoomFactor, 1);
}

void MyAudioThumbnail::drawChannels (juce::Graphics& g, const juce::Rectangle<int>& area, double startTimeSeconds,
                                     double endTimeSeconds, float verticalZoomFactor)
{
    const int numChannels = getNumChannels();

    for (int i = 0; i < numChannels; ++i)
    {
        // Both edges come from the same integer formula, so neighbouring bands meet without gap or
        // overlap: a height of 101 with two channels splits into 50 and 51 rows.
        const int y1 = (i * area.getHeight()) / numChannels;
        const int y2 = ((i + 1) * area.getHeight()) / numChannels;

        drawBars (g, { area.getX(), area.getY() + y1, area.getWidth(), y2 - y1 }, startTimeSeconds, endTimeSeconds, i,
                  verticalZoomFactor, 1);
    }
}

void MyAudioThumbnail::drawChannelAlternateColumns (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                    double startTimeSeconds, double endTimeSeconds,
                                                    float verticalZoomFactor)
{
    drawBars (g, area, startTimeSeconds, endTimeSeconds, 0, verticalZoomFactor, 2);
}

//==============================================================================
bool MyAudioThumbnail::prepareColumns (int width, double startTime, double endTime)
{
    // The negated comparison refuses empty and reversed ranges. A refused view leaves the cache as
    // it was.
    if (width <= 0 || ! std::isfinite (startTime) || ! std::isfinite (endTime) || ! (endTime > startTime))
        return false;

    const int numChannels = getNumChannels();
    const auto finished = getNumSamplesFinished();

    // The height and the zoom are not compared, because the cache holds levels rather than pixels.
    // The finished count also catches data that arrives while a source loads in the background.
    if (width != columns.width || numChannels != columns.numChannels || startTime != columns.startTime
        || endTime != columns.endTime || finished != columns.samplesFinished || dataGeneration != columns.generation)
    {
        columns.width = width;
        columns.numChannels = numChannels;
        columns.startTime = startTime;
        columns.endTime = endTime;
        columns.samplesFinished = finished;
        columns.generation = dataGeneration;
        // Fresh entries are marked unread, so columns outside the clip region cost no lookup.
        columns.channels.assign ((size_t) numChannels, std::vector<ColumnLevels> ((size_t) width));
    }

    return numChannels > 0;
}

const MyAudioThumbnail::ColumnLevels& MyAudioThumbnail::columnLevels (int channel, int column)
{
    // The indices are not checked here; drawBars keeps them in range. The reference stays valid
    // until prepareColumns next rebuilds the cache.
    auto& levels = columns.channels[(size_t) channel][(size_t) column];

    if (! levels.read)
    {
        // For 0 to 2 s over 400 columns each column covers 0.005 s, so column 100 reads 0.5 to
        // 0.505 s.
        const double timePerColumn = (columns.endTime - columns.startTime) / (double) columns.width;
        const double from = columns.startTime + (double) column * timePerColumn;
        float minimum = 0.0f, maximum = 0.0f;

        getApproximateMinMax (from, from + timePerColumn, channel, minimum, maximum);
        levels.minimum = thumbnailStoredLevel (minimum);
        levels.maximum = thumbnailStoredLevel (maximum);
        levels.read = true;
    }

    return levels;
}

void MyAudioThumbnail::drawBars (juce::Graphics& g, const juce::Rectangle<int>& area, double startTime,
                                 double endTime, int channel, float verticalZoomFactor, int columnStep)
{
    if (! prepareColumns (area.getWidth(), startTime, endTime) || ! juce::isPositiveAndBelow (channel, columns.numChannels))
        return;

    // Only the clipped part is walked. It lies inside the area, so x minus the area's left edge is
    // a valid column index.
    const auto visible = g.getClipBounds().getIntersection (area);

    if (visible.isEmpty())
        return;

    const auto top = (float) area.getY();
    const auto bottom = (float) area.getBottom();
    const auto centre = top + (float) area.getHeight() * 0.5f;
    // At zoom 1 an amplitude of 128 reaches half the height, from the centre to the edge.
    const auto scale = verticalZoomFactor * (float) area.getHeight() / 256.0f;

    juce::RectangleList<float> bars;
    // Rounds up enough for the stepped loop: 5 visible columns at step 2 need 3 bars, and 5 / 2 +
    // 1 is 3.
    bars.ensureStorageAllocated (visible.getWidth() / columnStep + 1);

    for (int x = visible.getX(); x < visible.getRight(); x += columnStep)
    {
        const auto& levels = columnLevels (channel, x - area.getX());

        // An empty column (no data there) has its minimum above its maximum;
        // silence is stored widened to 0..1 and still draws a hairline.
        if (levels.minimum >= levels.maximum)
            continue;

        const auto amplitude = (float) juce::jmax (std::abs ((int) levels.minimum), std::abs ((int) levels.maximum));
        // In an area at y = 0 with height 100 and zoom 1, levels -64 and 32 give amplitude 64 and
        // a reach of 25, so the bar runs from 24.7 to 75.3. The extra 0.3 keeps quiet columns
        // visible, and the limits hold zoomed bars inside the area.
        const auto barTop = juce::jmax (centre - amplitude * scale - 0.3f, top);
        const auto barBottom = juce::jmin (centre + amplitude * scale + 0.3f, bottom);

        // Each bar has its own column, so they cannot overlap and the list need not check for it.
        bars.addWithoutMerging ({ (float) x, barTop, 1.0f, barBottom - barTop });
    }

    g.fillRectList (bars);
}
