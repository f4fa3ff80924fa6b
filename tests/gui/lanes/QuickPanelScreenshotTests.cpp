// Renders a track's quick panel at its size in the lane area (928 × 291)
// into quick-panel.png, and twice as large into quick-panel-x2.png, next to
// the test program, for a person to look at; and, once the lane area places
// the panel, the editor showing it into quick-panel-editor.png.
#include "gui/editor/EditorTestHelpers.h"
#include "gui/lanes/QuickPanelTestHelpers.h"
#include "gui/look/KelEditorLook.h"
#include "gui/step/StepMode_MainPanel.h"

namespace
{
QuickPanel* findShownQuickPanel (juce::Component& c)
{
    if (auto* panel = dynamic_cast<QuickPanel*> (&c); panel != nullptr && panel->isShowing())
        return panel;

    for (auto* child : c.getChildren())
        if (auto* found = findShownQuickPanel (*child))
            return found;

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
    testhelpers::runMessageLoopFor (400);   // the displays draw after binding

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
    auto& stepPanel = editor->getMainPanel()->centerMainPanel.stepModePanel;
    stepPanel.selectEditTrack (0, true);
    testhelpers::runMessageLoopFor (300);

    auto* quick = findShownQuickPanel (*editor);
    if (quick == nullptr)
    {
        std::cout << "[          ] the lane area does not place the quick panel yet; no editor picture\n";
        return;
    }

    EXPECT_EQ (quick->getTrack(), 0);
    EXPECT_GT (quick->getWidth(), 400);
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    ASSERT_TRUE (editortest::writePng (image, editortest::besideTheTests ("quick-panel-editor.png")));
}
