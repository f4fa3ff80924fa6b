/*
 * Builds and lays out a strip of three blocks: step-effect MIDI, clock and track voices. The
 * constructor styles the controls and ties the clock and voice ones to host parameters, while
 * setModelTree ties the key button to the state tree. The key's state and stepFxBlockShown
 * together decide whether the MIDI map button shows, and the key's state is also passed up to the
 * enclosing StepMode_MainPanel. Everything static is drawn by the paths array, whose shapes are
 * rebuilt on every resize; their fills are set once.
 */
#include "gui/step/StepMode_CtrlPanel.h"

#include "gui/look/KelControlProps.h"
#include "gui/step/StepCaptionGlyphs.h"
#include "gui/step/StepMode_MainPanel.h"
#include "gui/widgets/KelSetupSteps.h"

namespace
{
// Indexed by track, so the order here decides which voice button drives which parameter.
const char* const ctrlPanelVoiceParameterIds[] = { "B_C_A_Q_f", "B_C_B_Q_f", "B_C_C_Q_f", "B_C_D_Q_f", "B_C_E_Q_f" };
const juce::Colour ctrlPanelIconHover { 0xff606060 };

// Clamps negative sizes to zero, which addStepCaption treats as an empty box and skips.
juce::Rectangle<float> ctrlPanelBox (float x, float y, float w, float h)
{
    return { x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h) };
}
} // namespace

