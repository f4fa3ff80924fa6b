/*
 * Edits one step-effect slot and keeps its controls in line with the slot's properties in the step
 * tree. A choice in the menu goes through chooseType, which writes the type and its defaults to
 * the tree; a type that arrives through the tree goes through showStoredType, which leaves the
 * values alone. Both paths end in presentShownType, which names, enables and texts the controls
 * after shownType. The knob texts depend on the switches too, so a switch change also refreshes
 * them. Without a valid step tree the unit works from its controls alone.
 */
#include "gui/lanes/FxUnit.h"

#include "core/ValueTextHelpers.h"
#include "dsp/ExpTaper.h"
#include "dsp/FxSyncRates.h"
#include "gui/look/KelControlProps.h"
#include "gui/look/KelFonts.h"
#include "gui/master/MasterControlSetup.h"
#include "gui/widgets/KelSetupSteps.h"
#include "model/ModelValues.h"

#include <cmath>

namespace
{
constexpr int fxUnitKnobPitch = 46;
// Indexed by slot without a check; the constructor's clamp to 0..3 keeps the index valid.
constexpr const char* fxUnitSlotPrefixes[] = { "B_C_M_", "B_C_N_", "B_C_O_", "B_C_P_" };

// Comb delay ranges in seconds, short and long.
constexpr double fxUnitCombLow = 0.001, fxUnitCombShortHigh = 0.03504, fxUnitCombLongHigh = 0.30032;

juce::String fxUnitNumber (double number)
{
    return juce::String (number);
}

// Passes on whether x lies above the middle, where the centred ranges cross zero. Negative numbers
// already carry their own minus.
juce::String fxUnitSign (double x)
{
    return ValueTextHelpers::plusAbove (x > 0.5);
}

// Note-length and rate lists are indexed by the value scaled in single
// precision and truncated, as the engines pick them.
juce::String fxUnitNoteLength (double x)
{
    // The index runs from 0 at x = 0 to 19 at x = 1. With a factor of 19.5 the last entry is
    // reached from about x = 0.974, not only at the very end.
    return FxSyncRates::noteDelayLabel ((int) ((float) x * 19.5f));
}

juce::String fxUnitSyncRate (double x)
{
    // Same scheme with indices 0 to 25.
    return FxSyncRates::fxSyncRateLabel ((int) ((float) x * 25.5f));
}

juce::String fxUnitMilliseconds (double x, double span, double offset)
{
    // The value is cut to whole milliseconds. With the Delay's span of 1000.5 and offset of 1, a
    // taper of 0 gives 1 ms and a taper of 1 gives floor (1001.5) = 1001 ms.
    return fxUnitNumber (std::floor (expTaper20 (x) * span + offset)) + " ms";
}

// Reads a stored value as a 0..1 position. The finite test has to be there because a NaN passes
// through jlimit unchanged; infinities take the fallback too instead of being clamped.
double fxUnitFraction (const juce::var& value, double fallback)
{
    const auto v = (double) ModelValues::propertyAsFloat (value);
    return value.isVoid() || ! std::isfinite (v) ? fallback : juce::jlimit (0.0, 1.0, v);
}

// Slot 0 with item 'b' gives "B_C_M_b". The slot must be 0 to 3.
juce::Identifier fxUnitKey (int slot, char item)
{
    return juce::String (fxUnitSlotPrefixes[slot]) + juce::String::charToString ((juce::juce_wchar) item);
}

// Turns the -1 of an absent control into 0, a value its slider can hold.
double fxUnitClampedDefault (float tableDefault)
{
    return juce::jlimit (0.0, 1.0, (double) tableDefault);
}
} // namespace

