/*
 * Provides the embedded typefaces by name and draws single lines of text with them. The getters
 * load font data compiled into the binary, and typefaceForFaceName maps a face name to one of
 * them. The drawing helpers do not call the getters: they put the face name into a juce::Font,
 * which the framework resolves through the default look-and-feel when the glyphs are laid out.
 * That look-and-feel must therefore be installed before text is drawn. Both helpers end in
 * drawOneFittedLine.
 */
#include "gui/look/KelFonts.h"

#include "TembrixBinaryData.h"

namespace
{
juce::Typeface::Ptr loadEmbedded (const char* data, int size)
{
    // The result is reference-counted; each getter below holds one reference in a static, so the
    // face outlives the fonts that use it.
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

// One line, squeezed down to minimumHorizontalScale and then shortened with
// an ellipsis; never wrapped.
void drawOneFittedLine (juce::Graphics& g, const juce::Font& font, const juce::String& text,
                        juce::Rectangle<float> area, juce::Colour colour, juce::Justification justification,
                        float minimumHorizontalScale)
{
    // The glyphs carry their font with them, so the context's own font is neither needed nor
    // changed.
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          justification, 1, minimumHorizontalScale);

    g.setColour (colour);
    glyphs.draw (g);
}
} // namespace

// Function-local statics: built on the first request from whichever thread asks
// first, and kept until the module unloads so every font that resolved to them
// stays valid.
juce::Typeface::Ptr getRubikLightTypeface()
{
    static const auto face = loadEmbedded (TembrixBinaryData::RubikLight_ttf, TembrixBinaryData::RubikLight_ttfSize);
    return face;
}

juce::Typeface::Ptr getRubikRegularTypeface()
{
    static const auto face = loadEmbedded (TembrixBinaryData::RubikRegular_ttf, TembrixBinaryData::RubikRegular_ttfSize);
    return face;
}

juce::Typeface::Ptr getRubikMediumTypeface()
{
    static const auto face = loadEmbedded (TembrixBinaryData::RubikMedium_ttf, TembrixBinaryData::RubikMedium_ttfSize);
    return face;
}

juce::Typeface::Ptr getRubikSemiBoldTypeface()
{
    static const auto face = loadEmbedded (TembrixBinaryData::RubikSemiBold_ttf, TembrixBinaryData::RubikSemiBold_ttfSize);
    return face;
}

juce::Typeface::Ptr getRubikBoldTypeface()
{
    static const auto face = loadEmbedded (TembrixBinaryData::RubikBold_ttf, TembrixBinaryData::RubikBold_ttfSize);
    return face;
}

juce::Typeface::Ptr getAudiowideTypeface()
{
    static const auto face = loadEmbedded (TembrixBinaryData::AudiowideRegular_ttf, TembrixBinaryData::AudiowideRegular_ttfSize);
    return face;
}

juce::Typeface::Ptr getRighteousTypeface()
{
    static const auto face = loadEmbedded (TembrixBinaryData::RighteousRegular_ttf, TembrixBinaryData::RighteousRegular_ttfSize);
    return face;
}

// Names are compared in turn and may share a face: "Thin" and "Light" return the same typeface
// object.
juce::Typeface::Ptr typefaceForFaceName (const juce::String& faceName)
{
    // String == compares case-sensitively, so "bold" is not "Bold".
    if (faceName == "Thin" || faceName == "Light")   return getRubikLightTypeface();
    if (faceName == "Regular")                       return getRubikRegularTypeface();
    if (faceName == "Medium")                        return getRubikMediumTypeface();
    if (faceName == "SemiBold")                      return getRubikSemiBoldTypeface();
    if (faceName == "Bold" || faceName == "Black")   return getRubikBoldTypeface();
    if (faceName == "Numb")                          return getAudiowideTypeface();
    if (faceName == "Trig")                          return getRighteousTypeface();
    return getRubikMediumTypeface();
}

void drawFittedFaceText (juce::Graphics& g,
                         const juce::String& text,
                         const juce::String& typefaceName,
                         juce::Rectangle<float> area,
                         float heightFactor,
                         juce::Colour colour,
                         juce::Justification justification,
                         float minimumHorizontalScale)
{
    // Returning before any drawing call leaves the context's colour as it was.
    if (text.isEmpty() || area.isEmpty())
        return;

    // The font's own limits (0.1 .. 10000) keep a degenerate factor drawable.
    juce::Font font (typefaceName, "Bold", 2.0f);
    // An area 20 high with a factor of 0.6 gives a font 12 high; the 2.0 above is just a starting
    // value.
    font.setHeight (area.getHeight() * heightFactor);

    drawOneFittedLine (g, font, text, area, colour, justification, minimumHorizontalScale);
}

void drawFittedPointText (juce::Graphics& g,
                          const juce::String& text,
                          const juce::String& typefaceName,
                          juce::Rectangle<float> area,
                          juce::Colour colour,
                          juce::Justification justification,
                          float pointHeight)
{
    if (text.isEmpty() || area.isEmpty())
        return;

    // The 2.0 is overwritten here too, as withPointHeight returns a copy with the requested size.
    // Points measure the em and the framework's font height measures ascent plus descent, so the
    // same figure draws at a different size in drawFittedFaceText.
    const juce::Font font = juce::Font (typefaceName.isEmpty() ? juce::String ("Medium") : typefaceName, 2.0f, juce::Font::plain)
                                .withPointHeight (pointHeight);

    drawOneFittedLine (g, font, text, area, colour, justification, 0.9f);
}
