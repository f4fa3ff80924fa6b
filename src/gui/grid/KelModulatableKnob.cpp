/*
 * Runs a knob that carries modulation slots, each holding a source number and an amount. A slot
 * keeps its source in a hidden slider and its amount in a visible one, both bound to the state
 * tree, and reports changes to the KelModulatableKnob around it. That knob writes them as
 * properties on its main slider and repaints. Sources are set by menu or by drag and drop, and
 * both ways end in setSource. Since a slot may exist before it has a processor above it, timers
 * retry until it can link to the shared hover and refresh values. The slot count should be set
 * before attachToTree, which binds only the slots in use.
 */
#include "gui/grid/KelModulatableKnob.h"

#include "gui/editor/EditorAccess.h"
#include "gui/grid/GridMainPanel.h"
#include "gui/look/KelControlProps.h"
#include "model/MasterData.h"

#include <cmath>

namespace
{
const juce::Identifier modSlotSourceKey { "modsrc" };
const juce::Identifier modSlotPolarityKey { "polindex" };
const juce::Identifier modSlotIndicatorKey { "indicator" };
const juce::Colour modSlotOutlineColour { 0xff454545 };
constexpr double modSlotLargestStoredSource = 1.0e6;

// Each channel c becomes 255 - (255 - c) × keep, the alpha kept.
juce::Colour modSlotLighter (juce::Colour c, float keep)
{
    // A keep of 0.5 halves the distance to white: a channel of 100 becomes 255 - 77.5, cut to 177.
    // A keep of 1 changes nothing.
    const auto lift = [keep] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) * keep); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}

juce::Identifier modKnobSlotKey (const char* stem, int slot, const char* tail = "")
{
    // Slots count from 0 but keys from 1: slot 0 gives "Mod1" for the stem "Mod", and
    // "mod1trkcolor" with a tail.
    return juce::Identifier (stem + juce::String (slot + 1) + tail);
}
} // namespace

//==============================================================================
FxKnob::FxKnob()
{
    // Any change of a modulation amount comes back through valueChanged and repaints the knob.
    for (auto& v : modAmount)
        v.addListener (this);
}

FxKnob::~FxKnob()
{
    for (auto& v : modAmount)
        v.removeListener (this);
}

double FxKnob::snapValue (double v, juce::Slider::DragMode)
{
    // The lower bound belongs to the snapping range and the upper one does not.
    return snapToCentre && snapLow <= v && v < snapHigh ? snapTarget : v;
}

void FxKnob::valueChanged (juce::Value&)
{
    repaint();
}

//==============================================================================
void FxModKnob::PopupSlider::mouseDown (const juce::MouseEvent& e)
{
    // A right click opens the source menu and stops here, so it never begins a drag of the amount.
    if (e.mods.isRightButtonDown())
    {
        if (auto* slot = findParentComponentOfClass<FxModKnob>())
            slot->showSourceMenu();
        return;
    }

    AniSlider::mouseDown (e);
}

double FxModKnob::PopupSlider::snapValue (double v, juce::Slider::DragMode)
{
    return v > 0.495 && v < 0.505 ? 0.5 : v;
}

//==============================================================================
FxModKnob::FxModKnob()
{
    addAndMakeVisible (amountSlider);
    amountSlider.setName ("Mod");
    amountSlider.setTooltip (amountTooltip);
    amountSlider.setLookAndFeel (&look.get());
    amountSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    amountSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // Angles run clockwise from the top, so the travel goes from 189 to 531 degrees: a turn of 342
    // degrees with a gap of 18 at the bottom.
    amountSlider.setRotaryParameters (1.05f * juce::MathConstants<float>::pi, 2.95f * juce::MathConstants<float>::pi, true);
    amountSlider.setRange (-1.0, 1.0);
    amountSlider.setColour (juce::Slider::trackColourId, juce::Colour (0xff87ceeb));
    amountSlider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff999999));
    amountSlider.setColour (juce::Slider::textBoxOutlineColourId, modSlotOutlineColour);
    amountSlider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff303030));
    // Each change of the amount, by hand, from the tree or from a cleared source, reaches the main
    // knob this way.
    amountSlider.onValueChange = [this] { tellKnobTheAmount(); };

    sourceSlider.setRange (0.0, modSlotLargestStoredSource, 1.0);

    // The slot has no parent yet, so this only gives it the look of an empty slot; nothing is
    // reported to a knob.
    updateModSource();
}