// Handles just the knobs whose text differs from the effect family's; every other combination
// breaks out of the switch and ends at the default text. Knobs count from 1 here, switches from 0.
juce::String fxUnitKnobText (int typeCode, int knob, double x, const std::array<bool, 4>& switches)
{
    // Replaces NaN and infinities first, since the list lookups below convert x to an integer.
    x = std::isfinite (x) ? juce::jlimit (0.0, 1.0, x) : 0.0;
    // Meaningful only for types whose first switch is "Sync". For the Comb the same switch is the
    // "Long" of knob 1.
    const bool synced = switches[0];

    switch (typeCode)
    {
        case 2:   // Delay
            if (knob == 1)
                return synced ? fxUnitNoteLength (x) : fxUnitMilliseconds (x, 1000.5, 1.0);
            break;

        case 5:   // Comb
            // Each delay knob has its own "Long" switch: knob 1 reads switch 0 and knob 2 reads
            // switch 1.
            if (knob == 1 || knob == 2)
            {
                const double high = switches[(size_t) (knob - 1)] ? fxUnitCombLongHigh : fxUnitCombShortHigh;
                const double seconds = fxUnitCombLow + (high - fxUnitCombLow) * expTaper20 (x);
                // Cuts to hundredths of a millisecond without rounding: 0.012345 s becomes 1234.5,
                // then 1234, and reads 12.34 ms.
                return fxUnitNumber (std::floor (seconds * 100000.0) * 0.01) + " ms";
            }
            // Runs from -100 to 100 with zero in the middle: x = 0.75 gives 50 and x = 0.25 gives
            // -50.
            if (knob == 4)
                return fxUnitSign (x) + fxUnitNumber (std::floor (200.0 * x - 100.0));
            break;

        case 6:   // Tre/Pan
            // The free rate rises exponentially. At x = 0 the floor yields 5, which is 0.05 after
            // scaling; at x = 1 it yields 1001, which is 10.01.
            if (knob == 1)
                return synced ? fxUnitSyncRate (x)
                              : ValueTextHelpers::rateText (std::floor ((std::pow (96.0, x) - 1.0) / 95.0 * 996.0 + 5.0) * 0.01);
            break;

        case 7:   // SVF
            // Sweeps from 20.05 to 22001 on a logarithmic scale, so x = 0.5 is the geometric mean
            // and reads 664.1 Hz. From 1000 up, the text changes to kHz with two decimals.
            if (knob == 1)
            {
                const double low = std::log (20.05);
                const double f = std::exp (low + (std::log (22001.0) - low) * x);
                return f < 1000.0 ? fxUnitNumber (std::floor (10.0 * f) / 10.0) + " Hz"
                                  : fxUnitNumber (std::floor (f / 10.0) / 100.0) + " kHz";
            }
            break;

        case 8:   // Formant
            if (knob == 4)
                return fxUnitSign (x) + fxUnitNumber (std::floor (20.0 * x - 10.0)) + "dB";
            break;

        case 9:   // Lofi
            // Gives the whole numbers 1 to 3: x = 0.5 makes 1.45, cut to 1, and reads 2. The
            // factor 2.9 keeps x = 1 from reaching a fourth value.
            if (knob == 3)
                return juce::String ((int) (2.9 * x) + 1);
            break;

        case 11:  // Pulse Mod
            // Covers -12 to 12 dB in whole steps; x = 0.75 reads as 6 with its sign.
            if (knob == 4)
                return fxUnitSign (x) + fxUnitNumber (std::floor (24.0 * x - 12.0)) + "dB";
            break;

        case 12:  // Ring Mod
            if (knob == 2)
                return fxUnitSign (x) + fxUnitNumber (std::floor (200.0 * x - 100.0)) + "Hz";
            if (knob == 3)
                return fxUnitSign (x) + fxUnitNumber (std::floor (24.0 * x - 12.0)) + "dB";
            break;

        case 15:  // Tape Stop
            if (knob == 1)
                return synced ? fxUnitNoteLength (x) : fxUnitMilliseconds (x, 3999.5, 5.0);
            break;

        // Both types share one time range, so they share this text as well.
        case 16:  // Reverse
        case 17:  // Repeat
            if (knob == 1)
                return synced ? fxUnitNoteLength (x) : fxUnitMilliseconds (x, 996.5, 5.0);
            break;

        default:
            break;
    }

    return EffectParamText::defaultKnob (typeCode, knob).text (x);
}

