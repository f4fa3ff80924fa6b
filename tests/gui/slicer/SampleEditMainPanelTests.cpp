/*
 * Checks an editor for the played part of a slice, from the stored keys to the write back. The
 * edit panel reads slice and played part from a value tree, under key prefixes made from track and
 * step, and the main panel around it handles zoom and scrolling. Dragging a marker changes only
 * its position; a delayed write then stores what changed, and the slot hears 1001. When the slice
 * keys or the shown pattern change underneath, the editor goes stale and writes nothing more. The
 * grid form does the same with a grid track's keys.
 */
#include "gui/GuiTestHelpers.h"
#include "gui/editor/EditorTestHelpers.h"
#include "gui/slicer/SampleEditMainPanel.h"
#include "gui/widgets/WidgetTestHelpers.h"

#include <gtest/gtest.h>

using editortest::EditorFixture;
using widgettest::mouseAt;

namespace
{
// The slot that opened the editor: it counts the commands it hears.
struct Slot : juce::Component
{
    void handleCommandMessage (int id) override { heard.add (id); }
    juce::Array<int> heard;
};

// Track C (2), step 7: "B_A_C_107_..." and "B_B_C_107_...".
juce::ValueTree stepModel (const std::vector<std::pair<const char*, juce::var>>& keys)
{
    juce::ValueTree model ("mastertree");
    juce::ValueTree stepMode ("stepmodetree");
    for (const auto& [name, value] : keys)
        stepMode.setProperty (name, value, nullptr);
    model.appendChild (stepMode, nullptr);
    return model;
}

const std::vector<std::pair<const char*, juce::var>> quarterOfUnit2 = {
    { "B_A_C_107_slu", 2 }, { "B_A_C_107_slp1", 0.25 }, { "B_A_C_107_slp2", 0.5 }, { "B_B_C_107_a", 0.1 }, { "B_B_C_107_b", 0.9 },
};

// A 1000 x 100 editor: markers 10 px wide (9.5 rounded), 85 px high, from y 3.
struct EditFixture
{
    explicit EditFixture (const std::vector<std::pair<const char*, juce::var>>& keys = quarterOfUnit2)
        : model (stepModel (keys))
    {
        main.setSize (1000, 100);
        stepMode = model.getChildWithName ("stepmodetree");
        // Added last, so building the tree and the editor is not counted. The handle has to be a
        // member: JUCE keeps listeners with the ValueTree object they were added to, not with the
        // shared node.
        stepMode.addListener (&writes);
    }

    SampleEditMainPanel& editor() { return main; }
    SamplerSampleEditPanel& panel() { return main.editPanel; }

    // Grabs a marker by its lettered band and drags it by dx.
    void dragMarker (SampleStrtEndPointComp& marker, float dx)
    {
        // Positions are in the marker's own coordinates, so the grip is the same wherever the
        // marker stands, and repeated calls add up. dx is in panel pixels: at a width of 1000, 10
        // pixels are 0.01.
        const juce::Point<float> grip { 3.0f, 4.0f };
        marker.mouseDown (mouseAt (marker, grip));
        marker.mouseDrag (mouseAt (marker, grip + juce::Point<float> (dx, 0.0f), widgettest::left, 1, true, grip));
        marker.mouseUp (mouseAt (marker, grip + juce::Point<float> (dx, 0.0f), widgettest::left, 1, true, grip));
    }

    juce::ValueTree model;
    juce::ValueTree stepMode;
    Slot slot;
    slicerunits::Thumbnails thumbnails {};
    // Declared after the slot, tree and thumbnails it is given, and so destroyed before them.
    SampleEditMainPanel main { &slot, 2, model, thumbnails, 7 };
    widgettest::WriteCounter writes;
};
} // namespace

TEST (SampleEditor, ReadsTheStepsSliceAndPlaysPart)
{
    EditFixture f;
    auto& panel = f.panel();

    EXPECT_EQ (panel.getPrefixA(), "B_A_C_107_");
    EXPECT_EQ (panel.getPrefixB(), "B_B_C_107_");
    EXPECT_EQ (panel.getUnit(), 2);
    EXPECT_FLOAT_EQ (panel.getSliceStart(), 0.25f);
    EXPECT_FLOAT_EQ (panel.getSliceEnd(), 0.5f);

    // Markers at 10 % and 90 % of the content width.
    EXPECT_EQ (panel.startMarker.getBounds(), juce::Rectangle<int> (100, 3, 10, 85));
    // The start is measured at its marker's left edge but the end at its right edge, hence x 890
    // for 0.9.
    EXPECT_EQ (panel.endMarker.getBounds(), juce::Rectangle<int> (890, 3, 10, 85));
    EXPECT_EQ (panel.endMarker.getRight(), 900);

    // Zoomed: the markers stay on the same point of the waveform.
    f.editor().setZoomAndAnchor (4.0f, 0.5f);
    f.editor().updateLayout();
    EXPECT_EQ (panel.getWidth(), 4000);
    EXPECT_EQ (panel.startMarker.getX(), 400);
    EXPECT_EQ (panel.endMarker.getRight(), 3600);
    EXPECT_EQ (f.editor().viewport.getViewPositionX(), 1500);
}

