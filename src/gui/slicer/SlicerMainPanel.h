#pragma once

#include "gui/look/KelBgComp.h"
#include "gui/slicer/SlicerDispPanel.h"
#include "gui/slicer/SlicerUnits.h"
#include "gui/widgets/KelGuiBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// The slicer area of the editor: the eight unit displays as the pages of a
// tabbed component whose tab bar is hidden; the unit selector chooses the
// page.
class SlicerMainPanel : public KelGuiBase
{
public:
    explicit SlicerMainPanel (const slicerunits::Thumbnails& thumbnails);
    ~SlicerMainPanel() override;

    // Binds every display to a (new) model root, units 0 to 7 in order.
    void setTree (juce::ValueTree model);

    // After a unit's sample changed: every display shows its file name again.
    void updateFileNames();

    // Reloads every display's slice points from the tree (after the
    // processor placed new ones).
    void reloadSlicePoints();

    // Shows the display of `unit`; anything outside 0..7 changes nothing.
    void showUnitTab (int unit);
    int getShownUnit() const { return tabs.getCurrentTabIndex(); }

    void resized() override;

    SlicerDispPanel& getDisplay (int unit) { return *displays[(size_t) juce::jlimit (0, 7, unit)]; }

    KelBgComp background;
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };

private:
    std::array<std::unique_ptr<SlicerDispPanel>, slicerunits::numUnits> displays;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlicerMainPanel)
};
