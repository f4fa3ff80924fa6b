/*
 * Lets the user reorder four effects by dragging, in two separate ways. The toolbar strip is
 * filled from text in the model tree; a save request starts a timer, and its callback writes the
 * strip's text back to the same node and property. The list keeps its order in a string array: a
 * row component starts the drag, the row under the pointer shows an insertion line, and a drop
 * moves the text and refreshes the list. Without a valid track node the strip shows the default
 * order and saves nothing.
 */
#include "gui/grid/FxOrderPanel2.h"

#include "gui/grid/GridStepKeys.h"
#include "model/SamplerFxData.h"

namespace
{
const char* const gridFxOrderCaptions[] = { "TILT", "COMP", "LOFI", "RING" };
} // namespace

//==============================================================================
juce::String FxOrderPanel2::captionFor (int itemId)
{
    // Item ids start at 1 and the table at 0, so id 4 reads entry 3; JUCE's separator and spacer
    // ids are negative and get the dashes.
    return itemId >= 1 && itemId <= 4 ? juce::String (gridFxOrderCaptions[itemId - 1]) : juce::String ("----");
}

void FxOrderPanel2::ItemFactory::getAllToolbarItemIds (juce::Array<int>& ids)
{
    // The spacer ids are JUCE's built-in ones, which a toolbar creates itself without asking
    // createItem.
    for (auto id : { 1, 2, 3, 4, (int) separatorBarId, (int) spacerId, (int) flexibleSpacerId })
        ids.add (id);
}

void FxOrderPanel2::ItemFactory::getDefaultItemSet (juce::Array<int>& ids)
{
    for (auto id : { 1, 2, 3, 4 })
        ids.add (id);
}

juce::ToolbarItemComponent* FxOrderPanel2::ItemFactory::createItem (int itemId)
{
    // The toolbar takes ownership of the returned button, so nothing here deletes it.
    auto* item = new FxOrderPanel3::DemoToolbarItemFactory::CustomToolbarButton (itemId, captionFor (itemId));
    item->addListener (&panel);
    return item;
}

// The track is limited to 0 to 15 before the key is built from it. This relies on gridTrack being
// declared ahead of orderKey, since members are initialised in declaration order.
FxOrderPanel2::FxOrderPanel2 (int track)
    : gridTrack (juce::jlimit (0, 15, track)),
      orderKey ("X_" + gridstep::trackLetter (gridTrack) + "_Z_a")
{
    addAndMakeVisible (toolbar);
    toolbar.setColour (juce::Toolbar::backgroundColourId, juce::Colours::transparentBlack);
    // Editing mode is what makes toolbar items draggable instead of clickable.
    toolbar.setEditingActive (true);
    toolbar.setVertical (true);
    toolbar.setStyle (juce::Toolbar::textOnly);
    // Gives the strip its four items before any tree is bound.
    toolbar.restoreFromString (factory, defaultOrder);
}

FxOrderPanel2::~FxOrderPanel2()
{
    // Stopped first, so that no save callback runs while the strip is being emptied.
    for (int id = 0; id <= 3; ++id)
        stopTimer (id);

    // The factory is declared after the toolbar and so is destroyed before it; clearing here
    // deletes the buttons while the factory and this listener still exist.
    toolbar.clear();
}

juce::ValueTree FxOrderPanel2::trackNode() const
{
    // Track 0 is stored under "trktree1". A lookup in an invalid tree gives another invalid tree,
    // so the chain needs no checks between steps and callers test just the result.
    return tree.getChildWithName ("gridtree").getChildWithName ("gridtrksettingtree")
               .getChildWithName ("trktree" + juce::String (gridTrack + 1));
}

void FxOrderPanel2::setTree (juce::ValueTree modelRoot)
{
    tree = modelRoot;
    loadOrderFromTree();
}

void FxOrderPanel2::loadOrderFromTree()
{
    const auto node = trackNode();
    // Falls back to the default order both when the node is missing and when it lacks the
    // property.
    const auto text = node.isValid() ? node.getProperty (orderKey, defaultOrder).toString() : defaultOrder;
    toolbar.restoreFromString (factory, SamplerFxData::playedOrderText (text));
}

void FxOrderPanel2::timerCallback (int timerId)
{
    if (timerId != saveTimer)
        return;

    // JUCE timers repeat, so stopping here makes the save happen once. A new request during the
    // delay restarts the count, which merges a burst of requests into one write.
    stopTimer (saveTimer);

    // The node is looked up again at save time, so the write goes to the tree bound now. The null
    // undo manager keeps the change out of any undo history.
    if (auto node = trackNode(); node.isValid())
        node.setProperty (orderKey, toolbar.toString(), nullptr);
}

void FxOrderPanel2::resized()
{
    toolbar.setBounds (1, 2, juce::jmax (0, getWidth() - 2), juce::jmax (0, getHeight() - 4));
}

//==============================================================================
DraggableListBoxItem::DraggableListBoxItem (juce::ListBox& l, DraggableListBoxItemData& d, int r)
    : row (r), data (d), list (l)
{
}

void DraggableListBoxItem::paint (juce::Graphics& g)
{
    data.drawItem (row, g, getLocalBounds());

    const float w = (float) getWidth(), h = (float) getHeight();
    g.setColour (juce::Colour (0xfffff352));

    // At most one line is drawn, 1 pixel high and 90% of the row's width, at the edge where the
    // dragged row would land.
    if (insertAfter)
        g.fillRect (0.05f * w, h - 1.0f, 0.9f * w, 1.0f);
    else if (insertBefore)
        g.fillRect (0.05f * w, 0.0f, 0.9f * w, 1.0f);
}

void DraggableListBoxItem::mouseEnter (const juce::MouseEvent&)
{
    savedCursor = getMouseCursor();
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void DraggableListBoxItem::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (savedCursor);
}