//==============================================================================
FxUnit::FxUnit (int slotIndex, juce::Colour colour)
    : slot (juce::jlimit (0, 3, slotIndex)),
      slotColour (colour),
      typeKey (fxUnitKey (slot, 'b')),
      mixKey (fxUnitKey (slot, 'k'))
{
    // The type and mix keys were already built from slot in the initialiser list, which works only
    // while slot is declared before them in the class.
    for (int k = 0; k < numControls; ++k)
    {
        switchKeys[(size_t) k] = fxUnitKey (slot, (char) ('c' + k));
        knobKeys[(size_t) k] = fxUnitKey (slot, (char) ('g' + k));
    }

    // Added before any control so that they stay behind them. They ignore the mouse, and clicks go
    // to the controls or the unit itself.
    for (auto* path : { &background, &badge, &digit, &digitOverlay })
    {
        path->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (path);
    }

    background.setFill (slotColour.withAlpha ((juce::uint8) 0x1f));
    badge.setFill (slotColour.withAlpha ((juce::uint8) 0x33));
    digit.setFill (slotColour.brighter (0.2f));
    digitOverlay.setFill (slotColour.withAlpha ((juce::uint8) 0x4c));

    // Type menu.
    addAndMakeVisible (typeMenu);
    // The item id is the type code, which lets getSelectedId() be passed straight to chooseType.
    for (const auto& item : FxTypeLabelTable::menuItems())
        typeMenu.addItem (item.text, item.typeCode);
    typeMenu.setTooltip ("Selects the FX type");
    typeMenu.getProperties().set (kelprops::fontsize, (double) 0.65f);
    typeMenu.getProperties().set (kelprops::arrowsize, (double) 0.09f);
    typeMenu.setLookAndFeel (&menuLook.get());
    const auto menuBackground = slotColour.withAlpha ((juce::uint8) 0x26);
    typeMenu.setColour (juce::ComboBox::backgroundColourId, menuBackground);
    typeMenu.setColour (juce::ComboBox::outlineColourId, menuBackground);
    typeMenu.setColour (juce::ComboBox::textColourId, slotColour);
    typeMenu.setColour (juce::ComboBox::arrowColourId, slotColour.withAlpha ((juce::uint8) 0x99));
    typeMenu.baseColour = menuBackground;
    typeMenu.amount = 0.09f;
    // Only the user's own choices reach this: the tree's changes select
    // their item without notification.
    typeMenu.onChange = [this] { chooseType (typeMenu.getSelectedId()); };

    // Switches.
    const auto on = slotColour.brighter (0.1f), off = slotColour.darker (1.2f);
    for (auto& toggle : toggles)
    {
        setupTextButton (toggle, "--", true, 0.82f, 1.0f, on, off, (*palette)[24], on, *this);
        toggle.getProperties().set (kelprops::fontface, "Medium");
        toggle.onColour = on;
        toggle.offColour = off;
        toggle.onAmount = 0.5f;
        toggle.offAmount = 0.09f;
        toggle.setTooltip ("Toggles the button states");
        toggle.setLookAndFeel (&toggleLook.get());
        // Off until presentShownType finds that the type has this switch; the knobs start the same
        // way.
        toggle.setEnabled (false);
        // A bound switch reaches the texts through the tree as well; this
        // covers a unit that is not bound.
        toggle.onClick = [this] { refreshKnobTexts(); };
    }

    // Knobs.
    for (auto& knob : knobs)
    {
        setupRotaryKnobWithTextBox (knob, "--", slotColour, slotColour, slotColour, 0.9f, *this);
        knob.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 42, 16);
        knob.setColour (juce::Slider::trackColourId, slotColour);
        knob.setTooltip ("Controls the parameter value");
        knob.setLookAndFeel (&knobLook.get());
        knob.setEnabled (false);
    }

    // Mix.
    setupRotaryKnobWithTextBox (mix, "Mix", slotColour, slotColour, slotColour, 0.9f, *this);
    mix.setSliderStyle (juce::Slider::LinearVertical);
    mix.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    mix.setColour (juce::Slider::trackColourId, slotColour);
    mix.setColour (juce::Slider::rotarySliderOutlineColourId, slotColour.darker (1.7f));
    mix.setTooltip ("Adjusts the mix balance");
    mix.setLookAndFeel (&mixLook.get());
    mix.textFromValueFunction = [] (double v) { return EffectParamText::percentText (v); };

    setupLabel (mixCaption, "Mix", slotColour, 0.75f, "Medium", juce::Justification::centred, *this);
    mixCaption.setLookAndFeel (&captionLook.get());

    // shownType is still bypass here, so a new unit starts with its switches, knobs and mix
    // disabled.
    presentShownType();
}

FxUnit::~FxUnit()
{
    // Stops tree changes from calling into a unit that is being taken apart.
    stepTree.removeListener (this);

    // The looks are shared with other components, so each control drops its pointer before this
    // unit gives up its hold on them.
    typeMenu.setLookAndFeel (nullptr);
    for (auto& toggle : toggles)
        toggle.setLookAndFeel (nullptr);
    for (auto& knob : knobs)
        knob.setLookAndFeel (nullptr);
    mix.setLookAndFeel (nullptr);
    mixCaption.setLookAndFeel (nullptr);
}

