/*
 * Builds and runs the quick panel of one track: knobs, switches, mode selectors and small displays
 * over a drawn backdrop. The constructor sets up the controls and their handlers, and setTree then
 * binds them to the "stepmodetree" child under keys made from the track and a short tail. Knob
 * changes start one-shot timers whose callbacks push the current knob values into the displays,
 * while switch changes enable an effect's controls or hide the ones a step control has taken over.
 * On resize the layout is computed first, then the controls are placed, and after that the texts
 * are fitted and the backdrop paths rebuilt.
 */
#include "gui/lanes/QuickPanel.h"

#include "core/ParamTable.h"
#include "core/SyncRateTable.h"
#include "gui/look/KelControlProps.h"
#include "gui/lanes/StepMode_StepPrmLane.h"
#include "gui/look/KelFonts.h"
#include "gui/widgets/KelSetupSteps.h"
#include "model/MasterData.h"

#include <cmath>

namespace
{
namespace qknob = QuickPanelKnobs;

// The constructor reads this by the index it uses for sectionCaptions, and resized() uses that
// same index for the layout's captions, so the three must keep one order.
const char* const quickSectionNames[] = { "PITCH/ETC", "AMP", "FILTER", "TILT", "COMP", "LOFI", "DRIVE" };

// Each effect: its power switch, tooltip and the knobs it enables.
struct QuickEffect
{
    // The end of the switch's tree key; bindSwitch() completes it with the track through keyFor().
    const char* powerTail;
    const char* tooltip;
    // Just the first numKnobs places count. The rest are filled with 0, which is itself a valid
    // knob index, so a loop over the whole array would also switch a knob that does not belong to
    // the effect.
    std::array<int, 6> knobs;
    int numKnobs;
};

// Indexed by tiltEffect, compEffect, lofiEffect and driveEffect, and by the same number as
// powerButtons, so the rows must stay in that order. A knob added to a row is bound in setTree()
// and enabled with the effect, provided numKnobs grows too.
const QuickEffect quickEffects[] = {
    { "R_A_a", "Tilt FX on/off",       { qknob::centre, qknob::tilt, qknob::q }, 3 },
    { "R_B_a", "Compressor FX on/off", { qknob::threshold, qknob::ratio, qknob::compAttack, qknob::compRelease, qknob::compGain, qknob::compMix }, 6 },
    { "R_C_a", "Lofi FX on/off",       { qknob::sampleRate, qknob::bitDepth, qknob::quality, qknob::lofiMix, qknob::highPass, qknob::lowPass }, 6 },
    { "R_D_a", "Drive FX on/off",      { qknob::drive, qknob::driveGain, qknob::driveMix }, 3 },
};

// The knobs of an effect, for range-for.
struct QuickEffectKnobs
{
    // A half-open range: last points one past the final knob, so equal pointers mean an empty
    // range.
    const int* first;
    const int* last;
    const int* begin() const noexcept { return first; }
    const int* end() const noexcept { return last; }
};

// The pointers lead into the static table and so stay valid after the return. The index is not
// checked here: callers pass one of the effect constants or check it first.
QuickEffectKnobs quickEffectKnobs (int effect)
{
    const auto& e = quickEffects[effect];
    // The tilt row has numKnobs 3, so the loop visits places 0, 1 and 2 and stops before the three
    // zero-filled ones.
    return { e.knobs.data(), e.knobs.data() + e.numKnobs };
}

// The knob whose control a step parameter's step control hides; -1 where the
// parameter has none here (C hides the "Reverse" button and its chance, which
// are handled apart).
constexpr int quickStepHidden[QuickPanel::numStepParameters] = {
    qknob::level, qknob::chance, -1, -1, -1, qknob::tune, qknob::pan, qknob::cutoff, qknob::hold, qknob::sendDelay, qknob::sendReverb
};
// Parameter 2 is the letter C in setTree(), where 'A' + 2 gives the mirror key tail "C_y". Its
// entry in the table above must stay -1, since stepControlChanged() handles it in a branch of its
// own.
constexpr int quickReverseParameter = 2;

// The column each knob sits in: the knobs of a column share one text size.
constexpr int quickKnobSection[qknob::numKnobs] = {
    QuickPanelLayout::pitchSection, QuickPanelLayout::pitchSection, QuickPanelLayout::pitchSection,   // tune, fine, chance
    QuickPanelLayout::pitchSection, QuickPanelLayout::ampSection, QuickPanelLayout::ampSection,       // rvrs prob, attack, hold
    QuickPanelLayout::ampSection, QuickPanelLayout::pitchSection, QuickPanelLayout::pitchSection,     // decay, pan, level
    QuickPanelLayout::filterSection, QuickPanelLayout::filterSection, QuickPanelLayout::filterSection,
    QuickPanelLayout::ampSection, QuickPanelLayout::ampSection,                                       // sends
    QuickPanelLayout::tiltSection, QuickPanelLayout::tiltSection, QuickPanelLayout::tiltSection,
    QuickPanelLayout::compSection, QuickPanelLayout::compSection, QuickPanelLayout::compSection,
    QuickPanelLayout::compSection, QuickPanelLayout::compSection, QuickPanelLayout::compSection,
    QuickPanelLayout::lofiSection, QuickPanelLayout::lofiSection, QuickPanelLayout::lofiSection,
    QuickPanelLayout::lofiSection, QuickPanelLayout::lofiSection, QuickPanelLayout::lofiSection,
    QuickPanelLayout::driveSection, QuickPanelLayout::driveSection, QuickPanelLayout::driveSection,
};

// The size each column starts from in fitTexts(), and so its upper limit: fitting can lower it but
// not raise it.
constexpr float quickValueTextSize = 0.58f;
constexpr float quickReverseTextSize = 0.75f, quickMakeupTextSize = 0.9f, quickDriveModeTextSize = 0.82f;

// A control's text size that fits its width, a few pixels kept free.
float quickFitted (const juce::StringArray& texts, float size, juce::Rectangle<int> area)
{
    // An area of 46 by 20 pixels leaves 40 by 18 for the text.
    return QuickPanelLayout::fittedTextSize (texts, "Medium", size, (float) area.getWidth() - 6.0f, (float) area.getHeight() - 2.0f);
}

// The timer that redraws the display a knob feeds; -1 for none.
int quickDisplayTimerOf (int knob)
{
    // The cases match what the refresh methods read: refreshCompDisplay() takes threshold and
    // ratio, so the compressor's other four knobs fall to the default. A knob that a refresh
    // method starts to read needs a case here, or turning it will not redraw the display.
    switch (knob)
    {
        case qknob::cutoff: case qknob::reso:                       return QuickPanel::filterTimer;
        case qknob::ampAttack: case qknob::hold: case qknob::decay: return QuickPanel::envelopeTimer;
        case qknob::centre: case qknob::tilt: case qknob::q:        return QuickPanel::tiltTimer;
        case qknob::threshold: case qknob::ratio:                   return QuickPanel::compTimer;
        case qknob::sampleRate: case qknob::bitDepth:               return QuickPanel::lofiTimer;
        default:                                   return -1;
    }
}

// The toggles of the panel ("Reverse", "Makeup") and the hidden step-control
// mirrors: a flat text plate that lights when on.
void quickSetupToggle (AniButton& button, const juce::String& text, float fontSize, juce::LookAndFeel& look,
                       const KelGuiPalette& palette, juce::Component& parent)
{
    // For "Reverse" and "Makeup" this font size lasts until the first resized(), when fitTexts()
    // replaces it with one that fits the button.
    setupTextButton (button, text, true, fontSize, 0.0f, palette[22], palette[23], palette[24], palette[25], parent);
    button.setLookAndFeel (&look);
    button.getProperties().set (kelprops::fontface, "Medium");
    button.getProperties().set ("istextdisp", true);
    button.getProperties().set (kelprops::curvefactor, 2.0);
    button.getProperties().set (kelprops::outlinecolor, "ff000000");
    button.onColour = palette[22];
    button.offColour = palette[23];
    button.onAmount = 0.6f;
    button.offAmount = 0.1f;
}
} // namespace

