#pragma once

#include "gui/widgets/KelDraggableToolbar.h"
#include "gui/widgets/KelWidgetLooks.h"

// The order of one step track's four track effects (tilt EQ, compressor,
// lofi, drive), shown as a vertical strip of captioned items that the user
// drags into a new order. The order is stored per track as the toolbar's own
// state text, "TB:" and the item ids from top to bottom ("TB:1 2 3 4"), under
// "B_C_" + track letter + "_R_Z_a" of "stepmodetree".
class FxOrderPanel3 : public juce::Component,
                      public juce::Button::Listener,
                      public juce::MultiTimer,
                      public KelDraggableToolbar::Owner
{
public:
    static constexpr int saveTimer = 0;
    static constexpr int saveDelayMs = 50;
    static constexpr int maxUnits = 16;   // track letters "A" to "P"
    static inline const juce::String defaultOrder { "TB:1 2 3 4" };

    class DemoToolbarItemFactory : public juce::ToolbarItemFactory
    {
    public:
        explicit DemoToolbarItemFactory (FxOrderPanel3& owner) : panel (owner) {}

        void getAllToolbarItemIds (juce::Array<int>& ids) override;
        void getDefaultItemSet (juce::Array<int>& ids) override;
        juce::ToolbarItemComponent* createItem (int itemId) override;

        // One item of the strip: a caption its look draws; clicking it does
        // nothing (the strip is always in editing mode).
        class CustomToolbarButton : public juce::ToolbarItemComponent
        {
        public:
            static inline const juce::String tooltipText { "You can change the FX order by dragging" };

            CustomToolbarButton (int itemId, const juce::String& caption);
            ~CustomToolbarButton() override;

            void handleCommandMessage (int commandId) override;
            bool getToolbarItemSizes (int toolbarThickness, bool isVertical, int& preferredSize,
                                      int& minSize, int& maxSize) override;
            void paintButtonArea (juce::Graphics&, int, int, bool, bool) override {}
            void contentAreaChanged (const juce::Rectangle<int>&) override {}

        private:
            juce::SharedResourcePointer<kelwidgetlooks::ToolbarButton2> look;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomToolbarButton)
        };

        // "TILT", "COMP", "LOFI", "DRIVE" for ids 1 to 4; "----" otherwise.
        static juce::String captionFor (int itemId);

    private:
        FxOrderPanel3& panel;
    };

    explicit FxOrderPanel3 (int unitIndex);
    ~FxOrderPanel3() override;

    // Binds the panel to a model root and shows its stored order.
    void setTree (juce::ValueTree modelRoot);

    // Rebuilds the strip from the stored order, read by the data model's own
    // reader: a text that names no order (not "TB:" followed by the four ids
    // 1..4, each once) shows the default order, the one the chain then plays.
    // Reading never writes; the stored text stays until the user drags.
    void loadOrderFromTree();

    // Stores the strip's order 50 ms from now (restarted by every call).
    void requestOrderSave() override;

    void buttonClicked (juce::Button*) override {}
    void timerCallback (int timerId) override;
    void resized() override;

    KelDraggableToolbar& getToolbar() noexcept { return toolbar; }
    const juce::Identifier& getOrderKey() const noexcept { return orderKey; }

private:
    const int unit;
    KelDraggableToolbar toolbar;
    DemoToolbarItemFactory factory { *this };
    juce::ValueTree tree;
    juce::Identifier orderKey;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxOrderPanel3)
};
