#include "gui/widgets/KelDraggableToolbar.h"

void KelDraggableToolbar::resized()
{
    updateAllItemPositions (false);
}

void KelDraggableToolbar::itemDragExit (const SourceDetails&)
{
    // Unlike the framework's toolbar, the dragged item stays: the strip always
    // holds all four effects, and a release outside puts the item back.
    updateAllItemPositions (true);
    askOwnerToSave();
}

void KelDraggableToolbar::itemDropped (const SourceDetails& details)
{
    if (auto* item = dynamic_cast<juce::ToolbarItemComponent*> (details.sourceComponent.get()))
        item->setState (juce::Button::buttonNormal);

    askOwnerToSave();
}

void KelDraggableToolbar::askOwnerToSave()
{
    if (auto* owner = findParentComponentOfClass<Owner>())
        owner->requestOrderSave();
}