//==============================================================================
QuickPanel::QuickPanel (int trackIndex, MasterData& m)
    : track (juce::jlimit (0, 4, trackIndex)),
      model (m),
      orderPanel (track),
      compDisplay (track, m),
      filterDisplay (track, m)
{
    // The initialisers above pass on the clamped member (a trackIndex of 7 becomes 4), so track
    // has to be declared before orderPanel and the displays in the class.
    const auto& colours = *palette;

    // The backdrop lies under everything else.
    tabShape.setFill (juce::Colour (0xff999999));
    areaBackgrounds.setFill (colours[30]);
    headerBand.setFill (colours[30].darker (0.1f));
    gridLines.setFill (juce::Colour (0xff050505));
    labelStrips.setFill (colours[30].brighter (0.1f));
    trackNumber.setFill (juce::Colour (0xff101010));

    for (auto* path : { &tabShape, &areaBackgrounds, &headerBand, &gridLines, &labelStrips, &trackNumber })
    {
        // Later children lie in front of earlier ones, so the order of this list is the painting
        // order: the area fills first, the grid lines and strips over them, the track number on
        // top.
        addAndMakeVisible (*path);
        // The shapes are decoration: clicks on them go to whatever lies beneath.
        path->setInterceptsMouseClicks (false, false);
    }

    // Selectors, the order strip and the displays.
    addAndMakeVisible (filterTypeButton);
    addAndMakeVisible (lofiTypeButton);
    addAndMakeVisible (driveModeButton);

    for (int i = 0; i < ChoiceButtonBase::numChoices; ++i)
    {
        filterTypeButton.getButton (i).getProperties().set (kelprops::fontsize, 0.8);
        lofiTypeButton.getButton (i).getProperties().set (kelprops::fontsize, 0.9);
        // A starting size; fitTexts() sets the drive mode buttons again once they have bounds,
        // while the two sizes above stay as given.
        driveModeButton.getButton (i).getProperties().set (kelprops::fontsize, (double) quickDriveModeTextSize);
    }

    addAndMakeVisible (orderPanel);
    addAndMakeVisible (tiltDisplay);
    addAndMakeVisible (compDisplay);
    addAndMakeVisible (lofiDisplay);
    addAndMakeVisible (filterDisplay);
    addAndMakeVisible (envelopeGraph);

    // Labels and captions.
    for (auto [label, text] : { std::pair { &mainLabel, "MAIN" }, std::pair { &fxLabel, "TRK FX" } })
    {
        setupLabel (*label, text, juce::Colour (0xffc0c0c0), 0.9f, "Medium", juce::Justification::centred, *this);
        // The label refers to the look without owning it, which is why the destructor takes it
        // away again. Any control given a look in this constructor needs the same there.
        label->setLookAndFeel (&*verticalLabelLook);
    }

    for (size_t s = 0; s < sectionCaptions.size(); ++s)
    {
        auto& caption = sectionCaptions[s];
        setupLabel (caption, quickSectionNames[s], juce::Colour (0xffafafaf), 0.8f, "Medium", juce::Justification::centred, *this);
        caption.setColour (juce::Label::backgroundColourId, juce::Colour (0xff404040));
        caption.setLookAndFeel (&*captionLook);
    }

    // Knobs and their captions.
    for (int k = 0; k < qknob::numKnobs; ++k)
    {
        const auto& s = qknob::spec (k);
        auto& caption = knobCaptions[(size_t) k];
        setupLabel (caption, s.caption, juce::Colour (0xffd0d0d0), 0.9f, "Regular", juce::Justification::centredLeft, *this);
        caption.setLookAndFeel (&*boxLabelLook);
        // Captions let clicks through, so a caption that overlaps a knob's area does not block the
        // mouse.
        caption.setInterceptsMouseClicks (false, false);
    }

    // A second loop, so that all the knobs are added after all the captions and lie in front of
    // them.
    for (int k = 0; k < qknob::numKnobs; ++k)
    {
        const auto& s = qknob::spec (k);
        auto& knob = knobs[(size_t) k];
        setupRotaryKnob (knob, s.caption, colours[9], colours[10].brighter (0.1f), quickValueTextSize, *this);
        knob.setLookAndFeel (&*numboxLook);
        knob.setTooltip (s.tooltip);
        knob.getProperties().set (kelprops::biflag, s.bipolar);

        // The range is also given at binding; set here so an unbound panel
        // already reads sensibly.
        knob.setNormalisableRange ({ s.minimum, s.maximum, s.interval });
        // Set silently, and before onValueChange is assigned below, so building the panel starts
        // no display timer.
        knob.setValue (s.defaultValue, juce::dontSendNotification);

        // The text function is copied into the lambda because s is gone after this pass of the
        // loop; the taper is reached through this.
        knob.textFromValueFunction = [this, text = s.text] (double v) { return text (v, *taper); };

        auto& texts = knobTexts[(size_t) k];
        // Collects the texts fitTexts() measures: 17 evenly spaced values with both ends of the
        // range, duplicates dropped. A range of 0 to 1 is sampled at 0, 0.0625, 0.125 and so on up
        // to 1.
        for (int i = 0; i <= 16; ++i)
            texts.addIfNotAlreadyThere (s.text (s.minimum + (s.maximum - s.minimum) * i / 16.0, *taper));
        // The default may fall between two samples, so its text is added by itself.
        texts.addIfNotAlreadyThere (s.text (s.defaultValue, *taper));

        // Starting a timer that already runs resets its countdown, so during a quick drag the
        // display is redrawn once the values have rested for refreshDelayMs, not at each step.
        if (const int timer = quickDisplayTimerOf (k); timer >= 0)
            knob.onValueChange = [this, timer] { startTimer (timer, refreshDelayMs); };
    }

    // Buttons.
    quickSetupToggle (reverseButton, "Reverse", quickReverseTextSize, *flatButtonLook, colours, *this);
    reverseButton.setTooltip ("Reverses the trigger sound");
    reverseButton.onClick = [this] { updateReverseChanceVisibility(); };

    quickSetupToggle (makeupButton, "Makeup", quickMakeupTextSize, *flatButtonLook, colours, *this);
    makeupButton.setTooltip ("With on, the level of the output signal will be adjusted automatically");

    for (int e = 0; e < numEffects; ++e)
    {
        auto& power = powerButtons[(size_t) e];
        // The icon is lit while the effect is on.
        setupTextButton (power, "pwr", true, 0.7f, 4.0f, juce::Colour (0xffe5e5e5), juce::Colour (0xffd0d0d0),
                         juce::Colour (0xffe5e5e5), juce::Colour (0xff5a5a5a), *this);
        power.getProperties().set (kelprops::svgname, "pwr");
        power.getProperties().set (kelprops::scale, 0.99);
        power.setLookAndFeel (&*flatButtonLook);
        // The plate has the same colour and strength in both states, which leaves the icon to tell
        // on from off.
        power.onColour = power.offColour = juce::Colour (0xff606060);
        power.onAmount = power.offAmount = 0.09f;
        power.setTooltip (quickEffects[e].tooltip);
        power.onClick = [this, e] { updateTrackFxEnablement (e); };
    }

    // The mirrors of the lane chooser's step-control switches: never given a
    // size, they only carry the flags.
    for (int p = 0; p < numStepParameters; ++p)
    {
        auto& mirror = stepMirrors[(size_t) p];
        quickSetupToggle (mirror, "stp", 0.65f, *stepButtonLook, colours, *this);
        mirror.getProperties().set (kelprops::fontface, "SemiBold");
        mirror.getProperties().set (kelprops::svgname, "stp");
        // A click passes false and so may bring up the lane; the same change arriving through
        // valueChanged() passes true and does not.
        mirror.onClick = [this, p] { stepControlChanged (p, false); };
    }

    // Outside changes (a pattern switch, undo, another view) reach these
    // switches without a click.
    reverseButton.getToggleStateValue().addListener (this);
    // valueChanged() calls the same update methods as the click handlers. After a click both may
    // run, which does no harm, since the methods read the current state afresh.
    for (auto& b : powerButtons)
        b.getToggleStateValue().addListener (this);
    for (auto& b : stepMirrors)
        b.getToggleStateValue().addListener (this);

    // The filter type is kept in a slider of the selector and not in knobs, so the loop above does
    // not reach it and it needs its own link to the filter timer.
    filterTypeButton.getChoiceSlider().onValueChange = [this] { startTimer (filterTimer, refreshDelayMs); };
}

