/*
 * Builds and lays out the mixer's strips, which come in two forms. A step strip attaches volume,
 * mute and solo to host parameters for its lifetime, while setTree binds its pan, output and track
 * button to the model. A grid strip, made by forGridTrack, has no parameter state: setTree binds
 * its volume and pan to the model, and mute, solo and output stay hidden. A click on a step
 * strip's track button picks the edit track and switches the other strips' buttons off; a grid
 * strip reports the choice through onGridTrackChosen.
 */
#include "gui/master/MixerPanel2.h"

#include "core/EffectParamTexts.h"
#include "gui/master/MasterControlSetup.h"
#include "gui/step/StepMode_MainPanel.h"
#include "model/ModelKey.h"

namespace
{
// Item ids are one higher than the index, since a ComboBox keeps id 0 for no selection: "Bus 2" is
// id 3.
const char* const mixerOutputNames[MixerUnitPanel::numOutputs] = { "Main", "Bus 1", "Bus 2", "Bus 3",
                                                                   "Bus 4", "Bus 5", "Bus 6", "Bus 7" };

constexpr float mixerCaptionPoints = 14.0f;

int mixerStripIndex (int track) noexcept
{
    return juce::jlimit (0, MixerPanel2::numStrips - 1, track);
}

void setupMixerStripButton (AniButton& button, const juce::String& text, float fontSize, const char* outline,
                            const KelGuiPalette& palette, juce::LookAndFeel& look, juce::Component& parent)
{
    setupButton (button, text, fontSize, 2.0f, palette[26], palette[27], palette[28], palette[29], parent);
    button.setLookAndFeel (&look);
    button.onColour = palette[26];
    button.offColour = palette[27];
    button.onAmount = 0.2f;
    button.offAmount = 0.09f;
    button.getProperties().set ("outlinecolor", outline);
}

// Gives both sliders a common start; the strip's constructor then replaces the style and look, so
// its calls must come after this one.
void setupMixerSlider (AniSlider& slider, const KelGuiPalette& palette, juce::LookAndFeel& numboxLook,
                       juce::Component& parent)
{
    parent.addAndMakeVisible (slider);
    slider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    slider.setColour (juce::Slider::thumbColourId, palette[9]);
    slider.setColour (juce::Slider::textBoxOutlineColourId, palette[10].brighter (0.1f));
    slider.getProperties().set ("fontface", "Medium");
    slider.getProperties().set ("fontsize", (double) 0.71f);
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    slider.setLookAndFeel (&numboxLook);
}
} // namespace

juce::String mixerTrackName (const juce::ValueTree& modelRoot, int track)
{
    const auto n = juce::String (track + 1);
    const auto trackTree = modelRoot.getChildWithName ("gridtree")
                               .getChildWithName ("gridtrksettingtree")
                               .getChildWithName ("trktree" + n);

    // A missing child anywhere on the path yields an invalid tree, which has no properties, so the
    // name falls back to "TRK 1" for track 0. A stored name is returned as it is, even when empty.
    if (trackTree.hasProperty ("trkname"))
        return trackTree.getProperty ("trkname").toString();

    return "TRK " + n;
}

juce::ValueTree gridTrackParameters (const juce::ValueTree& modelRoot, int track)
{
    // The child names count from 1, so track 0 reads "prmtree1". The result is invalid if a level
    // is missing, and callers must check that.
    return modelRoot.getChildWithName ("gridtree")
        .getChildWithName ("gridtrksettingtree")
        .getChildWithName ("prmtree" + juce::String (track + 1));
}

//==============================================================================
MixerUnitPanel::MixerUnitPanel (juce::AudioProcessorValueTreeState& parameters, MasterData&, int trackIndex)
    : MixerUnitPanel (&parameters, trackIndex)
{
}

std::unique_ptr<MixerUnitPanel> MixerUnitPanel::forGridTrack (int trackIndex)
{
    return std::unique_ptr<MixerUnitPanel> (new MixerUnitPanel (nullptr, trackIndex));
}

