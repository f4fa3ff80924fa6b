/*
 * Draws a draggable handle with a four-way arrow in its left half and a short text in its right
 * half. Everything visible, including the picture that follows the pointer in a drag, is built in
 * resized from the current text, colour and size. Hovering lightens the arrow and reports the
 * source id to the processor above, and dragging passes the same id to the enclosing drag
 * container.
 */
#include "gui/grid/DdItem.h"

#include "gui/editor/EditorAccess.h"

namespace
{
// Moves each channel towards white, keeping the fraction `keep` of its distance from 255; alpha
// stays as it was. With keep 0.43478262 a channel of 192 is 63 short of white, keeps about 27.4 of
// that and becomes 227.
juce::Colour ddItemLighter (juce::Colour c, float keep)
{
    const auto lift = [keep] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) * keep); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}
} // namespace

void DdItem::setSource (const juce::String& id, const juce::String& shownText, juce::Colour sourceColour)
{
    sourceId = id;
    text = shownText;
    colour = sourceColour;
    icon.setFill (colour);
    textShape.setFill (colour);
    // The text outline and the drag image depend on the new text and colour, and both are built
    // only in resized, so it is run even though the size is unchanged.
    resized();
}

juce::Path DdItem::arrowPath()
{
    // A cross of 200-unit shafts with an arrowhead of 600 units' base at each
    // end; the tips are softened by a rounded-corner pass.
    const float c = 590.0f, s = 100.0f, b = 300.0f, neck = 300.0f, tip = 0.0f, end = 1180.0f;
    juce::Path p;
    // The outline runs clockwise from the top tip through the right, bottom and left tips, so all
    // four arms form one closed shape.
    p.startNewSubPath (c, tip);
    p.lineTo (c + b, neck);
    p.lineTo (c + s, neck);
    p.lineTo (c + s, c - s);
    p.lineTo (end - neck, c - s);
    p.lineTo (end - neck, c - b);
    p.lineTo (end, c);
    p.lineTo (end - neck, c + b);
    p.lineTo (end - neck, c + s);
    p.lineTo (c + s, c + s);
    p.lineTo (c + s, end - neck);
    p.lineTo (c + b, end - neck);
    p.lineTo (c, end);
    p.lineTo (c - b, end - neck);
    p.lineTo (c - s, end - neck);
    p.lineTo (c - s, c + s);
    p.lineTo (neck, c + s);
    p.lineTo (neck, c + b);
    p.lineTo (tip, c);
    p.lineTo (neck, c - b);
    p.lineTo (neck, c - s);
    p.lineTo (c - s, c - s);
    p.lineTo (c - s, neck);
    p.lineTo (c - b, neck);
    p.closeSubPath();
    p.setUsingNonZeroWinding (true);
    return p.createPathWithRoundedCorners (40.0f);
}

void DdItem::resized()
{
    // At 41 x 21, w1 is 40 and h1 is 20. The left half is 20 x 20, and the inset of 1.2 on each
    // side leaves an icon area of 17.6 x 17.6.
    const float w1 = (float) juce::jmax (getWidth() - 1, 0), h1 = (float) juce::jmax (getHeight() - 1, 0);
    const float inset = 0.06f * h1;
    iconArea = juce::Rectangle<float> (0.5f, 0.5f, w1 - w1 / 2.0f, h1).reduced (inset);
    iconArea.setSize (juce::jmax (0.0f, iconArea.getWidth()), juce::jmax (0.0f, iconArea.getHeight()));

    auto arrow = arrowPath();
    juce::Path fitted;
    if (! iconArea.isEmpty())
    {
        // Only the copy is transformed; `arrow` stays in design units because the drag image below
        // scales it again to its own size.
        fitted = arrow;
        fitted.applyTransform (arrow.getTransformToScaleToFit (iconArea, true));
    }
    icon.setPath (fitted);
    icon.setFill (colour);
    addAndMakeVisible (icon);
    icon.setInterceptsMouseClicks (false, false);

    // The drag image is one and a half times the icon, so 17.6 gives 26 pixels. It is at least one
    // pixel each way, because an image cannot have an empty size.
    const int iw = juce::jmax (1, (int) (1.5f * iconArea.getWidth())), ih = juce::jmax (1, (int) (1.5f * iconArea.getHeight()));
    juce::Image image (juce::Image::ARGB, iw, ih, true);
    {
        juce::Graphics g (image);
        g.setColour (colour);
        g.fillPath (arrow, arrow.getTransformToScaleToFit (image.getBounds().toFloat(), true));
    }
    dragImage = juce::ScaledImage (image, 1.0);

    juce::Path glyphPath;
    if (w1 > 0.0f && h1 > 0.0f && text.isNotEmpty())
    {
        // A single character is drawn larger than a longer text: with h1 at 20 it is 12 high
        // instead of 10.2.
        const float height = h1 * (text.length() == 1 ? 0.6f : 0.51f);
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (juce::Font ("SemiBold", "Bold", height), text, w1 / 2.0f + 0.5f, 0.5f, w1 / 2.0f, h1,
                              juce::Justification::bottomLeft, 1, 0.8f);
        glyphs.createPath (glyphPath);
    }
    textShape.setPath (glyphPath);
    textShape.setFill (colour);
    addAndMakeVisible (textShape);
    textShape.setInterceptsMouseClicks (false, false);
}

void DdItem::mouseEnter (const juce::MouseEvent&)
{
    if (auto* processor = findProcessorAbove (*this))
        processor->setHoveredModSource (sourceId, true);

    icon.setFill (ddItemLighter (colour, 0.43478262f));
}

void DdItem::mouseExit (const juce::MouseEvent&)
{
    if (auto* processor = findProcessorAbove (*this))
        processor->setHoveredModSource (sourceId, false);

    icon.setFill (colour);
}

void DdItem::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

    // Drag events keep arriving while the button is held, so a drag that is already running must
    // not be started again.
    if (container == nullptr || container->isDragAndDropActive())
        return;

    // The source id is the description that a drop target receives. With no offset given the image
    // is centred on the pointer, and the drag may leave this window for another one of the
    // application.
    container->startDragging (sourceId, this, dragImage, true, nullptr, &e.source);
}