QuickPanel::~QuickPanel()
{
    // Timers go first, so no callback can refresh a display while the panel is being taken down.
    for (int id : { tiltTimer, compTimer, lofiTimer, filterTimer, envelopeTimer })
        stopTimer (id);

    // Each addListener() in the constructor has its counterpart here.
    reverseButton.getToggleStateValue().removeListener (this);
    for (auto& b : powerButtons)
        b.getToggleStateValue().removeListener (this);
    for (auto& b : stepMirrors)
        b.getToggleStateValue().removeListener (this);

    // A look must not be destroyed while a component still uses it, so every control that was
    // given one lets go of it here.
    for (auto* label : { &mainLabel, &fxLabel })
        label->setLookAndFeel (nullptr);
    for (auto& c : sectionCaptions)
        c.setLookAndFeel (nullptr);
    for (auto& c : knobCaptions)
        c.setLookAndFeel (nullptr);
    for (auto& k : knobs)
        k.setLookAndFeel (nullptr);
    for (auto* b : { &reverseButton, &makeupButton })
        b->setLookAndFeel (nullptr);
    for (auto& b : powerButtons)
        b.setLookAndFeel (nullptr);
    for (auto& b : stepMirrors)
        b.setLookAndFeel (nullptr);
}

//==============================================================================
void QuickPanel::bindKnob (juce::ValueTree& steps, int k)
{
    const auto& s = qknob::spec (k);
    // The range is the one the constructor set and the default is the same too, so binding does
    // not change the knob's scale, only where its value comes from.
    binder->bindSlider (steps, qknob::keyFor (track, s.keyTail), s.defaultValue, { s.minimum, s.maximum, s.interval },
                        knobs[(size_t) k]);
}