FxModKnob::~FxModKnob()
{
    // This relies on the timer ids being consecutive, with settleTimer the lowest and repaintTimer
    // the highest. A new id has to fall between them to be stopped here.
    for (int id = settleTimer; id <= repaintTimer; ++id)
        stopTimer (id);

    sourceSlider.getValueObject().removeListener (this);
    refreshValue.removeListener (this);
    hoverValue.removeListener (this);
    amountSlider.setLookAndFeel (nullptr);
}

void FxModKnob::attachToTree (juce::ValueTree tree, const juce::String& sourceKey, const juce::String& amountKey)
{
    // Cleared so that the first-refresh timer reads the source once more after a new binding.
    refreshedOnce = false;
    sourceSlider.getValueObject().removeListener (this);

    // The hidden source slider takes any whole number a state holds: held
    // to 0..14 it would turn a damaged 15 into source 14 and write that back.
    // Numbers outside 1..14 show and count as no source instead.
    binder->bindSlider (tree, sourceKey, 0.0f, { 0.0, modSlotLargestStoredSource, 1.0, 1.0 }, sourceSlider);
    binder->bindSlider (tree, amountKey, 0.0f, { -1.0, 1.0, 0.0, 1.0 }, amountSlider);

    sourceSlider.getValueObject().addListener (this);
    // Value listeners are normally told later, from the message loop, so the slot reads the newly
    // bound source at once instead of waiting for valueChanged.
    updateModSource();

    for (int id : { settleTimer, linkTimer, firstRefreshTimer })
        startTimer (id, 1000);

    tellKnobTheAmount();
    // Until this is set, the link timer keeps ticking without linking the slot.
    attached = true;
}

void FxModKnob::setSource (double source)
{
    // The slider is set synchronously and the slot refreshed directly, so label, colours and
    // polarity are right when this returns.
    sourceSlider.setValue (source, juce::sendNotificationSync);
    updateModSource();
}

void FxModKnob::setAmount (double amount)
{
    amountSlider.setValue (amount, juce::sendNotificationSync);
}

int FxModKnob::getSource() const
{
    const auto v = sourceSlider.getValue();
    // The value is limited before the cast. A stored 1000000 comes out as 1000, which is still no
    // source, and a non-finite value counts as 0.
    return std::isfinite (v) ? (int) juce::jlimit (-1.0, 1000.0, v) : 0;
}

int FxModKnob::polarityFor (int source, const MasterData& model, int track)
{
    // The track is held to 0..15, so a bad number picks the nearest record rather than reading
    // outside the array.
    const auto& record = model.gridTracks[(size_t) juce::jlimit (0, 15, track)];

    switch (ModSourceNames::pageFor (source))
    {
        // The test keeps a number that is no source away from the lookup, where source - 1 would
        // be meaningless.
        case 0: return ModSourceNames::isSource (source) ? ModSourceHover::trackSourcePolarity (source - 1) : 0;
        // The first source number of the page is taken off to get an index: source 5 reads lfo[0],
        // and on page 3 source 11 reads sampleHold[0].
        case 1: return record.lfo[(size_t) (source - 5)].flag ('e') ? 1 : 0;
        case 2: return 1;
        case 3: return record.sampleHold[(size_t) (source - 11)].flag ('d') ? 1 : 0;
        default: return 0;
    }
}

