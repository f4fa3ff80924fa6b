// The amp envelope graph: its plot area and the outline's extent.
#include "gui/lanes/EnvGraphComp.h"

#include <gtest/gtest.h>

TEST (EnvGraphComp, ThePlotAreaLeavesRoomForTheStroke)
{
    // 100 × 60: 2 px in from each side (1.5% is less), 7% of the height off
    // the top and 1 px off the bottom, then 3% of what is left each way.
    const auto r = EnvGraphComp::graphAreaFor (100.0f, 60.0f);
    EXPECT_FLOAT_EQ (r.getX(), 4.0f);
    EXPECT_FLOAT_EQ (r.getWidth(), 92.0f);
    EXPECT_NEAR (r.getY(), 1.0f + 4.06f + 0.03f * 52.94f, 1.0e-4);
    EXPECT_NEAR (r.getHeight(), 52.94f - 0.06f * 52.94f, 1.0e-4);

    // Degenerate sizes give an empty area, never a negative one.
    for (auto size : { juce::Point<float> (0.0f, 0.0f), juce::Point<float> (3.0f, 3.0f), juce::Point<float> (200.0f, 1.0f) })
    {
        const auto e = EnvGraphComp::graphAreaFor (size.x, size.y);
        EXPECT_GE (e.getWidth(), 0.0f);
        EXPECT_GE (e.getHeight(), 0.0f);
    }
}

TEST (EnvGraphComp, TheOutlineCollapsesAtZeroAndSpansTheWidthAtOne)
{
    EnvGraphComp graph;
    graph.setSize (150, 70);
    const auto area = graph.getGraphArea();

    graph.setEnvelope (0.0f, 0.0f, 0.0f);
    const auto collapsed = graph.getOutline().getBounds();
    EXPECT_NEAR (collapsed.getX(), area.getX(), 1.0e-3);
    EXPECT_NEAR (collapsed.getWidth(), 0.0f, 1.0e-3) << "every stage has no length";

    graph.setEnvelope (1.0f, 1.0f, 1.0f);
    const auto full = graph.getOutline().getBounds();
    EXPECT_NEAR (full.getX(), area.getX(), 1.0e-3);
    EXPECT_NEAR (full.getRight(), area.getRight(), 1.0e-3 * area.getWidth());
    EXPECT_NEAR (full.getBottom(), area.getBottom(), 1.0e-3);

    // The peak reaches the top of the plot.
    EXPECT_TRUE (graph.getOutline().contains (area.getX() + 0.5f * area.getWidth(), area.getY() + 1.0f));
}

TEST (EnvGraphComp, EachChangeAndResizeRebuildsAtOnce)
{
    EnvGraphComp graph;
    const int start = graph.getNumRebuilds();
    graph.setSize (120, 60);
    EXPECT_EQ (graph.getNumRebuilds(), start + 1);
    graph.setEnvelope (0.2f, 0.4f, 0.6f);
    EXPECT_EQ (graph.getNumRebuilds(), start + 2) << "no background task, no waiting";
    EXPECT_FLOAT_EQ (graph.getHold(), 0.4f);
}