void QuickPanel::bindSwitch (juce::ValueTree& steps, const char* tail, juce::Button& button)
{
    // A switch whose key has no stored value counts as off: false is the default handed to the
    // binder.
    binder->bindButton (steps, qknob::keyFor (track, tail), false, button);
}

void QuickPanel::setTree (juce::ValueTree root)
{
    // The order strip takes the whole root, not the step-mode child, and gets it even when that
    // child is missing and the method returns early below.
    orderPanel.setTree (root);
    tree = root;

    auto steps = root.getChildWithName ("stepmodetree");

    // Without the step-mode state there is nothing to bind to; the controls
    // keep their last binding rather than writing into a detached tree.
    if (! steps.isValid())
        return;

    // Called after a group's knobs are bound. Starting a running timer replaces its delay, so a
    // redraw that a knob asked for during binding is merged into this one, and the display is
    // redrawn even if no knob value changed.
    const auto groupBound = [this] (int timer) { startTimer (timer, bindRefreshDelayMs); };

    bindKnob (steps, qknob::tune);
    bindKnob (steps, qknob::fine);
    bindKnob (steps, qknob::chance);
    bindSwitch (steps, "C_i", reverseButton);
    bindKnob (steps, qknob::reverseChance);

    filterTypeButton.attachToTree (steps, qknob::keyFor (track, "H_k"));
    bindKnob (steps, qknob::cutoff);
    bindKnob (steps, qknob::reso);
    bindKnob (steps, qknob::filterDrive);
    groupBound (filterTimer);

    bindKnob (steps, qknob::ampAttack);
    bindKnob (steps, qknob::hold);
    bindKnob (steps, qknob::decay);
    groupBound (envelopeTimer);

    // These four feed no display, so no timer follows them.
    bindKnob (steps, qknob::pan);
    bindKnob (steps, qknob::level);
    bindKnob (steps, qknob::sendDelay);
    bindKnob (steps, qknob::sendReverb);

    bindSwitch (steps, quickEffects[tiltEffect].powerTail, powerButtons[tiltEffect]);
    for (int k : quickEffectKnobs (tiltEffect))
        bindKnob (steps, k);
    groupBound (tiltTimer);

    bindSwitch (steps, quickEffects[compEffect].powerTail, powerButtons[compEffect]);
    for (int k : quickEffectKnobs (compEffect))
        bindKnob (steps, k);
    // The makeup switch is no knob and so not in the effect's knob list; it is bound, and later
    // enabled, by hand.
    bindSwitch (steps, "R_B_h", makeupButton);
    groupBound (compTimer);

    bindSwitch (steps, quickEffects[lofiEffect].powerTail, powerButtons[lofiEffect]);
    lofiTypeButton.setTree (steps, qknob::keyFor (track, "R_C_h"));
    for (int k : quickEffectKnobs (lofiEffect))
        bindKnob (steps, k);
    groupBound (lofiTimer);

    bindSwitch (steps, quickEffects[driveEffect].powerTail, powerButtons[driveEffect]);
    driveModeButton.attachToTree (steps, *binder, qknob::keyFor (track, "R_D_e"));
    for (int k : quickEffectKnobs (driveEffect))
        bindKnob (steps, k);

    // Called directly because a switch that keeps its state through the binding may report no
    // change, and its knobs would then keep whatever enablement they had.
    for (int e = 0; e < numEffects; ++e)
        updateTrackFxEnablement (e);

    for (int p = 0; p < numStepParameters; ++p)
    {
        // Spells the key tail from the parameter number: 0 gives "A_y", 2 gives "C_y", 5 gives
        // "F_y". The letters must follow the order of quickStepHidden.
        const char tail[] = { (char) ('A' + p), '_', 'y', 0 };
        bindSwitch (steps, tail, stepMirrors[(size_t) p]);
    }

    // Passing true updates what is shown without choosing a lane, so loading a tree leaves the
    // lane chooser where it is.
    for (int p = 0; p < numStepParameters; ++p)
        stepControlChanged (p, true);
}

