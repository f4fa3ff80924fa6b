#pragma once

#include "gui/look/KelCLAF_Base.h"
#include "gui/master/FxOrderPanel3.h"
#include "gui/widgets/KelDraggableToolbar.h"
#include "gui/widgets/KelGuiBase.h"

#include <memory>

// The order of a grid track's four effects (tilt EQ, compressor, lofi, ring
// modulator) as the same draggable strip as the step tracks' order panel,
// stored as "TB:" + item ids under "X_<track letter>_Z_a" of the track's
// "gridtree" / "gridtrksettingtree" / "trktree<n>" node, 50 ms after a drop.
class FxOrderPanel2 : public juce::Component,
                      public juce::Button::Listener,
                      public juce::MultiTimer,
                      public KelDraggableToolbar::Owner
{
public:
    static constexpr int saveTimer = 0;
    static constexpr int saveDelayMs = 50;
    static inline const juce::String defaultOrder { "TB:1 2 3 4" };

    explicit FxOrderPanel2 (int gridTrack);
    ~FxOrderPanel2() override;

    // Binds the strip to a model root and shows the track's stored order.
    void setTree (juce::ValueTree modelRoot);
    void loadOrderFromTree();

    void requestOrderSave() override { startTimer (saveTimer, saveDelayMs); }
    void buttonClicked (juce::Button*) override {}
    void timerCallback (int timerId) override;
    void resized() override;

    KelDraggableToolbar& getToolbar() noexcept { return toolbar; }
    const juce::Identifier& getOrderKey() const noexcept { return orderKey; }

    // "TILT", "COMP", "LOFI", "RING" for ids 1 to 4, "----" otherwise.
    static juce::String captionFor (int itemId);

private:
    class ItemFactory : public juce::ToolbarItemFactory
    {
    public:
        explicit ItemFactory (FxOrderPanel2& owner) : panel (owner) {}

        void getAllToolbarItemIds (juce::Array<int>& ids) override;
        void getDefaultItemSet (juce::Array<int>& ids) override;
        juce::ToolbarItemComponent* createItem (int itemId) override;

    private:
        FxOrderPanel2& panel;
        juce::SharedResourcePointer<KelCLAF_Base> look;
    };

    juce::ValueTree trackNode() const;

    const int gridTrack;
    KelDraggableToolbar toolbar;
    ItemFactory factory { *this };
    juce::ValueTree tree;
    const juce::Identifier orderKey;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxOrderPanel2)
};

//==============================================================================
// What a draggable list shows and how its rows move: the rows' count and
// drawing, and a move of one row before or after another.
class DraggableListBoxItemData
{
public:
    virtual ~DraggableListBoxItemData() = default;
    virtual int getItemCount() = 0;
    virtual void drawItem (int row, juce::Graphics&, juce::Rectangle<int> area) = 0;
    virtual void moveItemBefore (int from, int to) = 0;
    virtual void moveItemAfter (int from, int to) = 0;
    virtual void removeItem (int) {}
    virtual void appendItem() {}
};

// One row of a draggable list: dragged, it carries "DraggableListBoxItem";
// a row dropped on its upper half moves before it, on its lower half after it.
class DraggableListBoxItem : public juce::Component,
                             public juce::DragAndDropTarget
{
public:
    static inline const juce::String dragDescription { "DraggableListBoxItem" };

    DraggableListBoxItem (juce::ListBox& list, DraggableListBoxItemData& data, int row);

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    int getRow() const noexcept { return row; }
    bool insertsAfter() const noexcept { return insertAfter; }
    bool insertsBefore() const noexcept { return insertBefore; }

protected:
    const int row;
    DraggableListBoxItemData& data;
    juce::ListBox& list;
    juce::MouseCursor savedCursor;
    bool insertAfter = false, insertBefore = false;

private:
    void updateInsertLine (juce::Point<int>);
};

class MyListComponent : public DraggableListBoxItem
{
public:
    using DraggableListBoxItem::DraggableListBoxItem;

    void paint (juce::Graphics& g) override { DraggableListBoxItem::paint (g); }
    void resized() override {}
};

// The effect order as a list of four draggable rows.
class FxOrderPanel : public KelGuiBase
{
public:
    FxOrderPanel();
    ~FxOrderPanel() override;

    void resized() override;

    int getRowHeight() const noexcept { return rowHeight; }
    juce::ListBox& getList() noexcept;
    DraggableListBoxItemData& getData() noexcept;

    // The rows' texts in their current order.
    juce::StringArray getOrder() const;

private:
    class OrderData;
    class ListModel;
    class DraggableList;

    juce::TextButton button;
    std::unique_ptr<OrderData> data;
    juce::SharedResourcePointer<KelCLAF_Base> look;
    std::unique_ptr<ListModel> model;
    std::unique_ptr<DraggableList> list;
    int rowHeight = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxOrderPanel)
};
