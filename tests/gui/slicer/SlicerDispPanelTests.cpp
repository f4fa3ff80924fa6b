/*
 * Checks the display of one slicer unit: its layout, the zoom and scroll position it keeps in the
 * unit's tree, the file name it shows and what may be dropped on it. The plain tests build a
 * display alone on a small hand-made model, hand it over with setTree and read the results from
 * the display or the tree. The drop tests need a whole editor, because a dropped file is taken
 * from the browser's selection. Units count from 0 in calls but from 1 in tree names, so unit 2 is
 * stored in unit3tree.
 */
#include "gui/GuiTestHelpers.h"
#include "gui/editor/EditorTestHelpers.h"
#include "gui/slicer/SliceDrag.h"
#include "gui/slicer/SlicerDispPanel.h"
#include "gui/widgets/WidgetTestHelpers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace editortest;

namespace
{
// Puts the properties on the unit's own tree, beside an empty sliceptree, and leaves out the other
// units. ValueTree handles share their nodes, so the branch stays alive in the returned model
// after the local handles are gone.
juce::ValueTree modelWithUnit (int unit, const std::vector<std::pair<const char*, juce::var>>& properties)
{
    juce::ValueTree model ("mastertree");
    juce::ValueTree unitTree ("unit" + juce::String (unit + 1) + "tree");
    for (const auto& [name, value] : properties)
        unitTree.setProperty (name, value, nullptr);
    unitTree.appendChild (juce::ValueTree ("sliceptree"), nullptr);
    model.getOrCreateChildWithName ("slicertree", nullptr).appendChild (unitTree, nullptr);
    return model;
}

// The display of unit 2 at the size the editor gives it: 1048 x 111.
struct DisplayFixture
{
    DisplayFixture() { display.setSize (1048, 111); }

