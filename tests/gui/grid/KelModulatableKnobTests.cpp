/*
 * Exercises a knob whose modulation slots store a source number and an amount in the same value
 * tree as the knob's own value. A drop or a menu choice goes through a slot into the tree, and
 * from there to the colours and properties that the slot and main knob show. Stored sources count
 * from 1 with 0 for none, while the hover state counts handles from 0, so the two differ by one.
 * Changes made straight in the tree or in the hover state reach a slot by message, so those tests
 * deliver pending messages before looking.
 */
#include "gui/grid/DdItem.h"
#include "gui/grid/KelModulatableKnob.h"

#include "core/ModSourceHover.h"
#include "gui/grid/GridTestHelpers.h"

namespace
{
// A drag description arriving at a slot from a handle (or anything else).
juce::DragAndDropTarget::SourceDetails dropOf (const juce::String& description, juce::Component* source = nullptr)
{
    return { description, source, { 2, 2 } };
}

// A knob of the default slot count bound to key "X", so slot 0 uses X1 and X2 and slot 1 uses X3
// and X4. The tree is declared first and therefore outlives the knob that is attached to it.
struct BoundKnob : ::testing::Test
{
    BoundKnob()
    {
        knob.setSize (60, 60);
        knob.attachToTree (tree, "X", 0.5f, { 0.0, 1.0 });
    }

    juce::ValueTree tree { "prmtree1" };
    KelModulatableKnob knob;
};
} // namespace

TEST (ModulatableKnob, EachSlotKeepsItsSourceAndAmountBesideTheValue)
{
    for (int slots : { 2, 3 })
    {
        juce::ValueTree tree ("prmtree1");
        KelModulatableKnob knob;
        knob.setNumSlots (slots);
        knob.attachToTree (tree, "X", 0.25f, { 0.0, 1.0 });

        EXPECT_EQ ((double) tree["X"], 0.25);
        // With 2 slots the keys X1 to X4 must exist and X5 and X6 must not; with 3 slots X1 to X6
        // exist.
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ (tree.hasProperty ("X" + juce::String (k)), k <= 2 * slots) << slots << " slots, key X" << k;

        // Sources are whole numbers 0..14, amounts -1..1.
        knob.getSlot (slots - 1).setSource (12.0);
        knob.getSlot (slots - 1).setAmount (-0.25);
        // Slot k, counted from 0, keeps its source under X(2k + 1) and its amount under X(2k + 2).
        // The last of 2 slots therefore writes X3 and X4, the last of 3 writes X5 and X6.
        EXPECT_EQ ((int) tree["X" + juce::String (2 * slots - 1)], 12);
        EXPECT_EQ ((double) tree["X" + juce::String (2 * slots)], -0.25);
    }
}

TEST_F (BoundKnob, DroppingAHandleAssignsItsSource)
{
    auto& slot = knob.getSlot (0);
    EXPECT_TRUE (slot.isInterestedInDragSource (dropOf ("2dlfoy1")));

    slot.itemDropped (dropOf ("2dlfoy1"));
    // "2dlfoy1" is the eighth identifier, at index 7 from 0; the stored number is one higher
    // because 0 means no source.
    EXPECT_EQ ((int) tree["X1"], 8);
    EXPECT_EQ (slot.amountSlider.getProperties()["modsrc"].toString(), "y1");
    EXPECT_EQ (slot.amountSlider.findColour (juce::Slider::trackColourId), juce::Colour (0xff8a75fe));
    // The main knob gets the slot's colour as hexadecimal text in a property, where the slot's
    // slider holds it as a real colour.
    EXPECT_EQ (knob.mainKnob.getProperties()["mod1trkcolor"].toString(), "ff8a75fe");
}

TEST_F (BoundKnob, OnlyTheFourteenSourceIdentifiersAreTaken)
{
    auto& slot = knob.getSlot (1);

    // Matching is exact: other case, an unknown number or a trailing space is refused. The drop is
    // also delivered despite the refusal, because itemDropped has to reject the text by itself.
    for (const char* description : { "slice", "samplefile", "LFO1", "lfo3", "", "2dlfoy1 " })
    {
        EXPECT_FALSE (slot.isInterestedInDragSource (dropOf (description))) << description;
        slot.itemDropped (dropOf (description));
        EXPECT_EQ ((int) tree["X3"], 0) << description;
    }

    slot.setEnabled (false);
    EXPECT_FALSE (slot.isInterestedInDragSource (dropOf ("env2"))) << "a disabled slot takes nothing";
}

