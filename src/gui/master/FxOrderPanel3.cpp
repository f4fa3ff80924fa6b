/*
 * Shows a stored effect order as toolbar items and writes it back after a drag. setTree keeps the
 * tree and loads the order, and the factory builds one captioned button for each item id in the
 * text. A requested save only starts a timer, whose callback turns the strip back into text and
 * sets the property. Loading must come first, because it also sets the key that the save needs.
 */
#include "gui/master/FxOrderPanel3.h"

#include "gui/look/KelControlProps.h"
#include "model/ModelKey.h"
#include "model/SamplerFxData.h"

namespace
{
const juce::Identifier fxOrderItemIdKey { "id" };
const juce::Identifier fxOrderStepModeTree { "stepmodetree" };
} // namespace

//==============================================================================
void FxOrderPanel3::DemoToolbarItemFactory::getAllToolbarItemIds (juce::Array<int>& ids)
{
    for (auto id : { 1, 2, 3, 4, (int) separatorBarId, (int) spacerId, (int) flexibleSpacerId })
        ids.add (id);
}

void FxOrderPanel3::DemoToolbarItemFactory::getDefaultItemSet (juce::Array<int>& ids)
{
    for (auto id : { 1, 2, 3, 4 })
        ids.add (id);
}

juce::String FxOrderPanel3::DemoToolbarItemFactory::captionFor (int itemId)
{
    // These ids are what the stored order text holds, so renumbering them would change what
    // existing orders mean.
    switch (itemId)
    {
        case 1: return "TILT";
        case 2: return "COMP";
        case 3: return "LOFI";
        case 4: return "DRIVE";
        default: return "----";
    }
}

juce::ToolbarItemComponent* FxOrderPanel3::DemoToolbarItemFactory::createItem (int itemId)
{
    // The toolbar that asks for the item takes ownership of it, so nothing here deletes it.
    auto* item = new CustomToolbarButton (itemId, captionFor (itemId));
    item->addListener (&panel);
    return item;
}

FxOrderPanel3::DemoToolbarItemFactory::CustomToolbarButton::CustomToolbarButton (int itemId, const juce::String& caption)
    : juce::ToolbarItemComponent (itemId, caption, true)
{
    setLookAndFeel (&look.get());
    setTooltip (tooltipText);

    getProperties().set (fxOrderItemIdKey, itemId);
    getProperties().set (kelprops::fontsize, (double) 0.9f);
    getProperties().set (kelprops::outlinecolor, "ffd0d0d0");

    setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00e0e0e0));
    setColour (juce::TextButton::buttonColourId, juce::Colour (0x00e0e0e0));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xffe0e0e0));
    setColour (juce::TextButton::textColourOnId, juce::Colour (0xffd0d0d0));
    setColour (juce::Toolbar::buttonMouseDownBackgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::Toolbar::buttonMouseOverBackgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::Toolbar::backgroundColourId, juce::Colours::transparentBlack);
}

FxOrderPanel3::DemoToolbarItemFactory::CustomToolbarButton::~CustomToolbarButton()
{
    // The look is a member and is released before the base component is destroyed, so the button
    // lets go of it first.
    setLookAndFeel (nullptr);
}

void FxOrderPanel3::DemoToolbarItemFactory::CustomToolbarButton::handleCommandMessage (int)
{
    // Every command, the framework's click message included, only marks the
    // item: an item of the order strip never clicks.
    setColour (juce::TextButton::buttonColourId, juce::Colour (0xffd7d7d7));
    repaint();
}

bool FxOrderPanel3::DemoToolbarItemFactory::CustomToolbarButton::getToolbarItemSizes (int, bool, int& preferredSize,
                                                                                     int& minSize, int& maxSize)
{
    // Sizes run along the strip, so here they are heights: four items prefer 400 pixels and can
    // shrink to 80 in all.
    preferredSize = 100;
    minSize = 20;
    maxSize = 500;
    return true;
}

//==============================================================================
FxOrderPanel3::FxOrderPanel3 (int unitIndex)
    : unit (juce::jlimit (0, maxUnits - 1, unitIndex))
{
    addAndMakeVisible (toolbar);
    toolbar.setColour (juce::Toolbar::backgroundColourId, juce::Colours::transparentBlack);
    toolbar.setEditingActive (true);
    toolbar.setVertical (true);
    toolbar.setStyle (juce::Toolbar::textOnly);
}

FxOrderPanel3::~FxOrderPanel3()
{
    stopTimer (saveTimer);
    // The factory is declared after the toolbar and is destroyed before it, so the items go while
    // the factory still exists.
    toolbar.clear();
}

void FxOrderPanel3::setTree (juce::ValueTree modelRoot)
{
    // A ValueTree is a handle to shared data, so a later save reaches the caller's own tree.
    tree = modelRoot;
    loadOrderFromTree();
}

void FxOrderPanel3::loadOrderFromTree()
{
    // Set even when the step mode node is missing, in which case the default order is shown.
    orderKey = ModelKeys::fxOrderKey (unit);

    auto text = defaultOrder;
    const auto stepMode = tree.getChildWithName (fxOrderStepModeTree);

    if (stepMode.isValid())
        text = stepMode.getProperty (orderKey, defaultOrder).toString();

    // For example, "TB:3 1 2 4" shows LOFI, TILT, COMP, DRIVE from top to bottom.
    toolbar.restoreFromString (factory, SamplerFxData::playedOrderText (text));
}

void FxOrderPanel3::requestOrderSave()
{
    startTimer (saveTimer, saveDelayMs);
}

void FxOrderPanel3::timerCallback (int timerId)
{
    if (timerId != saveTimer)
        return;

    // Timers repeat until stopped, so this makes the save happen once per request.
    stopTimer (saveTimer);

    auto stepMode = tree.getChildWithName (fxOrderStepModeTree);

    // Not undoable, like every edit of a bound control; an unchanged text
    // changes nothing, so dropping an item at its old place notifies no one.
    if (stepMode.isValid() && orderKey.isValid())
        stepMode.setProperty (orderKey, toolbar.toString(), nullptr);
}

void FxOrderPanel3::resized()
{
    // The lower limit of 0 keeps a tiny panel from giving a negative size: a height of 3 gives 0,
    // not -1.
    toolbar.setBounds (1, 2, juce::jmax (0, getWidth() - 2), juce::jmax (0, getHeight() - 4));
}