//==============================================================================
void QuickPanel::handleCommandMessage (int commandId)
{
    if (commandId == 1000)
    {
        // Command 1000 redraws all five displays at once, without going through the timers.
        refreshTiltDisplay();
        refreshCompDisplay();
        refreshLofiDisplay();
        refreshFilterDisplay();
        refreshEnvelopeGraph();
    }
    else if (commandId == 4000)
    {
        // Command 4000 reads the step-control mirrors again and shows or hides the controls they
        // stand for.
        for (int p = 0; p < numStepParameters; ++p)
            stepControlChanged (p, true);
    }
}

void QuickPanel::visibilityChanged()
{
    // Runs on showing as well as on hiding, and derives each control's visibility from its mirror
    // again. With true, merely opening the panel selects no lane.
    for (int p = 0; p < numStepParameters; ++p)
        stepControlChanged (p, true);
}

void QuickPanel::valueChanged (juce::Value& value)
{
    // The Value handed to a listener may be a copy of the registered one, so the sender is found
    // by comparing sources, not addresses.
    if (value.refersToSameSourceAs (reverseButton.getToggleStateValue()))
        updateReverseChanceVisibility();

    for (int e = 0; e < numEffects; ++e)
        if (value.refersToSameSourceAs (powerButtons[(size_t) e].getToggleStateValue()))
            updateTrackFxEnablement (e);

    // Passes true, so a step control switched elsewhere changes the panel without moving the user
    // to another lane.
    for (int p = 0; p < numStepParameters; ++p)
        if (value.refersToSameSourceAs (stepMirrors[(size_t) p].getToggleStateValue()))
            stepControlChanged (p, true);
}