TEST_F (BoundKnob, ClearRemovesTheSourceAndItsAmount)
{
    auto& slot = knob.getSlot (0);
    // A menu result is the source plus one, so 6 stores 5 and 1 stores 0. Result 0 is what a
    // closed menu returns, and it must not be read as a source.
    slot.applyMenuResult (6);   // "LFO1"
    slot.setAmount (0.7);
    EXPECT_EQ ((int) tree["X1"], 5);

    slot.applyMenuResult (1);   // "Clear"
    EXPECT_EQ ((int) tree["X1"], 0);
    // The amount was 0.7 before, so this shows that clearing resets it along with the source.
    EXPECT_EQ ((double) tree["X2"], 0.0);
    EXPECT_EQ (slot.amountSlider.getProperties()["modsrc"].toString(), "-");
    EXPECT_EQ (slot.amountSlider.findColour (juce::Slider::trackColourId), juce::Colours::transparentBlack);

    slot.applyMenuResult (0);   // dismissed
    EXPECT_EQ ((int) tree["X1"], 0);
}

TEST_F (BoundKnob, AStoredSourceOutsideTheFourteenCountsAsNone)
{
    auto& slot = knob.getSlot (0);

    // The slot hears its source through an asynchronous message: every one
    // posted so far is delivered before looking, so that the source 8 set
    // first cannot still be what the slot shows.
    for (int stored : { 15, 18, 19, 400 })
    {
        slot.setSource (8.0);
        // Written straight to the tree, as a loaded state would be, so the slot's own setter has
        // no chance to limit the number.
        tree.setProperty ("X1", stored, nullptr);
        testhelpers::deliverPendingMessages();
        EXPECT_EQ (slot.amountSlider.getProperties()["modsrc"].toString(), "-") << stored;
        EXPECT_EQ (knob.mainKnob.getProperties()["mod1trkcolor"].toString(), "0") << stored;
        EXPECT_EQ ((int) tree["X1"], stored) << "kept as stored, not turned into a source";
    }

    tree.setProperty ("X1", -3, nullptr);
    testhelpers::deliverPendingMessages();
    EXPECT_EQ (slot.amountSlider.getProperties()["modsrc"].toString(), "-");
}

TEST_F (BoundKnob, TheAmountIsShownShapedOnTheMainKnob)
{
    knob.setModAmount (0, 0.5);
    const double shaped = knob.mainKnob.getProperties()["Mod1"];
    // The shown amount is 3 x^2.3 - 2 x^3.3. For 0.5 that is 0.609 - 0.203 = 0.406, and an amount
    // of 1 stays 1.
    EXPECT_NEAR (shaped, 3.0 * std::pow (0.5, 2.3) - 2.0 * std::pow (0.5, 3.3), 0.01);
    EXPECT_NEAR (shaped, 0.406, 0.005);

    knob.setModAmount (1, -0.5);
    // The curve is applied to the magnitude and the sign is put back: -0.5 shows as about -0.406.
    EXPECT_NEAR ((double) knob.mainKnob.getProperties()["Mod2"], -shaped, 1.0e-6);

    // Moving to 0.5 first makes the following 0.0 a real change that has to be passed on to the
    // main knob.
    knob.getSlot (0).setAmount (0.5);
    knob.getSlot (0).setAmount (0.0);
    EXPECT_EQ ((double) knob.mainKnob.getProperties()["Mod1"], 0.0) << "the slot's own amount reaches the knob";
}

TEST (ModulatableKnob, SourcesAreBipolarByTheirKindAndSwitches)
{
    gridtest::GridModel grid;
    // Records count from 0, so this is track 4, the same index 3 that is passed to polarityFor
    // below.
    auto& record = grid.model.gridTracks[3];
    record.lfo[1].set ('e', 1.0f);          // LFO 2 of track 4 bipolar
    record.sampleHold[0].set ('d', 1.0f);   // S&H 1 of track 4 bipolar

    struct Case { int source, polarity; };
    // Sources 6 and 11 are bipolar here because of the two switches set above; 5 and 12 are the
    // same kinds with the switch off. No source (0) and a number past the last (15) both count as
    // unipolar.
    const Case cases[] = { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 1 }, { 4, 1 }, { 5, 0 }, { 6, 1 }, { 7, 1 }, { 8, 1 },
                           { 10, 1 }, { 11, 1 }, { 12, 0 }, { 13, 0 }, { 14, 0 }, { 15, 0 } };

    for (auto c : cases)
        EXPECT_EQ (FxModKnob::polarityFor (c.source, grid.model, 3), c.polarity) << "source " << c.source;

    EXPECT_EQ (FxModKnob::polarityFor (6, grid.model, 0), 0) << "track 1's LFO 2 stays unipolar";
}

