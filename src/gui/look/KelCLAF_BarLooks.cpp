/*
 * Draws a scrollbar as a bare rounded thumb, and a toolbar item's label as a tag pointing down
 * with its text turned on end. Sizes are inset from the given bounds and clamped at zero.
 */
#include "gui/look/KelCLAF_BarLooks.h"

#include "gui/look/KelLookDrawing.h"

void KelCLAF_Scrollbar::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int, int y, int, int height,
                                       bool, int thumbStart, int thumbSize, bool, bool)
{
    // The thumb's start and size run along x and the direction flag is ignored, which suits a
    // horizontal bar. A start of 20 and a size of 50 give a thumb from 21 to 69.
    const juce::Rectangle<float> thumb ((float) (thumbStart + 1), (float) (y + 1),
                                        (float) juce::jmax (thumbSize - 2, 0), (float) juce::jmax (height - 2, 0));

    // Built directly rather than through the empty-area guard: a thumb squeezed
    // to nothing still shows its outline.
    juce::Path path;
    path.addRoundedRectangle (thumb, 4.0f);

    g.setColour (bar.findColour (juce::ScrollBar::thumbColourId));
    g.fillPath (path);
    g.setColour (juce::Colours::black);
    g.strokePath (path, juce::PathStrokeType (0.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void KelCLAF_ToolbarButton2::paintToolbarButtonLabel (juce::Graphics& g, int x, int y, int width, int height,
                                                      const juce::String& text, juce::ToolbarItemComponent&)
{
    const auto left = (float) x + 1.0f, top = (float) y + 0.5f;
    const auto L = (float) juce::jmax (width - 2, 0);
    const auto F = (float) juce::jmax (height - 1, 0);
    // The sides end here and the rest is the point: with F at 100 they stop at 85 and the tip lies
    // at 100.
    const auto S = 0.85f * F;

    juce::Path tag;
    tag.startNewSubPath (left, top);
    tag.lineTo (left, top + S);
    tag.lineTo (left + L / 2.0f, top + F);
    tag.lineTo (left + L, top + S);
    tag.lineTo (left + L, top);
    tag.closeSubPath();

    g.setColour (juce::Colour (0xffaaaaaa));
    g.fillPath (tag);

    // Laid out across a box ten tags wide, then turned to read upwards along
    // the tag's straight part.
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (juce::Font ("Bold", 9.5f, juce::Font::bold), text,
                          left - 4.5f * L, top, 10.0f * L, S, juce::Justification::centred, 1, 0.01f);

    juce::Path textPath;
    glyphs.createPath (textPath);
    // Three quarters of a turn about the centre of the text box. That box starts 4.5 L left of the
    // tag and is 10 L wide, so its centre is the tag's middle and the text stays centred.
    textPath.applyTransform (juce::AffineTransform::rotation (4.712389f, left + L / 2.0f, top + S / 2.0f));

    keldraw::fillPath (g, textPath, juce::Colour (0xff202020));
}