TEST (SampleEditor, StoredValuesAreCheckedWhereTheyEnter)
{
    // Unit -1 together with slice ends of -1 means that there is no slice; a valid unit without
    // slice keys is dropped as well. The markers do not depend on that and fall back to 0 and 1.
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, juce::var>> keys;
        int unit;
        float start, end, a, b;
    };

    // An end before its start is pulled up to the start, so 0.5..0.25 becomes 0.5..0.5 and keeps
    // its unit. The played part does the same with 0.6 and 0.2.
    const Case cases[] = {
        { "an end before the start has no length", { { "B_A_C_107_slu", 2 }, { "B_A_C_107_slp1", 0.5 }, { "B_A_C_107_slp2", 0.25 } },
          2, 0.5f, 0.5f, 0.0f, 1.0f },
        { "no unit", { { "B_A_C_107_slp1", 0.2 }, { "B_A_C_107_slp2", 0.4 } }, -1, -1.0f, -1.0f, 0.0f, 1.0f },
        { "a unit above 7 is none", { { "B_A_C_107_slu", 9 }, { "B_A_C_107_slp1", 0.2 }, { "B_A_C_107_slp2", 0.4 } },
          -1, -1.0f, -1.0f, 0.0f, 1.0f },
        { "no slice", { { "B_A_C_107_slu", 3 } }, -1, -1.0f, -1.0f, 0.0f, 1.0f },
        { "played part held to 0..1", { { "B_A_C_107_slu", 1 }, { "B_A_C_107_slp1", 0.0 }, { "B_A_C_107_slp2", 1.0 },
                                        { "B_B_C_107_a", -3.0 }, { "B_B_C_107_b", 7.0 } }, 1, 0.0f, 1.0f, 0.0f, 1.0f },
        { "an end before the played start", { { "B_A_C_107_slu", 1 }, { "B_A_C_107_slp1", 0.0 }, { "B_A_C_107_slp2", 1.0 },
                                              { "B_B_C_107_a", 0.6 }, { "B_B_C_107_b", 0.2 } }, 1, 0.0f, 1.0f, 0.6f, 0.6f },
        { "values that are no numbers", { { "B_A_C_107_slu", "x" }, { "B_A_C_107_slp1", std::numeric_limits<double>::quiet_NaN() } },
          -1, -1.0f, -1.0f, 0.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        EditFixture f (c.keys);
        auto& panel = f.panel();
        EXPECT_EQ (panel.getUnit(), c.unit) << c.what;
        EXPECT_FLOAT_EQ (panel.getSliceStart(), c.start) << c.what;
        EXPECT_FLOAT_EQ (panel.getSliceEnd(), c.end) << c.what;
        EXPECT_FLOAT_EQ (panel.startMarker.position, c.a) << c.what;
        EXPECT_FLOAT_EQ (panel.endMarker.position, c.b) << c.what;
    }
}

TEST (SampleEditor, WithoutASliceItSaysEmpty)
{
    EditFixture f ({ { "B_A_C_107_slu", 9 }, { "B_A_C_107_slp1", 0.2 }, { "B_A_C_107_slp2", 0.4 } });
    const auto context = guitest::recordComponent (f.panel());
    EXPECT_EQ (context.glyphs().size(), 5u) << "\"Empty\"; the marker letters are outlines";
}

TEST (SampleEditor, MarkersKeepApart)
{
    struct Case { const char* what; bool dragStart; float dx; float position; };
    // Both limits are where the markers touch. A marker is 0.01 wide here: the start stops at 0.9
    // - 2 * 0.01 = 0.88, its right edge at the end's left edge, and the end stops at 0.1 + 2 *
    // 0.01 = 0.12, measured at its right edge.
    const Case cases[] = {
        { "the start stops two widths left of the end's right edge", true, 2000.0f, 0.88f },
        { "the start stops at 0", true, -2000.0f, 0.0f },
        { "the end stops one width right of the start", false, -2000.0f, 0.12f },
        { "the end stops at the right end", false, 2000.0f, 1.0f },
        { "a small move", false, -50.0f, 0.85f },
    };

    for (auto c : cases)
    {
        EditFixture f;
        auto& marker = c.dragStart ? f.panel().startMarker : f.panel().endMarker;
        f.dragMarker (marker, c.dx);
        EXPECT_FLOAT_EQ (marker.position, c.position) << c.what;
    }
}

