// What the look draws (faces by name, every icon, the palette):
// look-gallery.png.
#include "GalleryPictures.h"

#include "gui/look/KelEditorLook.h"
#include "gui/look/KelIcons.h"
#include "gui/widgets/KelGuiPalette.h"

// Paints one contact sheet from top to bottom and saves it. Text samples fill the upper left,
// palette swatches the upper right, and an icon grid the lower part from y = 400. Positions are
// fixed numbers, so a longer face list, palette or icon set has to be checked against the 1200 x
// 1000 sheet. The Graphics lives in an inner scope that ends before the image is written.
TEST (LookGallery, WritesFacesIconsAndPalette)
{
    KelEditorLook look;
    const KelGuiPalette palette;
    const int width = 1200, height = 1000;
    juce::Image image (juce::Image::ARGB, width, height, true);

    {
        juce::Graphics g (image);
        g.fillAll (palette[0]);

        float y = 10.0f;

        // Ten rows of 32 move y from 10 to 330, so the squeezed line below covers 330 to 354 and
        // stays clear of the icons.
        for (const auto* face : { "Thin", "Light", "Regular", "Medium", "SemiBold", "Bold", "Black", "Numb", "Trig", "bold" })
        {
            drawFittedFaceText (g, juce::String (face) + ": Tembrix 0123 Step FX <> Oneshot Repeat", face,
                                { 10.0f, y, 700.0f, 30.0f }, 0.8f, juce::Colours::white, juce::Justification::centredLeft);
            y += 32.0f;
        }

        drawFittedFaceText (g, "Squeezed: a line far too long for its box is narrowed, then cut", "Medium",
                            { 10.0f, y, 260.0f, 24.0f }, 0.8f, juce::Colour (0xffbbbbbb), juce::Justification::centredLeft);
        g.setColour (juce::Colours::red);
        g.drawRect (juce::Rectangle<float> (10.0f, y, 260.0f, 24.0f), 1.0f);

        // Palette swatches, eight to a row.
        for (int i = 0; i < KelGuiPalette::numColours; ++i)
        {
            // Swatch 9 is column 1, row 1, at (796, 50). The eighth column ends at 1182.
            juce::Rectangle<float> swatch (740.0f + (float) (i % 8) * 56.0f, 10.0f + (float) (i / 8) * 40.0f, 50.0f, 34.0f);
            g.setColour (palette[i]);
            g.fillRect (swatch);
            g.setColour (juce::Colours::grey);
            g.drawRect (swatch, 1.0f);
            // removeFromBottom shortens the swatch itself, so the fill and the frame have to come
            // first.
            drawFittedFaceText (g, juce::String (i), "Regular", swatch.removeFromBottom (12.0f), 0.9f,
                                juce::Colours::white, juce::Justification::centred);
        }

        // Every icon, each in a 56 x 56 cell with a frame showing its area.
        for (int i = 0; i < (int) KelIcon::count; ++i)
        {
            // Icon 13 lands in column 1, row 1, at (108, 496). Six rows of twelve fit the sheet's
            // height.
            const juce::Rectangle<float> cell (10.0f + (float) (i % 12) * 98.0f, 400.0f + (float) (i / 12) * 96.0f, 92.0f, 90.0f);
            // Centred, the square would start 17 below the cell's top; moved up it covers 7 to 63,
            // leaving the strip from 74 down to the name.
            const auto area = cell.withSizeKeepingCentre (56.0f, 56.0f).translated (0.0f, -10.0f);
            g.setColour (juce::Colour (0xff303030));
            g.drawRect (area, 1.0f);
            kelicons::fillFitted (g, kelicons::get ((KelIcon) i), area, juce::Colour (0xffd0d0d0));
            drawFittedFaceText (g, kelicons::nameOf ((KelIcon) i), "Regular", cell.withTrimmedTop (74.0f), 0.9f,
                                juce::Colour (0xff909090), juce::Justification::centred);
        }
    }

    gallery::writePicture (image, "look-gallery.png");
}