void QuickPanel::timerCallback (int timerId)
{
    // A timer repeats until it is stopped; stopping it here makes each start give a single redraw.
    stopTimer (timerId);

    switch (timerId)
    {
        case tiltTimer:     refreshTiltDisplay(); break;
        case compTimer:     refreshCompDisplay(); break;
        case lofiTimer:     refreshLofiDisplay(); break;
        case filterTimer:   refreshFilterDisplay(); break;
        case envelopeTimer: refreshEnvelopeGraph(); break;
        default: break;
    }
}

//==============================================================================
void QuickPanel::refreshTiltDisplay()
{
    // The display takes q, tilt and centre in that order, the reverse of the knob table. All three
    // are floats, so the compiler would not notice a swap.
    tiltDisplay.setValues ((float) knobValue (qknob::q), (float) knobValue (qknob::tilt), (float) knobValue (qknob::centre));
}

void QuickPanel::refreshCompDisplay()
{
    compDisplay.setThresholdAndRatio ((float) knobValue (qknob::threshold), (float) knobValue (qknob::ratio));
}

void QuickPanel::refreshLofiDisplay()
{
    // The knob values are positions on curves, and the curves give the actual rate and step count.
    // The casts below drop the fraction, so 7.9 becomes 7.
    const auto rate = rates->read (SyncRateTable::lofiRateCurve, (float) knobValue (qknob::sampleRate));
    const auto steps = rates->read (SyncRateTable::lofiStepsCurve, (float) knobValue (qknob::bitDepth));
    lofiDisplay.setRateAndSteps ((int) rate, (int) steps);
}

void QuickPanel::refreshFilterDisplay()
{
    // The stored type, not the buttons, which follow it a moment later.
    const auto stored = filterTypeButton.getChoiceSlider().getValue();
    // The finite check comes first because converting a NaN or infinity to int is undefined; such
    // a value selects type 0. Otherwise the fraction is dropped and the result limited: 1.9 gives
    // 1 and 5 gives 2.
    const int type = std::isfinite (stored) ? juce::jlimit (0, 2, (int) stored) : 0;
    filterDisplay.setFilter ((float) knobValue (qknob::reso), (float) knobValue (qknob::cutoff), type);
}

void QuickPanel::refreshEnvelopeGraph()
{
    const auto a = (float) knobValue (qknob::ampAttack), h = (float) knobValue (qknob::hold), d = (float) knobValue (qknob::decay);

    // Spares a redraw when none of the three values differs from what the graph holds, as when a
    // tree with the same envelope is bound.
    if (a == envelopeGraph.getAttack() && h == envelopeGraph.getHold() && d == envelopeGraph.getDecay())
        return;

    envelopeGraph.setEnvelope (a, h, d);
}

//==============================================================================
void QuickPanel::updateTrackFxEnablement (int effect)
{
    if (! juce::isPositiveAndBelow (effect, (int) numEffects))
        return;

    // The button's state decides, not the caller, so this may be called at any time and as often
    // as needed.
    const bool on = powerButtons[(size_t) effect].getToggleState();

    for (int k : quickEffectKnobs (effect))
    {
        // Disabled controls stay visible and bound, so their values survive while the effect is
        // off.
        knobs[(size_t) k].setEnabled (on);
        knobCaptions[(size_t) k].setEnabled (on);
    }

    switch (effect)
    {
        case tiltEffect:
            tiltDisplay.setEnabled (on);
            break;
        case compEffect:
            makeupButton.setEnabled (on);
            compDisplay.setEnabled (on);
            break;
        case lofiEffect:
            lofiTypeButton.setEnabled (on);
            lofiDisplay.setEnabled (on);
            // On switching on, the display gets the current rate and steps at once and does not
            // wait for the lofi timer.
            if (on)
                refreshLofiDisplay();
            break;
        case driveEffect:
            driveModeButton.setEnabled (on);
            break;
        default: break;
    }
}

void QuickPanel::setKnobShown (int knob, bool shown)
{
    // Knob and caption are separate children of the panel, so they have to be shown and hidden
    // together.
    knobs[(size_t) knob].setVisible (shown);
    knobCaptions[(size_t) knob].setVisible (shown);
}

void QuickPanel::updateReverseChanceVisibility()
{
    // The chance of reversing means something only while "Reverse" is on, and
    // neither shows while the lane carries the reverse setting per step.
    const bool laneOff = ! stepMirrors[quickReverseParameter].getToggleState();
    // Depends on two switches, so the method runs after a change to either. With "Reverse" on and
    // the lane's control off the knob shows; turning the lane's control on hides it, whatever
    // "Reverse" says.
    setKnobShown (qknob::reverseChance, laneOff && reverseButton.getToggleState());
}