TEST (SampleEditor, OneClampedWriteAfterTheLastMoveAndTheSlotHears1001)
{
    EditFixture f;

    // Three drags in a row take the end from 0.9 to 0.87 before the message loop gets to run, so
    // one write has to cover them all.
    for (float dx : { -10.0f, -10.0f, -10.0f })
        f.dragMarker (f.panel().endMarker, dx);

    EXPECT_EQ (f.writes.writes, 0) << "nothing while the marker moves";
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return f.slot.heard.size() > 0; }, 5000));
    ASSERT_TRUE (testhelpers::runUntilEarlierTimersFired (100));   // no second write

    EXPECT_EQ (f.writes.writes, 1) << "a did not change, b once";
    // Compared as a double, this shows that the key was left alone: a rewrite from the float
    // position would have stored 0.1f, which is a different double.
    EXPECT_DOUBLE_EQ ((double) f.stepMode["B_B_C_107_a"], 0.1) << "not moved, not rewritten";
    // The position is a float, so the tree holds 0.87f widened to double, which differs from 0.87.
    EXPECT_DOUBLE_EQ ((double) f.stepMode["B_B_C_107_b"], (double) 0.87f);
    EXPECT_EQ (f.slot.heard, juce::Array<int> { 1001 });

    // Whatever a marker holds, the tree gets 0..1.
    f.panel().startMarker.position = -0.5f;
    f.panel().endMarker.position = 1.25f;
    f.panel().writeMarkerPositions();
    EXPECT_DOUBLE_EQ ((double) f.stepMode["B_B_C_107_a"], 0.0);
    EXPECT_DOUBLE_EQ ((double) f.stepMode["B_B_C_107_b"], 1.0);
}

TEST (SampleEditor, AnotherPatternOrChangedStepKeysCloseItWithoutAWrite)
{
    struct Case { const char* what; int change; };
    const Case cases[] = { { "the shown pattern changed", 0 }, { "the step got another slice", 1 },
                           { "the state was replaced", 2 } };

    for (auto c : cases)
    {
        EditFixture f;
        int pattern = 9;
        // The panel polls this function; a result other than the earlier one means that another
        // pattern is shown.
        f.panel().watchShownPattern ([&pattern] { return pattern; });

        // Leaves a write waiting that would store 0.2. The change below comes before it runs, so
        // the editor must find itself stale and drop it.
        f.dragMarker (f.panel().startMarker, 100.0f);

        if (c.change == 0)
            pattern = 17;
        else if (c.change == 1)
            f.stepMode.setProperty ("B_A_C_107_slp1", 0.3, nullptr);
        else
            f.model.removeChild (f.stepMode, nullptr);

        // Taken after the change, because setting the slice key counts as a write too.
        const auto writesBefore = f.writes.writes;
        // The write the drag started and the pattern poll have both run.
        ASSERT_TRUE (testhelpers::runUntilEarlierTimersFired (150)) << c.what;

        // A changed pattern is seen by a poll or by the write after the drag,
        // both on timers a busy machine may not have run yet.
        EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return f.panel().isStale(); }, 5000)) << c.what;
        EXPECT_FALSE (f.editor().isVisible()) << c.what << ": closed";
        EXPECT_EQ (f.writes.writes, writesBefore) << c.what;
        EXPECT_DOUBLE_EQ ((double) f.stepMode["B_B_C_107_a"], 0.1) << c.what;
        EXPECT_TRUE (f.slot.heard.isEmpty()) << c.what;

        // A marker can no longer start a write.
        f.dragMarker (f.panel().endMarker, -100.0f);
        f.panel().writeMarkerPositions();
        EXPECT_EQ (f.writes.writes, writesBefore) << c.what;
    }
}