// A null parameter state selects the grid form. The track's limit depends on gridForm, and
// panStepKey on both, so the class must declare the three in this order: members are initialised
// in declaration order, not list order.
MixerUnitPanel::MixerUnitPanel (juce::AudioProcessorValueTreeState* parameters, int trackIndex)
    : gridForm (parameters == nullptr),
      track (gridForm ? juce::jlimit (0, numGridTracks - 1, trackIndex) : mixerStripIndex (trackIndex)),
      panStepKey (gridForm ? juce::Identifier() : juce::Identifier (ModelKeys::laneKey (track, 7, "_y")))
{
    caption.setFill (juce::Colour (0xffa0a0a0));
    caption.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (caption);

    setupMixerSlider (pan, *palette, numboxLook.get(), *this);
    setupMixerSlider (volume, *palette, numboxLook.get(), *this);

    setupMixerStripButton (trackButton, {}, 0.75f, "ff505050", *palette, buttonLook.get(), *this);
    setupMixerStripButton (mute, "M", 0.9f, "ff606060", *palette, buttonLook.get(), *this);
    setupMixerStripButton (solo, "S", 0.9f, "ff606060", *palette, buttonLook.get(), *this);
    mute.setTooltip ("Mute");
    solo.setTooltip ("Solo");

    volume.setSliderStyle (juce::Slider::LinearVertical);
    volume.setLookAndFeel (&faderLook.get());
    volume.setTextBoxStyle (juce::Slider::TextBoxBelow, true, 100, 10);
    // A press on the fader leaves the value where it is, and dragging moves it from there.
    volume.setSliderSnapsToMousePosition (false);
    volume.setTooltip ("Sets the track volume");

    pan.setSliderStyle (juce::Slider::LinearHorizontal);
    pan.setLookAndFeel (&panLook.get());
    pan.setSliderSnapsToMousePosition (false);
    pan.setPopupMenuEnabled (true);
    pan.setTooltip ("Sets the track pan");
    pan.setMouseCursor (juce::MouseCursor::NormalCursor);

    addAndMakeVisible (output);
    output.setTooltip ("Selects the output path");
    output.getProperties().set ("fontsize", (double) 0.54f);
    output.getProperties().set ("arrowsize", (double) 0.1f);
    output.setLookAndFeel (&menuLook.get());
    output.setColour (juce::ComboBox::backgroundColourId, (*palette)[23].brighter (0.05f));
    output.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff525252));
    output.setColour (juce::ComboBox::textColourId, juce::Colour (0xffe0e0e0));
    output.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xff999999));
    // Reads back the background set above, so it has to stay after that call.
    output.baseColour = output.findColour (juce::ComboBox::backgroundColourId);
    output.amount = 0.09f;

    for (int id = 1; id <= numOutputs; ++id)
        output.addItem (mixerOutputNames[id - 1], id);

    // The grid form must leave before the attachments below, which dereference the null parameter
    // state.
    if (gridForm)
    {
        for (juce::Component* c : std::initializer_list<juce::Component*> { &mute, &solo, &output, &caption })
            c->setVisible (false);

        volume.setTooltip ("Sets the track level");
        volume.textFromValueFunction = [] (double value) { return EffectParamText::percentText (value); };
        return;
    }

    // These last as long as the strip; setTree doesn't touch them, so a new model root leaves
    // volume, mute and solo on the host parameters.
    volumeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        *parameters, ModelKeys::trackVolumeKey (track), volume);
    muteAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        *parameters, ModelKeys::trackKey (track, "Q_a"), mute);
    soloAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        *parameters, ModelKeys::trackKey (track, "Q_b"), solo);
}

MixerUnitPanel::~MixerUnitPanel()
{
    stepTree.removeListener (this);

    // The attachments refer to the controls and listen to them, so they go while the controls
    // still exist.
    volumeAttachment.reset();
    muteAttachment.reset();
    soloAttachment.reset();

    for (juce::Component* c : std::initializer_list<juce::Component*> { &pan, &volume, &trackButton, &mute, &solo, &output })
        c->setLookAndFeel (nullptr);
}

