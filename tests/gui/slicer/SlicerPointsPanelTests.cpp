/*
 * Checks the overlay on which slice points are added, moved and deleted and from which slices are
 * dragged. Points are read from a unit's sliceptree, sorted and rid of unusable values. Edits
 * change the panel's own list first and reach the tree in one delayed write, or at once through
 * writePointsToTree. A press in the top band adds a point, while one below it previews a slice or
 * begins a drag. A dragged slice leaves its unit and range in the panel's component properties,
 * which acceptSlice reads for the receiver. The first tests drive a panel alone, the last ones
 * whole editors.
 */
#include "gui/editor/EditorTestHelpers.h"
#include "gui/slicer/SliceDrag.h"
#include "gui/slicer/SlicerPointsPanel.h"
#include "gui/widgets/WidgetTestHelpers.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using editortest::EditorFixture;
using widgettest::mouseAt;

namespace
{
// A model with the slicer's unit trees, as the processor builds it.
juce::ValueTree slicerModel()
{
    juce::ValueTree model ("mastertree");
    juce::ValueTree slicer ("slicertree");
    for (int unit = 1; unit <= 8; ++unit)
    {
        juce::ValueTree unitTree ("unit" + juce::String (unit) + "tree");
        unitTree.setProperty ("E_0_fname", "", nullptr);
        unitTree.appendChild (juce::ValueTree ("sliceptree"), nullptr);
        slicer.appendChild (unitTree, nullptr);
    }
    model.appendChild (slicer, nullptr);
    return model;
}

// Takes the unit counted from 0, as the panels do, and adds 1 for the tree's name. If a tree on
// the way is missing the result is an invalid ValueTree, which describe turns into an empty text.
juce::ValueTree slicePointsOf (const juce::ValueTree& model, int unit)
{
    return model.getChildWithName ("slicertree").getChildWithName ("unit" + juce::String (unit + 1) + "tree")
        .getChildWithName ("sliceptree");
}

// "E_slp1=0.25 E_slp2=0.5", in the tree's own order.
juce::String describe (const juce::ValueTree& tree)
{
    juce::StringArray parts;
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        parts.add (name.toString() + "=" + tree[name].toString());
    }
    return parts.joinIntoString (" ");
}

// Gives zero as 0, while the tree version gives 0.0 for a stored double, so the two expected texts
// of a case can differ for the same point.
juce::String describe (const std::vector<double>& positions)
{
    juce::StringArray parts;
    for (auto p : positions)
        parts.add (juce::String (p));
    return parts.joinIntoString (" ");
}

// A 1000 x 100 overlay of unit 3: the band is 17 px high, points are 12 px wide.
struct PointsFixture
{
    PointsFixture()
    {
        panel.setSize (1000, 100);
    }

    // Fills the tree before the counter listens, so only writes made from setTree on are counted.
    // A count above 0 right after loading means that the panel has corrected the stored points.
    void load (const std::vector<std::pair<const char*, juce::var>>& stored)
    {
        for (const auto& [name, value] : stored)
            tree.setProperty (name, value, nullptr);

        // Listeners belong to one ValueTree object: this one lives as long
        // as the fixture.
        tree.addListener (&writes);
        panel.setTree (model);
    }

    void click (float x, float y, juce::ModifierKeys mods = widgettest::left)
    {
        panel.mouseDown (mouseAt (panel, { x, y }, mods));
        panel.mouseUp (mouseAt (panel, { x, y }, mods));
    }

    // Presses the point's flag and drags it by dx.
    void dragPoint (int index, float dx)
    {
        auto& point = *panel.getPoint (index);
        // Relative to the point, not the panel. The grip is passed again as the place of the
        // press, so the drag event stands for a move of dx.
        const juce::Point<float> grip { 2.0f, 3.0f };
        point.mouseDown (mouseAt (point, grip));
        point.mouseDrag (mouseAt (point, grip + juce::Point<float> (dx, 0.0f), widgettest::left, 1, true, grip));
        point.mouseUp (mouseAt (point, grip + juce::Point<float> (dx, 0.0f), widgettest::left, 1, true, grip));
    }

