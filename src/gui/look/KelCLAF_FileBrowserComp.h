#pragma once

#include "gui/look/KelCLAF_Base.h"

// The rows of the sample browser's file tree: a highlight behind the selected
// row, a folder or file icon in a square at the left, the file name after it.
// Sizes and dates are never shown.
//
// The icons are fitted to the row height. The instance keeps the fitted pair
// and fits again only when a row's icon box changes (a new row height, or a
// row narrower than it is high), so rows of one height share one fit. Only the
// message thread may draw with it.
class KelCLAF_FileBrowserComp : public KelCLAF_Base
{
public:
    KelCLAF_FileBrowserComp();

    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File&, const juce::String& filename,
                             juce::Image* icon, const juce::String& fileSizeDescription,
                             const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                             int itemIndex, juce::DirectoryContentsDisplayComponent&) override;

    // The box the icons are fitted to now; (0, 0, 50, 50) before the first row.
    juce::Rectangle<float> getIconBox() const noexcept { return iconBox; }

private:
    void fitIcons();

    juce::Rectangle<float> iconBox { 0.0f, 0.0f, 50.0f, 50.0f };
    juce::Path folderIcon;
    juce::Path fileIcon;
};
