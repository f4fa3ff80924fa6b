// The quick panel's geometry: the worked widths, the narrow limits, the rows
// of knob cells and where the panel puts its controls.
#include "gui/lanes/QuickPanelTestHelpers.h"

using namespace quicktest;
namespace qk = QuickPanelKnobs;
using Layout = QuickPanelLayout;

TEST (QuickPanelLayout, TheAreasShareTheWidthAfterTheirLabelStrips)
{
    struct Case { float width, mainStrip, mainWidth, fxStrip, fxWidth; };
    const Case cases[] = {
        { 1200.0f, 22.0f, 576.5f, 22.0f, 574.5f },
        { 928.0f, 22.0f, 440.5f, 22.0f, 438.5f },
        { 52.0f, 22.0f, 2.5f, 22.0f, 0.5f },    // the effects get a width only above 51 px
        { 51.0f, 22.0f, 2.0f, 22.0f, 0.0f },
        { 47.0f, 22.0f, 0.0f, 20.0f, 0.0f },    // at 47 px and less both areas are empty
        { 30.0f, 13.5f, 0.0f, 11.5f, 0.0f },
        { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f },
    };

    for (auto c : cases)
    {
        const auto l = Layout::compute (c.width, 291.0f);
        EXPECT_FLOAT_EQ (l.mainStrip, c.mainStrip) << c.width;
        EXPECT_FLOAT_EQ (l.mainWidth, c.mainWidth) << c.width;
        EXPECT_FLOAT_EQ (l.fxStrip, c.fxStrip) << c.width;
        EXPECT_FLOAT_EQ (l.fxWidth, c.fxWidth) << c.width;
    }

    const auto l = Layout::compute (1200.0f, 291.0f);
    EXPECT_FLOAT_EQ (l.mainX, 23.0f);
    EXPECT_FLOAT_EQ (l.fxStripX, 603.5f);
    EXPECT_FLOAT_EQ (l.fxX, 625.5f);
    EXPECT_NEAR (l.columnWidth[Layout::pitchSection], 576.5 / 3.0, 1.0e-3);
    EXPECT_NEAR (l.columnWidth[Layout::tiltSection], 0.17 * 574.5, 1.0e-3);
    EXPECT_NEAR (l.columnWidth[Layout::compSection], 0.33 * 574.5, 1.0e-3);
    EXPECT_NEAR (l.columnWidth[Layout::lofiSection], 0.33 * 574.5, 1.0e-3);
    EXPECT_NEAR (l.columnWidth[Layout::driveSection], 0.17 * 574.5, 1.0e-3);
}

TEST (QuickPanelLayout, KnobRowsNeedThirtySixPixels)
{
    struct Case { float height, captionBand, knobTop, knobArea; int rowUnit; };
    const Case cases[] = {
        { 291.0f, 16.0f, 31.0f, 255.0f, 63 },
        { 100.0f, 16.0f, 31.0f, 64.0f, 15 },
        { 36.0f, 16.0f, 31.0f, 0.0f, 0 },
        { 35.0f, 16.0f, 30.0f, 0.0f, 0 },
        { 20.0f, 10.0f, 15.0f, 0.0f, 0 },
        { 5.0f, 0.0f, 5.0f, 0.0f, 0 },
    };

    for (auto c : cases)
    {
        const auto l = Layout::compute (928.0f, c.height);
        EXPECT_FLOAT_EQ (l.captionBand, c.captionBand) << c.height;
        EXPECT_FLOAT_EQ (l.knobTop, c.knobTop) << c.height;
        EXPECT_FLOAT_EQ (l.knobArea, c.knobArea) << c.height;
        EXPECT_EQ (l.rowUnit, c.rowUnit) << c.height;
        EXPECT_FLOAT_EQ (l.tabHeight, juce::jmin (c.height, 23.0f)) << c.height;

        if (c.height < 36.0f)
        {
            for (int k = 0; k < qk::numKnobs; ++k)
                EXPECT_EQ (Layout::toPixels (l.knobs[(size_t) k]).getHeight(), 0) << c.height << " knob " << k;
            if (c.height >= 20.0f)
            {
                EXPECT_GT (Layout::toPixels (l.captions[Layout::pitchSection]).getHeight(), 0) << "captions still lay out";
            }
        }
    }
}

