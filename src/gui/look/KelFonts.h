#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The seven embedded typefaces and the one-line text helpers that every
// look-and-feel draws its texts with. A face is chosen by name ("Light",
// "Medium", "Numb", ...); see typefaceForFaceName for the table.

// Each getter builds its typeface from the embedded font file on first use,
// once per process (safe from any thread), and returns a new reference.
juce::Typeface::Ptr getRubikLightTypeface();
juce::Typeface::Ptr getRubikRegularTypeface();
juce::Typeface::Ptr getRubikMediumTypeface();
juce::Typeface::Ptr getRubikSemiBoldTypeface();
juce::Typeface::Ptr getRubikBoldTypeface();
juce::Typeface::Ptr getAudiowideTypeface();
juce::Typeface::Ptr getRighteousTypeface();

// Exact, case-sensitive match: "Thin"/"Light", "Regular", "Medium", "SemiBold",
// "Bold"/"Black", "Numb" (Audiowide), "Trig" (Righteous); every other name,
// the framework's default sans-serif name and the empty name included, gives
// Rubik Medium.
juce::Typeface::Ptr typefaceForFaceName (const juce::String& faceName);

// One line of text in the named face, its height the area's height times
// heightFactor. A line too wide is squeezed down to minimumHorizontalScale and
// then shortened with an ellipsis; it never wraps. Only the colour of the
// context is changed.
void drawFittedFaceText (juce::Graphics& g,
                         const juce::String& text,
                         const juce::String& typefaceName,
                         juce::Rectangle<float> area,
                         float heightFactor,
                         juce::Colour colour,
                         juce::Justification justification,
                         float minimumHorizontalScale = 0.95f);

// One line in a plain font of the given height in points; an empty face name
// means "Medium". Squeezed down to 0.9 before it is shortened.
void drawFittedPointText (juce::Graphics& g,
                          const juce::String& text,
                          const juce::String& typefaceName,
                          juce::Rectangle<float> area,
                          juce::Colour colour,
                          juce::Justification justification,
                          float pointHeight);