void MixerUnitPanel::setTree (juce::ValueTree root)
{
    // Listening stops while the tree is swapped and the controls are bound, so nothing written
    // meanwhile reaches valueTreePropertyChanged. The step form listens again at the end and then
    // reads the pan switch once itself.
    stepTree.removeListener (this);

    modelRoot = root;
    trackButton.setButtonText (mixerTrackName (root, track));

    if (gridForm)
    {
        trackButton.onClick = [this] { trackButtonClicked(); };
        pan.getProperties().set ("biflag", 1);
        volume.getProperties().set ("biflag", 1);

        if (auto parameters = gridTrackParameters (root, track); parameters.isValid())
        {
            // Note the suffixes: "p" is the volume and "o" the pan. If the track has no parameter
            // tree, this call leaves both sliders' bindings alone.
            const auto stem = "A_" + ModelKeys::trackLetter (track) + "_";
            binder->bindSlider (parameters, stem + "p", 0.5f, { 0.0, 1.0, 0.0, 1.0 }, volume);
            binder->bindSlider (parameters, stem + "o", 0.5f, { 0.0, 1.0, 0.0, 1.0 }, pan);
        }

        return;
    }

    stepTree = root.getChildWithName ("stepmodetree");

    const auto letter = ModelKeys::trackLetter (track);
    binder->bindButton (stepTree, "B_H_" + letter + "_w", false, trackButton);
    trackButton.onClick = [this] { trackButtonClicked(); };

    // The default id 1 is "Main".
    binder->bindComboBox (stepTree, ModelKeys::trackOutputKey (track), 1, output);

    pan.getProperties().set ("biflag", 1);
    volume.getProperties().set ("biflag", 1);
    binder->bindSlider (stepTree, ModelKeys::laneKey (track, 7, "_h"), 0.5f, { 0.0, 1.0, 0.0, 1.0 }, pan);

    // The pan lane's step switch lives in the same tree and changes with a
    // pattern switch or a loaded state as well as with the lane's own button.
    stepTree.addListener (this);
    updatePanVisibility();
}

void MixerUnitPanel::updatePanVisibility()
{
    if (gridForm)
        return;

    const auto stepped = stepTree.getProperty (panStepKey, 0);
    // The slider hides while the pan lane's switch is 1 or more, and shows at 0. A missing
    // property or tree also counts as 0.
    pan.setVisible ((int) stepped < 1);
}

void MixerUnitPanel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // A ValueTree listener hears changes in child trees as well, so the tree is compared along
    // with the key.
    if (property == panStepKey && tree == stepTree)
        updatePanVisibility();
}

void MixerUnitPanel::trackButtonClicked()
{
    // The button has already toggled when its click action runs, so this is the new state.
    const bool on = trackButton.getToggleState();

    if (gridForm)
    {
        // Switching a grid button off is not reported; the callback hears of a chosen track alone.
        if (on && onGridTrackChosen != nullptr)
            onGridTrackChosen (track);
        return;
    }

    // Switching the button off passes -1 in place of a track number.
    if (auto* mainPanel = findParentComponentOfClass<StepMode_MainPanel>())
        mainPanel->selectEditTrack (on ? track : -1, false);

    if (! on)
        return;

    // The other buttons go off without notification. Otherwise their click actions would call
    // selectEditTrack with -1 and undo the selection just made.
    if (auto* mixer = findParentComponentOfClass<MixerPanel2>())
        for (int other = 0; other < MixerPanel2::numStrips; ++other)
            if (other != track)
                mixer->getStrip (other).setTrackButtonState (false);
}

void MixerUnitPanel::setTrackButtonState (bool on)
{
    trackButton.setToggleState (on, juce::dontSendNotification);
}