// Can be called again for a new root. The order matters: the old listener goes first, then the
// keys are bound, and listening starts only once missing keys have been filled in.
void FxUnit::setTree (juce::ValueTree root)
{
    stepTree.removeListener (this);
    stepTree = root.getChildWithName ("stepmodetree");

    // The invalid stepTree left behind is what tells chooseType and switchStates that the unit is
    // unbound.
    if (! stepTree.isValid())
        return;

    if (! stepTree.hasProperty (typeKey))
        stepTree.setProperty (typeKey, FxTypeLabelTable::bypassType, nullptr);

    // The stored type is needed this early only to find the fallback for a missing mix.
    const int stored = ModelValues::readInteger (stepTree, typeKey, FxTypeLabelTable::bypassType);
    const auto& row = table->row (stored);

    for (int k = 0; k < numControls; ++k)
    {
        binder->bindButton (stepTree, switchKeys[(size_t) k], false, toggles[(size_t) k]);

        const auto& knobKey = knobKeys[(size_t) k];
        // The default handed over is the stored value itself, clamped, when it is usable, and 0.5
        // when it is missing or not finite.
        binder->bindSlider (stepTree, knobKey, (float) fxUnitFraction (stepTree[knobKey], 0.5),
                            juce::NormalisableRange<double> (0.0, 1.0), knobs[(size_t) k]);
    }

    // A missing mix starts from the type's own default, 0.3 for Delay, and from 0 for a type
    // without a mix.
    binder->bindSlider (stepTree, mixKey, (float) fxUnitFraction (stepTree[mixKey], fxUnitClampedDefault (row.mixDefault)),
                        juce::NormalisableRange<double> (0.0, 1.0), mix);

    // Listening starts after the binding, so the defaults written above do not each trigger an
    // update; the one call below shows the final state.
    stepTree.addListener (this);
    showStoredType();
}

void FxUnit::chooseType (int typeCode)
{
    // Also catches the id 0 that a combo box returns when nothing is selected.
    if (! FxTypeLabelTable::isTypeCode (typeCode))
        return;

    const auto& row = table->row (typeCode);

    // Unbound, so the controls themselves hold the values. They are set silently, and shownType is
    // set before presentShownType reads it.
    if (! stepTree.isValid())
    {
        shownType = typeCode;
        typeMenu.setSelectedId (typeCode, juce::dontSendNotification);

        for (int k = 0; k < numControls; ++k)
        {
            toggles[(size_t) k].setToggleState (row.toggleStates[(size_t) k] == 1, juce::dontSendNotification);
            knobs[(size_t) k].setValue (fxUnitClampedDefault (row.knobDefaults[(size_t) k]), juce::dontSendNotification);
        }

        mix.setValue (fxUnitClampedDefault (row.mixDefault), juce::dontSendNotification);
        presentShownType();
        return;
    }

    // The tree is written directly rather than through the controls: a bound
    // control hears a change of its property a message later, so one that
    // changed just before could think its value already matched and skip
    // the write.
    stepTree.setProperty (typeKey, typeCode, nullptr);

    // The type was written first. The listener runs within that write, so shownType is already the
    // new type when the switch writes below refresh the knob texts.
    for (int k = 0; k < numControls; ++k)
    {
        stepTree.setProperty (switchKeys[(size_t) k], row.toggleStates[(size_t) k] == 1, nullptr);
        stepTree.setProperty (knobKeys[(size_t) k], fxUnitClampedDefault (row.knobDefaults[(size_t) k]), nullptr);
    }

    // Types without a mix run fully wet whatever is stored; 0 keeps the
    // slider at its floor while it is disabled.
    stepTree.setProperty (mixKey, fxUnitClampedDefault (row.mixDefault), nullptr);

    showStoredType();
}

void FxUnit::valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& property)
{
    // A ValueTree listener also hears changes in the tree's children, which do not concern this
    // unit.
    if (changed != stepTree)
        return;

    if (property == typeKey)
    {
        showStoredType();
        return;
    }

    // A switch can change what a knob's value means, for example from milliseconds to a note
    // length, though the value itself did not move. Knob and mix changes need nothing here.
    for (int k = 0; k < numControls; ++k)
        if (property == switchKeys[(size_t) k])
            refreshKnobTexts();
}

// Takes the type from the tree and writes nothing back, so a restored state keeps its knob values.
void FxUnit::showStoredType()
{
    const int stored = ModelValues::readInteger (stepTree, typeKey, FxTypeLabelTable::bypassType);

    // A code that names no type shows no item; the tables read as bypass.
    typeMenu.setSelectedId (stored, juce::dontSendNotification);
    shownType = FxTypeLabelTable::isTypeCode (stored) ? stored : FxTypeLabelTable::bypassType;
    presentShownType();
}

