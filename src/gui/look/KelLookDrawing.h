#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace KelIconNames { struct Vocabulary; }

// Small drawing steps that several look-and-feel families share: the on state
// of a button, plates whose corners square off where a neighbour touches, the
// per-channel colour shifts the looks use, stroked arcs, rounded rectangles and
// fills that draw nothing for an empty area, and fonts sized in points.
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

// Fills the outline of a stroke along path: how the looks draw hairlines and
// frames, so that what lands on the device is a plain fill.
inline void fillStroke (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType& stroke, juce::Colour colour)
{
    juce::Path outline;
    stroke.createStrokedPath (outline, path);
    g.setColour (colour);
    g.fillPath (outline);
}

// The arc (cx, cy, r) from a0 to a1 (radians clockwise from twelve o'clock),
// drawn as fillStroke draws any other line.
inline void strokeArc (juce::Graphics& g, float cx, float cy, float r, float a0, float a1,
                       const juce::PathStrokeType& stroke, juce::Colour colour)
{
    juce::Path arc;
    arc.addCentredArc (cx, cy, r, r, 0.0f, a0, a1, true);
    fillStroke (g, arc, stroke, colour);
}

// A font in the named face, bold style, of the given height (the framework
// keeps it within 0.1 .. 10000).
inline juce::Font boldFace (const juce::String& faceName, float height)
{
    return juce::Font (faceName, "Bold", juce::jlimit (0.1f, 10000.0f, height));
}

// A colour brightened by `amount` (Colour::brighter: each of red, green and
// blue becomes 255 - (255 - c) / (1 + amount), truncated) only when the
// condition holds: the hover rule of the looks.
inline juce::Colour brighterWhen (juce::Colour colour, bool condition, float amount)
{
    return condition ? colour.brighter (amount) : colour;
}

// A rectangle with the chosen corners rounded (the framework's curve, control
// points at 0.45 of the corner). An area without width or height gives an
// empty path and a negative corner a square one, so a squashed control never
// draws a stray outline.
inline juce::Path roundedRect (juce::Rectangle<float> area, float cornerX, float cornerY,
                               bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    juce::Path path;

    if (area.getWidth() > 0.0f && area.getHeight() > 0.0f)
        path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                  juce::jmax (cornerX, 0.0f), juce::jmax (cornerY, 0.0f),
                                  topLeft, topRight, bottomLeft, bottomRight);
    return path;
}

inline juce::Path roundedRect (juce::Rectangle<float> area, float corner)
{
    return roundedRect (area, corner, corner, true, true, true, true);
}

// A font in the named face whose size in points is `points` (its height is
// the point size divided by the face's height-to-points factor).
inline juce::Font pointSizedFont (const juce::String& faceName, const juce::String& style, float points)
{
    return juce::Font (faceName, style, points).withPointHeight (points);
}

// A fill or stroke that draws nothing for an empty path.
inline void fillPath (juce::Graphics& g, const juce::Path& path, juce::Colour colour)
{
    if (path.isEmpty())
        return;

    g.setColour (colour);
    g.fillPath (path);
}

inline void strokePath (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness,
                        juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::mitered,
                        juce::PathStrokeType::EndCapStyle cap = juce::PathStrokeType::butt)
{
    if (path.isEmpty())
        return;

    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (thickness, joint, cap));
}

// The component less half a pixel on every side, sizes never below 0: the
// area the looks fill plates and fit texts into, so that one-pixel edges land
// on whole pixels.
inline juce::Rectangle<float> plateArea (const juce::Component& c) noexcept
{
    return { 0.5f, 0.5f, (float) juce::jmax (c.getWidth() - 1, 0), (float) juce::jmax (c.getHeight() - 1, 0) };
}

// A button at most one pixel wide or high has no room for a plate.
inline bool hasPlateRoom (const juce::Component& c) noexcept
{
    return c.getWidth() - 1 > 0 && c.getHeight() - 1 > 0;
}

// The plate of a segmented button: its bounds less half a pixel on every
// side, cornered as connectedPlate. Call only when hasPlateRoom.
inline juce::Path buttonPlate (const juce::Button& button, float corner)
{
    return connectedPlate (plateArea (button), corner, button);
}

// The on colour while lit, the off colour otherwise, each brightened by its
// own amount while the mouse is over the button.
inline juce::Colour plateColour (const juce::Button& button, bool lit, bool hover, float onAmount, float offAmount)
{
    return lit ? brighterWhen (button.findColour (juce::TextButton::buttonOnColourId), hover, onAmount)
               : brighterWhen (button.findColour (juce::TextButton::buttonColourId), hover, offAmount);
}

// The inset area of the switch and selector buttons: d = trunc(0.08 h),
// (d, d, w - 2d, h - 2d) with sizes never below 0.
inline juce::Rectangle<float> insetArea (int width, int height)
{
    const int d = (int) (0.08 * height);
    return { (float) d, (float) d, (float) juce::jmax (width - 2 * d, 0), (float) juce::jmax (height - 2 * d, 0) };
}

// The text of the selector and segmented buttons: none while disabled, else
// centred on one line in the button less d = trunc(0.08 h) on every side, bold
// "Medium" at "fontsize" (0.65) of that inner height, in the text-on colour
// while on or down. Given a vocabulary and "svg" 1, the text instead names an
// icon, fitted a further tenth of the inner height in; an unknown name draws
// nothing.
void drawInsetButtonText (juce::Graphics&, const juce::Button&, const KelIconNames::Vocabulary* icons = nullptr);
} // namespace keldraw