    void rightClickPoint (int index)
    {
        auto& point = *panel.getPoint (index);
        // No mouseUp follows: this press deletes the point, so the reference must not be used
        // afterwards.
        point.mouseDown (mouseAt (point, { 2.0f, 50.0f }, widgettest::right));
    }

    juce::ValueTree model = slicerModel();
    // Shares its node with the model, so it shows what the panel writes there. It is initialised
    // from model and must stay declared after it.
    juce::ValueTree tree = slicePointsOf (model, 2);
    slicerunits::Thumbnails thumbnails {};
    SlicerPointsPanel panel { thumbnails, 2 };
    widgettest::WriteCounter writes;
};

const auto storedNotANumber = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST (SlicePoints, AddMoveDeleteAndLoad)
{
    // The meaning of the numbers depends on the kind: a click uses x and y in panel pixels,
    // dragPoint takes x as the distance and point as the index, and rightClickPoint uses the index
    // alone.
    struct Step
    {
        enum Kind { leftClick, rightClick, dragPoint, rightClickPoint } kind;
        float x = 0.0f, y = 0.0f;
        int point = 0;
    };

    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, juce::var>> stored;
        // True if loading alone has to change the tree, because it holds gaps, a wrong order,
        // unusable values or numbers as text.
        bool rewrittenOnLoad;
        std::vector<Step> steps;
        const char* positions;
        const char* tree;   // after the edits are written
    };

    // The limits follow from points 12 px wide on 1000 px. The last point stops at 1000 - 1.5 * 12
    // = 982, and neighbours stay 6 px apart: 500 - 6 = 494 and 200 + 6 = 206. With points at 300,
    // 305 and 310 the left limit 306 lies beyond the right limit 304, and the right one wins.
    // Adding keeps no such distance, so two clicks at 300 give 0.3 twice. A click at y = 17 is
    // still in the band, one at y = 18 is not.
    const Case cases[] = {
        { "sorted points load as stored", { { "E_slp1", 0.1 }, { "E_slp2", 0.5 } }, false, {}, "0.1 0.5", "E_slp1=0.1 E_slp2=0.5" },
        { "a gap keeps the points after it", { { "E_slp1", 0.1 }, { "E_slp2", 0.3 }, { "E_slp4", 0.7 } }, true, {},
          "0.1 0.3 0.7", "E_slp1=0.1 E_slp2=0.3 E_slp3=0.7" },
        { "unsorted points are sorted and renumbered", { { "E_slp1", 0.6 }, { "E_slp2", 0.2 }, { "E_slp3", 0.4 } }, true, {},
          "0.2 0.4 0.6", "E_slp1=0.2 E_slp2=0.4 E_slp3=0.6" },
        { "bad values drop only themselves",
          { { "E_slp1", 0.2 }, { "E_slp2", storedNotANumber }, { "E_slp3", 1.5 }, { "E_slp4", -0.1 }, { "E_slp5", "abc" },
            { "E_slp6", 0.8 }, { "other", 1 } },
          true, {}, "0.2 0.8", "E_slp1=0.2 E_slp2=0.8" },
        { "a number as text still counts", { { "E_slp1", "0.5" } }, true, {}, "0.5", "E_slp1=0.5" },
        { "a click in the band adds a point", {}, false, { { Step::leftClick, 250.0f, 10.0f } }, "0.25", "E_slp1=0.25" },
        { "a new point takes its place in order", { { "E_slp1", 0.1 }, { "E_slp2", 0.5 } }, false,
          { { Step::leftClick, 300.0f, 17.0f } }, "0.1 0.3 0.5", "E_slp1=0.1 E_slp2=0.3 E_slp3=0.5" },
        { "a right click in the band adds one too", {}, false, { { Step::rightClick, 400.0f, 5.0f } }, "0.4", "E_slp1=0.4" },
        { "the left edge takes a point, the right edge none", {}, false,
          { { Step::leftClick, 0.0f, 5.0f }, { Step::leftClick, 1000.0f, 5.0f } }, "0", "E_slp1=0.0" },
        { "clicks below the band add nothing", {}, false,
          { { Step::leftClick, 300.0f, 18.0f }, { Step::rightClick, 300.0f, 60.0f } }, "", "" },
        { "two clicks on one pixel give two points", {}, false,
          { { Step::leftClick, 300.0f, 5.0f }, { Step::leftClick, 300.0f, 5.0f } }, "0.3 0.3", "E_slp1=0.3 E_slp2=0.3" },
        { "a right click on a point deletes it", { { "E_slp1", 0.1 }, { "E_slp2", 0.5 }, { "E_slp3", 0.9 } }, false,
          { { Step::rightClickPoint, 0.0f, 0.0f, 1 } }, "0.1 0.9", "E_slp1=0.1 E_slp2=0.9" },
        { "the last point stops 1.5 widths before the end", { { "E_slp1", 0.2 }, { "E_slp2", 0.5 } }, false,
          { { Step::dragPoint, 1000.0f, 0.0f, 1 } }, "0.2 0.982", "E_slp1=0.2 E_slp2=0.982" },
        { "the first point stops at 0", { { "E_slp1", 0.2 }, { "E_slp2", 0.5 } }, false,
          { { Step::dragPoint, -1000.0f, 0.0f, 0 } }, "0 0.5", "E_slp1=0.0 E_slp2=0.5" },
        { "a point never passes its right neighbour", { { "E_slp1", 0.2 }, { "E_slp2", 0.5 } }, false,
          { { Step::dragPoint, 1000.0f, 0.0f, 0 } }, "0.494 0.5", "E_slp1=0.494 E_slp2=0.5" },
        { "a point never passes its left neighbour", { { "E_slp1", 0.2 }, { "E_slp2", 0.5 } }, false,
          { { Step::dragPoint, -1000.0f, 0.0f, 1 } }, "0.2 0.206", "E_slp1=0.2 E_slp2=0.206" },
        { "neighbours too close hold the point at the right limit", { { "E_slp1", 0.3 }, { "E_slp2", 0.305 }, { "E_slp3", 0.31 } },
          false, { { Step::dragPoint, -50.0f, 0.0f, 1 } }, "0.3 0.304 0.31", "E_slp1=0.3 E_slp2=0.304 E_slp3=0.31" },
    };

    for (const auto& c : cases)
    {
        PointsFixture f;
        f.load (c.stored);
        // Checked before the steps, so that only the load is judged.
        EXPECT_EQ (f.writes.writes > 0, c.rewrittenOnLoad) << c.what;

        for (const auto& step : c.steps)
        {
            switch (step.kind)
            {
                case Step::leftClick:       f.click (step.x, step.y); break;
                case Step::rightClick:      f.click (step.x, step.y, widgettest::right); break;
                case Step::dragPoint:       f.dragPoint (step.point, step.x); break;
                case Step::rightClickPoint: f.rightClickPoint (step.point); break;
            }
        }

        EXPECT_EQ (describe (f.panel.getPositions()), c.positions) << c.what;

        // Each point knows its place in the list. After an insertion, a deletion or a sort the
        // numbers have to run from 0 without a gap.
        for (int i = 0; i < f.panel.getNumPoints(); ++i)
            EXPECT_EQ (f.panel.getPoint (i)->index, i) << c.what;

        // Writes now instead of waiting for the delay. Names left over must go: in the deletion
        // case three stored points become E_slp1 and E_slp2.
        f.panel.writePointsToTree();
        EXPECT_EQ (describe (f.tree), c.tree) << c.what;
    }
}