TEST (SampleEditor, TheWheelZoomsTowardsTheMouse)
{
    EditFixture f;
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;

    f.panel().mouseWheelMove (mouseAt (f.panel(), { 750.0f, 50.0f }, widgettest::none), wheel);

    // The formula gives 1 for an input of 0 and 30 for an input of 1. This turn of the wheel gives
    // 1 + 29 * 0.0562, about 2.63, so the panel grows to about 2630 pixels.
    const auto expected = 1.0f + 29.0f * (float) std::pow (0.075, 1.0 / 0.9);
    EXPECT_NEAR (f.editor().getZoom(), expected, 1.0e-4f);
    EXPECT_FLOAT_EQ (f.editor().getViewProportion(), 0.75f);

    // The layout follows a moment later, on a timer.
    EXPECT_TRUE (testhelpers::runMessageLoopUntil (
        [&] { return f.panel().getWidth() == (int) (1000.0f * f.editor().getZoom()); }, 5000)) << f.panel().getWidth();
    EXPECT_GT (f.editor().viewport.getViewPositionX(), 0) << "towards the end of the slice";
}

//==============================================================================
TEST_F (EditorFixture, ASlotOpensItInACallOutBoxThatClosesWhenThePatternChanges)
{
    editor->handleCommandMessage (4000);
    auto& slot = mainPanel().centerMainPanel;
    slicerunits::Thumbnails thumbnails {};

    EXPECT_EQ (SampleEditMainPanel::openFor (slot, 5, 0, processor.modelTree, thumbnails), nullptr) << "track out of range";
    EXPECT_EQ (SampleEditMainPanel::openFor (slot, 0, 16, processor.modelTree, thumbnails), nullptr) << "step out of range";
    juce::Component loose;
    EXPECT_EQ (SampleEditMainPanel::openFor (loose, 0, 0, processor.modelTree, thumbnails), nullptr) << "outside an editor";

    // The box goes away by itself when it closes; the SafePointer then turns null, which is how
    // the tests see it happen.
    juce::Component::SafePointer<juce::CallOutBox> box (SampleEditMainPanel::openFor (slot, 1, 3, processor.modelTree, thumbnails));
    ASSERT_NE (box, nullptr);
    auto* content = dynamic_cast<SampleEditMainPanel*> (box->getChildComponent (0));
    ASSERT_NE (content, nullptr);
    // The size follows the editor's, 80 % of its width and 18 % of its height, cut down to whole
    // pixels.
    EXPECT_EQ (content->getWidth(), (int) (editor->getWidth() * 0.8f));
    EXPECT_EQ (content->getHeight(), (int) (editor->getHeight() * 0.18f));
    // Track 1 gives the letter B and step 3 the number 100 + 3.
    EXPECT_EQ (content->editPanel.getPrefixB(), "B_B_B_103_");
    EXPECT_EQ (box->getParentComponent(), editor.get());

    auto* pattern = processor.valueTreeState.getParameter ("W_l");
    pattern->setValueNotifyingHost (pattern->convertTo0to1 (2.0f));
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return box == nullptr; }, 2000)) << "closed";
}

TEST_F (EditorFixture, ABoxLeftBehindByItsEditorClosesItself)
{
    editor->handleCommandMessage (4000);
    slicerunits::Thumbnails thumbnails {};
    juce::Component::SafePointer<juce::CallOutBox> box (
        SampleEditMainPanel::openFor (mainPanel().centerMainPanel, 0, 0, processor.modelTree, thumbnails));
    ASSERT_NE (box, nullptr);

    // The box is a child of the editor, but a JUCE component only detaches its children when it is
    // destroyed and does not delete them. The box therefore has to notice on its own that its
    // editor is gone.
    editor.reset();
    EXPECT_TRUE (testhelpers::runMessageLoopUntil ([&] { return box == nullptr; }, 2000));
}

//==============================================================================
namespace
{
// Grid track B (1): its slice "D_B_..." and played part "F_B_..." in trktree2.
struct GridEditFixture
{
    GridEditFixture()
    {
        juce::ValueTree grid ("gridtree"), settings ("gridtrksettingtree");
        track.setProperty ("D_B_slu", 2, nullptr);
        track.setProperty ("D_B_slp1", 0.25, nullptr);
        track.setProperty ("D_B_slp2", 0.5, nullptr);
        track.setProperty ("F_B_a", 0.1, nullptr);
        track.setProperty ("F_B_b", 0.9, nullptr);
        settings.appendChild (juce::ValueTree ("trktree1"), nullptr);
        settings.appendChild (track, nullptr);
        grid.appendChild (settings, nullptr);
        model.appendChild (grid, nullptr);
        // Left empty, so that a key written to the wrong branch would show.
        model.appendChild (juce::ValueTree ("stepmodetree"), nullptr);

        // Built only when the tree is complete, and held by pointer so that a test can destroy the
        // editor while the slot lives on to hear about it.
        main = std::make_unique<SampleEditMainPanel> (&slot, 1, model, thumbnails, 0, SampleEditForm::gridTrack);
        main->setSize (1000, 100);
        track.addListener (&writes);
    }