void FxModKnob::updateModSource()
{
    const int a = getSource();
    // A number outside 1..14 comes only from a damaged state: it shows and
    // counts as no source, and nothing is written back.
    const bool known = ModSourceNames::isSource (a);

    amountSlider.getProperties().set (modSlotSourceKey, names->shortLabel (a));

    // The default colour is fully transparent, and that is what the knob is told for a slot
    // without a source.
    juce::Colour group;

    if (known)
    {
        group = (*palette)[ModSourceNames::colourGroup (a)];
        amountSlider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        amountSlider.setColour (juce::Slider::trackColourId, group);
        amountSlider.setColour (juce::Slider::textBoxTextColourId, modSlotLighter (group, 0.7407407f));
        amountSlider.setColour (juce::Slider::textBoxBackgroundColourId, sourceBackground);
    }
    else
    {
        // An empty slot stays in place and keeps taking clicks and drops; only its track and text
        // are made transparent.
        amountSlider.setMouseCursor (juce::MouseCursor::NormalCursor);
        amountSlider.setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);
        amountSlider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::transparentBlack);

        // Clearing the source also zeroes the amount, and the synchronous notification passes that
        // to the knob. Only an exact 0 does so: a stored 15 leaves the amount untouched.
        if (a == 0 && amountSlider.getValue() != 0.0)
            amountSlider.setValue (0.0, juce::sendNotificationSync);
    }

    int polarity = 0;

    // Without a processor or model above the slot, the knob is told polarity 0 and the slider's
    // own polarity property keeps its last value.
    if (known)
        if (auto* processor = findProcessorAbove (*this); processor != nullptr && processor->masterData != nullptr)
        {
            polarity = polarityFor (a, *processor->masterData, gridTrack);
            amountSlider.getProperties().set (modSlotPolarityKey, polarity);
        }

    if (auto* knob = findParentComponentOfClass<KelModulatableKnob>())
    {
        knob->setTrackColour (slotIndex, group, polarity);
        knob->repaint();
    }

    amountSlider.repaint();
}

juce::PopupMenu FxModKnob::buildSourceMenu (bool withPanelItem) const
{
    juce::PopupMenu menu, track, sources;
    // Item ids are the source number plus one, because a menu returns 0 when dismissed. "Clear" is
    // 1, standing for source 0, and source 5 is item 6.
    menu.addItem (1, "Clear");

    for (int s = 1; s <= 4; ++s)
        track.addItem (s + 1, ModSourceNames::menuText (s));
    for (int s = 5; s <= ModSourceNames::numSources; ++s)
        sources.addItem (s + 1, ModSourceNames::menuText (s));

    menu.addSubMenu ("Track", track);
    menu.addSubMenu ("LFO/S&H/Env", sources);

    // The panel item is offered only for a slot with a source, as the page to open is derived from
    // that source.
    if (withPanelItem)
    {
        menu.addSeparator();
        menu.addItem (openPanelItem, "Open Mod Panel");
    }

    return menu;
}

void FxModKnob::showSourceMenu()
{
    auto* parent = getParentComponent();
    auto* editor = findEditorAbove (*this);

    if (editor == nullptr || ! isEnabled() || parent == nullptr || ! parent->isEnabled())
        return;

    // The menu scales with the editor: one 1010 wide and 700 high gets a menu at least 60 wide
    // with items 23 high.
    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth ((int) (0.06 * editor->getWidth()))
                             .withStandardItemHeight ((int) (0.033 * editor->getHeight()))
                             .withMaximumNumColumns (8)
                             .withTargetComponent (&amountSlider)
                             .withTargetScreenArea (amountSlider.getScreenBounds())
                             .withParentComponent (editor);

    // The menu answers later, when the slot may have been deleted, so the callback goes through a
    // safe pointer.
    buildSourceMenu (ModSourceNames::isSource (getSource()))
        .showMenuAsync (options, [safe = juce::Component::SafePointer<FxModKnob> (this)] (int result)
                        {
                            if (safe != nullptr)
                                safe->applyMenuResult (result);
                        });
}