TEST (SlicePoints, EditsReachTheTreeOnceThirtyMillisecondsAfterTheLast)
{
    PointsFixture f;
    f.load ({ { "E_slp1", 0.2 }, { "E_slp2", 0.5 } });

    // The drags add up: 10 + 20 + 30 = 60 px of 1000 take the second point from 0.5 to 0.56. The
    // message loop does not run in between, so a delayed write gets no chance yet.
    for (float dx : { 10.0f, 20.0f, 30.0f })
        f.dragPoint (1, dx);

    EXPECT_EQ (f.writes.writes, 0) << "nothing while the edits go on";
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return f.writes.writes > 0; }, 5000));
    ASSERT_TRUE (testhelpers::runUntilEarlierTimersFired (100));   // no second write

    // Removing both and writing both, once.
    EXPECT_EQ (f.writes.writes, 4);
    ASSERT_EQ (f.tree.getNumProperties(), 2);
    EXPECT_DOUBLE_EQ ((double) f.tree["E_slp1"], 0.2);
    EXPECT_DOUBLE_EQ ((double) f.tree["E_slp2"], 0.56);
}

TEST (SlicePoints, ALoadDropsAPendingWriteOfThePointsItReplaces)
{
    PointsFixture f;
    f.load ({ { "E_slp1", 0.2 } });
    // Adds 0.6 to the panel only. The tree still holds just 0.2 while the write is waiting.
    f.click (600.0f, 5.0f);

    // The processor placed new points meanwhile and told the editor.
    f.tree.removeAllProperties (nullptr);
    f.tree.setProperty ("E_slp1", 0.7, nullptr);
    f.panel.loadPointsFromTree();

    // The dropped write's time has come and gone.
    ASSERT_TRUE (testhelpers::runUntilEarlierTimersFired (100));
    EXPECT_EQ (describe (f.tree), "E_slp1=0.7");
    EXPECT_EQ (describe (f.panel.getPositions()), "0.7");
}

