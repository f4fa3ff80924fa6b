// Captions as glyph outlines: a line too wide for its box is set smaller,
// never cut short, and a caption with its own line breaks keeps its lines.
#include "gui/step/StepCaptionGlyphs.h"

#include <gtest/gtest.h>

TEST (StepCaptionGlyphs, AWideLineIsSetSmallerNotCut)
{
    juce::GlyphArrangement glyphs;
    const juce::Rectangle<float> box (1.0f, 0.0f, 40.0f, 22.0f);
    addStepCaption (glyphs, "PATTERN", stepCaptionFont ("Medium", 12.0f), box, juce::Justification::centredLeft);

    ASSERT_EQ (glyphs.getNumGlyphs(), 7) << "every letter, no ellipsis";
    EXPECT_EQ (glyphs.getGlyph (6).getCharacter(), 'N');
    EXPECT_LE (glyphs.getBoundingBox (0, -1, true).getRight(), box.getRight() + 0.01f);
}

TEST (StepCaptionGlyphs, OwnLineBreaksStackInTheBox)
{
    juce::GlyphArrangement glyphs;
    const juce::Rectangle<float> box (688.0f, 0.0f, 53.0f, 22.0f);
    addStepCaption (glyphs, "Midi Trig\nNotes: ", stepCaptionFont ("SemiBold", 10.5f), box,
                    juce::Justification::centredLeft, 2, 0.8f);

    // "Midi Trig" stays one line above "Notes:", both inside the box.
    const auto first = glyphs.getBoundingBox (0, 9, true);
    const auto second = glyphs.getBoundingBox (9, -1, true);
    EXPECT_EQ (glyphs.getNumGlyphs(), 9 + 6);
    EXPECT_LE (first.getBottom(), second.getY() + 0.5f);
    EXPECT_TRUE (box.expanded (0.5f).contains (glyphs.getBoundingBox (0, -1, true)));
}

TEST (StepCaptionGlyphs, NothingGoesIntoAnEmptyBox)
{
    juce::GlyphArrangement glyphs;
    addStepCaption (glyphs, "CLOCK", stepCaptionFont ("SemiBold", 13.0f), {}, juce::Justification::centred);
    addStepCaption (glyphs, " ", stepCaptionFont ("SemiBold", 13.0f), { 0.0f, 0.0f, 50.0f, 20.0f }, juce::Justification::centred);
    EXPECT_EQ (glyphs.getNumGlyphs(), 0);
    EXPECT_TRUE (stepCaptionPath (glyphs).isEmpty());
}