    SamplerSampleEditPanel& panel() { return main->editPanel; }

    juce::ValueTree model { "mastertree" };
    juce::ValueTree track { "trktree2" };
    Slot slot;
    slicerunits::Thumbnails thumbnails {};
    std::unique_ptr<SampleEditMainPanel> main;
    widgettest::WriteCounter writes;
};
} // namespace

TEST (SampleEditorGridForm, ReadsAndWritesTheGridTracksSliceKeys)
{
    GridEditFixture f;
    auto& panel = f.panel();

    EXPECT_EQ (panel.getPrefixA(), "D_B_");
    EXPECT_EQ (panel.getPrefixB(), "F_B_");
    EXPECT_EQ (panel.getUnit(), 2);
    EXPECT_FLOAT_EQ (panel.getSliceStart(), 0.25f);
    EXPECT_FLOAT_EQ (panel.getSliceEnd(), 0.5f);
    EXPECT_EQ (panel.startMarker.getBounds(), juce::Rectangle<int> (100, 3, 10, 85));
    EXPECT_EQ (panel.endMarker.getRight(), 900);

    panel.endMarker.position = 0.75f;
    panel.writeMarkerPositions();
    EXPECT_DOUBLE_EQ ((double) f.track["F_B_b"], (double) 0.75f);
    EXPECT_DOUBLE_EQ ((double) f.track["F_B_a"], 0.1) << "not moved, not rewritten";
    EXPECT_EQ (f.writes.writes, 1);
    EXPECT_EQ (f.model.getChildWithName ("stepmodetree").getNumProperties(), 0) << "no step key";
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return f.slot.heard.size() > 0; }, 5000));
    EXPECT_EQ (f.slot.heard, juce::Array<int> { 1001 });

    // The owner hears 1000 when the editor goes.
    f.main.reset();
    ASSERT_TRUE (testhelpers::runMessageLoopUntil ([&] { return f.slot.heard.size() > 1; }, 5000));
    EXPECT_EQ (f.slot.heard, (juce::Array<int> { 1001, 1000 }));
}

TEST (SampleEditorGridForm, ANewSliceOrALostTrackClosesItWithoutAWrite)
{
    struct Case { const char* what; int change; };
    const Case cases[] = { { "another slice dropped on the track", 0 }, { "the track's node removed", 1 },
                           { "the grid tree removed", 2 }, { "another track's keys change", 3 } };

    for (auto c : cases)
    {
        GridEditFixture f;
        auto grid = f.model.getChildWithName ("gridtree");

        if (c.change == 0)
            f.track.setProperty ("D_B_slu", 5, nullptr);
        else if (c.change == 1)
            grid.getChildWithName ("gridtrksettingtree").removeChild (f.track, nullptr);
        else if (c.change == 2)
            f.model.removeChild (grid, nullptr);
        else
            grid.getChildWithName ("gridtrksettingtree").getChildWithName ("trktree1").setProperty ("D_A_slu", 1, nullptr);

        // Checked without running the message loop, so the panel must learn of the change at once.
        // Track A's keys are not its own, and case 3 leaves it working.
        EXPECT_EQ (f.panel().isStale(), c.change != 3) << c.what;
        // Taken after the change, since case 0 writes to the watched node itself.
        const auto writesBefore = f.writes.writes;
        f.panel().endMarker.position = 0.3f;
        f.panel().writeMarkerPositions();
        EXPECT_EQ (f.writes.writes, writesBefore + (c.change == 3 ? 1 : 0)) << c.what;
    }
}

TEST (SampleEditorGridForm, ATrackOutsideTheGridHasNoKeys)
{
    GridEditFixture f;
    // Index 16 is beyond the grid's tracks, so the prefix stays empty and the write below must
    // leave the tree alone.
    SampleEditMainPanel outside (&f.slot, 16, f.model, f.thumbnails, 0, SampleEditForm::gridTrack);
    EXPECT_TRUE (outside.editPanel.getPrefixA().isEmpty());
    EXPECT_FALSE (outside.editPanel.hasSlice());
    outside.editPanel.writeMarkerPositions();
    EXPECT_EQ (f.writes.writes, 0);

    juce::Component loose, button;
    // Neither component sits in an editor, so there is no parent for a box and the call must
    // return null.
    loose.addChildComponent (button);
    EXPECT_EQ (SampleEditMainPanel::openForGridTrack (loose, button, 1, f.model), nullptr) << "outside an editor";
}
