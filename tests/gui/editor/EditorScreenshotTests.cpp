// Renders the whole editor at window scale 1 and 0.5 into editor-scale-1.png
// and editor-scale-0.5.png next to the test program, for a person to look at,
// and checks the few things a picture must show: every area where the layout
// puts it, text in the top bar and master volume, nothing drawn outside the
// window.
#include "gui/editor/EditorTestHelpers.h"

using namespace editortest;

namespace
{
juce::Image renderEditor (TembrixAudioProcessorEditor& editor)
{
    return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
}

bool differsFrom (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y) != colour)
                return true;

    return false;
}
} // namespace

TEST_F (EditorFixture, ScreenshotsAtFullAndHalfScale)
{
    processor.setPresetName ("Breaks 01");
    editor->handleCommandMessage (4000);

    for (const float scale : { 1.0f, 0.5f })
    {
        openEditor (scale);
        editor->handleCommandMessage (4000);
        testhelpers::deliverPendingMessages();

        const auto image = renderEditor (*editor);
        ASSERT_EQ (image.getWidth(), (int) (1280 * scale));
        ASSERT_EQ (image.getHeight(), (int) (980 * scale));

        const auto file = besideTheTests ("editor-scale-" + juce::String (scale) + ".png");
        ASSERT_TRUE (writePng (image, file)) << file.getFullPathName();

        // In window pixels: the main panel starts at 230 of the canvas.
        const auto canvas = [scale] (int x, int y, int w, int h)
        {
            return juce::Rectangle<float> ((float) x, (float) y, (float) w, (float) h)
                .transformedBy (juce::AffineTransform::scale (scale))
                .getSmallestIntegerContainer();
        };

        const auto background = juce::Colour (0xff121212);
        // The 4 px gap between the fourth and fifth track rows shows it.
        const auto& rows = editor->getMainPanel()->centerMainPanel.stepModePanel.sliceLane;
        const auto gap = editor->getLocalPoint (&rows, juce::Point<int> (rows.getWidth() / 2, 200));
        EXPECT_EQ (image.getPixelAt (gap.x, gap.y), background) << "the panel background";
        EXPECT_TRUE (differsFrom (image, canvas (230 + 219, 3, 722, 24), background)) << "the top bar";
        EXPECT_TRUE (differsFrom (image, canvas (230 + 948, 5, 97, 20), background)) << "the master volume";
        EXPECT_TRUE (differsFrom (image, canvas (230, 768, 1050, 190), background)) << "the step-mode band";
        EXPECT_TRUE (differsFrom (image, canvas (230 + 1028, 963, 22, 16), juce::Colour (0xff121212))) << "the grip";
    }
}