void MixerUnitPanel::resized()
{
    const int W2 = juce::jmax (getWidth() - 2, 0);
    const int H2 = juce::jmax (getHeight() - 2, 0);

    if (gridForm)
    {
        // Without mute, solo and output the right column would hold only the
        // track button, squeezed beside the fader in a sixteenth of the
        // mixer: the button takes the strip's whole width at the bottom, the
        // pan and the fader (centred, half the width) the height above it.
        const int G = (int) (0.14 * H2);
        // The strip is filled from the bottom up. At 62 by 202, W2 is 60 and H2 200: the button is
        // 28 high at y 173, the fader 30 wide and 142 high at y 27, and the pan 25 high at y 1.
        trackButton.setBounds (1, 1 + H2 - G, W2, G);

        const int A = juce::jmax (H2 - G - 4, 0);
        const int VP = (int) (0.85 * A);
        const int FW = W2 / 2;
        volume.setTextBoxStyle (juce::Slider::TextBoxBelow, true, FW, (int) (0.19 * VP));
        volume.setBounds (1 + (W2 - FW) / 2, 1 + A - VP, FW, VP);
        pan.setBounds (1 + W2 / 8, 1, W2 - W2 / 4, (int) (0.99 * (A - VP)));
        return;
    }

    const int C = (int) (0.5 * W2);

    // The right column: output, mute and solo, track button.
    const int R = juce::jmax (W2 - C, 0);
    const int RW = R - juce::jmin (R, 10);
    const int F = juce::jmax (H2 - 12, 0);

    // This column also stacks upwards from the track button. With F 200, the button is at y 179,
    // the mute and solo row starts at 136, the output menu is at 106 and its caption at 81.
    const int G = (int) (0.14 * F);
    trackButton.setBounds (C + 1, 7 + F - G, RW, G);
    const int A = F - G;

    const int R1 = (int) (0.25 * A);
    const int rowY = 7 + A - R1;
    const int B = (int) (0.23 * R1);
    const int Hw = (int) (0.5 * RW);
    const int P = (int) (0.08 * Hw);
    const int Q = (int) (0.08 * (RW - Hw));
    mute.setBounds (C + 1 + P, rowY + B, juce::jmax (Hw - 2 * P, 0), juce::jmax (R1 - 2 * B, 0));
    solo.setBounds (C + 1 + Hw + Q, rowY + B, juce::jmax (RW - Hw - 2 * Q, 0), juce::jmax (R1 - 2 * B, 0));

    // The gaps of 6 here and 3 below shrink to what is left, so a very low strip gives heights of
    // zero, not negative ones.
    const int D = A - R1 - juce::jmin (6, A - R1);
    const int CH = juce::jmin (D, 24);
    output.setBounds (C + 2, 7 + D - CH, juce::jmax (RW - 2, 0), CH);

    const int T = (D - CH) - juce::jmin (3, D - CH);
    const int captionHeight = juce::jmin (T, 22);
    juce::Path captionPath;
    mastersection::addCaption (captionPath, "Output",
                               { (float) (C + 2), (float) (7 + T - captionHeight), (float) juce::jmax (RW - 2, 0),
                                 (float) captionHeight },
                               mixerCaptionPoints);
    caption.setPath (captionPath);

    // The left column: pan on top, the fader below it.
    const int VC = juce::jmax (C - 12, 0);
    // The fader takes 85% of the height and the pan nearly all the rest: an H2 of 212 gives a
    // fader 180 high at y 33 and a pan 31 high at y 1.
    const int VP = (int) (0.85 * H2);
    volume.setTextBoxStyle (juce::Slider::TextBoxBelow, true, (int) (0.9 * VC), (int) (0.19 * VP));
    volume.setBounds (11, H2 - VP + 1, juce::jmax (VC - 8, 0), VP);

    pan.setBounds (7, 1, VC, (int) (0.99 * (H2 - VP)));
}

//==============================================================================
MixerPanel2::MixerPanel2 (juce::AudioProcessorValueTreeState& parameters, MasterData& model)
{
    separators.setFill (juce::Colour (0xff000000));
    separators.setInterceptsMouseClicks (false, false);
    // Added before the strips, so the lines lie behind them.
    addAndMakeVisible (separators);

    for (int t = 0; t < numStrips; ++t)
    {
        strips[(size_t) t] = std::make_unique<MixerUnitPanel> (parameters, model, t);
        addAndMakeVisible (*strips[(size_t) t]);
    }
}

MixerUnitPanel& MixerPanel2::getStrip (int track) noexcept
{
    // The index is held to the valid range, so a track too high returns the last strip.
    return *strips[(size_t) mixerStripIndex (track)];
}

void MixerPanel2::setTree (juce::ValueTree root)
{
    for (auto& strip : strips)
        strip->setTree (root);
}

void MixerPanel2::resized()
{
    const float W = (float) juce::jmax (getWidth() - 1, 0);
    const float H = (float) juce::jmax (getHeight() - 1, 0);
    // A fifth of the width per strip; this factor must change along with numStrips. A width of 501
    // gives strips 96 wide, one every 100 pixels.
    const float d = 0.2f * W;

    juce::Path path;

    // Runs one step past the last strip to draw the closing line at the right edge; the check
    // below keeps that step from indexing a strip.
    for (int i = 0; i <= numStrips; ++i)
    {
        const float x = 0.5f + (float) i * d;
        path.addRectangle (x, 0.5f, 0.5f, H);

        if (i < numStrips)
            strips[(size_t) i]->setBounds (juce::roundToInt (x + 2.0f), 2, juce::roundToInt (juce::jmax (d - 4.0f, 0.0f)),
                                           juce::roundToInt (juce::jmax (H - 2.0f, 0.0f)));
    }

    separators.setPath (path);
}
