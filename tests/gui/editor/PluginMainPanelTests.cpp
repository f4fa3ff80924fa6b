/*
 * Checks the editor's main panel against fixed numbers and a live processor: where its children
 * sit at base size, how they stack, and how it follows the model tree and the parameters. The
 * fixture owns the processor, and a test builds its own panel from it, so the panel is gone before
 * the processor is. Geometry and stacking are read straight after construction, while changes that
 * arrive through the message loop are waited for with a time limit.
 */
#include "gui/editor/EditorTestHelpers.h"
#include "gui/editor/PluginMainPanel.h"

using namespace editortest;

namespace
{
struct MainPanel : ::testing::Test
{
    // The eight thumbnails are null, so no audio is needed here. JUCE calls resized() on a change
    // of size, so the base size has to be set before bounds are read.
    std::unique_ptr<PluginMainPanel> makePanel()
    {
        auto panel = std::make_unique<PluginMainPanel> (processor.valueTreeState, std::array<MyAudioThumbnail*, 8> {},
                                                        *processor.masterData, processor.presetName);
        panel->setSize (PluginMainPanel::baseWidth, PluginMainPanel::baseHeight);
        return panel;
    }

    // Members are built from the top down and destroyed from the bottom up, so the settings object
    // is in place before the processor starts and outlives it.
    CleanSettings cleanSettings;
    TembrixAudioProcessor processor;
    KelEditorLook look;
};

// A fraction past a whole pixel counts as the next one: a right edge of 1050.0 stays 1050, while
// 1050.2 becomes 1051.
juce::Rectangle<int> roundedOut (juce::Rectangle<float> r) { return r.getSmallestIntegerContainer(); }
} // namespace

