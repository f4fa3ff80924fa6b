/*
 * Turns three envelope values and the component's size into one outline and hands it to a child
 * path to paint. Both setEnvelope and resized end in rebuildPath, which reads the stored plot
 * area; before the first resize that area is empty.
 */
#include "gui/lanes/EnvGraphComp.h"

#include "gui/master/EnvGraphCurve.h"

EnvGraphComp::EnvGraphComp()
{
    addAndMakeVisible (shape);
    shape.setFill (juce::Colour (lineColour));
    shape.setStrokeFill (juce::Colour (lineColour));
    shape.setStrokeType (juce::PathStrokeType (lineThickness));
    shape.setInterceptsMouseClicks (false, false);
    setInterceptsMouseClicks (false, false);
}

void EnvGraphComp::setEnvelope (float a, float h, float d)
{
    attack = a;
    hold = h;
    decay = d;
    rebuildPath();
}

juce::Rectangle<float> EnvGraphComp::graphAreaFor (float width, float height) noexcept
{
    // At 200 × 100 the side margin dx is 2.97 and the top room t is 6.86, which leaves a plot at x
    // 4.97, y 10.56, 190.06 wide and 84.73 high. The jmax calls keep tiny sizes from going
    // negative.
    float x = 1.0f, y = 1.0f, w = juce::jmax (width - 2.0f, 0.0f), h = juce::jmax (height - 2.0f, 0.0f);

    const float dx = juce::jmax (0.015f * w, 2.0f);
    x += dx;
    w = juce::jmax (w - 2.0f * dx, 0.0f);

    // Room above the peak for the stroke, and a margin that grows with the
    // graph but stays small.
    const float t = juce::jmin (h, juce::jmax (0.07f * h, 2.0f));
    y += t;
    h -= t;
    h -= juce::jmin (h, 1.0f);

    const float dy = 0.03f * h < 1.0f ? 1.0f : juce::jmin (8.0f, 0.03f * h);
    return { x + 1.0f, y + dy, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f * dy, 0.0f) };
}

void EnvGraphComp::resized()
{
    graph = graphAreaFor ((float) getWidth(), (float) getHeight());
    rebuildPath();
}

void EnvGraphComp::rebuildPath()
{
    outline = EnvGraphCurve::makePath (graph.getX(), graph.getWidth(), graph.getY(), graph.getBottom(), attack, hold, decay);
    shape.setPath (outline);
    ++rebuilds;
}
