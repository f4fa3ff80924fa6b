#pragma once

#include "model/StubModelOwner.h"

// A data model and a fresh state for the grid panels, without a processor:
// the model hears the state as the processor's does.

#include "model/MasterData.h"
#include "model/ModelTreeLayout.h"

#include "gui/widgets/WidgetTestHelpers.h"
#include "TestHelpers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <vector>

namespace gridtest
{
using NoOwner = testhelpers::StubModelOwner;

struct GridModel
{
    GridModel() { model.setModelTree (root); }

    juce::ValueTree gridTree() const { return root.getChildWithName ("gridtree"); }
    juce::ValueTree settingsTrack (int t) const
    {
        return gridTree().getChildWithName ("gridtrksettingtree").getChildWithName ("trktree" + juce::String (t + 1));
    }
    juce::ValueTree stepTrack (int t) const
    {
        return gridTree().getChildWithName ("gridsteptree").getChildWithName ("trktree" + juce::String (t + 1));
    }

    // The grid bank and its pattern, as the grid pattern panel sets them.
    void selectPattern (int bank, int pattern)
    {
        model.gridSeqData.bank = bank;
        model.gridSeqData.bankSlots[(size_t) juce::jlimit (0, 3, bank)] = pattern;
    }

    NoOwner owner;
    juce::UndoManager undoManager;
    MasterData model { owner, undoManager };
    juce::ValueTree root = ModelTreeLayout::createModelTree();
};

// Records the commands posted to it.
struct CommandSpy : juce::Component
{
    void handleCommandMessage (int id) override { received.push_back (id); }
    std::vector<int> received;
};

// An event at a point of `c` with the given buttons, marked dragged or not.
inline juce::MouseEvent eventAt (juce::Component& c, juce::Point<int> p, juce::ModifierKeys mods = widgettest::left,
                                 bool dragged = false, juce::Point<int> downAt = { -1, -1 })
{
    return widgettest::mouseAt (c, p.toFloat(), mods, 1, dragged, downAt.toFloat());
}
} // namespace gridtest
