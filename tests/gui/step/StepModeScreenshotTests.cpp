// Renders the editor in step mode into step-mode-editor.png, and the step-mode
// panel alone at twice its size into step-mode-panel-x2.png, next to the test
// program, for a person to look at. Checks the few things the picture must
// show: the step numbers, the lock lane and the centre tabs drawn where the
// layout puts them, the lock cells in the step number columns.
#include "gui/step/StepTestHelpers.h"

using namespace steptest;
using namespace editortest;

namespace
{
bool stepShotDiffersFrom (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y) != colour)
                return true;

    return false;
}
} // namespace

TEST_F (EditorFixture, StepModeScreenshot)
{
    editor->handleCommandMessage (4000);
    auto& stepPanel = editor->getMainPanel()->centerMainPanel.stepModePanel;

    // The stored locks of steps 1 and 16 and the tab of track B, as a saved
    // state brings them.
    auto steps = processor.modelTree.getChildWithName ("stepmodetree");
    steps.setProperty ("B_G_a10", true, nullptr);
    steps.setProperty ("B_G_a25", true, nullptr);
    steps.setProperty ("Z_f", 2, nullptr);
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return stepPanel.tabs.getCurrentTabIndex() == 2; }, 2000));
    testhelpers::runMessageLoopFor (100);

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    const auto file = besideTheTests ("step-mode-editor.png");
    ASSERT_TRUE (writePng (image, file)) << file.getFullPathName();

    // In editor pixels: the main panel sits at x 230, its centre at y 143.
    const auto inEditor = [&] (juce::Component& c)
    {
        return editor->getLocalArea (&c, c.getLocalBounds());
    };

    const auto background = juce::Colour (0xff121212);
    EXPECT_TRUE (stepShotDiffersFrom (image, inEditor (stepPanel.ledPanel), background)) << "step numbers";
    EXPECT_TRUE (stepShotDiffersFrom (image, inEditor (stepPanel.onOffEtcLane), background)) << "lock lane";
    EXPECT_TRUE (stepShotDiffersFrom (image, inEditor (stepPanel.getLaneArea (1)->tabRow), background)) << "centre tabs";

    const auto numbers = inEditor (stepPanel.ledPanel);
    const auto cells = inEditor (stepPanel.onOffEtcLane.lockLane.lockCells);
    EXPECT_EQ (cells.getX(), numbers.getX());
    EXPECT_EQ (cells.getRight(), numbers.getRight());

    // The panel alone, twice as large, for the details.
    const auto panelImage = stepPanel.createComponentSnapshot (stepPanel.getLocalBounds(), true, 2.0f);
    ASSERT_TRUE (writePng (panelImage, besideTheTests ("step-mode-panel-x2.png")));

    // The left ends of the step numbers, the lock lane and the tab row, and
    // the right end of the lock lane, three times as large.
    const auto lockLane = stepPanel.getLocalArea (&stepPanel.onOffEtcLane, stepPanel.onOffEtcLane.getLocalBounds());
    const juce::Rectangle<int> leftEnd (0, stepPanel.ledPanel.getY(), 420, lockLane.getBottom() + 40 - stepPanel.ledPanel.getY());
    ASSERT_TRUE (writePng (stepPanel.createComponentSnapshot (leftEnd, true, 3.0f), besideTheTests ("step-mode-left-x3.png")));
    const juce::Rectangle<int> rightEnd (stepPanel.getWidth() - 300, lockLane.getY() - 4, 300, lockLane.getHeight() + 8);
    ASSERT_TRUE (writePng (stepPanel.createComponentSnapshot (rightEnd, true, 3.0f), besideTheTests ("step-mode-right-x3.png")));
}
