/*
 * Checks the tree that createModelTree() returns for a new model: which subtrees exist and in what
 * order, how they are numbered, and which default values and value types they carry. Each test
 * builds its own tree and works down from the root. Types are checked as well as values, because a
 * JUCE var converts silently between int, double and text.
 */
#include "model/ModelTreeLayout.h"

#include <gtest/gtest.h>

namespace
{
// Keeps the order of the children, so comparing the result with an expected list checks names,
// count and order at once.
juce::StringArray childTypes (const juce::ValueTree& tree)
{
    juce::StringArray types;
    for (const auto& child : tree)
        types.add (child.getType().toString());
    return types;
}
} // namespace

TEST (ModelTreeLayout, RootHoldsTheFiveSubtreesInOrder)
{
    const auto root = ModelTreeLayout::createModelTree();

    EXPECT_EQ (root.getType().toString(), "mastertree");
    EXPECT_EQ (root.getNumProperties(), 0);
    EXPECT_EQ (childTypes (root), juce::StringArray ({ "slicertree", "gridtree", "steptree", "trigtree", "stepmodetree" }));

    // getChildWithName() gives an invalid tree for an unknown name, and that also has no
    // properties or children. The list of child types above is what shows that these three exist.
    for (auto* empty : { "steptree", "trigtree", "stepmodetree" })
    {
        const auto child = root.getChildWithName (empty);
        EXPECT_EQ (child.getNumProperties(), 0) << empty;
        EXPECT_EQ (child.getNumChildren(), 0) << empty;
    }
}

TEST (ModelTreeLayout, SlicerUnitsAreNumberedFromOne)
{
    const auto slicer = ModelTreeLayout::createModelTree().getChildWithName ("slicertree");

    // A missing property would also convert to 0, so the type check is what proves that the value
    // is there.
    EXPECT_TRUE (slicer["Z_m"].isInt());
    EXPECT_EQ ((int) slicer["Z_m"], 0);
    // ASSERT rather than EXPECT, because the loop below goes on to index the children.
    ASSERT_EQ (slicer.getNumChildren(), 8);
    EXPECT_FALSE (slicer.getChildWithName ("unit0tree").isValid());

    for (int n = 1; n <= 8; ++n)
    {
        const auto unit = slicer.getChild (n - 1);
        EXPECT_EQ (unit.getType().toString(), "unit" + juce::String (n) + "tree");
        // Presence is tested first, since a missing property also reads as empty text.
        EXPECT_TRUE (unit.hasProperty ("E_0_fname"));
        EXPECT_TRUE (unit["E_0_fname"].toString().isEmpty());
        ASSERT_EQ (unit.getNumChildren(), 1);
        EXPECT_EQ (unit.getChild (0).getType().toString(), "sliceptree");
    }
}

TEST (ModelTreeLayout, GridTreesHoldTheirTracksAndKeys)
{
    const auto grid = ModelTreeLayout::createModelTree().getChildWithName ("gridtree");
    EXPECT_EQ (childTypes (grid), juce::StringArray ({ "gridptrnmaintree", "gridsteptree", "gridtrksettingtree" }));

    const auto steps = grid.getChildWithName ("gridsteptree");
    ASSERT_EQ (steps.getNumChildren(), 16);
    EXPECT_EQ (steps.getChild (15).getType().toString(), "trktree16");
    EXPECT_EQ ((int) steps.getChild (15)["prmsel"], 0);

    const auto settings = grid.getChildWithName ("gridtrksettingtree");
    EXPECT_EQ ((int) settings["focustrk"], 0);
    // 48 is 16 tracks of three trees each, in the order prmtree, modtree, trktree. Index 47 is
    // therefore the trktree of track 16, and 45 its prmtree.
    ASSERT_EQ (settings.getNumChildren(), 48);
    EXPECT_EQ (settings.getChild (0).getType().toString(), "prmtree1");
    EXPECT_EQ (settings.getChild (1).getType().toString(), "modtree1");
    EXPECT_EQ (settings.getChild (2).getType().toString(), "trktree1");

    const auto track = settings.getChild (47);
    EXPECT_EQ (track["fxorder"].toString(), "TB:1 2 3 4");
    EXPECT_EQ (track["trkname"].toString(), "TRK 16");
    EXPECT_TRUE (track["modtab"].isInt());

    const auto parameters = settings.getChild (45);
    EXPECT_EQ (parameters.getNumProperties(), 52 + 36);
    EXPECT_TRUE (parameters["A_P_e1"].isInt());
    EXPECT_TRUE (parameters["A_P_e2"].isDouble());
    EXPECT_FALSE (parameters.hasProperty ("A_P_j1"));
    // Property order counts too: i4 at 19 is followed directly by k1 at 20, with no j between
    // them. 87 is the last index of the 52 + 36 = 88 properties.
    EXPECT_EQ (parameters.getPropertyName (19).toString(), "A_P_i4");
    EXPECT_EQ (parameters.getPropertyName (20).toString(), "A_P_k1");
    EXPECT_EQ (parameters.getPropertyName (87).toString(), "X_P__E_b4");

    const auto modulation = settings.getChild (1);
    // Two halves of 14 + 8 + 9 + 4 = 35 properties make 70, so the second half starts at index 35
    // and its second letter group at 14 in the first.
    EXPECT_EQ (modulation.getNumProperties(), 2 * (14 + 8 + 9 + 4));
    EXPECT_EQ (modulation.getPropertyName (0).toString(), "G_A_B_a");
    EXPECT_EQ (modulation.getPropertyName (14).toString(), "G_A_D_a");
    EXPECT_EQ (modulation.getPropertyName (35).toString(), "G_A_C_a");
    EXPECT_TRUE (modulation["G_A_B_a"].isDouble());
    // This is 0.3 as a float widened to double. The comparison is exact, so a default written as
    // the double 0.3 would fail.
    EXPECT_EQ ((double) modulation["G_A_B_i"], 0.30000001192092896);
    EXPECT_EQ ((double) modulation["G_A_C_j"], 8.0);
    EXPECT_EQ ((double) modulation["G_A_I_d"], 0.5);
    EXPECT_EQ ((double) modulation["G_A_G_i"], 1.0);
}