TEST (SlicePoints, SlicesUnderTheMouse)
{
    PointsFixture f;
    // In pixels the points lie at 200, 500, 500 and 800, which leaves slices from 200 to 500, from
    // 500 to 800 and from 800 to the right edge.
    f.load ({ { "E_slp1", 0.2 }, { "E_slp2", 0.5 }, { "E_slp3", 0.5 }, { "E_slp4", 0.8 } });

    // Three areas: the slice between the equal points has none.
    ASSERT_EQ (f.panel.getSliceAreas().size(), 3u);
    // The last area ends 1 px before the panel's edge, although its slice runs to position 1.0.
    EXPECT_EQ (f.panel.getSliceAreas().back().bounds, juce::Rectangle<float>::leftTopRightBottom (800.0f, 0.0f, 999.0f, 100.0f));

    struct Case { float x; double dragStart, dragEnd, previewStart, previewEnd; };
    // A start of -1 means that no slice is expected, as left of the first point. A point belongs
    // to the slice it begins, so 499 is in the first slice and 500 in the next. At 999.5 the mouse
    // is past the last area, which ends at 999: the preview finds nothing, while a drag still gets
    // 0.8 to 1.0. A preview of the last slice ends just short of 1.
    const Case cases[] = {
        { 100.0f, -1.0, -1.0, -1.0, -1.0 },
        { 200.0f, 0.2, 0.5, 0.2, 0.5 },
        { 499.0f, 0.2, 0.5, 0.2, 0.5 },
        { 500.0f, 0.5, 0.8, 0.5, 0.8 },
        { 900.0f, 0.8, 1.0, 0.8, 0.999999 },
        { 999.5f, 0.8, 1.0, -1.0, -1.0 },
    };

    for (auto c : cases)
    {
        const auto drag = f.panel.prepareSliceDrag (c.x);
        EXPECT_EQ (drag.has_value(), c.dragStart >= 0.0) << c.x;
        if (drag.has_value())
        {
            EXPECT_DOUBLE_EQ (drag->start, c.dragStart) << c.x;
            EXPECT_DOUBLE_EQ (drag->end, c.dragEnd) << c.x;
        }

        const auto preview = f.panel.previewRangeAt ({ c.x, 60.0f });
        EXPECT_EQ (preview.has_value(), c.previewStart >= 0.0) << c.x;
        if (preview.has_value())
        {
            EXPECT_DOUBLE_EQ (preview->getStart(), c.previewStart) << c.x;
            EXPECT_DOUBLE_EQ (preview->getEnd(), c.previewEnd) << c.x;
        }
    }
}