void FxModKnob::applyMenuResult (int result)
{
    if (result == openPanelItem)
    {
        // The source is read again, since it may have changed while the menu was open.
        const int a = getSource();

        if (ModSourceNames::isSource (a))
            if (auto* main = findParentComponentOfClass<GridMainPanel>())
                main->showModulationArea (true, gridTrack, ModSourceNames::pageFor (a));
    }
    else if (result >= 1 && result <= ModSourceNames::numSources + 1)
    {
        // Undoes the offset of the menu ids: item 1 sets source 0 and item 6 sets source 5. A
        // dismissed menu returns 0 and does not get here.
        setSource ((double) (result - 1));
    }

    startTimer (repaintTimer, 100);
}

void FxModKnob::tellKnobTheAmount()
{
    // A slot outside a KelModulatableKnob has nobody to tell and does nothing.
    if (auto* knob = findParentComponentOfClass<KelModulatableKnob>())
        knob->setModAmount (slotIndex, amountSlider.getValue());
}

void FxModKnob::resized()
{
    amountSlider.setBounds (getLocalBounds());

    // A new size ends any blinking; the next change of the hovered source can start it again.
    if (isTimerRunning (settleTimer) || isTimerRunning (blinkTimer))
    {
        stopTimer (settleTimer);
        stopTimer (blinkTimer);
    }

    // Restarting a running timer changes its interval, so a resize on screen moves the link
    // attempts to every two seconds.
    if (isShowing())
        startTimer (linkTimer, 2000);
}

//==============================================================================
bool FxModKnob::isInterestedInDragSource (const SourceDetails& details)
{
    return isEnabled() && names->contains (details.description.toString());
}

void FxModKnob::itemDragEnter (const SourceDetails& details)
{
    if (! names->contains (details.description.toString()))
        return;

    // The cursor is hidden on both the dragged source and the slot; restoreOutline has to bring
    // back both, on exit and on drop alike.
    if (auto* source = details.sourceComponent.get())
        source->setMouseCursor (juce::MouseCursor::NoCursor);

    setMouseCursor (juce::MouseCursor::NoCursor);
    amountSlider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::white);
}

void FxModKnob::itemDragExit (const SourceDetails& details)
{
    if (names->contains (details.description.toString()))
        restoreOutline (details.sourceComponent.get());
}

void FxModKnob::itemDropped (const SourceDetails& details)
{
    // Only a source's handle carries one of the fourteen identifiers; any
    // other description changes nothing.
    const int k = names->indexOf (details.description.toString());

    // The index counts from 0 and sources from 1, so the first identifier sets source 1. An
    // unknown description gives a negative index.
    if (k >= 0)
        setSource ((double) (k + 1));

    restoreOutline (details.sourceComponent.get());
}

void FxModKnob::restoreOutline (juce::Component* source)
{
    amountSlider.setColour (juce::Slider::textBoxOutlineColourId, modSlotOutlineColour);
    setMouseCursor (juce::MouseCursor::NormalCursor);

    if (source != nullptr)
        source->setMouseCursor (juce::MouseCursor::NormalCursor);
}

//==============================================================================
void FxModKnob::linkTo (ModSourceHover& sources)
{
    // The listener comes off both values before they are pointed at the shared ones and goes back
    // on afterwards. From then on, a change of the shared refresh or hover value reaches this slot
    // through valueChanged.
    refreshValue.removeListener (this);
    hoverValue.removeListener (this);
    refreshValue.referTo (sources.modRefresh);
    hoverValue.referTo (sources.hoveredModSource);
    refreshValue.addListener (this);
    hoverValue.addListener (this);
    linked = true;
}

