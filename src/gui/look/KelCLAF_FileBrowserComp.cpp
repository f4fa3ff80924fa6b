/*
 * Paints one row of a file list at a time: highlight, then icon, then name. The two icon outlines
 * are kept already fitted to iconBox, and a row refits them when its own box differs. Lists with
 * different row heights that share this look therefore refit as painting moves between them.
 */
#include "gui/look/KelCLAF_FileBrowserComp.h"

#include "gui/look/KelIcons.h"

KelCLAF_FileBrowserComp::KelCLAF_FileBrowserComp()
{
    // Rows refit only on a change of box, so the outlines must match iconBox from the start.
    fitIcons();
}

void KelCLAF_FileBrowserComp::fitIcons()
{
    // Fitted afresh from the library's outlines each time, so fits never
    // accumulate rounding; a box without size leaves nothing to draw.
    folderIcon = kelicons::get (KelIcon::folderOutline);
    fileIcon = kelicons::get (KelIcon::fileWave);

    if (! kelicons::fitInto (folderIcon, iconBox))
        folderIcon.clear();

    if (! kelicons::fitInto (fileIcon, iconBox))
        fileIcon.clear();
}

void KelCLAF_FileBrowserComp::drawFileBrowserRow (juce::Graphics& g, int width, int height, const juce::File&,
                                                  const juce::String& filename, juce::Image*, const juce::String&,
                                                  const juce::String&, bool isDirectory, bool isItemSelected, int,
                                                  juce::DirectoryContentsDisplayComponent& display)
{
    // The display interface is not itself a component. If the cast gives null, colours come from
    // this look and no highlight is filled.
    auto* displayComponent = dynamic_cast<juce::Component*> (&display);

    const auto colourOf = [this, displayComponent] (int colourId)
    {
        return displayComponent != nullptr ? displayComponent->findColour (colourId) : findColour (colourId);
    };

    if (isItemSelected && displayComponent != nullptr)
    {
        // The painting is clipped to the row, so this fills just the row.
        g.setColour (colourOf (juce::DirectoryContentsDisplayComponent::highlightColourId));
        g.fillRect (displayComponent->getLocalBounds().toFloat());
    }

    const auto w = (float) width, h = (float) height;
    const auto s = 0.15f * h;
    // A row 200 x 20 gives a 14 x 14 box at (3, 3).
    const juce::Rectangle<float> box (s, s, juce::jmax (juce::jmin (w, h) - 2.0f * s, 0.0f), juce::jmax (h - 2.0f * s, 0.0f));

    if (box != iconBox)
    {
        // Painting writes members here without a lock, so it must stay on the message thread. The
        // box is stored first because fitIcons reads it.
        JUCE_ASSERT_MESSAGE_THREAD
        iconBox = box;
        fitIcons();
    }

    const auto selectedText = colourOf (juce::DirectoryContentsDisplayComponent::highlightedTextColourId);

    g.setColour (isItemSelected ? selectedText : juce::Colour (0xffc0c0c0));
    g.fillPath (isDirectory ? folderIcon : fileIcon);

    // The name starts after a square as wide as the row is high: x 20 in a row 20 high.
    const auto m = juce::jmin (w, h);
    drawFittedFaceText (g, filename, "Regular", { m, 0.0f, w - m, h }, 0.64f,
                        isItemSelected ? selectedText : colourOf (juce::DirectoryContentsDisplayComponent::textColourId),
                        juce::Justification::centredLeft, 0.95f);
}
