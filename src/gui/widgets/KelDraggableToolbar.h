#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A framework toolbar in editing mode whose items the user drags into a new
// order. Dragging an item out of the strip never removes it, and every drop
// or drag-out asks the owner to store the order shortly after.
class KelDraggableToolbar : public juce::Toolbar
{
public:
    // The panel that stores the strip's order (the track-effect order panel).
    class Owner
    {
    public:
        virtual ~Owner() = default;

        // Called after each drop and each drag that leaves the strip; the
        // owner stores the order a little later, so a burst of drag events
        // gives one write.
        virtual void requestOrderSave() = 0;
    };

    KelDraggableToolbar() = default;
    ~KelDraggableToolbar() override = default;

    void resized() override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

private:
    void askOwnerToSave();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelDraggableToolbar)
};