void FxModKnob::timerCallback (int timerId)
{
    switch (timerId)
    {
        case settleTimer:
            stopTimer (settleTimer);
            break;

        case blinkTimer:
        {
            // Blinking is started with a 10 ms wait, so the first flip is almost immediate; from
            // then on it repeats every 350 ms. The indicator goes 0, 1, 0 and so on.
            startTimer (blinkTimer, 350);
            auto& props = amountSlider.getProperties();
            props.set (modSlotIndicatorKey, 1 - (int) props.getWithDefault (modSlotIndicatorKey, 0));
            amountSlider.repaint();
            break;
        }

        case linkTimer:
            // Each tick tries again until the slot is visible, attached and below a processor.
            // After linking, the timer ends and a single further refresh follows 300 ms later.
            if (isVisible() && attached && ! linked)
                if (auto* processor = findProcessorAbove (*this))
                {
                    stopTimer (linkTimer);
                    linkTo (processor->modSources);
                    updateModSource();
                    startTimer (refreshTimer, 300);
                }
            break;

        case firstRefreshTimer:
            // This refresh waits for the slot to become visible and happens once per attachToTree.
            if (refreshedOnce)
            {
                stopTimer (firstRefreshTimer);
            }
            else if (isVisible())
            {
                stopTimer (firstRefreshTimer);
                updateModSource();
                refreshedOnce = true;
            }
            break;

        case refreshTimer:
            stopTimer (refreshTimer);
            updateModSource();
            break;

        case repaintTimer:
            stopTimer (repaintTimer);
            repaint();
            break;

        default:
            break;
    }
}

void FxModKnob::valueChanged (juce::Value& v)
{
    // One listener serves three values, and the shared source behind each tells them apart. A
    // change of source also sends the amount again, so the knob has both for the slot.
    if (v.refersToSameSourceAs (sourceSlider.getValueObject()))
    {
        updateModSource();
        tellKnobTheAmount();
    }
    else if (v.refersToSameSourceAs (refreshValue))
    {
        updateModSource();
    }
    else if (v.refersToSameSourceAs (hoverValue))
    {
        followHoveredSource();
    }
}

void FxModKnob::followHoveredSource()
{
    auto* parent = getParentComponent();
    if (! isEnabled() || parent == nullptr || ! parent->isEnabled())
        return;

    const int a = getSource();

    if (! ModSourceNames::isSource (a))
    {
        stopTimer (blinkTimer);
        return;
    }

    // The hovered number counts from 0, with a negative one for none: 4 stands for source 5, and
    // -1 matches no slot.
    const int h = hoverValue.getValue().toString().getIntValue();
    const int hovered = h >= 0 ? h + 1 : -1;

    if (hovered == a)
    {
        startTimer (blinkTimer, 10);
        return;
    }

    stopTimer (blinkTimer);

    // The blink may have stopped with the indicator lit, so it is put out here; otherwise the slot
    // would stay marked.
    if ((int) amountSlider.getProperties().getWithDefault (modSlotIndicatorKey, 0) == 1)
    {
        amountSlider.getProperties().set (modSlotIndicatorKey, 0);
        amountSlider.repaint();
    }
}

//==============================================================================
KelModulatableKnob::KelModulatableKnob()
{
    addAndMakeVisible (mainKnob);
    mainKnob.setName ("----");
    mainKnob.setTooltip ("Nothing");
    mainKnob.setLookAndFeel (&numboxLook.get());
    mainKnob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    mainKnob.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // The travel runs from 225 to 495 degrees clockwise from the top, a turn of 270 with a gap of
    // 90 at the bottom.
    mainKnob.setRotaryParameters (1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);
    mainKnob.setRange (0.0, 1.0);
    mainKnob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    mainKnob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff000000));
    mainKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
    mainKnob.setColour (juce::Slider::thumbColourId, juce::Colour (0x30d0d0d0));
    mainKnob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff707070));
    mainKnob.setColour (juce::Slider::trackColourId, juce::Colour (0x00e4007f));
    mainKnob.getProperties().set (kelprops::fontface, "Medium");
    mainKnob.getProperties().set (kelprops::fontsize, (double) 0.62f);
    mainKnob.setVelocityModeParameters (1.0, 1, velocityOffset, true, juce::ModifierKeys::ctrlAltCommandModifiers);

    // The indices must be in place before a slot reports anything, as setModAmount and
    // setTrackColour build their property names from them.
    for (int i = 0; i < maxSlots; ++i)
        slots[(size_t) i].slotIndex = i;

    // Passing the default count through the setter limits it, adds the slots as children and lays
    // them out.
    setNumSlots (numSlots);
}