void DraggableListBoxItem::mouseDrag (const juce::MouseEvent&)
{
    // Drag events keep arriving while the mouse moves, so a drag starts only if none is active.
    // The 1 x 1 cleared image makes the drag invisible; with a null image JUCE would draw a
    // snapshot of the row.
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
        if (! container->isDragAndDropActive())
            container->startDragging (dragDescription, this, juce::ScaledImage (juce::Image (juce::Image::ARGB, 1, 1, true), 1.0), false);
}

void DraggableListBoxItem::updateInsertLine (juce::Point<int> p)
{
    // In a row 20 pixels high, y = 9 gives "before" and y = 10 gives "after". The drop uses the
    // same test, so the line matches the result.
    insertBefore = p.y < getHeight() / 2;
    insertAfter = ! insertBefore;
    repaint();
}

void DraggableListBoxItem::itemDragEnter (const SourceDetails& details)
{
    updateInsertLine (details.localPosition);
}

void DraggableListBoxItem::itemDragMove (const SourceDetails& details)
{
    updateInsertLine (details.localPosition);
}

void DraggableListBoxItem::itemDragExit (const SourceDetails&)
{
    insertAfter = insertBefore = false;
    repaint();
}

void DraggableListBoxItem::itemDropped (const SourceDetails& details)
{
    // Rows accept every drag source, so this cast is what filters out drags that did not start
    // from such a row.
    if (auto* source = dynamic_cast<DraggableListBoxItem*> (details.sourceComponent.get()))
    {
        if (details.localPosition.y < getHeight() / 2)
            data.moveItemBefore (source->getRow(), row);
        else
            data.moveItemAfter (source->getRow(), row);

        list.updateContent();
    }

    insertAfter = insertBefore = false;
    repaint();
}

//==============================================================================
class FxOrderPanel::OrderData : public DraggableListBoxItemData
{
public:
    int getItemCount() override { return texts.size(); }

    void drawItem (int r, juce::Graphics& g, juce::Rectangle<int> area) override
    {
        g.setColour (juce::Colour (0xff2b2c2d));
        g.fillRect (area.reduced (1));
        g.setColour (juce::Colour (0xffd0d0d0));
        g.setFont (juce::Font ("Medium", 0.6f * (float) area.getHeight(), juce::Font::plain));
        g.drawFittedText (texts[r], area.reduced (4, 0), juce::Justification::centred, 1);
    }

    void moveItemBefore (int from, int to) override { move (from, to); }
    void moveItemAfter (int from, int to) override { move (from, to + 1); }

    // Takes row `from` out and puts it in front of what was row `to`.
    void move (int from, int to)
    {
        // A target equal to the row count is valid: it means behind the last row, as when
        // moveItemAfter is given the last one.
        if (! juce::isPositiveAndBelow (from, texts.size()) || to < 0 || to > texts.size())
            return;

        const auto text = texts[from];
        texts.remove (from);
        // Removing a row shifts those behind it up by one, hence the correction. Moving row 0
        // after row 2 gives to = 3 and an insert at 2: COMP, LOFI, TILT, DRIVE. Moving row 3
        // before row 1 inserts at 1 unchanged.
        texts.insert (to > from ? to - 1 : to, text);
    }

    juce::StringArray texts { "TILT", "COMP", "LOFI", "DRIVE" };
};

// Being a drag container itself lets the rows inside find it as their parent container when a drag
// starts.
class FxOrderPanel::DraggableList : public juce::ListBox,
                                    public juce::DragAndDropContainer
{
public:
    explicit DraggableList (juce::ListBoxModel& m) : juce::ListBox ({}, &m) {}
};

class FxOrderPanel::ListModel : public juce::ListBoxModel
{
public:
    explicit ListModel (FxOrderPanel& p) : panel (p) {}

    int getNumRows() override { return panel.data->getItemCount(); }
    // Empty because each row is a component that paints itself.
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}

    juce::Component* refreshComponentForRow (int r, bool, juce::Component* existing) override
    {
        if (r >= panel.data->getItemCount())
            return existing;

        // A row component's index is const, so it is replaced, not updated. JUCE hands over
        // ownership of the existing component here and takes that of the returned one.
        delete existing;
        return new MyListComponent (*panel.list, *panel.data, r);
    }

private:
    FxOrderPanel& panel;
};

FxOrderPanel::FxOrderPanel()
    : data (std::make_unique<OrderData>()),
      model (std::make_unique<ListModel> (*this)),
      list (std::make_unique<DraggableList> (*model))
{
    list->setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list->setOutlineThickness (0);
    addAndMakeVisible (*list);
}

FxOrderPanel::~FxOrderPanel()
{
    // The rows refer to the data and the list: they go first.
    list->setModel (nullptr);
    list.reset();
    // The list holds a plain pointer to the model, so the model goes after it.
    model.reset();
}

juce::ListBox& FxOrderPanel::getList() noexcept
{
    return *list;
}

DraggableListBoxItemData& FxOrderPanel::getData() noexcept
{
    return *data;
}

juce::StringArray FxOrderPanel::getOrder() const
{
    return data->texts;
}

void FxOrderPanel::resized()
{
    const int h = getHeight();
    // Four rows of 0.24 fill the list's 0.96 of the height: at 100 pixels, rows of 24 in a list of
    // 96 starting at y = 2. The minimum of 1 covers a panel with no height yet.
    rowHeight = juce::jmax (1, (int) (0.24 * h));
    list->setRowHeight (rowHeight);
    list->setBounds (1, juce::roundToInt (0.5 * (h - 0.96 * h)), juce::jmax (getWidth() - 2, 0), (int) (0.96 * h));
}