TEST (ModulatableKnob, TheCompactLayoutPlacesTwoSlotsUnderTheKnob)
{
    // 60 × 60: s = 14, the knob above, the two slots a third of the free width apart.
    const auto l = KelModulatableKnob::layoutFor (60, 60, {});
    EXPECT_EQ (l.knob, juce::Rectangle<int> (1, 1, 58, 43));
    EXPECT_EQ (l.slots[0], juce::Rectangle<int> (11, 45, 14, 14));
    EXPECT_EQ (l.slots[1], juce::Rectangle<int> (34, 45, 14, 14));

    KelModulatableKnob::Options three;
    three.numSlots = 3;
    // At the same 60 × 60 where two slots fitted, asking for three leaves slots 1 and 2 empty, so
    // callers must cope with empty slot areas.
    const auto compact = KelModulatableKnob::layoutFor (60, 60, three);
    EXPECT_TRUE (compact.slots[1].isEmpty());
    EXPECT_TRUE (compact.slots[2].isEmpty()) << "no room for a third slot";

    // At these sizes the margins use up the whole area; widths and heights must stop at 0 instead
    // of turning negative.
    for (int size : { 0, 1, 2 })
    {
        const auto tiny = KelModulatableKnob::layoutFor (size, size, {});
        EXPECT_GE (tiny.knob.getWidth(), 0);
        EXPECT_GE (tiny.knob.getHeight(), 0);
    }
}

TEST (ModSourceHoverIds, TheHandleUnderThePointerIsNamedByItsIndex)
{
    ModSourceHover hover;
    EXPECT_EQ ((int) hover.hoveredModSource.getValue(), 0);

    const char* ids[] = { "ts1", "ts2", "ts3", "ts4", "lfo1", "lfo2", "2dlfox1", "2dlfoy1", "2dlfox2", "2dlfoy2",
                          "sah1", "sah2", "env1", "env2" };
    for (int i = 0; i < 14; ++i)
    {
        hover.setHovered (ids[i], true);
        EXPECT_EQ (hover.hoveredModSource.getValue().toString(), juce::String (i)) << ids[i];
    }

    hover.setHovered ("nothing", true);
    // An unknown identifier gives 14, one past the last index, while leaving a handle gives -1.
    // Neither value may match a slot's source.
    EXPECT_EQ (hover.hoveredModSource.getValue().toString(), "14");

    hover.setHovered ("sah2", false);
    EXPECT_EQ (hover.hoveredModSource.getValue().toString(), "-1");
}

TEST (ModSourceHoverIds, ASlotBlinksOnlyWhileItsOwnSourceIsHovered)
{
    ModSourceHover hover;
    juce::ValueTree tree ("prmtree1");
    juce::Component parent;
    KelModulatableKnob knob;
    parent.addAndMakeVisible (knob);
    knob.attachToTree (tree, "X", 0.5f, { 0.0, 1.0 });

    auto& slot = knob.getSlot (0);
    // The slot compares the hovered index with its source minus one: 5 - 1 = 4, the index of
    // "lfo1".
    slot.setSource (5.0);   // LFO 1, index 4

    slot.linkTo (hover);

    // The slot hears the hovered source through an asynchronous message.
    hover.setHovered ("lfo1", true);
    testhelpers::deliverPendingMessages();
    EXPECT_TRUE (slot.isBlinking());

    hover.setHovered ("lfo2", true);
    testhelpers::deliverPendingMessages();
    EXPECT_FALSE (slot.isBlinking());

    hover.setHovered ("lfo1", false);
    testhelpers::deliverPendingMessages();
    EXPECT_FALSE (slot.isBlinking());
}

TEST (DdItemHandle, ADragCarriesTheSourceIdentifierAndNeedsAContainer)
{
    DdItem item;
    item.setSource ("2dlfoy1", "y1", juce::Colour (0xff8a75fe));
    item.setSize (40, 20);
    EXPECT_EQ (item.getSourceId(), "2dlfoy1");
    EXPECT_FALSE (item.getIcon().getPath().isEmpty());
    EXPECT_FALSE (item.getTextShape().getPath().isEmpty());
    EXPECT_GE (item.getDragImage().getImage().getWidth(), 1);

    // No container above: a drag starts nothing and does not fail.
    item.mouseDrag (gridtest::eventAt (item, { 5, 5 }, widgettest::left, true, { 2, 2 }));

    // The drag image is held to at least one pixel, so a handle without any area still yields a
    // valid image.
    item.setSize (0, 0);
    EXPECT_GE (item.getDragImage().getImage().getWidth(), 1) << "an empty handle still has an image";
}
