// The whole editor in step mode with a session in it, rendered next to the
// test program for a person to look at:
//   editor-programmed-<percent>.png   the window at 25 % and 400 % of the
//                                     canvas (the smallest and largest size it
//                                     takes) and at the menu's 100 % and 200 %,
//                                     with a master page open
//   editor-centre-<name>.png          the canvas-sized window with each centre
//                                     tab: the step-effect panel, each
//                                     track's "Main" page and lane pages of
//                                     track A
// Two sliced units, steps assigned on all five tracks, track A's level lane
// stepped and the master effects page open. The checks are only that each
// picture is the window's size and shows what it was made for.
#include "gui/editor/EditorTestHelpers.h"
#include "gui/lanes/PrmLaneUnit.h"
#include "gui/step/StepSampleClipboard.h"
#include "gui/step/StepTestHelpers.h"
#include "model/ModelKey.h"

#include <random>

using namespace editortest;

namespace
{
// Four hits with noise tails, a quarter second apart: the onset analysis
// slices them.
juce::File writeProgrammedLoop (const juce::File& file, int seed)
{
    const int length = 48000;
    juce::AudioBuffer<float> audio (2, length);
    audio.clear();
    std::mt19937 random ((unsigned) seed);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (int hit = 0; hit < 4; ++hit)
        for (int i = 0; i < 9000; ++i)
        {
            const float envelope = (hit % 2 == 0 ? 0.9f : 0.5f) * std::exp (-(float) i / 1500.0f);
            const float value = envelope * noise (random);
            audio.setSample (0, 1000 + hit * 12000 + i, value);
            audio.setSample (1, 1000 + hit * 12000 + i, 0.8f * value);
        }

    file.getParentDirectory().createDirectory();
    file.deleteFile();
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        new juce::FileOutputStream (file), 48000.0, 2, 16, {}, 0));
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (audio, 0, length);
    return file;
}

bool programmedShotHasInk (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
{
    area = area.getIntersection (image.getBounds());
    int differing = 0, looked = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x, ++looked)
            if (image.getPixelAt (x, y) != background)
                ++differing;

    return differing > looked / 20;
}

struct EditorProgrammed : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        program();
    }

    StepMode_MainPanel& stepPanel() { return editor->getMainPanel()->centerMainPanel.stepModePanel; }

    // Loads and slices two units through the editor's drop, assigns their
    // slices to steps of all five tracks and steps track A's level lane.
    void program()
    {
        editor->handleCommandMessage (4000);
        processor.setPresetName ("Dusty Breaks 04");

        for (const int unit : { 0, 2 })
        {
            selectUnit (unit);
            const auto file = writeProgrammedLoop (folder.child ("loops/break-" + juce::String (unit + 1) + ".wav"), unit + 3);
            editor->filesDropped ({ file.getFullPathName() }, 10, 10);
        }
        selectUnit (0);
        // The lane areas show their first lane 300 ms after they were built
        // and the editor refreshes a loaded unit 100 ms after its drop: both
        // come before a lane is picked, or they show another one after it.
        ASSERT_TRUE (steptest::runUntilEarlierTimersFired (300));

        auto steps = processor.modelTree.getChildWithName ("stepmodetree");
        for (int t = 0; t < 5; ++t)
            for (int s = 0; s < 16; ++s)
            {
                if ((s + t) % (t + 2) != 0)
                    continue;
                const int unit = (s + t) % 3 == 0 ? 2 : 0;
                const double start = (s % 4) * 0.25;
                writeStepSample (steps, StepSampleKeys (t, s), { unit, 1.0, 0.0, start + 0.25, start });
                steps.setProperty (ModelKeys::trackKey (t, "S_a") + ModelKeys::stepNumber (s), 1, nullptr);
            }

        for (int s = 0; s < 16; ++s)
            steps.setProperty (prmlane::keyPrefix (0, prmlane::levelLane) + "_a" + ModelKeys::stepNumber (s),
                               0.25 + 0.05 * (s % 8), nullptr);

        stepPanel().refreshAllStepSamples();
        showLane (0, prmlane::levelLane);
        switchStepControlOn (0, prmlane::levelLane);
    }

    // The lane's step-control switch in the lane chooser, clicked.
    void switchStepControlOn (int track, int lane)
    {
        auto& toggle = stepPanel().getLaneArea (track)->getChooser().getEntry (lanechoice::positionOfLane (lane)).stepControlToggle;
        if (! toggle.getToggleState())
            toggle.triggerClick();
        steptest::deliverPendingMessages();
    }

    void showLane (int track, int lane)
    {
        stepPanel().selectEditTrack (track, true);
        steptest::deliverPendingMessages();
        if (auto* area = stepPanel().getLaneArea (track))
        {
            auto& entry = area->getChooser().getEntry (lanechoice::positionOfLane (lane));
            if (! entry.nameButton.getToggleState())
                entry.nameButton.triggerClick();
        }
        steptest::deliverPendingMessages();
        testhelpers::runMessageLoopFor (60);
    }

    juce::Image shoot (const juce::String& name)
    {
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        EXPECT_TRUE (writePng (image, besideTheTests (name))) << name;
        return image;
    }
};
} // namespace