TEST (QuickPanelLayout, CellsAndSpecialPlacesAt1200By291)
{
    const auto l = Layout::compute (1200.0f, 291.0f);

    // PITCH/ETC: inner x 29, half 90.08; cells inset by 5 from rows of 63.
    EXPECT_EQ (Layout::toPixels (l.knobCaptions[qk::level]), juce::Rectangle<int> (36, 34, 76, 21));
    EXPECT_EQ (Layout::toPixels (l.knobs[qk::level]), juce::Rectangle<int> (36, 57, 76, 31));
    EXPECT_EQ (Layout::toPixels (l.knobs[qk::fine]), juce::Rectangle<int> (126, 246, 76, 31));
    EXPECT_EQ (Layout::toPixels (l.reverseButton), juce::Rectangle<int> (33, 171, 82, 35));

    // AMP: the envelope graph fills what the three rows leave.
    const float ampInner = l.columnX[Layout::ampSection] + 6.0f;
    EXPECT_FLOAT_EQ (l.envelopeGraph.getX(), ampInner + 12.0f);
    EXPECT_FLOAT_EQ (l.envelopeGraph.getY(), 31.0f + 189.0f + 2.0f);
    EXPECT_FLOAT_EQ (l.envelopeGraph.getHeight(), 255.0f - 189.0f - 2.0f);

    // FILTER: the selector in the first row, the display below the third.
    EXPECT_FLOAT_EQ (l.filterTypeButton.getY(), 43.0f);
    EXPECT_FLOAT_EQ (l.filterTypeButton.getHeight(), 39.0f);
    EXPECT_FLOAT_EQ (l.filterDisplay.getY(), 220.0f);
    EXPECT_FLOAT_EQ (l.filterDisplay.getHeight(), 66.0f);

    // COMP and LOFI: the displays are inset by 28 on each side.
    EXPECT_FLOAT_EQ (l.compDisplay.getX(), l.columnX[Layout::compSection] + 34.0f);
    EXPECT_NEAR (l.compDisplay.getWidth(), l.columnWidth[Layout::compSection] - 68.0f, 1.0e-3);
    EXPECT_FLOAT_EQ (l.lofiDisplay.getY(), 220.0f);

    // "Makeup" and the bit-depth mode share their knob's caption row.
    EXPECT_LE (l.knobCaptions[qk::compGain].getRight(), l.makeupButton.getX());
    EXPECT_LE (l.knobCaptions[qk::bitDepth].getRight(), l.lofiTypeButton.getX());
    EXPECT_LT (l.makeupButton.getBottom(), l.knobs[qk::compGain].getY());

    // DRIVE: the mode selector spans the first row, then one knob a row.
    EXPECT_FLOAT_EQ (l.driveModeButton.getY(), 30.0f);
    EXPECT_FLOAT_EQ (l.driveModeButton.getHeight(), 63.0f);
    EXPECT_LT (l.knobs[qk::drive].getBottom(), l.knobs[qk::driveGain].getY());

    // The order strip right below "TRK FX".
    EXPECT_FLOAT_EQ (l.fxLabel.getBottom(), l.orderPanel.getY());
    EXPECT_FLOAT_EQ (l.orderPanel.getHeight(), 185.0f);
}

TEST (QuickPanelLayout, EffectCaptionsShareTheirBandWithThePowerButton)
{
    // A 100 × 15 band at 0.28: a 28 px margin, a 15 px square, the caption after it.
    const auto shared = Layout::labelledControl ({ 10.0f, 5.0f, 100.0f, 15.0f }, 0.28f);
    EXPECT_EQ (shared.button, (juce::Rectangle<float> (39.0f, 6.0f, 13.0f, 13.0f)));
    EXPECT_EQ (shared.caption, (juce::Rectangle<float> (54.0f, 5.0f, 20.0f, 15.0f)));

    // Too small for a button: it gets no size.
    const auto tiny = Layout::labelledControl ({ 0.0f, 0.0f, 100.0f, 2.0f }, 0.1f);
    EXPECT_TRUE (tiny.button.isEmpty());
}

TEST (QuickPanelLayout, ThePanelPlacesItsControlsWhereTheLayoutSays)
{
    QuickModel m;
    m.bind();
    auto& p = m.panel;
    const auto& l = p.getLayout();

    for (int k = 0; k < qk::numKnobs; ++k)
    {
        EXPECT_EQ (p.getKnob (k).getBounds(), Layout::toPixels (l.knobs[(size_t) k])) << k;
        EXPECT_EQ (p.getKnobCaption (k).getBounds(), Layout::toPixels (l.knobCaptions[(size_t) k])) << k;
        EXPECT_FALSE (p.getKnob (k).getBounds().isEmpty()) << k;
    }

    EXPECT_EQ (p.getEnvelopeGraph().getBounds(), Layout::toPixels (l.envelopeGraph));
    EXPECT_EQ (p.getFilterDisplay().getBounds(), Layout::toPixels (l.filterDisplay));
    EXPECT_EQ (p.getTiltDisplay().getBounds(), Layout::toPixels (l.tiltDisplay));
    EXPECT_EQ (p.getOrderPanel().getBounds(), Layout::toPixels (l.orderPanel));

    for (int i = 0; i < QuickPanel::numStepParameters; ++i)
        EXPECT_TRUE (p.getStepControlMirror (i).getBounds().isEmpty()) << "the mirrors take no room";

    // No two knobs overlap.
    for (int a = 0; a < qk::numKnobs; ++a)
        for (int b = a + 1; b < qk::numKnobs; ++b)
            EXPECT_FALSE (p.getKnob (a).getBounds().intersects (p.getKnob (b).getBounds())) << a << " " << b;
}
