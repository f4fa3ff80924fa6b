// Renders a track's quick panel at its size in the lane area (928 × 291)
// into quick-panel.png, and twice as large into quick-panel-x2.png, next to
// the test program, for a person to look at; and the editor showing track A's
// panel on its "Main" page into quick-panel-editor.png.
#include "gui/editor/EditorTestHelpers.h"
#include "gui/lanes/QuickPanelTestHelpers.h"
#include "gui/look/KelEditorLook.h"
#include "gui/step/StepMode_MainPanel.h"

namespace
{
// The quick panel that a snapshot of `parent` shows: it and every component
// between it and `parent` are visible (the editor is on no screen here).
QuickPanel* findShownQuickPanel (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (! child->isVisible())
            continue;

        if (auto* panel = dynamic_cast<QuickPanel*> (child))
            return panel;

        if (auto* found = findShownQuickPanel (*child))
            return found;
    }

    return nullptr;
}
} // namespace

TEST (QuickPanelScreenshot, ThePanelAtItsSize)
{
    KelEditorLook look;
    quicktest::QuickModel m (1);
    auto steps = m.steps();

    // A track with something to see in every section.
    steps.setProperty ("B_C_B_C_i", true, nullptr);
    steps.setProperty ("B_C_B_I_h", 0.15, nullptr);
    steps.setProperty ("B_C_B_I_i", 0.4, nullptr);
    steps.setProperty ("B_C_B_I_j", 0.6, nullptr);
    steps.setProperty ("B_C_B_H_h", 0.62, nullptr);
    steps.setProperty ("B_C_B_H_i", 0.55, nullptr);
    steps.setProperty ("B_C_B_R_A_a", true, nullptr);
    steps.setProperty ("B_C_B_R_A_c", 0.7, nullptr);
    steps.setProperty ("B_C_B_R_B_a", true, nullptr);
    steps.setProperty ("B_C_B_R_B_b", 0.7, nullptr);
    steps.setProperty ("B_C_B_R_C_a", true, nullptr);
    steps.setProperty ("B_C_B_R_C_b", 0.45, nullptr);
    steps.setProperty ("B_C_B_R_C_c", 0.2, nullptr);
    steps.setProperty ("B_C_B_G_h", 0.3, nullptr);
    steps.setProperty ("B_C_B_F_h", 7, nullptr);
    steps.setProperty ("B_C_B_R_D_a", true, nullptr);
    steps.setProperty ("B_C_B_R_D_e", 1, nullptr);
    steps.setProperty ("B_C_B_R_D_b", 0.4, nullptr);
    m.bind();
    ASSERT_TRUE (quicktest::waitForDisplayRefreshes (m.panel));   // the displays draw after binding

    const auto image = m.panel.createComponentSnapshot (m.panel.getLocalBounds(), true, 1.0f);
    ASSERT_TRUE (editortest::writePng (image, editortest::besideTheTests ("quick-panel.png")));
    const auto large = m.panel.createComponentSnapshot (m.panel.getLocalBounds(), true, 2.0f);
    ASSERT_TRUE (editortest::writePng (large, editortest::besideTheTests ("quick-panel-x2.png")));

    // Every section draws something over its background, and no value text
    // is cut short.
    for (int k = 0; k < QuickPanelKnobs::numKnobs; ++k)
    {
        auto& knob = m.panel.getKnob (k);
        const auto size = (float) knob.getProperties()["fontsize"];
        EXPECT_GT (size, 0.3f) << k;
        const auto text = knob.getTextFromValue (knob.getValue());
        EXPECT_FLOAT_EQ (QuickPanelLayout::fittedTextSize ({ text }, "Medium", size, (float) knob.getWidth() - 2.0f,
                                                           (float) knob.getHeight() - 2.0f),
                         size) << k << " " << text;
    }

    const auto background = image.getPixelAt (m.panel.getWidth() - 3, m.panel.getHeight() - 3);
    for (int k : { (int) QuickPanelKnobs::level, (int) QuickPanelKnobs::threshold, (int) QuickPanelKnobs::driveMix })
    {
        const auto r = m.panel.getKnob (k).getBounds();
        bool drawn = false;
        for (int x = r.getX(); x < r.getRight() && ! drawn; ++x)
            drawn = image.getPixelAt (x, r.getCentreY()) != background;
        EXPECT_TRUE (drawn) << k;
    }
}

using editortest::EditorFixture;

TEST_F (EditorFixture, QuickPanelInTheEditor)
{
    editor->handleCommandMessage (4000);

    auto steps = processor.modelTree.getChildWithName ("stepmodetree");
    steps.setProperty ("B_C_A_I_h", 0.15, nullptr);
    steps.setProperty ("B_C_A_I_i", 0.4, nullptr);
    steps.setProperty ("B_C_A_H_h", 0.62, nullptr);
    steps.setProperty ("B_C_A_H_i", 0.55, nullptr);
    steps.setProperty ("B_C_A_R_A_a", true, nullptr);
    steps.setProperty ("B_C_A_R_A_c", 0.7, nullptr);
    steps.setProperty ("B_C_A_R_B_a", true, nullptr);
    steps.setProperty ("B_C_A_R_C_a", true, nullptr);
    steps.setProperty ("B_C_A_R_C_c", 0.2, nullptr);

    auto& stepPanel = editor->getMainPanel()->centerMainPanel.stepModePanel;
    stepPanel.selectEditTrack (0, true);
    auto* area = stepPanel.getLaneArea (0);
    ASSERT_NE (area, nullptr);
    area->getChooser().chooseLane (lanechoice::mainLane);
    testhelpers::runMessageLoopFor (400);   // the displays draw after binding

    auto* quick = findShownQuickPanel (*editor);
    ASSERT_NE (quick, nullptr) << "the lane area shows the quick panel on its \"Main\" page";
    EXPECT_EQ (quick, area->getQuickPanel());
    EXPECT_EQ (quick->getTrack(), 0);
    EXPECT_EQ (quick->getWidth(), StepMode_StepPrmLane::pageWidth);
    EXPECT_TRUE (editor->getLocalBounds().contains (editor->getLocalArea (quick, quick->getLocalBounds())))
        << "the whole panel lies inside the editor";

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    ASSERT_TRUE (editortest::writePng (image, editortest::besideTheTests ("quick-panel-editor.png")));
}