TEST (SlicePoints, HoverLightsTheSliceOrShowsTheGuideLine)
{
    PointsFixture f;
    f.load ({ { "E_slp1", 0.2 }, { "E_slp2", 0.6 } });

    f.panel.mouseMove (mouseAt (f.panel, { 300.0f, 50.0f }, widgettest::none));
    EXPECT_FALSE (f.panel.isGuideLineVisible());
    EXPECT_EQ (f.panel.getHighlightBounds(), juce::Rectangle<float> (200.0f, 0.0f, 400.0f, 100.0f));

    // The same panel goes on, so each move also has to take back what the one before it showed:
    // entering the band removes the highlight.
    f.panel.mouseMove (mouseAt (f.panel, { 300.0f, 5.0f }, widgettest::none));
    EXPECT_TRUE (f.panel.isGuideLineVisible()) << "the band takes new points";
    EXPECT_TRUE (f.panel.getHighlightBounds().isEmpty());

    f.panel.mouseMove (mouseAt (f.panel, { 100.0f, 50.0f }, widgettest::none));
    EXPECT_TRUE (f.panel.getHighlightBounds().isEmpty()) << "no slice before the first point";

    f.panel.mouseExit (mouseAt (f.panel, { 100.0f, 50.0f }, widgettest::none));
    EXPECT_FALSE (f.panel.isGuideLineVisible());

    // Without points, only the band reacts.
    PointsFixture none;
    none.load ({});
    none.panel.mouseMove (mouseAt (none.panel, { 300.0f, 50.0f }, widgettest::none));
    EXPECT_FALSE (none.panel.isGuideLineVisible());
    EXPECT_TRUE (none.panel.getHighlightBounds().isEmpty());
}

TEST (SlicePoints, ADragCarriesItsSliceAndASmallImage)
{
    PointsFixture f;
    f.load ({ { "E_slp1", 0.25 }, { "E_slp2", 0.5 } });

    const auto drag = f.panel.prepareSliceDrag (300.0f);
    ASSERT_TRUE (drag.has_value());
    EXPECT_EQ (slicedrag::nameOf (drag->description), "slice");
    EXPECT_EQ (drag->image.getWidth(), 40);
    EXPECT_EQ (drag->image.getHeight(), 30);

    // Left on the panel by prepareSliceDrag besides the drag it returns. A receiver depends on
    // them, so they have to be set before the drag begins.
    const auto& properties = f.panel.getProperties();
    EXPECT_EQ ((int) properties["slu"], 2);
    EXPECT_DOUBLE_EQ ((double) properties["slp1"], 0.25);
    EXPECT_DOUBLE_EQ ((double) properties["slp2"], 0.5);

    // Too small to show anything: one transparent pixel, never an empty image.
    f.panel.setSize (20, 3);
    const auto tiny = f.panel.prepareSliceDrag (10.0f);
    ASSERT_TRUE (tiny.has_value());
    EXPECT_EQ (tiny->image.getBounds(), juce::Rectangle<int> (0, 0, 1, 1));
}

TEST (SlicePoints, NoUnitMeansNoPointsAndNoTree)
{
    auto model = slicerModel();
    // Gives unit 0 a point, so a panel that fell back to unit 0 would show it and would find a
    // slice at x = 600.
    slicePointsOf (model, 0).setProperty ("E_slp1", 0.5, nullptr);
    slicerunits::Thumbnails thumbnails {};

    for (int unit : { -1, 8, 1000 })
    {
        SlicerPointsPanel panel (thumbnails, unit);
        panel.setSize (1000, 100);
        panel.setTree (model);
        // In the band, where a valid unit would gain a point. Here neither the press nor the write
        // after it may change any unit's tree, which is checked after the loop.
        panel.mouseDown (mouseAt (panel, { 300.0f, 5.0f }));
        panel.writePointsToTree();

        EXPECT_EQ (panel.getUnit(), -1) << unit;
        EXPECT_EQ (panel.getNumPoints(), 0) << unit;
        EXPECT_FALSE (panel.prepareSliceDrag (600.0f).has_value()) << unit;
    }

    EXPECT_EQ (describe (slicePointsOf (model, 0)), "E_slp1=0.5");
    for (int unit = 1; unit < 8; ++unit)
        EXPECT_EQ (slicePointsOf (model, unit).getNumProperties(), 0) << unit;
}