    // Declared before the display, which is built from it: members are destroyed in reverse order,
    // so the display goes first.
    slicerunits::Thumbnails thumbnails {};
    SlicerDispPanel display { thumbnails, 2 };
};

const auto zoomNotANumber = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST (SlicerDispPanel, Layout)
{
    DisplayFixture f;

    // The width loses 1 px on each side, 1048 - 2 = 1046. The height is 1 px on top, 88 for the
    // view and 22 for the footer, together 111. Inside the view a 12 px header leaves 88 - 12 = 76
    // for the waveform.
    EXPECT_EQ (f.display.getViewRectangle(), juce::Rectangle<int> (1, 1, 1046, 88));
    EXPECT_EQ (f.display.viewport.getBounds(), juce::Rectangle<int> (1, 1, 1046, 88));
    EXPECT_EQ (f.display.scrollBar.getBounds(), juce::Rectangle<int> (0, 78, 1046, 11)) << "over the view's bottom 11 px";
    EXPECT_EQ (f.display.fileLabel.getBounds(), juce::Rectangle<int> (849, 91, 188, 18));
    EXPECT_EQ (f.display.getWaveView().getBounds(), juce::Rectangle<int> (0, 0, 1046, 88));
    EXPECT_EQ (f.display.getWaveView().getWaveArea(), juce::Rectangle<int> (0, 12, 1046, 76));
    EXPECT_EQ (f.display.getPointsPanel().getBounds(), juce::Rectangle<int> (0, 0, 1046, 88));
    EXPECT_EQ (f.display.footer.getPath().getBounds(), juce::Rectangle<float> (0.5f, 88.5f, 1047.0f, 22.0f));

    // 38 px or less: a full footer, the header takes what is left, no body.
    f.display.setSize (300, 30);
    EXPECT_EQ (f.display.footer.getPath().getBounds().getHeight(), 22.0f);
    EXPECT_EQ (f.display.getWaveView().getWaveArea().getHeight(), 0);
}

TEST (SlicerDispPanel, StoredZoomAndPositionComeBackHeldToTheirRanges)
{
    struct Case { juce::var zoom, position; int contentWidth, viewX; };
    // The content is the 1046 px view times the zoom, and the position is a fraction of the travel
    // left over. Zoom 4 gives 4184 px and 4184 - 1046 = 3138 px of travel, so position 0.5 puts
    // the view at 1569. An infinite zoom falls back to 1, whereas a finite 1.0e30 is held at 64.
    const Case cases[] = {
        { {}, {}, 1046, 0 },                        // a unit tree without them: zoom 1 at the left end
        { 1.0, 0.7, 1046, 0 },                      // at zoom 1 the position has no effect
        { 4.0, 0.5, 4184, 1569 },
        { 4.0, 1.0, 4184, 3138 },
        { 0.5, 0.0, 1046, 0 },                      // never narrower than the view
        { 100.0, 0.0, 66944, 0 },                   // nor wider than 64 views
        { 64.0, 2.0, 66944, 65898 },                // positions past the end hold at the end
        { 4.0, -1.0, 4184, 0 },
        { zoomNotANumber, zoomNotANumber, 1046, 0 },
        { std::numeric_limits<double>::infinity(), 0.5, 1046, 0 },
        { "8", "0.5", 8368, 3661 },                // numbers as text
        { "abc", "x", 1046, 0 },
        { 1.0e30, -1.0e30, 66944, 0 },
    };

    for (const auto& c : cases)
    {
        DisplayFixture f;
        std::vector<std::pair<const char*, juce::var>> stored;
        // A void value stands for a property that is absent, so the first case leaves both names
        // out of the tree instead of storing empty values.
        if (! c.zoom.isVoid()) stored.push_back ({ "zoomf", c.zoom });
        if (! c.position.isVoid()) stored.push_back ({ "dispxf", c.position });

        f.display.setTree (modelWithUnit (2, stored));

        const auto what = c.zoom.toString() + " / " + c.position.toString();
        EXPECT_EQ (f.display.getWaveView().getWidth(), c.contentWidth) << what;
        EXPECT_EQ (f.display.viewport.getViewPositionX(), c.viewX) << what;
        // These bounds also fail on NaN, since comparing it with >= or <= gives false.
        EXPECT_GE (f.display.getZoom(), 1.0f) << what;
        EXPECT_LE (f.display.getZoom(), 64.0f) << what;
        EXPECT_GE (f.display.getViewPosition(), 0.0f) << what;
        EXPECT_LE (f.display.getViewPosition(), 1.0f) << what;

        // The bar shows what the view shows.
        EXPECT_DOUBLE_EQ (f.display.scrollBar.getCurrentRangeStart(), (double) c.viewX) << what;
        EXPECT_DOUBLE_EQ (f.display.scrollBar.getMaximumRangeLimit(), (double) c.contentWidth) << what;
    }
}

TEST (SlicerDispPanel, ZoomingStoresTheViewInTheUnitTree)
{
    DisplayFixture f;
    auto model = modelWithUnit (2, {});
    f.display.setTree (model);
    const auto unitTree = model.getChildWithName ("slicertree").getChildWithName ("unit3tree");

    // The offset is in pixels along the 1046 px width and is stored as a fraction, 523 / 1046 =
    // 0.5. The content becomes 8 * 1046 = 8368 px wide.
    f.display.setZoomAndOffset (8.0f, { 523.0f, 0.0f });
    EXPECT_DOUBLE_EQ ((double) unitTree["zoomf"], 8.0);
    EXPECT_DOUBLE_EQ ((double) unitTree["dispxf"], 0.5);
    EXPECT_EQ (f.display.getWaveView().getWidth(), 8368);
    EXPECT_EQ (f.display.getPointsPanel().getWidth(), 8368) << "the points follow the zoom";

    // Dragged past the ends of the bar.
    f.display.setZoomAndOffset (200.0f, { -50.0f, 0.0f });
    // Both values are limited before they are stored: 200 becomes 64 and -50 px becomes 0.
    EXPECT_DOUBLE_EQ ((double) unitTree["zoomf"], 64.0);
    EXPECT_DOUBLE_EQ ((double) unitTree["dispxf"], 0.0);

    // A second display on the same tree comes back to the same view.
    DisplayFixture again;
    again.display.setTree (model);
    EXPECT_EQ (again.display.getWaveView().getWidth(), 66944);
}

TEST (SlicerDispPanel, ShowsTheFileNameAfterTheLastSeparator)
{
    struct Case { const char* path; const char* shown; };
    // Both kinds of slash count on whatever platform the tests run, and the last one of either
    // kind decides. A path that ends in a separator shows an empty name.
    const Case cases[] = {
        { "C:\\Samples\\kick.wav", "kick.wav" },
        { "/home/user/Samples/snare.wav", "snare.wav" },
        { "C:\\Samples/mixed\\hat.wav", "hat.wav" },
        { "C:/Samples/mixed\\ride.wav", "ride.wav" },
        { "clap.wav", "clap.wav" },
        { "folder\\", "" },
        { "", "" },
    };

    for (auto c : cases)
    {
        EXPECT_EQ (unitFileLabelText (c.path), c.shown) << c.path;

        DisplayFixture f;
        f.display.setTree (modelWithUnit (2, { { "E_0_fname", c.path } }));
        EXPECT_EQ (f.display.fileLabel.getText(), c.shown) << c.path;
    }
}

TEST (SlicerDispPanel, AnEmptyUnitSaysNoFileLoaded)
{
    DisplayFixture f;
    f.display.setTree (modelWithUnit (2, {}));

    auto& wave = f.display.getWaveView();
    const auto context = guitest::recordComponent (wave);
    const auto glyphs = context.glyphs();
    // Blanks draw no glyphs, which leaves 12. The count is asserted, not just expected, because
    // front() needs a list that isn't empty.
    ASSERT_EQ (glyphs.size(), juce::String ("No File Loaded").removeCharacters (" ").length());
    EXPECT_EQ (glyphs.front().colour, juce::Colour (0xfffa91af)) << "the unit's colour";
}

//==============================================================================
struct SlicerDrop : EditorFixture
{
    void SetUp() override
    {
        // The base fixture goes first because the lines below use the editor. The rate is that of
        // the WAV files, so 0.5 s is 0.5 * 8000 = 4000 samples.
        EditorFixture::SetUp();
        processor.prepareToPlay (8000.0, 64);
        editor->handleCommandMessage (4000);
    }
};

TEST_F (SlicerDrop, ABrowserFileDropLoadsTheSelectedUnitAndASliceDropNothing)
{
    writeWav (folder.child ("a.wav"), 8000.0, 0.25);
    writeWav (folder.child ("b.wav"), 8000.0, 0.5);
    auto& browser = editor->getBrowser();
    ASSERT_TRUE (listInBrowser (browser, folder.root, 2));
    selectUnit (4);
    mainPanel().slicerMainPanel.showUnitTab (4);

    auto& display = mainPanel().slicerMainPanel.getDisplay (4);
    auto& points = display.getPointsPanel();
    // A press in the top band adds a slice point at x = 10. The slice from there to the end then
    // lies under x = 20 and can be dragged.
    points.mouseDown (widgettest::mouseAt (points, { 10.0f, 5.0f }));
    const auto slice = points.prepareSliceDrag (20.0f);
    ASSERT_TRUE (slice.has_value());

    const juce::DragAndDropTarget::SourceDetails sliceDrag (slice->description, &points, {});
    const juce::DragAndDropTarget::SourceDetails fileDrag ("samplefile", &browser.getFileTree(), {});

    browser.getFileTree().setSelectedFile (folder.child ("a.wav"));

    for (auto* target : { static_cast<juce::DragAndDropTarget*> (&display),
                          static_cast<juce::DragAndDropTarget*> (&display.getWaveView()) })
    {
        EXPECT_FALSE (target->isInterestedInDragSource (sliceDrag));
        // Called although the target has just declined, so the drop handler has to refuse by
        // itself and can't rely on having been asked first.
        target->itemDropped (sliceDrag);
        EXPECT_EQ (unitFile (4), "") << "a slice dropped on its own display";
    }

    EXPECT_TRUE (display.isInterestedInDragSource (fileDrag));
    display.itemDropped (fileDrag);
    EXPECT_EQ (unitFile (4), folder.path ("a.wav")) << "on the frame";

    // Another file than before, so the second drop can't pass on what the first one left in the
    // unit.
    browser.getFileTree().setSelectedFile (folder.child ("b.wav"));
    EXPECT_TRUE (display.getWaveView().isInterestedInDragSource (fileDrag));
    display.getWaveView().itemDropped (fileDrag);
    EXPECT_EQ (unitFile (4), folder.path ("b.wav")) << "on the waveform";
    EXPECT_EQ (unitLength (4), 4000);
}

TEST_F (SlicerDrop, ABrowserFileFromAnotherInstanceIsRefused)
{
    // A second editor in the same process. Drags from both carry the same "samplefile" text, so
    // only the source component tells them apart.
    EditorHarness other;
    writeWav (folder.child ("a.wav"), 8000.0, 0.25);
    auto& otherBrowser = other.editor.getBrowser();
    ASSERT_TRUE (listInBrowser (otherBrowser, folder.root, 1));
    otherBrowser.getFileTree().setSelectedFile (folder.child ("a.wav"));

    // This editor's own browser selects nothing: a drop from the other one
    // would load whatever this one had selected, never the file dragged.
    const juce::DragAndDropTarget::SourceDetails fromOther ("samplefile", &otherBrowser.getFileTree(), {});
    auto& display = mainPanel().slicerMainPanel.getDisplay (0);

    EXPECT_FALSE (display.isInterestedInDragSource (fromOther));
    display.itemDropped (fromOther);
    EXPECT_EQ (unitFile (0), "");
}
