#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Static captions of the step-mode strips are glyph outlines held in a
// DrawablePath: a few fitted lines are collected, turned into one path and
// filled in one colour.

// A font of the embedded face `faceName` ("Medium", "SemiBold", "Bold", ...)
// at `pointHeight` points, whatever the default look-and-feel is.
juce::Font stepCaptionFont (const juce::String& faceName, float pointHeight);
// The same face by its full height in pixels (ascent plus descent).
juce::Font stepCaptionFontOfHeight (const juce::String& faceName, float height);

// Fits `text` into `box` and appends its glyphs; an empty box adds none.
// Lines are the text's own ("\n", at most `maxLines`), stacked in the box; a
// line too wide is squeezed down to `minimumHorizontalScale` and then set
// smaller, never cut short.
void addStepCaption (juce::GlyphArrangement& glyphs, const juce::String& text, const juce::Font& font,
                     juce::Rectangle<float> box, juce::Justification justification, int maxLines = 1,
                     float minimumHorizontalScale = 0.95f);

// The glyphs as one path.
juce::Path stepCaptionPath (const juce::GlyphArrangement& glyphs);