TEST_F (EditorProgrammed, WholeEditorAtTheSmallestMenuAndLargestSizesWithAMasterPageOpen)
{
    for (const float factor : { 0.25f, 0.6f, 1.2f, 4.0f })
    {
        openEditor (factor);
        program();
        auto& master = stepPanel().mixer;
        master.getSelector().getButton (0).setToggleState (true, juce::dontSendNotification);
        master.getSelector().selectPage (0);
        ASSERT_NE (master.getOpenPage(), nullptr);
        testhelpers::runMessageLoopFor (60);

        const auto percent = juce::roundToInt (factor * 100.0f);

        const auto image = shoot ("editor-programmed-" + juce::String (percent) + ".png");
        const auto expected = editorSizeForFactor (factor);
        EXPECT_EQ (image.getWidth(), expected.x) << percent;
        EXPECT_EQ (image.getHeight(), expected.y) << percent;

        auto& slot = stepPanel().sliceLane.getRow (0).getSlot (0);
        EXPECT_TRUE (slot.isAssigned());
        EXPECT_TRUE (programmedShotHasInk (image, editor->getLocalArea (&slot, slot.getLocalBounds()), juce::Colour (0xff121212)))
            << "an assigned step shows its slice at " << percent;

        master.closePage();
        steptest::deliverPendingMessages();
    }
}

TEST_F (EditorProgrammed, EveryCentreTabAtCanvasSize)
{
    openEditor (1.0f);
    program();

    stepPanel().selectEditTrack (-1, true);
    steptest::deliverPendingMessages();
    testhelpers::runMessageLoopFor (60);
    shoot ("editor-centre-fx.png");
    ASSERT_NE (stepPanel().getFxPanel(), nullptr);
    EXPECT_EQ (stepPanel().tabs.getCurrentTabIndex(), 0);

    const char letters[] = { 'A', 'B', 'C', 'D', 'E' };
    for (int t = 0; t < 5; ++t)
    {
        showLane (t, lanechoice::mainLane);
        ASSERT_EQ (stepPanel().getLaneArea (t)->getShownPage(), 0);
        shoot (juce::String ("editor-centre-") + letters[t] + "-main.png");
    }

    const std::pair<int, const char*> lanes[] = { { prmlane::levelLane, "level" }, { prmlane::reverseLane, "reverse" },
                                                  { prmlane::playFxLane, "playfx" }, { prmlane::rollLane, "roll" },
                                                  { prmlane::tuneLane, "tune" }, { prmlane::cutoffLane, "cutoff" } };
    for (const auto& [lane, name] : lanes)
    {
        showLane (0, lane);
        switchStepControlOn (0, lane);
        ASSERT_EQ (stepPanel().getLaneArea (0)->getShownPage(), StepMode_StepPrmLane::pageForLane (lane));
        shoot (juce::String ("editor-centre-A-") + name + ".png");
    }
}
