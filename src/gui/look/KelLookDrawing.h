#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Small drawing steps that several look-and-feel families share: the on state
// of a button, plates whose corners square off where a neighbour touches, the
// per-channel colour shifts the looks use, and stroked arcs.
namespace keldraw
{
// On means toggled on or held down at this moment.
inline bool isOnOrDown (const juce::Button& button) noexcept
{
    return button.getToggleState() || button.getState() == juce::Button::buttonDown;
}

// A rounded rectangle whose corner is rounded only where neither of its two
// edges is connected to a neighbouring button, so segmented rows join flat.
inline juce::Path connectedPlate (juce::Rectangle<float> r, float corner, const juce::Button& button)
{
    const bool left   = button.isConnectedOnLeft();
    const bool right  = button.isConnectedOnRight();
    const bool top    = button.isConnectedOnTop();
    const bool bottom = button.isConnectedOnBottom();

    juce::Path p;
    p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), corner, corner,
                           ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));
    return p;
}

// Each of red, green and blue moved towards white: 255 - (255 - v) * keep, cut
// to an integer; alpha unchanged. keep 0.8333333 and 0.9090909 are the looks'
// light tints of a track or frame colour.
inline juce::Colour towardsWhite (juce::Colour c, float keep) noexcept
{
    const auto channel = [keep] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) * keep); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

// Each of red, green and blue multiplied by factor and cut to an integer.
inline juce::Colour scaledChannels (juce::Colour c, float factor) noexcept
{
    const auto channel = [factor] (juce::uint8 v) { return (juce::uint8) ((float) v * factor); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

// The arc (cx, cy, r) from a0 to a1 (radians clockwise from twelve o'clock),
// stroked with the given stroke and filled in colour.
inline void strokeArc (juce::Graphics& g, float cx, float cy, float r, float a0, float a1,
                       const juce::PathStrokeType& stroke, juce::Colour colour)
{
    juce::Path arc;
    arc.addCentredArc (cx, cy, r, r, 0.0f, a0, a1, true);

    juce::Path outline;
    stroke.createStrokedPath (outline, arc);
    g.setColour (colour);
    g.fillPath (outline);
}

// Fills the outline of a stroke along path: how the looks draw hairlines and
// frames, so that what lands on the device is a plain fill.
inline void fillStroke (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType& stroke, juce::Colour colour)
{
    juce::Path outline;
    stroke.createStrokedPath (outline, path);
    g.setColour (colour);
    g.fillPath (outline);
}

// A font in the named face, bold style, of the given height (the framework
// keeps it within 0.1 .. 10000).
inline juce::Font boldFace (const juce::String& faceName, float height)
{
    return juce::Font (faceName, "Bold", juce::jlimit (0.1f, 10000.0f, height));
}
} // namespace keldraw