TEST (SlicePoints, AnEditMakesTheUnitTreeWhereTheModelLacksIt)
{
    juce::ValueTree model ("mastertree");
    slicerunits::Thumbnails thumbnails {};
    SlicerPointsPanel panel (thumbnails, 4);
    panel.setSize (1000, 100);

    panel.setTree (model);
    EXPECT_EQ (model.getNumChildren(), 0) << "binding alone writes nothing";

    panel.mouseDown (mouseAt (panel, { 100.0f, 5.0f }));
    // The write creates the chain slicertree, unit5tree and sliceptree inside the model the test
    // holds.
    panel.writePointsToTree();
    EXPECT_EQ (describe (slicePointsOf (model, 4)), "E_slp1=0.1");
}

//==============================================================================
TEST_F (EditorFixture, AClickBelowTheBandPreviewsTheSliceUnderIt)
{
    processor.prepareToPlay (8000.0, 64);
    // 0.125 s at 8000 Hz is 1000 samples, so position 0.1 is sample 100.
    ASSERT_EQ (processor.unitSamples.loadSlicerSample (editortest::writeWav (folder.child ("p.wav"), 8000.0, 0.125).getFullPathName(), 1, false),
               UnitSampleBank::LoadResult::loaded);

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    editor->handleCommandMessage (4000);
    mainPanel().slicerMainPanel.showUnitTab (1);   // only the shown display lies inside the editor
    auto& points = mainPanel().slicerMainPanel.getDisplay (1).getPointsPanel();
    // Without a layout the width would be 0, and presses at different fractions of it would all
    // land on x = 0.
    ASSERT_GT (points.getWidth(), 100);
    points.mouseDown (mouseAt (points, { (float) points.getWidth() * 0.1f, 5.0f }));
    points.mouseDown (mouseAt (points, { (float) points.getWidth() * 0.5f, 5.0f }));
    ASSERT_EQ (points.getNumPoints(), 2);

    // Reset after the points were added, so the unit found below comes from the next press.
    processor.previewUnit = -1;
    // 0.3 of the width lies between the points at 0.1 and 0.5, and y = 40 is below the band. The
    // preview covers samples 100 to 500, so after one block of 64 it stands at 164 with 336 left.
    points.mouseDown (mouseAt (points, { (float) points.getWidth() * 0.3f, 40.0f }));
    processor.processBlock (buffer, midi);

    EXPECT_EQ (processor.previewUnit, 1);
    EXPECT_NEAR (processor.previewPosition, 100 + 64, 2) << "from a tenth of the 1000 samples";
    EXPECT_NEAR (processor.previewRemaining, 400 - 64, 2) << "to the next point, at a half";
}