StepMode_CtrlPanel::StepMode_CtrlPanel (juce::AudioProcessorValueTreeState& parameters, MasterData&)
{
    const auto& colours = *palette;
    const auto plate = colours[30];
    const auto lightPlate = colours[30].brighter (0.1f);

    // Backgrounds and captions, below every control.
    const juce::Colour fills[numPaths] = { plate, colours[30].brighter (0.09f), plate, juce::Colour (0xff909090),
                                           juce::Colour (0xff909090), juce::Colours::transparentBlack,
                                           juce::Colour (0xffc5c5c5), juce::Colour (0xffb0b0b0), colours[33] };
    // The fills follow the order of PathIndex, so a change to the enum needs the same change in
    // the list. Adding the paths in this order also sets their stacking: a later path is drawn
    // over an earlier one, and the controls added afterwards lie over them all.
    for (int i = 0; i < numPaths; ++i)
    {
        paths[(size_t) i].setFill (fills[i]);
        addAndMakeVisible (paths[(size_t) i]);
    }

    // Clock.
    setupTextButton (powerButton, "pwr", true, 0.7f, 4.0f, juce::Colour (0xffe5e5e5), juce::Colour (0xffd0d0d0),
                     juce::Colour (0xffe5e5e5), juce::Colour (0xff404040), *this);
    powerButton.getProperties().set (kelprops::svgname, "pwr");
    powerButton.getProperties().set (kelprops::scale, 0.92);
    powerButton.setLookAndFeel (&*flatButtonLook);
    powerButton.onColour = powerButton.offColour = ctrlPanelIconHover;
    powerButton.onAmount = powerButton.offAmount = 0.09f;
    powerButton.setTooltip ("Toggles the master clock on/off");

    const auto clockKnob = [&] (AniSlider& knob, const char* name, const char* tooltip)
    {
        setupRotaryKnob (knob, name, colours[9], colours[10].brighter (0.1f), 0.71f, *this);
        knob.setName (name);
        knob.setLookAndFeel (&*numboxLook);
        knob.setTooltip (tooltip);
    };
    clockKnob (speedKnob, "Speed", "Sets the speed of the master clock");
    clockKnob (shuffleKnob, "Shuffle", "Adjusts the shuffle depth");
    shuffleKnob.getProperties().set (kelprops::biflag, 1.0);

    addAndMakeVisible (clockTypeButton);
    for (int i = 0; i < ClockTypeButton::numChoices; ++i)
    {
        auto& b = clockTypeButton.getButton (i);
        b.setColour (juce::TextButton::buttonColourId, lightPlate);
        b.setColour (juce::TextButton::buttonOnColourId, colours[22]);
        b.onColour = colours[22];
        b.offColour = lightPlate;
    }

    // Track voices: on is Mono.
    for (auto& b : voiceButtons)
    {
        addAndMakeVisible (b);
        b.setButtonText ("Mono");
        b.setLookAndFeel (&*monoPolyLook);
        // The attachment made below reads the toggle state on a click, so without this a click
        // would never change the voice mode.
        b.setClickingTogglesState (true);
        b.getProperties().set (kelprops::fontsize, 0.93);
        b.getProperties().set (kelprops::fontface, "Medium");
        b.getProperties().set ("istextdisp", true);
        b.getProperties().set (kelprops::curvefactor, 2.0);
        b.getProperties().set (kelprops::outlinecolor, "ff000000");
        b.setColour (juce::TextButton::buttonOnColourId, colours[22]);
        b.setColour (juce::TextButton::buttonColourId, lightPlate);
        b.setColour (juce::TextButton::textColourOffId, colours[25].brighter (0.05f));
        b.setColour (juce::TextButton::textColourOnId, colours[24]);
        b.onColour = colours[22];
        b.offColour = lightPlate;
        b.onAmount = b.offAmount = 0.09f;
        b.setTooltip ("Selects the voice mode of each sampler track. When the voice mode is Mono, older step will be "
                      "off when new active step is triggered.");
    }

    // Step-effect MIDI block.
    setupTextButton (keyButton, "key", true, 0.7f, 4.0f, juce::Colour (0xffeeeeee), juce::Colour (0xffd0d0d0),
                     juce::Colour (0xffc0c0c0), juce::Colour (0xff595959), *this);
    keyButton.getProperties().set (kelprops::svgname, "key");
    keyButton.getProperties().set (kelprops::scale, 0.99);
    keyButton.setLookAndFeel (&*flatButtonLook);
    keyButton.setTooltip ("You can trigger the Step FX units with Midi note inputs");
    keyButton.onColour = keyButton.offColour = ctrlPanelIconHover;
    keyButton.onAmount = keyButton.offAmount = 0.09f;
    keyButton.onClick = [this] { applyStepFxMidiView(); };

    const auto mapPlate = colours[27].darker (0.5f);
    setupTextButton (midiMapButton, "MIDI MAP", false, 0.82f, 2.0f, colours[26], mapPlate, colours[28], colours[29], *this);
    midiMapButton.setLookAndFeel (&*popButtonLook);
    midiMapButton.onColour = colours[26];
    midiMapButton.offColour = mapPlate;
    midiMapButton.onAmount = 0.2f;
    midiMapButton.offAmount = 0.09f;
    midiMapButton.onClick = [this] { openMidiMapPanel(); };
    // The pattern strip names the trigger notes; the map opened here tells
    // this button, and the main panel passes it on.
    midiMapButton.onNotesChanged = [this]
    {
        // Looked up on each call, because the strip has no parent yet while its constructor runs.
        // Outside a main panel the change is simply not passed on.
        if (auto* mainPanel = findParentComponentOfClass<StepMode_MainPanel>())
            mainPanel->refreshPatternNoteTexts();
    };
    // Hidden until applyStepFxMidiView or showStepFxMidiBlock finds the key on and the block in
    // view.
    midiMapButton.setVisible (false);

    // Host parameters.
    for (int t = 0; t < numTracks; ++t)
        voiceAttachments[(size_t) t] = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            parameters, ctrlPanelVoiceParameterIds[t], voiceButtons[(size_t) t]);

    // Attachments come after the styling because each one sets its control to the parameter's
    // current value as it is made.
    powerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (parameters, "B_Z_a", powerButton);
    speedAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, "B_Z_c", speedKnob);
    shuffleAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, "B_Z_f", shuffleKnob);
    clockTypeButton.attachToParameter (parameters, "B_Z_d");
}

