/*
 * Draws a row of numbered step cells, left to right. The panel owns the cells and only sets their
 * bounds; each cell then rebuilds its own plate and number outline when its size changes.
 */
#include "gui/step/StepMode_LedPanel.h"

namespace
{
const juce::Colour stepNumberColour { 0xffa0a0a0 };
} // namespace

AniStepLed::AniStepLed (int stepIndex) : index (stepIndex)
{
    // Clicks fall through to whatever lies beneath the cell.
    setInterceptsMouseClicks (false, false);

    background.setFill ((*palette)[30]);
    number.setFill (stepNumberColour);

    for (auto* path : { &background, &number })
    {
        path->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (path);
    }
}

void AniStepLed::resized()
{
    // One pixel off every side leaves a two pixel gap between neighbours. A box with nothing left
    // gives empty paths, which clears the old shapes.
    const auto box = getLocalBounds().toFloat().reduced (1.0f);

    juce::Path backgroundShape;
    if (! box.isEmpty())
        backgroundShape.addRectangle (box);
    background.setPath (backgroundShape);

    juce::Path glyphShape;
    if (! box.isEmpty())
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (juce::Font ("Medium", 16.0f, juce::Font::bold), juce::String (index + 1), box.getX(),
                              box.getY(), box.getWidth(), box.getHeight(), juce::Justification::centred, 1, 0.8f);
        glyphs.createPath (glyphShape);
    }
    number.setPath (glyphShape);
}

//==============================================================================
StepMode_LedPanel::StepMode_LedPanel (MasterData&)
{
    for (int i = 0; i < numSteps; ++i)
    {
        cells[(size_t) i] = std::make_unique<AniStepLed> (i);
        addAndMakeVisible (*cells[(size_t) i]);
    }
}

StepMode_LedPanel::~StepMode_LedPanel() = default;

void StepMode_LedPanel::resized()
{
    int x = 0;

    for (auto& cell : cells)
    {
        // A cell gets its full width or what remains. In a panel two and a half cells wide the
        // third is half width and later ones are zero.
        const int w = juce::jlimit (0, cellWidth, getWidth() - x);
        cell->setBounds (x, 0, w, getHeight());
        x += w;
    }
}