void QuickPanel::stepControlChanged (int parameter, bool fromTree)
{
    if (! juce::isPositiveAndBelow (parameter, numStepParameters))
        return;

    // The panel's own control shows while the step control is off; once it is on, the lane carries
    // the value instead.
    const bool off = ! stepMirrors[(size_t) parameter].getToggleState();

    // A step control switched on here rather than in the lane chooser: the
    // lane that now carries the value is chosen and shown, as the chooser
    // would have done.
    if (! fromTree && ! off)
        if (auto* area = findParentComponentOfClass<StepMode_StepPrmLane>())
        {
            // The two calls count differently: parameter 5 is lane 6 to the chooser but 5 to
            // showLane(). Outside a StepMode_StepPrmLane this is skipped, and the controls below
            // are still updated.
            area->getChooser().selectLane (parameter + 1);
            area->showLane (parameter, true);
        }

    if (parameter == quickReverseParameter)
    {
        reverseButton.setVisible (off);
        // Needed after the button is hidden or shown, because the chance knob depends on this
        // mirror as well.
        updateReverseChanceVisibility();
    }
    else if (quickStepHidden[parameter] >= 0)
    {
        // For parameter 5 this hides or shows the tune knob. Parameters 3 and 4 have -1 in the
        // table, so nothing changes for them.
        setKnobShown (quickStepHidden[parameter], off);
    }
}

//==============================================================================
void QuickPanel::resized()
{
    // Kept in a member because rebuildBackdrop() reads the same measurements after the controls
    // are placed.
    layout = QuickPanelLayout::compute ((float) getWidth(), (float) getHeight());
    const auto& l = layout;
    const auto px = QuickPanelLayout::toPixels;

    mainLabel.setBounds (px (l.mainLabel));
    fxLabel.setBounds (px (l.fxLabel));
    orderPanel.setBounds (px (l.orderPanel));

    for (size_t s = 0; s < sectionCaptions.size(); ++s)
        sectionCaptions[s].setBounds (px (l.captions[s]));

    for (size_t e = 0; e < powerButtons.size(); ++e)
        powerButtons[e].setBounds (px (l.powerButtons[e]));

    for (size_t k = 0; k < knobs.size(); ++k)
    {
        knobCaptions[k].setBounds (px (l.knobCaptions[k]));
        knobs[k].setBounds (px (l.knobs[k]));
    }

    reverseButton.setBounds (px (l.reverseButton));
    makeupButton.setBounds (px (l.makeupButton));
    lofiTypeButton.setBounds (px (l.lofiTypeButton));
    filterTypeButton.setBounds (px (l.filterTypeButton));
    driveModeButton.setBounds (px (l.driveModeButton));

    envelopeGraph.setBounds (px (l.envelopeGraph));
    filterDisplay.setBounds (px (l.filterDisplay));
    tiltDisplay.setBounds (px (l.tiltDisplay));
    compDisplay.setBounds (px (l.compDisplay));
    lofiDisplay.setBounds (px (l.lofiDisplay));

    // Must come after every setBounds() above: the fitting measures the knobs and buttons at their
    // new size, including the single buttons inside the drive mode selector.
    fitTexts();
    rebuildBackdrop();
}

void QuickPanel::fitTexts()
{
    // One size for each column. The first loop finds the smallest that any knob of the column
    // needs and the second gives it to all of them: if three knobs fit at 0.58, 0.50 and 0.55, the
    // whole column is drawn at 0.50.
    std::array<float, QuickPanelLayout::numSections> sizes;
    sizes.fill (quickValueTextSize);

    for (int k = 0; k < qknob::numKnobs; ++k)
    {
        auto& size = sizes[(size_t) quickKnobSection[k]];
        size = juce::jmin (size, quickFitted (knobTexts[(size_t) k], quickValueTextSize, knobs[(size_t) k].getBounds()));
    }

    // A separate pass, since a column's size is final only when its last knob has been measured,
    // and a column's knobs need not be neighbours in the table.
    for (int k = 0; k < qknob::numKnobs; ++k)
        knobs[(size_t) k].getProperties().set (kelprops::fontsize, (double) sizes[(size_t) quickKnobSection[k]]);

    reverseButton.getProperties().set (kelprops::fontsize, (double) quickFitted ({ "Reverse" }, quickReverseTextSize, reverseButton.getBounds()));
    makeupButton.getProperties().set (kelprops::fontsize, (double) quickFitted ({ "Makeup" }, quickMakeupTextSize, makeupButton.getBounds()));

    const juce::StringArray modes { "OverDrive", "Distortion", "Saturation" };
    float modeSize = quickDriveModeTextSize;
    // All three names are measured against each button and the smallest result is used for all, so
    // the names match in size whichever button they stand on.
    for (int i = 0; i < ChoiceButtonBase::numChoices; ++i)
        modeSize = juce::jmin (modeSize, quickFitted (modes, quickDriveModeTextSize, driveModeButton.getButton (i).getBounds()));
    for (int i = 0; i < ChoiceButtonBase::numChoices; ++i)
        driveModeButton.getButton (i).getProperties().set (kelprops::fontsize, (double) modeSize);
}

