#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The drawing properties that panels and widgets store on a control
// (Component::getProperties()) and look-and-feels read on every paint. A value
// may be a number or a text holding one; each reading class has its own
// default. Reading is the boundary: what comes back is always usable.
namespace kelprops
{
inline const juce::Identifier fontsize     { "fontsize" };
inline const juce::Identifier fontface     { "fontface" };
inline const juce::Identifier fade         { "fade" };
inline const juce::Identifier corner       { "corner" };
inline const juce::Identifier cornerfactor { "cornerfactor" };
inline const juce::Identifier curvefactor  { "curvefactor" };
inline const juce::Identifier arrowsize    { "arrowsize" };
inline const juce::Identifier arrowflag    { "arrowflag" };
inline const juce::Identifier svgname      { "svgname" };
inline const juce::Identifier svg          { "svg" };
inline const juce::Identifier svgflag      { "svgflag" };
inline const juce::Identifier scale        { "scale" };
inline const juce::Identifier svgoncolor   { "svgoncolor" };
inline const juce::Identifier bgcolor      { "bgcolor" };
inline const juce::Identifier outlinecolor { "outlinecolor" };
inline const juce::Identifier bgc          { "bgc" };
inline const juce::Identifier textpos      { "textpos" };
inline const juce::Identifier center       { "center" };
inline const juce::Identifier barflag      { "barflag" };
inline const juce::Identifier bipolar      { "bipolar" };
inline const juce::Identifier maxval       { "maxval" };
inline const juce::Identifier biflag       { "biflag" };
inline const juce::Identifier bitype       { "bitype" };
inline const juce::Identifier mouseover    { "mouseover" };
inline const juce::Identifier mousedown    { "mousedown" };
inline const juce::Identifier wave         { "wave" };

// A finite number, or a text that is one number and nothing else (surrounding
// blanks allowed), gives that number; anything else, and an absent property,
// gives the default.
double readNumber (const juce::Component&, const juce::Identifier&, double defaultValue);
float readFloat (const juce::Component&, const juce::Identifier&, float defaultValue);

// As readNumber, truncated towards zero ("1.7" reads 1); out-of-range values
// saturate at the int limits.
int readInt (const juce::Component&, const juce::Identifier&, int defaultValue);

juce::String readText (const juce::Component&, const juce::Identifier&, const juce::String& defaultValue);

// Hexadecimal ARGB text; characters that are not hexadecimal digits are
// skipped, so "0xff102030" and "ff102030" are the same colour. Absent, or a
// text without any hexadecimal digit, gives the default.
juce::Colour readColour (const juce::Component&, const juce::Identifier&, juce::Colour defaultValue);

// The hover progress, held to 0..1 because it feeds Colour::brighter, which
// divides by 1 + amount.
float readFade (const juce::Component&);

// The alpha byte of a progress or opacity f: 0 at or below 0, 255 at or above
// 1, otherwise f × 255 rounded.
juce::uint8 alphaFromFraction (float f) noexcept;
} // namespace kelprops

// Gives a rotary knob its place, cursor, colours and text properties: visible
// in parent, up-down resize cursor, thumb and text-box outline colours,
// "fontface" "Medium" and "fontsize" fontSize, rotary drag in both directions
// and no text box. The name is not used; it names the knob at the call.
void setupRotaryKnob (juce::Slider& knob, const juce::String& name, juce::Colour thumb,
                      juce::Colour textBoxOutline, float fontSize, juce::Component& parent);
