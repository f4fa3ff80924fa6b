// Renders the step-mode editor with each master page open, and the mixer and
// each page alone at twice their size, next to the test program:
// master-mixer-x2.png, master-page-<name>.png (the editor) and
// master-page-<name>-x2.png (the page). The pictures are for a person to
// look at; the checks are only that each page is there and drawn.
#include "gui/master/MasterPanel2.h"
#include "gui/step/StepTestHelpers.h"

#include <gtest/gtest.h>

using namespace editortest;

namespace
{
bool masterShotHasInk (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
{
    area = area.getIntersection (image.getBounds());
    int differing = 0;

    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2)
            if (image.getPixelAt (x, y) != background)
                ++differing;

    return differing > 50;
}
} // namespace

TEST_F (EditorFixture, MasterSectionScreenshots)
{
    editor->handleCommandMessage (4000);
    steptest::deliverPendingMessages();

    // Every master stage on, so the pages show their curves; a stored track
    // name, a muted and a soloed track and one track on a bus.
    for (const char* id : { "I_A_a", "I_B_a", "I_C_a", "I_D_a", "F_C_a", "F_D_a", "B_C_B_Q_a", "B_C_D_Q_b" })
        processor.valueTreeState.getParameter (id)->setValueNotifyingHost (1.0f);
    processor.valueTreeState.getParameter ("I_A_c")->setValueNotifyingHost (0.8f);
    processor.valueTreeState.getParameter ("I_A_e")->setValueNotifyingHost (0.1f);
    processor.valueTreeState.getParameter ("I_C_b")->setValueNotifyingHost (1.0f / 3.0f);
    auto steps = processor.modelTree.getChildWithName ("stepmodetree");
    steps.setProperty ("Z_t", 3, nullptr);
    steps.setProperty ("B_C_C_J_h", 0.45, nullptr);
    processor.modelTree.getChildWithName ("gridtree").getChildWithName ("gridtrksettingtree")
        .getChildWithName ("trktree1").setProperty ("trkname", "Kick", nullptr);

    auto& stepPanel = editor->getMainPanel()->centerMainPanel.stepModePanel;
    auto& master = stepPanel.mixer;
    stepPanel.setModelTree (processor.modelTree);
    testhelpers::runMessageLoopFor (200);

    const auto background = juce::Colour (0xff121212);
    auto mixerShot = juce::Image (juce::Image::ARGB, master.getWidth() * 2, master.getHeight() * 2, true);
    {
        juce::Graphics g (mixerShot);
        g.fillAll (background);
        g.drawImageAt (master.createComponentSnapshot (master.getLocalBounds(), true, 2.0f), 0, 0);
    }
    ASSERT_TRUE (writePng (mixerShot, besideTheTests ("master-mixer-x2.png")));
    EXPECT_TRUE (masterShotHasInk (mixerShot, mixerShot.getBounds(), background));

    const char* const names[] = { "mfx", "delay", "reverb", "setting" };

    for (int page = 0; page < 4; ++page)
    {
        auto& button = master.getSelector().getButton (page);
        button.setToggleState (true, juce::dontSendNotification);
        master.getSelector().selectPage (page);

        auto* content = master.getOpenPage();
        ASSERT_NE (content, nullptr) << names[page];

        const auto shot = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        ASSERT_TRUE (writePng (shot, besideTheTests (juce::String ("master-page-") + names[page] + ".png")));
        EXPECT_TRUE (masterShotHasInk (shot, editor->getLocalArea (content, content->getLocalBounds()), juce::Colour (0xff252525)))
            << names[page];

        const auto pageShot = content->createComponentSnapshot (content->getLocalBounds(), true, 2.0f);
        juce::Image framed (juce::Image::ARGB, pageShot.getWidth(), pageShot.getHeight(), true);
        {
            juce::Graphics g (framed);
            g.fillAll (juce::Colour (0xff252525));
            g.drawImageAt (pageShot, 0, 0);
        }
        ASSERT_TRUE (writePng (framed, besideTheTests (juce::String ("master-page-") + names[page] + "-x2.png")));

        master.closePage();
        steptest::deliverPendingMessages();
    }
}