TEST_F (MainPanel, BaseSizeLayout)
{
    auto panel = makePanel();

    struct Case { const char* name; juce::Component* component; juce::Rectangle<int> bounds; };
    const Case cases[] = {
        { "background", &panel->background, { 0, 0, 1050, 980 } },
        { "unitSelButton", &panel->unitSelButton, { 2, 5, 209, 21 } },
        { "masterVolSlider", &panel->masterVolSlider, { 948, 5, 97, 20 } },
        { "menuPanel", &panel->menuPanel, { 219, 3, 722, 24 } },
        { "tooltipPanel", &panel->tooltipPanel, { 2, 959, 1024, 20 } },
        { "slicerMainPanel", &panel->slicerMainPanel, { 1, 30, 1048, 111 } },
        { "centerMainPanel", &panel->centerMainPanel, { 0, 143, 1050, 814 } },
        { "modeButton", &panel->modeButton, { 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.component->getBounds(), c.bounds) << c.name;

    // Bounds are relative to the parent, so the origin is 0, 0 although centerMainPanel itself
    // starts at y 143.
    EXPECT_EQ (panel->centerMainPanel.stepModePanel.getBounds(), juce::Rectangle<int> (0, 0, 1050, 814));

    // The paths are measured because a component's own bounds are whole pixels. Both bands end at
    // the same height: 782.31 + 175.83 and 768.14 + 190.0 both give 958.14.
    struct Band { const char* name; juce::DrawablePath* path; juce::Rectangle<float> bounds; };
    const Band bands[] = {
        { "proportionalBand", &panel->proportionalBand, { 0.0f, 782.31f, 1050.0f, 175.83f } },
        { "stepModeBand", &panel->stepModeBand, { 0.0f, 768.14f, 1050.0f, 190.0f } },
    };

    for (const auto& b : bands)
    {
        const auto r = b.path->getPath().getBounds();
        EXPECT_NEAR (r.getX(), b.bounds.getX(), 0.01f) << b.name;
        EXPECT_NEAR (r.getY(), b.bounds.getY(), 0.01f) << b.name;
        EXPECT_NEAR (r.getWidth(), b.bounds.getWidth(), 0.01f) << b.name;
        EXPECT_NEAR (r.getHeight(), b.bounds.getHeight(), 0.01f) << b.name;
    }

    // The grip fills the height of its area (21.86 x 15.86 at 1028.14, 963.14), centred across.
    const auto grip = panel->gripIcon.getPath().getBounds();
    EXPECT_NEAR (grip.getY(), 963.14f, 0.01f);
    EXPECT_NEAR (grip.getHeight(), 15.86f, 0.01f);
    EXPECT_NEAR (grip.getCentreX(), 1028.14f + 21.86f / 2.0f, 0.01f);
    EXPECT_LE (roundedOut (grip).getRight(), 1050);
}

TEST_F (MainPanel, ChildrenStackFromTheBackgroundToTheMasterVolume)
{
    auto panel = makePanel();

    // JUCE keeps children from back to front, so index 0 is painted first. The count is asserted
    // before the loop, which would not notice an extra child at the end.
    const juce::Component* expected[] = { &panel->background, &panel->proportionalBand, &panel->stepModeBand,
                                          &panel->gripIcon, &panel->menuPanel, &panel->tooltipPanel,
                                          &panel->unitSelButton, &panel->modeButton, &panel->slicerMainPanel,
                                          &panel->centerMainPanel, &panel->masterVolSlider };

    ASSERT_EQ (panel->getNumChildComponents(), (int) std::size (expected));
    for (int i = 0; i < (int) std::size (expected); ++i)
        EXPECT_EQ (panel->getChildComponent (i), expected[i]) << i;
}

TEST_F (MainPanel, UnitsCountAsLoadedOnlyWithAFileName)
{
    auto panel = makePanel();
    EXPECT_EQ (panel->getUnitsLoaded(), (std::array<bool, 8> {})) << "before any tree";

    // A ValueTree is a handle to shared data, so edits made through slicer show up in
    // processor.modelTree. Unit 3 gets a name, unit 5 an empty one, and unit 8 loses its tree.
    auto slicer = processor.modelTree.getChildWithName ("slicertree");
    slicer.getChildWithName ("unit3tree").setProperty ("E_0_fname", "/x/third.wav", nullptr);
    slicer.getChildWithName ("unit5tree").setProperty ("E_0_fname", "", nullptr);
    slicer.removeChild (slicer.getChildWithName ("unit8tree"), nullptr);

    panel->setTree (processor.modelTree);
    EXPECT_EQ (panel->getUnitsLoaded(), (std::array<bool, 8> { false, false, true, false, false, false, false, false }));

    // One character per button, in unit order: unit 3 is index 2, so the third character is the 1.
    juce::String marks;
    for (auto& button : panel->unitSelButton.buttons)
        marks << button.getButtonText();
    EXPECT_EQ (marks, "00100000");
}

TEST_F (MainPanel, ATreeWithoutSlicerTreeStillBindsTheOtherPanels)
{
    auto panel = makePanel();
    juce::ValueTree bare ("mastertree");

    panel->setTree (bare);

    EXPECT_EQ (panel->slicerMainPanel.getDisplay (0).fileLabel.getText(), "");
    EXPECT_EQ (panel->centerMainPanel.stepModePanel.getModelTree(), bare);
    // Binding must not add the missing child to the caller's tree.
    EXPECT_FALSE (bare.getChildWithName ("slicertree").isValid());
}

TEST_F (MainPanel, TheFirstLookAtTheSelectedUnitWaitsForThePanelAndIsSkippedOnceItIsGone)
{
    processor.setParameterValue (0, 4.0f);

    {
        auto panel = makePanel();
        // Shown by hand, so that finding it hidden afterwards proves the first look has set the
        // bands.
        panel->proportionalBand.setVisible (true);
        ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return panel->slicerMainPanel.getShownUnit() == 4; }, 5000));
        EXPECT_FALSE (panel->proportionalBand.isVisible());
        EXPECT_TRUE (panel->stepModeBand.isVisible());
    }

    // Deleted at once: the callback finds nothing to call (a sanitizer build
    // would report a use after free).
    makePanel().reset();
    ASSERT_TRUE (testhelpers::runUntilEarlierTimersFired (400));
}

TEST_F (MainPanel, TheMasterVolumeFollowsItsParameter)
{
    auto panel = makePanel();
    auto* parameter = processor.valueTreeState.getParameter ("Z_d");

    parameter->setValueNotifyingHost (0.25f);
    // 0.25 has an exact binary form, so == still holds after the trip from float to double.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return panel->masterVolSlider.getValue() == 0.25; }, 5000));

    // The way back is checked without running the message loop: the notification is synchronous,
    // so the parameter has changed when setValue returns.
    panel->masterVolSlider.setValue (0.75, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (parameter->getValue(), 0.75f);
    EXPECT_EQ (panel->masterVolSlider.getTooltip(), "sets the master volume");
}
