/*
 * Assembles the plug-in's main area and passes the editor's requests on to the panels inside it.
 * The constructor fixes the stacking order, background first, then the bands and grip, then the
 * panels, and ties controls to parameters. setTree() hands a model to the panels and then applies
 * the selected tab, band and loaded marks; refreshAll() updates the displays without binding
 * again. resized() divides the area from the outside in, measuring later parts on what earlier
 * ones left.
 */
#include "gui/editor/PluginMainPanel.h"

#include "core/OutsideNumber.h"
#include "gui/look/KelControlProps.h"
#include "model/ModelKey.h"

namespace
{
// Six squares in a staircase towards the lower right corner, in a box from
// 512 to 938.667 on both axes.
juce::Path gripShape()
{
    // Squares start 170.667 apart, twice the side, so the gaps are as wide as the squares;
    // resized() scales the shape, so only these proportions count.
    constexpr float side = 256.0f / 3.0f;
    const float columns[] = { 512.0f, 682.667f, 853.333f };

    juce::Path path;
    for (int row = 0; row < 3; ++row)
        for (int column = 2 - row; column < 3; ++column)
            path.addRectangle (columns[column], columns[row], side, side);

    path.setUsingNonZeroWinding (true);
    return path;
}

juce::Path rectanglePath (juce::Rectangle<float> r)
{
    juce::Path path;
    path.addRectangle (r);
    return path;
}
} // namespace

std::array<bool, 8> unitsWithFile (const juce::ValueTree& model)
{
    std::array<bool, 8> named {};
    const auto slicerTree = model.getChildWithName ("slicertree");

    // A missing slicer or unit tree is an invalid ValueTree, whose property reads as empty text,
    // so such a unit counts as having no file.
    for (size_t n = 0; n < named.size(); ++n)
        named[n] = slicerTree.getChildWithName (ModelKeys::unitTreeType ((int) n))
                       .getProperty ("E_0_fname")
                       .toString()
                       .isNotEmpty();

    return named;
}

//==============================================================================
CenterMainPanel::CenterMainPanel (juce::AudioProcessorValueTreeState& parameters,
                                  std::array<MyAudioThumbnail*, 8> thumbnails, MasterData& dataModel)
    : stepModePanel (parameters, thumbnails, dataModel)
{
    addAndMakeVisible (stepModePanel);
}

void CenterMainPanel::resized()
{
    stepModePanel.setBounds (getLocalBounds());
}

void CenterMainPanel::refreshStepSamples()
{
    // Only schedules a repaint; re-reading the samples goes through
    // PluginMainPanel::refreshTrackRows() or refreshCurrentTrackSlots().
    stepModePanel.sliceLane.repaint();
}

//==============================================================================
PluginMainPanel::PluginMainPanel (juce::AudioProcessorValueTreeState& params, std::array<MyAudioThumbnail*, 8> thumbnails,
                                  MasterData& dataModel, const juce::Value& presetName)
    : parameters (params),
      slicerMainPanel (thumbnails),
      centerMainPanel (params, thumbnails, dataModel)
{
    addAndMakeVisible (background);
    background.toBack();

    const auto bandColour = (*palette)[4];
    proportionalBand.setFill (bandColour);
    stepModeBand.setFill (bandColour);
    gripIcon.setFill (juce::Colour (0xffcccccc));

    // Added before the panels, so these shapes are drawn beneath them, and mouse clicks pass
    // through.
    for (auto* path : { &proportionalBand, &stepModeBand, &gripIcon })
    {
        path->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (path);
    }

    addAndMakeVisible (menuPanel);
    menuPanel.setPresetNameSource (presetName);

    addAndMakeVisible (tooltipPanel);
    addAndMakeVisible (unitSelButton);
    unitSelButton.attachToParameter (parameters, "Z_a");
    addAndMakeVisible (modeButton);
    addAndMakeVisible (slicerMainPanel);
    addAndMakeVisible (centerMainPanel);

    setupRotaryKnob (masterVolSlider, "masterVolSlider", (*palette)[9], juce::Colour (0xff656565), 0.71f, *this);
    masterVolSlider.setLookAndFeel (&volumeLook.get());
    masterVolSlider.setTooltip ("sets the master volume");
    // The attachment puts the parameter's range and value into the slider, so it comes after the
    // other set-up.
    masterVolAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, "Z_d",
                                                                                                    masterVolSlider);

    // Runs once after 300 ms, whether or not setTree() has been called by then; the safe pointer
    // covers a panel deleted in the meantime.
    juce::Timer::callAfterDelay (300, [safe = juce::Component::SafePointer<PluginMainPanel> (this)]
    {
        if (safe != nullptr)
        {
            safe->showSelectedUnitTab();
            safe->showStepModeBackground();
        }
    });
}

PluginMainPanel::~PluginMainPanel()
{
    modelTree = {};
    masterVolAttachment.reset();
    masterVolSlider.setLookAndFeel (nullptr);
}

