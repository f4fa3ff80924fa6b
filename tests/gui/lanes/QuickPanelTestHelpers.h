#pragma once

#include "model/StubModelOwner.h"

// A quick panel over a data model and a fresh state, without a processor.

#include "gui/lanes/QuickPanel.h"
#include "model/MasterData.h"
#include "model/ModelTreeLayout.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

namespace quicktest
{
using NoOwner = testhelpers::StubModelOwner;

using testhelpers::deliverPendingMessages;

// Lets the message loop run until the displays have taken every refresh the
// panel scheduled (after binding, after a knob move); its timers are one-shot,
// so none running means all have fired. A busy machine may fire them long
// after their interval, so this waits for them rather than for a fixed time.
inline bool waitForDisplayRefreshes (const QuickPanel& panel, int timeoutMs = 5000)
{
    return testhelpers::runMessageLoopUntil ([&panel]
    {
        for (int timer : { QuickPanel::tiltTimer, QuickPanel::compTimer, QuickPanel::lofiTimer, QuickPanel::filterTimer,
                           QuickPanel::envelopeTimer })
            if (panel.isTimerRunning (timer))
                return false;

        return true;
    }, timeoutMs);
}

// A panel of `track` at the lane area's size, bound to a fresh model tree
// whose step-mode state holds nothing yet.
struct QuickModel
{
    explicit QuickModel (int track = 0) : panel (track, model)
    {
        panel.setSize (928, 291);
    }

    juce::ValueTree steps() const { return root.getChildWithName ("stepmodetree"); }

    void bind()
    {
        panel.setTree (root);
        deliverPendingMessages();
    }

    NoOwner owner;
    juce::UndoManager undoManager;
    MasterData model { owner, undoManager };
    juce::ValueTree root = ModelTreeLayout::createModelTree();
    QuickPanel panel;
};
} // namespace quicktest
