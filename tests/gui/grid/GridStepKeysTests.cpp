/*
 * Pins down how step data is named and shown: the property keys for lane, track and step, the
 * value texts, the pattern index, and the lookup of pattern trees and track names. Stored states
 * depend on these exact spellings, so a changed key would leave saved steps unread.
 */
#include "gui/grid/GridStepKeys.h"

#include <gtest/gtest.h>

TEST (GridStepKeys, ValueTextsPerLane)
{
    struct Case { int lane; double value; const char* text; };
    // Fractions are scaled and rounded down, not to the nearest: 0.5 * 127 = 63.5 gives 63, and a
    // pan of -30.5 gives -31 while +30.5 gives +30. Rolls show one more than the stored number,
    // with "-" for 0. A value that is no number shows as 0, and a huge tune stops at +24.
    const Case cases[] = {
        { gridstep::velocityLane, 0.5, "63" },
        { gridstep::velocityLane, 1.0, "127" },
        { gridstep::velocityLane, 0.79, "100" },
        { 1, 0.255, "25" },
        { gridstep::tuneLane, 12.0, "+12" },
        { gridstep::tuneLane, -5.0, "-5" },
        { gridstep::tuneLane, 0.0, "0" },
        { gridstep::panLane, -0.305, "-31" },
        { gridstep::panLane, 0.305, "+30" },
        { gridstep::panLane, 0.0, "0" },
        { gridstep::rollLane, 0.0, "-" },
        { gridstep::rollLane, 1.0, "2" },
        { gridstep::rollLane, 3.0, "4" },
        { 10, 0.999, "99" },
        { gridstep::velocityLane, std::nan (""), "0" },
        { gridstep::tuneLane, 1.0e30, "+24" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (gridstep::valueText (c.lane, c.value), c.text) << "lane " << c.lane << " value " << c.value;
}

TEST (GridStepKeys, KeysNameLaneTrackAndStep)
{
    // Lane 0 is M and lane 10 is W, track 0 is A and track 15 is P. Steps and lane switches count
    // from 10, which keeps the numbers at two digits.
    EXPECT_EQ (gridstep::valueKey (0, 0, 0).toString(), "Y_M_A_10");
    EXPECT_EQ (gridstep::valueKey (0, 15, 31).toString(), "Y_M_P_41");
    EXPECT_EQ (gridstep::valueKey (10, 2, 5).toString(), "Y_W_C_15");
    EXPECT_EQ (gridstep::rollKey (1, 0).toString(), "Y_X_B_10");
    EXPECT_EQ (gridstep::reverseKey (1, 31).toString(), "Y_Y_B_41");
    EXPECT_EQ (gridstep::laneSwitchKey (15, 10).toString(), "Y_Z_P_20");
    EXPECT_EQ (gridstep::laneSwitchKey (0, 0).toString(), "Y_Z_A_10");
}

TEST (GridStepKeys, PatternIndexClampsExactly)
{
    EXPECT_EQ (gridstep::patternIndex (3, 7), 31);
    EXPECT_EQ (gridstep::patternIndex (0, 0), 0);
    // Eight patterns to a bank: 1 * 8 + 2 = 10, and the last one is 3 * 8 + 7 = 31.
    EXPECT_EQ (gridstep::patternIndex (1, 2), 10);
    EXPECT_EQ (gridstep::patternIndex (-1, 0), 0);
    EXPECT_EQ (gridstep::patternIndex (0, -3), 0);
    // Multiplying the largest int by 8 would overflow. A wrapped product would give -1 here and 7
    // for the smallest int, which clamp to 0 and 7 instead of 31 and 0.
    EXPECT_EQ (gridstep::patternIndex (std::numeric_limits<int>::max(), 7), 31);
    EXPECT_EQ (gridstep::patternIndex (std::numeric_limits<int>::min(), 7), 0);
}

TEST (GridStepKeys, ThePatternTreeIsMadeWithEveryMissingNode)
{
    juce::ValueTree root ("mastertree");
    auto tree = gridstep::patternTree (root, 2, 4);

    EXPECT_TRUE (tree.hasType ("ptrntree5"));
    EXPECT_EQ (tree, root.getChildWithName ("gridtree").getChildWithName ("gridsteptree")
                         .getChildWithName ("trktree3").getChildWithName ("ptrntree5"));
    // Trees compare equal only when they are the same node, not when their contents match.
    EXPECT_EQ (gridstep::patternTree (root, 2, 4), tree) << "found again, not made twice";
    EXPECT_EQ (root.getChildWithName ("gridtree").getChildWithName ("gridsteptree").getChildWithName ("trktree3").getNumChildren(), 1);

    // An invalid root still gives a usable tree, but one that hangs in no state.
    const auto detached = gridstep::patternTree ({}, 0, 0);
    EXPECT_TRUE (detached.isValid());
    EXPECT_FALSE (detached.getParent().isValid());
}

TEST (GridStepKeys, TrackNamesFallBackToTheTrackNumber)
{
    juce::ValueTree root ("mastertree");
    // The root has no children yet, so the name's whole path is missing, not just the property.
    EXPECT_EQ (gridstep::trackName (root, 4), "TRK 5");

    juce::ValueTree track ("trktree5");
    track.setProperty ("trkname", "Kick", nullptr);
    juce::ValueTree settings ("gridtrksettingtree");
    settings.appendChild (track, nullptr);
    juce::ValueTree grid ("gridtree");
    grid.appendChild (settings, nullptr);
    root.appendChild (grid, nullptr);

    EXPECT_EQ (gridstep::trackName (root, 4), "Kick");
}