TEST_F (EditorFixture, AQuickSliceDragCarriesTheSlicePressedNotTheOneUnderThePointer)
{
    editor->handleCommandMessage (4000);
    mainPanel().slicerMainPanel.showUnitTab (5);   // the drag container is found only inside the editor
    auto& points = mainPanel().slicerMainPanel.getDisplay (5).getPointsPanel();
    const auto W = (float) points.getWidth();
    ASSERT_GT (W, 100.0f);
    for (auto x : { 0.2f, 0.5f, 0.8f })
        points.mouseDown (mouseAt (points, { W * x, 5.0f }));
    const auto positions = points.getPositions();
    ASSERT_EQ (positions.size(), 3u);

    // Pressed near the right edge of the first slice; the first drag event
    // already finds the pointer over the second.
    const juce::Point<float> press { W * 0.48f, 40.0f }, now { W * 0.56f, 40.0f };
    points.mouseDown (mouseAt (points, press));
    // The press at 0.48 lies in the slice from 0.2 to 0.5, the pointer at 0.56 in the one from 0.5
    // to 0.8. The slice has to come from the press, or a fast drag would carry its neighbour.
    points.mouseDrag (mouseAt (points, now, widgettest::left, 1, true, press));

    const auto& properties = points.getProperties();
    EXPECT_EQ ((int) properties["slu"], 5);
    EXPECT_DOUBLE_EQ ((double) properties["slp1"], positions[0]);
    EXPECT_DOUBLE_EQ ((double) properties["slp2"], positions[1]);
}

TEST (SliceDrag, OnlyTargetsInTheSameEditorTakeASlice)
{
    editortest::CleanSettings clean;
    editortest::EditorHarness first, second;

    first.editor.handleCommandMessage (4000);
    first.editor.getMainPanel()->slicerMainPanel.showUnitTab (3);
    auto& source = first.editor.getMainPanel()->slicerMainPanel.getDisplay (3).getPointsPanel();
    ASSERT_GT (source.getWidth(), 100);
    // This one point makes a single slice that runs to the end, hence the end of 1.0 expected
    // below.
    source.mouseDown (mouseAt (source, { 10.0f, 5.0f }));
    const auto drag = source.prepareSliceDrag (20.0f);
    ASSERT_TRUE (drag.has_value());

    const juce::DragAndDropTarget::SourceDetails details (drag->description, &source, {});
    auto& ownTarget = first.editor.getMainPanel()->centerMainPanel;
    auto& otherTarget = second.editor.getMainPanel()->centerMainPanel;

    const auto slice = slicedrag::acceptSlice (details, ownTarget);
    ASSERT_TRUE (slice.has_value());
    EXPECT_EQ (slice->unit, 3);
    EXPECT_DOUBLE_EQ (slice->start, source.getPositions()[0]);
    EXPECT_DOUBLE_EQ (slice->end, 1.0);
    EXPECT_TRUE (slicedrag::isFromSameEditor (details, ownTarget));

    EXPECT_FALSE (slicedrag::acceptSlice (details, otherTarget).has_value()) << "another instance's editor";
    EXPECT_FALSE (slicedrag::isFromSameEditor (details, otherTarget));

    // A description naming another editor, a plain "slice" text, a unit out
    // of range or a source outside any editor: no slice.
    const juce::DragAndDropTarget::SourceDetails plain (juce::var ("slice"), &source, {});
    EXPECT_FALSE (slicedrag::acceptSlice (plain, ownTarget).has_value());

    // A list that begins with the right name, so the second entry, which does not match this
    // editor, is what has to be refused.
    const juce::DragAndDropTarget::SourceDetails forged (juce::Array<juce::var> { "slice", "someone else" }, &source, {});
    EXPECT_FALSE (slicedrag::acceptSlice (forged, ownTarget).has_value());

    // The details stay the same as in the accepted drop: acceptSlice reads the properties when it
    // is called, so changing them on the source is enough. Unit 9 is outside 0 to 7.
    source.getProperties().set ("slu", 9);
    EXPECT_FALSE (slicedrag::acceptSlice (details, ownTarget).has_value());
    // Put back, so that the infinite end is the only thing wrong in the next check.
    source.getProperties().set ("slu", 3);
    source.getProperties().set ("slp2", std::numeric_limits<double>::infinity());
    EXPECT_FALSE (slicedrag::acceptSlice (details, ownTarget).has_value());

    // A component without a parent lies in no editor, so even a genuine description is not enough.
    juce::Component loose;
    const juce::DragAndDropTarget::SourceDetails fromNowhere (drag->description, &loose, {});
    EXPECT_FALSE (slicedrag::acceptSlice (fromNowhere, ownTarget).has_value());
}
