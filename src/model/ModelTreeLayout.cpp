/*
 * Builds the default state tree: one helper makes a grid track's modulation slots, another its
 * modulation sources, and createModelTree hangs both, with the slicer and step branches, under one
 * root. Tracks are numbered from 1 in node names and lettered from A in property keys. Nothing is
 * kept between calls, so each call yields an independent tree, and the null undo manager keeps
 * construction out of any undo history.
 */
#include "model/ModelTreeLayout.h"

namespace
{
// Takes a zero-based index without a range check, so callers holding a track number pass n - 1:
// track 16 gives "P".
juce::String letter (int index)
{
    return juce::String::charToString ((juce::juce_wchar) ('A' + index));
}

// Grid parameter modulation slots alternate a source (int) and an amount (double).
void setModulationSlots (juce::ValueTree& tree, const juce::String& stem)
{
    for (int m = 1; m <= 4; ++m)
    {
        const juce::Identifier key (stem + juce::String (m));
        if (m % 2 == 1)
            tree.setProperty (key, 0, nullptr);
        else
            tree.setProperty (key, 0.0, nullptr);
    }
}

struct SourceKind
{
    const char* letters;            // the two sources of this kind
    // The list does not own its numbers; they live only as long as the kinds array initialized
    // with them.
    std::initializer_list<double> values;
};

juce::ValueTree createParameterTree (int n)
{
    const auto track = letter (n - 1);
    juce::ValueTree tree ("prmtree" + juce::String (n));

    for (auto x : { "e", "f", "g", "h", "i", "k", "l", "m", "n", "o", "p", "q", "r" })
        setModulationSlots (tree, "A_" + track + "_" + x);

    for (auto k : { "_C_e", "_C_f", "_C_g", "_C_h", "_D_c", "_D_d", "_D_e", "_E_a", "_E_b" })
        setModulationSlots (tree, "X_" + track + "_" + k);

    return tree;
}

juce::ValueTree createModulationTree (int n)
{
    const auto track = letter (n - 1);
    juce::ValueTree tree ("modtree" + juce::String (n));

    // The single-precision 0.3 the sources were designed with, kept as the stored double.
    const double rate = (double) 0.3f;

    // A number's place in its list decides the last letter of its key, so inserting one renames
    // those after it. In the BC list rate is ninth and lands on the key ending in i.
    const SourceKind kinds[] = {
        { "BC", { 0, 0, 0, 0, 0, 0, 0, 0, rate, 8.0, 0, 0.5, 0, 1.0 } },
        { "DE", { 0, 0, 0, 0, rate, 8.0, 0, 1.0 } },
        { "FG", { 0, 0, 0, 0, 0, rate, 8.0, 0, 1.0 } },
        { "HI", { 0, 0, 0, 0.5 } },
    };

    for (int pass = 0; pass < 2; ++pass)
        for (const auto& kind : kinds)
        {
            int item = 0;
            for (double v : kind.values)
            {
                const juce::String key = "G_" + track + "_" + juce::String::charToString ((juce::juce_wchar) kind.letters[pass])
                                         + "_" + juce::String::charToString ((juce::juce_wchar) ('a' + item++));
                tree.setProperty (key, v, nullptr);
            }
        }

    return tree;
}
} // namespace

juce::ValueTree ModelTreeLayout::createModelTree()
{
    juce::ValueTree root ("mastertree");

    juce::ValueTree slicer ("slicertree");
    for (int n = 1; n <= 8; ++n)
    {
        juce::ValueTree unit ("unit" + juce::String (n) + "tree");
        unit.setProperty ("E_0_fname", juce::String(), nullptr);
        unit.appendChild (juce::ValueTree ("sliceptree"), nullptr);
        slicer.appendChild (unit, nullptr);
    }
    slicer.setProperty ("Z_m", 0, nullptr);
    root.appendChild (slicer, nullptr);

    juce::ValueTree grid ("gridtree");
    grid.appendChild (juce::ValueTree ("gridptrnmaintree"), nullptr);
    juce::ValueTree trackSettings ("gridtrksettingtree");
    trackSettings.setProperty ("focustrk", 0, nullptr);
    juce::ValueTree stepTracks ("gridsteptree");

    for (int n = 1; n <= 16; ++n)
    {
        juce::ValueTree track ("trktree" + juce::String (n));
        track.setProperty ("fxorder", "TB:1 2 3 4", nullptr);
        track.setProperty ("trkname", "TRK " + juce::String (n), nullptr);
        track.setProperty ("modtab", 0, nullptr);

        const auto parameters = createParameterTree (n);
        const auto modulation = createModulationTree (n);

        // Each track adds three neighbours here, so prmtree2 is child 3 of the settings tree.
        trackSettings.appendChild (parameters, nullptr);
        trackSettings.appendChild (modulation, nullptr);
        trackSettings.appendChild (track, nullptr);

        // A node can have only one parent, so the step branch gets its own node although the type
        // name is the same.
        juce::ValueTree stepTrack ("trktree" + juce::String (n));
        stepTrack.setProperty ("prmsel", 0, nullptr);
        stepTracks.appendChild (stepTrack, nullptr);
    }

    grid.appendChild (stepTracks, nullptr);
    grid.appendChild (trackSettings, nullptr);
    root.appendChild (grid, nullptr);

    // StepSamplerData looks up stepmodetree by name among the root's direct children, so it must
    // stay at this level. While it is empty, step reads return their defaults.
    for (auto type : { "steptree", "trigtree", "stepmodetree" })
        root.appendChild (juce::ValueTree (type), nullptr);

    return root;
}