void PluginMainPanel::resized()
{
    const auto W = (float) getWidth(), H = (float) getHeight();

    background.setBounds (getLocalBounds());

    // At 1050 x 980 the header is 29.4 high; after the margins the unit selector gets 209.2 of its
    // 1046 width, the volume area 100.4 of the remaining 836.8, and the menu bar the rest.
    const float t = juce::jmin (H, 0.03f * H);
    juce::Rectangle<float> header (0.0f, 0.0f, W, t);
    header = header.withTrimmedLeft (2.0f).withWidth (juce::jmax (0.0f, W - 4.0f));
    header.removeFromTop (1.0f);

    auto unitArea = header.removeFromLeft (0.2f * header.getWidth());
    unitSelButton.setBounds (unitArea.reduced (0.0f, 0.13f * unitArea.getHeight()).toNearestInt());

    auto volumeArea = header.removeFromRight (0.12f * header.getWidth());
    volumeArea.removeFromRight (0.035f * volumeArea.getWidth());
    masterVolSlider.setBounds (volumeArea.reduced (0.0f, 0.15f * volumeArea.getHeight()).toNearestInt());

    menuPanel.setBounds (header.reduced (0.01f * header.getWidth(), 2.0f).toNearestInt());

    juce::Rectangle<float> body (0.0f, t, W, H - t);
    const float b = 0.023f * body.getHeight();
    // Taken off body here, so the slicer share below is measured without the bottom strip.
    auto bottom = body.removeFromBottom (b);

    auto grip = bottom.removeFromRight (b);
    grip.removeFromTop (5.0f);
    grip.removeFromBottom (1.0f);
    auto gripPath = gripShape();
    gripPath.applyTransform (gripPath.getTransformToScaleToFit (grip, true, juce::Justification::centred));
    gripIcon.setPath (gripPath);

    tooltipPanel.setBounds (bottom.toNearestInt().reduced (2, 1));

    const float a = 0.81f * body.getHeight();
    // That is 15 % of a: with body 928.7 high, a is 752.3 and the slicer band 112.8.
    const float slicerHeight = a - 0.85f * a;
    slicerMainPanel.setBounds (juce::Rectangle<float> (0.0f, t, W, slicerHeight).reduced (1.0f).toNearestInt());

    const float bottomEdge = H - b;
    const float y0 = juce::jmin (bottomEdge, t + slicerHeight);
    const float hc = bottomEdge - y0;
    centerMainPanel.setBounds (juce::Rectangle<float> (0.0f, y0, W, hc).reduced (0.0f, 1.0f).toNearestInt());

    // Both bands end at bottomEdge. With hc = 815.9, c is 175.8 and d stays at its limit of 190.
    const float c = 0.2155f * hc;
    const float d = juce::jmin (hc, 190.0f);
    proportionalBand.setPath (rectanglePath ({ 0.0f, bottomEdge - c, W, c }));
    stepModeBand.setPath (rectanglePath ({ 0.0f, bottomEdge - d, W, d }));
}

void PluginMainPanel::setTree (juce::ValueTree model)
{
    // Stored first, since updateLoadedMarks() reads the model through this member.
    modelTree = model;

    const auto slicerTree = model.getChildWithName ("slicertree");
    // Without a slicer tree the mode button keeps the binding it had.
    if (slicerTree.isValid())
        modeButton.bindToTree (slicerTree, "Z_m");

    slicerMainPanel.setTree (model);
    slicerMainPanel.updateFileNames();
    centerMainPanel.stepModePanel.setModelTree (model);

    showSelectedUnitTab();
    showStepModeBackground();
    updateLoadedMarks();
}

void PluginMainPanel::refreshAll()
{
    slicerMainPanel.updateFileNames();
    centerMainPanel.refreshStepSamples();
    updateLoadedMarks();
}

int PluginMainPanel::selectedUnit() const
{
    // An unknown parameter ID gives a null pointer, which counts as unit 0; units are numbered
    // from 0 here.
    const auto* value = parameters.getRawParameterValue ("Z_a");
    return value != nullptr ? OutsideNumber::toInt (value->load(), 0, 7, 0) : 0;
}

void PluginMainPanel::showSelectedUnitTab()
{
    slicerMainPanel.showUnitTab (selectedUnit());
}

void PluginMainPanel::showStepModeBackground()
{
    // The constructor makes both bands visible, so both are drawn until the first call.
    proportionalBand.setVisible (false);
    stepModeBand.setVisible (true);
}

std::array<bool, 8> PluginMainPanel::getUnitsLoaded() const
{
    return unitsWithFile (modelTree);
}

void PluginMainPanel::updateLoadedMarks()
{
    unitSelButton.setLoadedMarks (getUnitsLoaded());
}

void PluginMainPanel::reloadSlicePoints()
{
    slicerMainPanel.reloadSlicePoints();
}

void PluginMainPanel::refreshTrackRows()
{
    centerMainPanel.stepModePanel.refreshAllStepSamples();
}

void PluginMainPanel::refreshCurrentTrackSlots (int track)
{
    centerMainPanel.stepModePanel.refreshTrackStepSamples (track);
}

void PluginMainPanel::forwardStepFxTriggerNotes (const std::array<int, 4>& notes)
{
    centerMainPanel.stepModePanel.forwardStepFxTriggerNotes (notes);
}