StepMode_CtrlPanel::~StepMode_CtrlPanel()
{
    // Attachments hold references to their controls and listen to them, so they are let go first,
    // while the controls still exist.
    for (auto& a : voiceAttachments)
        a.reset();

    powerAttachment.reset();
    speedAttachment.reset();
    shuffleAttachment.reset();

    // A shared look is deleted with its last holder, and JUCE requires that no component still
    // uses it by then. Any control given a look in the constructor needs its reset in this
    // destructor.
    for (auto* b : std::initializer_list<juce::Button*> { &powerButton, &keyButton, &midiMapButton })
        b->setLookAndFeel (nullptr);

    for (auto& b : voiceButtons)
        b.setLookAndFeel (nullptr);

    speedKnob.setLookAndFeel (nullptr);
    shuffleKnob.setLookAndFeel (nullptr);
}

void StepMode_CtrlPanel::setModelTree (juce::ValueTree root)
{
    modelTree = root;

    // A root without this child leaves the key's binding as it was, but the delayed update below
    // still runs.
    if (const auto stepTree = root.getChildWithName ("stepmodetree"); stepTree.isValid())
        binder->bindButton (stepTree, "Z_y", false, keyButton);

    // The step-effect panel may only now have been added to the tabs.
    juce::Timer::callAfterDelay (stepFxViewDelayMs, [safeThis = juce::Component::SafePointer<StepMode_CtrlPanel> (this)]
    {
        // The strip may be deleted during the delay, hence the SafePointer. Two roots set in quick
        // succession leave two calls pending; each reads the key as it stands when it fires, so
        // the later one settles the view.
        if (safeThis != nullptr)
            safeThis->applyStepFxMidiView();
    });
}

void StepMode_CtrlPanel::applyStepFxMidiView()
{
    const bool on = keyButton.getToggleState();

    // Without a main panel above it, the strip still updates its own button.
    if (auto* mainPanel = findParentComponentOfClass<StepMode_MainPanel>())
        mainPanel->setStepFxMidiMode (on);

    // Only with the key button itself in view: the block hides while a
    // track's lanes fill the tabs.
    midiMapButton.setVisible (on && stepFxBlockShown);
}

void StepMode_CtrlPanel::showStepFxMidiBlock (bool stepFxTabShown)
{
    // Remembered so that a later key change, which goes through applyStepFxMidiView, cannot bring
    // the map button back while the block is hidden.
    stepFxBlockShown = stepFxTabShown;

    keyButton.setVisible (stepFxTabShown);
    paths[stepFxLabelPath].setVisible (stepFxTabShown);
    paths[stepFxTopLinePath].setVisible (stepFxTabShown);
    // The same condition as in applyStepFxMidiView, so the two may run in either order. The
    // block's background path is not switched and stays as an empty plate.
    midiMapButton.setVisible (stepFxTabShown && keyButton.getToggleState());
}

juce::CallOutBox* StepMode_CtrlPanel::openMidiMapPanel()
{
    return midiMapButton.openMidiMap();
}

