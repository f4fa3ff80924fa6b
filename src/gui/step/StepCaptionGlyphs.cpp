/*
 * Turns caption text into glyph outlines that a DrawablePath can fill. A caller makes a font,
 * passes one GlyphArrangement through any number of addStepCaption calls, then has stepCaptionPath
 * flatten it once. Nothing is kept between calls: the arrangement carries all the state, and each
 * call only appends to it.
 */
#include "gui/step/StepCaptionGlyphs.h"

#include "gui/look/KelFonts.h"

juce::Font stepCaptionFont (const juce::String& faceName, float pointHeight)
{
    // The 0.1 floor keeps a layout that has shrunk to nothing from asking for a font of zero or
    // negative size.
    return juce::Font (typefaceForFaceName (faceName)).withPointHeight (juce::jmax (0.1f, pointHeight));
}

juce::Font stepCaptionFontOfHeight (const juce::String& faceName, float height)
{
    return juce::Font (typefaceForFaceName (faceName)).withHeight (juce::jmax (0.1f, height));
}

namespace
{
// One line, squeezed down to the minimum scale and, when even that is too
// wide, set smaller: a caption is never cut short.
void addStepCaptionLine (juce::GlyphArrangement& glyphs, const juce::String& line, juce::Font font,
                         juce::Rectangle<float> box, juce::Justification justification, float minimumHorizontalScale)
{
    const float width = font.getStringWidthFloat (line);
    const float squeezed = width * minimumHorizontalScale;

    if (squeezed > box.getWidth() && squeezed > 0.0f)
        font = font.withHeight (font.getHeight() * box.getWidth() / squeezed);

    glyphs.addFittedText (font, line, box.getX(), box.getY(), box.getWidth(), box.getHeight(), justification, 1,
                          minimumHorizontalScale);
}
} // namespace

void addStepCaption (juce::GlyphArrangement& glyphs, const juce::String& text, const juce::Font& font,
                     juce::Rectangle<float> box, juce::Justification justification, int maxLines,
                     float minimumHorizontalScale)
{
    if (text.trim().isEmpty() || box.getWidth() <= 0.0f || box.getHeight() <= 0.0f)
        return;

    auto lines = juce::StringArray::fromLines (text.trim());
    // Blank lines go before the count, so they use up neither maxLines nor a row.
    lines.removeEmptyStrings();

    while (lines.size() > juce::jmax (1, maxLines))
        lines.remove (lines.size() - 1);

    if (lines.size() == 1)
    {
        addStepCaptionLine (glyphs, lines[0], font, box, justification, minimumHorizontalScale);
        return;
    }

    // Stacked lines share the box; a font too tall for it is set smaller.
    const int n = lines.size();
    // Two lines of a 13 pixel font in a box 20 high get 10 pixels each; in a box 30 high they keep
    // 13.
    const float lineHeight = juce::jmin (font.getHeight(), box.getHeight() / (float) n);
    const auto lineFont = font.withHeight (lineHeight);
    const float block = lineHeight * (float) n;

    float top = box.getY();
    if (justification.testFlags (juce::Justification::verticallyCentred))
        top += (box.getHeight() - block) * 0.5f;
    else if (justification.testFlags (juce::Justification::bottom))
        top += box.getHeight() - block;

    // The vertical flags are already spent on top, so each line is only centred within its own
    // row.
    const auto horizontal = juce::Justification (justification.getOnlyHorizontalFlags() | juce::Justification::verticallyCentred);

    for (int i = 0; i < n; ++i)
        addStepCaptionLine (glyphs, lines[i], lineFont, { box.getX(), top + lineHeight * (float) i, box.getWidth(), lineHeight },
                            horizontal, minimumHorizontalScale);
}

juce::Path stepCaptionPath (const juce::GlyphArrangement& glyphs)
{
    juce::Path path;
    glyphs.createPath (path);
    return path;
}