KelModulatableKnob::~KelModulatableKnob()
{
    mainKnob.setLookAndFeel (nullptr);
}

void KelModulatableKnob::setNumSlots (int count)
{
    numSlots = juce::jlimit (1, maxSlots, count);

    // Slots beyond the count are only taken out of the component tree; the objects stay and can be
    // shown again by a higher count.
    for (int i = 0; i < maxSlots; ++i)
    {
        auto& slot = slots[(size_t) i];

        if (i < numSlots)
            addAndMakeVisible (slot);
        else
            removeChildComponent (&slot);
    }

    resized();
}

void KelModulatableKnob::setGridTrack (int track)
{
    // Slots not in use get the track too, so one shown later already has the right number.
    for (auto& slot : slots)
        slot.setGridTrack (track);
}

void KelModulatableKnob::attachToTree (juce::ValueTree tree, const juce::String& parameterId, float defaultValue,
                                       juce::NormalisableRange<double> range)
{
    binder->bindSlider (tree, parameterId, defaultValue, range, mainKnob);

    // Each slot uses two numbered keys after the parameter's own, source first and amount second:
    // for a parameter "x", slot 0 binds "x1" and "x2" and slot 1 binds "x3" and "x4".
    for (int i = 0; i < numSlots; ++i)
        slots[(size_t) i].attachToTree (tree, parameterId + juce::String (2 * i + 1), parameterId + juce::String (2 * i + 2));
}

void KelModulatableKnob::setValue (double value)
{
    mainKnob.setValue (value, juce::sendNotificationSync);
}

void KelModulatableKnob::setModAmount (int slot, double amount)
{
    if (! juce::isPositiveAndBelow (slot, maxSlots))
        return;

    const auto a = (float) amount;
    float shaped = 0.0f;

    // The curve is applied to the size of the amount and the sign put back, so -0.5 gives exactly
    // the opposite of 0.5. Zero stays zero without asking the curve.
    if (a > 0.0f)
        shaped = curves->curve1 (a);
    else if (a < 0.0f)
        shaped = -curves->curve1 (-a);

    mainKnob.getProperties().set (modKnobSlotKey ("Mod", slot), (double) shaped);
    mainKnob.repaint();
}

void KelModulatableKnob::setTrackColour (int slot, juce::Colour colour, int polarity)
{
    if (! juce::isPositiveAndBelow (slot, maxSlots))
        return;

    // The colour is stored as hexadecimal ARGB text. Nothing is repainted here; updateModSource
    // repaints the knob after the call.
    mainKnob.getProperties().set (modKnobSlotKey ("mod", slot, "trkcolor"), juce::String::toHexString ((int) colour.getARGB()));
    mainKnob.getProperties().set (modKnobSlotKey ("polindex", slot), polarity);
}

