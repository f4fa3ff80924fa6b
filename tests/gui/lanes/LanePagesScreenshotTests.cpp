// Renders track A's lane pages for a person to look at, next to the test
// program: the editor with the level lane on screen (lanes-editor.png), six
// lane pages of the area at twice their size (lane-pages-x2.png) and the
// shape picker (shape-picker-x2.png). Checks the few things the pictures must
// show: the pages fill the step columns under the step numbers.
#include "gui/lanes/LaneTestHelpers.h"

using namespace lanetest;
using namespace editortest;

namespace
{
struct LanePages : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        bindEditorOnce();
    }

    StepMode_MainPanel& stepPanel() { return editor->getMainPanel()->centerMainPanel.stepModePanel; }
    juce::ValueTree steps() { return processor.modelTree.getChildWithName ("stepmodetree"); }

    // Track A's lanes with step control on and values a user might draw.
    void programTrackA()
    {
        auto s = steps();
        for (int lane = 0; lane < prmlane::numLanes; ++lane)
            s.setProperty (laneKey (0, lane, "_y"), true, nullptr);

        for (int i = 0; i < 16; ++i)
        {
            s.setProperty (stepKey (0, 0, "_a", i), 0.2 + 0.45 * std::abs (std::sin (0.5 * i)), nullptr);
            s.setProperty (stepKey (0, 2, "_a", i), i % 3 == 0 ? 1.0 : 0.5, nullptr);
            s.setProperty (stepKey (0, 2, "_b", i), i % 4 == 1, nullptr);
            s.setProperty (stepKey (0, 3, "_b", i), 1 + (i * 5) % 40, nullptr);
            s.setProperty (stepKey (0, 3, "_a", i), 0.25 * (i % 5), nullptr);
            s.setProperty (stepKey (0, 4, "_a", i), i % 8, nullptr);
            s.setProperty (stepKey (0, 4, "_b", i), 1 + i % 3, nullptr);
            s.setProperty (stepKey (0, 6, "_a", i), (i - 8) * 12, nullptr);
            s.setProperty (stepKey (0, 7, "_a", i), i / 15.0, nullptr);
        }

        deliverPendingMessages();
    }

    void showLane (int lane)
    {
        auto* area = stepPanel().getLaneArea (0);
        area->getChooser().getEntry (lanechoice::positionOfLane (lane)).nameButton.triggerClick();
        deliverPendingMessages();
        deliverPendingMessages();
        ASSERT_EQ (area->getShownPage(), StepMode_StepPrmLane::pageForLane (lane));
    }
};
} // namespace

TEST_F (LanePages, Screenshot)
{
    programTrackA();
    stepPanel().selectEditTrack (0, true);
    testhelpers::runMessageLoopFor (50);
    showLane (prmlane::levelLane);
    testhelpers::runMessageLoopFor (100);

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    ASSERT_TRUE (writePng (image, besideTheTests ("lanes-editor.png")));

    auto* area = stepPanel().getLaneArea (0);
    auto* level = area->getLaneUnit (prmlane::levelLane);
    ASSERT_TRUE (editor->isParentOf (level));
    ASSERT_TRUE (level->isVisible() && level->cells.isVisible());

    // The cells stand under the step numbers.
    const auto numbers = editor->getLocalArea (&stepPanel().ledPanel, stepPanel().ledPanel.getLocalBounds());
    const auto cells = editor->getLocalArea (&level->cells, level->cells.getLocalBounds());
    EXPECT_EQ (cells.getX(), numbers.getX());
    EXPECT_EQ (cells.getRight(), numbers.getRight());

    // Six pages, one under the other, at twice the size.
    const int lanes[] = { prmlane::levelLane, prmlane::reverseLane, prmlane::playFxLane, prmlane::rollLane,
                          prmlane::panLane, prmlane::cutoffLane };
    const int w = area->getWidth() * 2, h = area->getHeight() * 2;
    juce::Image gallery (juce::Image::RGB, w, h * 6, true);
    {
        juce::Graphics g (gallery);
        int y = 0;
        for (int lane : lanes)
        {
            showLane (lane);
            // Past the clicked name's flash.
            testhelpers::runMessageLoopFor (150);
            g.drawImageAt (area->createComponentSnapshot (area->getLocalBounds(), true, 2.0f), 0, y);
            y += h;
        }
    }
    ASSERT_TRUE (writePng (gallery, besideTheTests ("lane-pages-x2.png")));

    // The left halves of the three extra rows, four times as large.
    juce::Image rows (juce::Image::RGB, 480 * 4, 3 * 4 * 34, true);
    {
        juce::Graphics g (rows);
        int y = 0;
        for (int lane : { prmlane::reverseLane, prmlane::playFxLane, prmlane::rollLane })
        {
            showLane (lane);
            testhelpers::runMessageLoopFor (150);
            auto* unit = area->getLaneUnit (lane);
            const auto row = area->getLocalArea (unit, unit->getExtraRow()->getBounds().expanded (0, 5));
            g.drawImageAt (area->createComponentSnapshot (row.withWidth (480), true, 4.0f), 0, y);
            y += 4 * 34;
        }
    }
    ASSERT_TRUE (writePng (rows, besideTheTests ("lane-extra-rows-x4.png")));
    showLane (prmlane::playFxLane);

    // The shape picker of step 3, as it opens.
    auto& selector = area->getLaneUnit (prmlane::playFxLane)->getShapeRow()->getSelector (2);
    selector.openShapePanel();
    auto* picker = selector.getOpenPlyFxPanel();
    ASSERT_NE (picker, nullptr);
    auto* box = selector.getOpenShapePanel();
    ASSERT_NE (box, nullptr);
    ASSERT_TRUE (writePng (box->createComponentSnapshot (box->getLocalBounds(), true, 2.0f), besideTheTests ("shape-picker-x2.png")));
    selector.dismissShapePanel();
}