void FxUnit::presentShownType()
{
    const auto& row = table->row (shownType);

    for (int k = 0; k < numControls; ++k)
    {
        const auto i = (size_t) k;

        auto& toggle = toggles[i];
        // A default of 0 is an existing switch that is off; only -1 disables it.
        toggle.setEnabled (row.toggleStates[i] >= 0);
        toggle.setButtonText (row.toggleLabels[i]);

        auto& knob = knobs[i];
        knob.setEnabled (row.knobDefaults[i] >= 0.0f);
        knob.setName (row.knobLabels[i]);
        knob.getProperties().set (kelprops::center, row.knobCentred[i]);
        // A double click, or a single click with Alt held, returns the knob to the default of the
        // type now shown.
        knob.setDoubleClickReturnValue (true, fxUnitClampedDefault (row.knobDefaults[i]), juce::ModifierKeys::altModifier);
        // Reads shownType and the switches at the time of the call, so a later switch change needs
        // a text refresh but no new function. The knob is a member, so the captured pointer
        // outlives its use.
        knob.textFromValueFunction = [this, k] (double v) { return fxUnitKnobText (shownType, k + 1, v, switchStates()); };
        // Changing a component property does not redraw the component by itself.
        knob.repaint();
    }

    const bool hasMix = row.mixDefault >= 0.0f;
    mix.setEnabled (hasMix);
    mix.setDoubleClickReturnValue (true, fxUnitClampedDefault (row.mixDefault), juce::ModifierKeys::altModifier);
    mixCaption.setEnabled (hasMix);
    mixCaption.setText (hasMix ? "Mix" : "-", juce::dontSendNotification);

    // Sliders do not rebuild their text when the text function is replaced, so this must come
    // after the loop.
    refreshKnobTexts();
}

void FxUnit::refreshKnobTexts()
{
    for (auto& knob : knobs)
        knob.updateText();
}

std::array<bool, FxUnit::numControls> FxUnit::switchStates() const
{
    std::array<bool, numControls> states {};

    // The tree is ahead of the bound switches, which hear it a message later.
    for (int k = 0; k < numControls; ++k)
        states[(size_t) k] = stepTree.isValid() ? ModelValues::readFlag (stepTree, switchKeys[(size_t) k], 0.0f)
                                                : toggles[(size_t) k].getToggleState();

    return states;
}

void FxUnit::resized()
{
    const int W = getWidth(), H = getHeight();
    const auto nonNegative = [] (int v) { return juce::jmax (0, v); };

    juce::Path backgroundShape;
    backgroundShape.addRectangle (getLocalBounds().toFloat());
    background.setPath (backgroundShape);

    // With W = 240 and H = 100 the badge is 23 by 18 and the menu runs from x = 43 to 220. In a
    // very small unit the sizes stop at 0 instead of going negative.
    const int bh = nonNegative (juce::jmin (H - 12, 18));
    const int bw = nonNegative (juce::jmin (W - 20, (int) (1.3 * bh)));
    const juce::Rectangle<float> badgeBox (10.0f, 6.0f, (float) bw, (float) bh);

    juce::Path badgeShape;
    if (! badgeBox.isEmpty())
        badgeShape.addRectangle (badgeBox);
    badge.setPath (badgeShape);

    juce::Path digitShape;
    if (! badgeBox.isEmpty())
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (juce::Font (typefaceForFaceName ("Medium")).withHeight (12.0f), juce::String (slot + 1),
                              badgeBox.getX(), badgeBox.getY(), badgeBox.getWidth(), badgeBox.getHeight(),
                              juce::Justification::centred, 1, 0.82f);
        glyphs.createPath (digitShape);
    }
    digit.setPath (digitShape);
    digitOverlay.setPath (digitShape);

    typeMenu.setBounds (bw + 20, 6, nonNegative (W - 40 - bw), bh);

    // Ends at H - 19, one pixel above the caption.
    mix.setBounds (W - 40, 32, 30, nonNegative (H - 51));
    mixCaption.setBounds (W - 40, H - 18, 30, 12);

    for (int k = 0; k < numControls; ++k)
    {
        // Columns of 46 px from x 10; the last takes what is left.
        const int x = 11 + fxUnitKnobPitch * k;
        // Columns are 44 wide with a gap of 2. At W = 180 the fourth starts at 149 and gets 31; a
        // column that starts beyond the edge gets 0.
        const int width = juce::jlimit (0, 44, W - x);
        // Ends at H - 23, one pixel above the switch below it.
        knobs[(size_t) k].setBounds (x, 32, width, nonNegative (H - 55));
        toggles[(size_t) k].setBounds (x, H - 22, width, 16);
    }
}