//==============================================================================
void StepMode_CtrlPanel::resized()
{
    const int W = juce::jmax (0, getWidth());
    const int Hp = juce::jmax (0, getHeight());
    const int H5 = Hp - juce::jmin (Hp, 5);   // the bottom five pixels stay empty
    // Control height inside the strip: a strip 50 high gives H5 = 45 and O = 37.
    const int O = juce::jmax (0, H5 - 8);
    const auto h5 = (float) H5;

    // Blocks.
    const int A = juce::jmin (W, 110);
    // The first block takes up to 110 pixels and the other two halve the rest, two pixels apart.
    // At W = 1200, rest is 1090 and B2 545: the clock runs from 110 to 654 and the voices from 656
    // to 1200. The first block's plate ends at d = 105, which leaves a gap before the clock.
    const int rest = W - A;
    const int B2 = juce::jmin (rest, (int) ((float) rest * 0.5f));
    const int g = juce::jmax (0, B2 - 1);
    const int x3 = A + B2 + 1;
    const int f = juce::jmax (0, rest - B2 - 1);
    const int d = A - juce::jmin (A, 5);

    {
        juce::Path p;
        // Only the bottom corners are rounded; the top edge stays square under the one pixel line
        // drawn along it. The line is a path of its own because it has its own colour and is
        // hidden with the block.
        const float rx = juce::jmin ((float) (d - 1) / 2.0f, 1.0f), ry = juce::jmin (h5 / 2.0f, 1.0f);
        if (d > 1 && H5 > 0)
            p.addRoundedRectangle (1.0f, 0.0f, (float) (d - 1), h5, rx, ry, false, false, true, true);
        paths[stepFxBackgroundPath].setPath (p);

        juce::Path line;
        if (d > 1)
            line.addRectangle (1.0f, 0.0f, (float) (d - 1), 1.0f);
        paths[stepFxTopLinePath].setPath (line);
    }

    {
        juce::Path p;
        p.addRoundedRectangle ((float) A, 0.0f, (float) g, h5, 1.0f);
        p.addRoundedRectangle ((float) x3, 0.0f, (float) f, h5, 1.0f);
        paths[blockBackgroundPath].setPath (p);
    }

    // Title tabs cover the top 59% of the block height, 26.55 of 45 pixels. Their widths are 14%
    // of the clock block and 17% of the voice block, so 76 and 92 pixels when both blocks are 544
    // wide.
    const float th = h5 - juce::jmin (h5, 0.41f * h5);
    const int v = juce::jmin (g, (int) ((float) g * 0.14f));
    const int B = juce::jmin (f, (int) ((float) f * 0.17f));

    {
        juce::Path p;
        // Only the top left corner is rounded, to follow the corner of the block behind it. A tab
        // without width or height adds no shape.
        for (auto [x, w] : { std::pair<int, int> { A, v }, std::pair<int, int> { x3, B } })
            if (w > 0 && th > 0.0f)
                p.addRoundedRectangle ((float) x, 0.0f, (float) w, th, juce::jmin ((float) w / 2.0f, 1.0f),
                                       juce::jmin (th / 2.0f, 1.0f), true, false, false, false);
        paths[titleTabPath].setPath (p);

        // Both titles go into one arrangement because they share a single path and fill.
        juce::GlyphArrangement titles;
        const auto font = stepCaptionFont ("SemiBold", 13.0f);
        addStepCaption (titles, "CLOCK", font, ctrlPanelBox ((float) A, 0.0f, (float) v, th), juce::Justification::centred);
        addStepCaption (titles, "TRK VOICE", font, ctrlPanelBox ((float) x3, 0.0f, (float) B, th), juce::Justification::centred);
        paths[titleTextPath].setPath (stepCaptionPath (titles));
    }

    // Clock block.
    {
        const int x0 = A + v;
        const int L0 = juce::jmax (0, g - 16);
        // The power button's cell is as wide as the strip is high, so the icon stays about square;
        // the margins come off inside it.
        const int sq = juce::jmin (L0, H5);
        powerButton.setBounds (x0 + 12, 8, juce::jmax (0, sq - 8), juce::jmax (0, O - 8));

        // From here each gap and control takes its fixed width or whatever is left, and the
        // remainder passes on through R, R2, R3 and R4. When space runs out, the items at the end
        // of the chain shrink to zero first and no width turns negative. With the 1200 by 50
        // strip, the speed knob starts at x = 292, the note type at 362 and the shuffle knob at
        // 486.
        const int L1 = L0 - sq;
        const int p = juce::jmin (L1, 4);
        const int w1 = juce::jmin (L1 - p, 45);
        const int R = L1 - p - w1;
        const int speedCaptionX = x0 + 8 + sq + p;

        const int p2 = juce::jmin (R, 4);
        const int knobX = speedCaptionX + w1 + p2;
        const int kw = juce::jmin (R - p2, 62);
        speedKnob.setBounds (knobX, 9, kw, juce::jmax (0, O - 10));
        const int R2 = R - p2 - kw;

        const int p3 = juce::jmin (R2, 8);
        const int typeX = knobX + kw + p3;
        const int cw = juce::jmin (R2 - p3, 54);
        clockTypeButton.setBounds (typeX, 11, cw, juce::jmax (0, O - 14));
        const int R3 = R2 - p3 - cw;

        const int p4 = juce::jmin (R3, 18);
        const int shuffleCaptionX = typeX + cw + p4;
        const int sw = juce::jmin (R3 - p4, 48);
        const int R4 = R3 - p4 - sw;

        const int p5 = juce::jmin (R4, 4);
        shuffleKnob.setBounds (shuffleCaptionX + sw + p5, 9, juce::jmax (0, juce::jmin (R4 - p5, 60)), juce::jmax (0, O - 10));

        juce::GlyphArrangement captions;
        const auto font = stepCaptionFont ("SemiBold", 12.5f);
        addStepCaption (captions, "Speed", font, ctrlPanelBox ((float) speedCaptionX, 4.0f, (float) w1, (float) O),
                        juce::Justification::centredLeft);
        addStepCaption (captions, "Shuffle", font, ctrlPanelBox ((float) shuffleCaptionX, 4.0f, (float) sw, (float) O),
                        juce::Justification::centredLeft);
        paths[knobCaptionPath].setPath (stepCaptionPath (captions));
    }

    // Voice block.
    {
        // Captions take 46% of the height and the buttons the rest less three pixels: O = 37 gives
        // 17 for each.
        const int lh = juce::jmin (O, (int) ((float) O * 0.46f));
        const int buttonHeight = juce::jmax (0, O - lh - 3);
        int N = juce::jmax (0, f - juce::jmin (f, 4) - 16);
        // Reads N before the next line takes the one pixel margin out of it, so x and N give up
        // the same amount.
        int x = x3 + B + juce::jmin (f, 4) + juce::jmin (N, 1) + 8;
        N -= juce::jmin (N, 1);

        juce::GlyphArrangement captions;
        const auto font = stepCaptionFont ("SemiBold", 12.0f);

        for (int t = 0; t < numTracks; ++t)
        {
            // N is the width still free. With room to spare, tracks start 75 pixels apart (66 plus
            // a gap of 9); otherwise the last buttons narrow, down to zero.
            const int w = juce::jmin (N, 66);
            voiceButtons[(size_t) t].setBounds (x, lh + 5, w, buttonHeight);
            addStepCaption (captions, "TRK" + juce::String (t + 1), font, ctrlPanelBox ((float) x, 4.0f, (float) w, (float) lh),
                            juce::Justification::centredTop, 1, 0.75f);
            N -= w;
            x += w;
            const int gap = juce::jmin (N, 9);
            N -= gap;
            x += gap;
        }

        paths[trackCaptionPath].setPath (stepCaptionPath (captions));
    }

    // Step-effect MIDI block.
    {
        const int bh0 = H5 - juce::jmin (H5, 2);
        // The label has the upper half and the buttons the lower: at H5 = 45, lh is 21 and bh 22.
        const int lh = juce::jmin (bh0, (int) ((float) bh0 * 0.5f));
        const int bh = bh0 - lh;

        juce::GlyphArrangement label;
        addStepCaption (label, "STEP FX MIDI CTRL", stepCaptionFont ("Bold", 9.5f),
                        ctrlPanelBox (1.0f, 2.0f, (float) (d - 1), (float) lh), juce::Justification::centred, 1, 0.75f);
        paths[stepFxLabelPath].setPath (stepCaptionPath (label));

        const int a = juce::jmax (0, d - 11);
        const int kh = juce::jmax (0, bh - 4);
        // The key is nearly square and the map button takes what is left. With d = 105 and kh = 18
        // the key is 19 wide, and the map button runs from x = 30 to 99.
        const int kw = juce::jmin (a, kh + 1);
        keyButton.setBounds (6, lh + 4, kw, kh);

        const int q = juce::jmin (a - kw, 4);
        midiMapButton.setBounds (7 + kw + q, lh + 4, juce::jmax (0, a - kw - q - 2), kh);
    }
}