void QuickPanel::rebuildBackdrop()
{
    const auto& l = layout;
    const float H = (float) getHeight();
    const float m = l.margin, sL = l.mainStrip, hh = l.tabHeight;
    const float mainRight = l.mainX + l.mainWidth;

    {   // The track-number tab: a rectangle with a rounded top-left corner.
        // Each radius is at most half its side, so the curve stays within a small tab: a strip 12
        // wide gives 6, one 24 wide gives the full 8.
        const float r1 = juce::jmin (0.5f * sL, 8.0f), r2 = juce::jmin (0.5f * hh, 8.0f);
        juce::Path p;
        p.startNewSubPath (m, r2);
        // The control points sit at 0.45 of the radius from the corner. With m = 0 and both radii
        // 8, the curve runs from (0, 8) by way of (0, 3.6) and (3.6, 0) to (8, 0).
        p.cubicTo (m, 0.45f * r2, m + 0.45f * r1, 0.0f, m + r1, 0.0f);
        p.lineTo (m + sL, 0.0f);
        p.lineTo (m + sL, hh);
        p.lineTo (m, hh);
        p.closeSubPath();
        tabShape.setPath (p);
    }

    {
        juce::Path p;
        p.addRectangle (l.mainX, 0.0f, l.mainWidth, H);
        p.addRectangle (l.fxX, 0.0f, l.fxWidth, H);
        areaBackgrounds.setPath (p);
    }

    {
        juce::Path p;
        // The band's height of 24 is also where the horizontal grid lines below are drawn, so the
        // two have to change together.
        p.addRectangle (l.mainX, 0.0f, l.mainWidth, 24.0f);
        p.addRectangle (l.fxX, 0.0f, l.fxWidth, 24.0f);
        headerBand.setPath (p);
    }

    {
        juce::Path p;
        // The path is filled, not stroked, so a line needs an area of its own: each one is a strip
        // 0.5 thick centred on x.
        const auto vertical = [&p, H] (float x) { p.addLineSegment ({ x, 0.0f, x, H }, 0.5f); };
        p.addLineSegment ({ m, 24.0f, mainRight, 24.0f }, 0.5f);
        p.addLineSegment ({ l.fxX, 24.0f, l.fxX + l.fxWidth, 24.0f }, 0.5f);
        // Shifted by half the thickness, so the strip covers mainX to mainX + 0.5 and stays inside
        // the area.
        vertical (l.mainX + 0.25f);
        vertical (l.fxX + 0.25f);

        // Here the shift goes the other way: the line ends exactly where the column begins,
        // covering the 0.5 before columnX.
        for (int s : { QuickPanelLayout::ampSection, QuickPanelLayout::filterSection, QuickPanelLayout::compSection,
                       QuickPanelLayout::lofiSection, QuickPanelLayout::driveSection })
            vertical (l.columnX[(size_t) s] - 0.25f);

        gridLines.setPath (p);
    }

    {   // The strips behind "MAIN" (below the tab) and "TRK FX".
        // Limited to half the strip's width and half the height left below the tab, like the tab's
        // corner above.
        const float r3 = juce::jmin (0.5f * sL, 2.0f), r4 = juce::jmin (0.5f * (H - hh), 2.0f);
        juce::Path p;
        // Starts at hh, the bottom edge of the tab, so that tab and strip meet without a gap; the
        // bottom-left corner alone is rounded.
        p.startNewSubPath (m, hh);
        p.lineTo (m + sL, hh);
        p.lineTo (m + sL, H);
        p.lineTo (m + r3, H);
        p.cubicTo (m + 0.45f * r3, H, m, H - 0.45f * r4, m, H - r4);
        p.closeSubPath();
        // The four flags are top-left, top-right, bottom-left and bottom-right, so the left
        // corners are rounded and the right side stays square.
        p.addRoundedRectangle (l.fxStripX, 0.0f, l.fxStrip, H, 2.0f, 2.0f, true, false, true, false);
        labelStrips.setPath (p);
    }

    {
        juce::Path p;

        // Before the panel has a size there is no room to fit the number into, and the path stays
        // empty.
        if (sL > 0.0f && hh > 0.0f)
        {
            juce::GlyphArrangement glyphs;
            // Tracks count from 0 but are shown from 1, so the tab reads 1 to 5. The number is
            // kept on one line and may be squeezed to 0.95 of its width.
            glyphs.addFittedText (juce::Font (typefaceForFaceName ("Numb")).withPointHeight (16.0f), juce::String (track + 1),
                                  m, 0.0f, sL, hh, juce::Justification::centred, 1, 0.95f);
            glyphs.createPath (p);
        }

        // Outside the condition, so that an empty path also replaces a number drawn for an earlier
        // size.
        trackNumber.setPath (p);
    }

}