KelModulatableKnob::Layout KelModulatableKnob::layoutFor (int w, int h, const Options& o)
{
    Layout l;

    if (! o.proportionalLayout)
    {
        const int W = juce::jmax (w - 2, 0), H = juce::jmax (h - 2, 0);

        if (! o.slotsBeside)
        {
            // Slots below the knob: a size of 62 by 82 with a slot size of 0.3 gives slots of 24
            // and a knob 55 high, one pixel above them. The gap is a third of the spare width, 3,
            // so the slots start at x 5 and 32.
            const int s = juce::jmin ((int) ((float) H * o.slotSize), H);
            l.knob = { 1, 1, W, H - s - juce::jmin (1, H - s) };
            const int g = (int) ((float) (W - 2 * s) * 0.333333f);
            const int x0 = 1 + (W - 2 * s - g) / 2;
            l.slots[0] = { x0, H - s + 1, s, s };
            if (o.numSlots == 2)
                l.slots[1] = { x0 + s + g, H - s + 1, s, s };
        }
        else
        {
            // The same layout turned sideways: the slot size is a share of the width, and the
            // slots stand one above the other at the right edge.
            const int s = juce::jmin ((int) ((float) W * o.slotSize), W);
            l.knob = { 1, 1, W - s - juce::jmin (1, W - s), H };
            const int g = (int) ((float) (H - 2 * s) * 0.333333f);
            const int y0 = 1 + (H - 2 * s - g) / 2;
            l.slots[0] = { W - s + 1, y0, s, s };
            if (o.numSlots == 2)
                l.slots[1] = { W - s + 1, y0 + s + g, s, s };
        }

        return l;
    }

    if (o.numSlots == 2 && o.slotsBeside)
    {
        const float fw = (float) w, fh = (float) h;
        // For 100 by 100 the slots are 30 square, and the 40 left over are split into near-equal
        // thirds, which puts them at about 13 and 57.
        const float m = juce::jmin (fw, 0.3f * fh);
        const float free = fh - 2.0f * m;
        const float gap = free * 0.3333f;
        const float y0 = (free - gap) / 2.0f;

        for (int i = 0; i < 2; ++i)
            l.slots[(size_t) i] = juce::Rectangle<float> (fw - m, i == 0 ? y0 : y0 + m + gap, m, m).toNearestInt();

        // The gap beside the slots is 15% of their size. In the 100 by 100 case label and knob are
        // 65.5 wide before rounding.
        const float W = (fw - m) - juce::jmin (fw - m, 0.15f * m);
        l.label = juce::Rectangle<float> (0.0f, 0.0f, W, 0.4f * fh).toNearestInt();
        l.knob = juce::Rectangle<float> (0.0f, 0.44f * fh, W, 0.56f * fh).toNearestInt();
        l.placesLabel = true;
    }
    else if (o.numSlots == 2)
    {
        // For 110 by 101 the slot band is 47 high and the knob gets 49 of the 54 above it. The
        // slots, 41 wide with 13 between them, start at x 7 and 61.
        const int L = juce::jmin ((int) (0.47f * (float) h), h);
        const int R = h - L;
        const int e = juce::jmin (L, 4);
        l.knob = { 0, 0, w, juce::jmin ((int) (0.92f * (float) R), R) };
        const int sw = (int) (0.38f * (float) w);
        const int gx = (int) (0.12f * (float) w);
        const int x0 = (int) ((float) (w - 2 * sw - gx) * 0.5f);
        for (int i = 0; i < 2; ++i)
            l.slots[(size_t) i] = { x0 + i * (sw + gx), R + e, sw, L - e };
    }
    else if (o.numSlots == 1)
    {
        // The single slot is slightly wider than high. For 120 by 40 it takes 43, and the knob
        // gets 73 of the 77 left, with the rest as a gap.
        const int sw = juce::jmin ((int) (1.08f * (float) h), w);
        l.knob = { 0, 0, juce::jmin ((int) ((float) (w - sw) * 0.95f), w - sw), h };
        l.slots[0] = { w - sw, 0, sw, h };
    }

    return l;
}

void KelModulatableKnob::resized()
{
    const auto l = layoutFor (getWidth(), getHeight(), { slotSize, slotsBeside, numSlots, proportionalLayout });

    // A count with no layout of its own places nothing.
    if (proportionalLayout && numSlots == 3)
        return;

    mainKnob.setBounds (l.knob);

    // Only the layout with two slots beside the knob places the label; in the others its bounds
    // stay as they were.
    if (l.placesLabel)
        label.setBounds (l.label);

    for (int i = 0; i < numSlots; ++i)
        slots[(size_t) i].setBounds (l.slots[(size_t) i]);
}

void KelModulatableKnob::enablementChanged()
{
    const bool enabled = isEnabled();

    for (int i = 0; i < numSlots; ++i)
        slots[(size_t) i].setEnabled (enabled);

    if (hideKnobWhenDisabled == 1)
        mainKnob.setVisible (enabled);

    // A disabled knob that remains visible ignores the mouse, and so do its child components.
    mainKnob.setInterceptsMouseClicks (enabled, enabled);
}
