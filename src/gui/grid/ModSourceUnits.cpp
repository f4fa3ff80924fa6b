#include "gui/grid/ModSourceUnits.h"

#include "gui/grid/GridStepKeys.h"
#include "gui/grid/ModSourceNames.h"
#include "gui/look/KelControlProps.h"
#include "gui/widgets/KelSetupSteps.h"
#include "model/MasterData.h"

#include <cmath>

namespace
{
const juce::Identifier modUnitIndexKey { "index" };
const juce::Colour modUnitNameOn { 0xffc0c0c0 }, modUnitNameOff { 0xff707070 };
constexpr double modSelectorLargestStoredIndex = 1.0e6;

struct ModUnitSliderSpec
{
    const char* caption;
    char item;
    float defaultValue;
    bool synced;   // the synced rate: 0..13, named by the sync table
};

struct ModUnitKindSpec
{
    char firstSource;                          // "B" LFO, "D" 2D LFO, "F" S&H, "H" envelope
    const char* title;
    char powerItem, syncItem, modeItem, waveItem;   // 0 for none
    std::vector<std::pair<const char*, char>> options;
    std::vector<ModUnitSliderSpec> sliders;
    int paletteGroup;
    float leftColumn, waveColumn, displayNarrowing, headerEmpty;
};

const ModUnitKindSpec& modUnitSpec (ModUnitPanelBase::Kind kind)
{
    using Kind = ModUnitPanelBase::Kind;
    static const ModUnitKindSpec lfo { 'B', "LFO", 'a', 'c', 'd', 'b',
                                       { { "Bi", 'e' }, { "Phi", 'f' }, { "Exp", 'g' }, { "Sat", 'h' } },
                                       { { "Rate", 'i', 0.3f, false }, { "Rate", 'j', 8.0f, true }, { "Phase", 'k', 0.0f, false },
                                         { "Offset", 'l', 0.5f, false }, { "Smooth", 'm', 0.0f, false }, { "Level", 'n', 1.0f, false } },
                                       18, 0.39f, 0.26f, 0.19f, 0.57f };
    static const ModUnitKindSpec lfo2d { 'D', "2D LFO", 'a', 'c', 'd', 'b', {},
                                         { { "Rate", 'e', 0.3f, false }, { "Rate", 'f', 8.0f, true }, { "Shape", 'g', 0.0f, false },
                                           { "Size", 'h', 1.0f, false } },
                                         19, 0.4f, 0.275f, 0.21f, 0.3f };
    static const ModUnitKindSpec sah { 'F', "S&H", 'a', 'b', 'c', 0, { { "Bi", 'd' }, { "Lin", 'e' } },
                                       { { "Rate", 'f', 0.3f, false }, { "Rate", 'g', 8.0f, true }, { "Smooth", 'h', 0.0f, false },
                                         { "Level", 'i', 1.0f, false } },
                                       20, 0.38f, 0.0f, 0.0f, 0.55f };
    static const ModUnitKindSpec env { 'H', "ENV", 'a', 0, 0, 0, {},
                                       { { "Attack", 'b', 0.0f, false }, { "Hold", 'c', 0.0f, false }, { "Decay", 'd', 0.5f, false } },
                                       21, 0.4f, 0.0f, 0.0f, 0.57f };

    switch (kind)
    {
        case Kind::lfo: return lfo;
        case Kind::lfo2d: return lfo2d;
        case Kind::sampleHold: return sah;
        default: return env;
    }
}

juce::Path modUnitDashes (float x, float height, float dash)
{
    juce::Path p;
    int k = 0;

    for (float y = 0.5f; y < height; y += dash, ++k)
        if (k % 2 == 0)
            p.addRectangle (x, y, 0.8f, juce::jmin (dash, height - y));

    return p;
}

std::unique_ptr<ModDisplayBase> makeModUnitDisplay (ModUnitPanelBase::Kind kind, int track, int unit, MasterData& model)
{
    using Kind = ModUnitPanelBase::Kind;

    switch (kind)
    {
        case Kind::lfo: return std::make_unique<LfoWaveDispPanel> (track, unit, model);
        case Kind::lfo2d: return std::make_unique<TwoDLfoWaveDispPanel> (track, unit, model);
        case Kind::sampleHold: return std::make_unique<SahWaveDispPanel> (track, unit, model);
        default: return std::make_unique<EnvDispPanel> (track, unit, model);
    }
}
} // namespace

//==============================================================================
ModWaveformSelector::ModWaveformSelector (const std::vector<const char*>& texts, float share) : rowShare (share)
{
    for (size_t i = 0; i < texts.size(); ++i)
    {
        auto button = std::make_unique<AniButton>();
        setupChoiceButton (*button, texts[i], 0.6f, 2.0f, 1000, (*palette)[22], (*palette)[23], (*palette)[24],
                           (*palette)[25], *this);
        button->setLookAndFeel (&look.get());
        button->getProperties().set (modUnitIndexKey, (int) i);
        button->onColour = (*palette)[22];
        button->offColour = (*palette)[23];
        button->onAmount = 0.2f;
        button->offAmount = 0.09f;
        button->addListener (this);
        buttons.push_back (std::move (button));
    }

    slider.setRange (-modSelectorLargestStoredIndex, modSelectorLargestStoredIndex, 1.0);
    slider.addListener (this);
}

ModWaveformSelector::~ModWaveformSelector()
{
    cancelPendingUpdate();
    slider.removeListener (this);
    slider.getValueObject().removeListener (this);

    for (auto& b : buttons)
        b->setLookAndFeel (nullptr);
}

void ModWaveformSelector::setTree (juce::ValueTree tree, const juce::String& property)
{
    slider.getValueObject().removeListener (this);
    // The hidden slider keeps whatever whole number the state holds: held to
    // the buttons' range it would turn a damaged index into the last waveform
    // and write that back. An index outside the buttons lights none and the
    // display draws nothing for it.
    binder->bindSlider (tree, property, 0.0f, { -modSelectorLargestStoredIndex, modSelectorLargestStoredIndex, 1.0, 1.0 }, slider);
    slider.getValueObject().addListener (this);
    handleAsyncUpdate();
}

void ModWaveformSelector::resized()
{
    const float w = (float) juce::jmax (getWidth() - 1, 0), h = (float) juce::jmax (getHeight() - 1, 0);
    const int rows = (int) (buttons.size() + 1) / 2;
    const float rh = rowShare * h, cw = w / 2.0f;
    const float y0 = 0.5f + 0.5f * (h - (float) rows * rh);

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const int column = (int) i / rows, row = (int) i % rows;
        buttons[i]->setBounds (juce::Rectangle<float> (0.5f + (float) column * cw, y0 + (float) row * rh, cw, rh).toNearestInt());
    }
}

void ModWaveformSelector::buttonClicked (juce::Button*)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->getToggleState())
        {
            slider.setValue ((double) i, juce::sendNotificationSync);
            index = (int) i;
            return;
        }
}

void ModWaveformSelector::handleAsyncUpdate()
{
    const auto v = slider.getValue();
    const int a = std::isfinite (v) ? (int) juce::jlimit (-2.0, 1000.0, std::trunc (v)) : -1;

    if (a == -1)
        return;

    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setToggleState ((int) i == a, juce::dontSendNotification);

    index = a;

    if (auto* unitPanel = findParentComponentOfClass<ModUnitPanelBase>())
        unitPanel->scheduleRedraw();
}

LFO_WaveformButton::LFO_WaveformButton()
    : ModWaveformSelector ({ "Sin", "Tri", "Up", "RectUp", "UpDown", "ExpLog", "UpC1", "Rnd" }, 0.245f)
{
}

TwoDLFO_WaveformButton::TwoDLFO_WaveformButton()
    : ModWaveformSelector ({ "2d1", "2d2", "2d3", "2d4", "2d5", "2d6" }, 0.31f)
{
}

//==============================================================================
ModUnitPanelBase::ModUnitPanelBase (Kind k, int t, int u, MasterData& m)
    : kind (k), track (juce::jlimit (0, 15, t)), unit (juce::jlimit (0, 1, u)), model (m)
{
    const auto& spec = modUnitSpec (kind);
    numSliders = (int) spec.sliders.size();
    numOptions = (int) spec.options.size();
    numHandles = kind == Kind::lfo2d ? 2 : 1;

    setupLabel (name, spec.title + juce::String (" ") + juce::String (unit + 1), modUnitNameOff, 0.8f, "Medium",
                juce::Justification::centredLeft, *this);

    setupTextButton (power, {}, true, 0.6f, 2.0f, juce::Colour (0xffe0e0e0), juce::Colour (0xff303132),
                     juce::Colour (0xffe0e0e0), juce::Colour (0xff707070), *this);
    power.setLookAndFeel (&powerLook.get());
    power.getProperties().set (kelprops::svgname, "pwr");
    power.getProperties().set (kelprops::scale, 0.8);
    power.onClick = [this] { enableUnit(); };

    display = makeModUnitDisplay (kind, track, unit, model);
    addAndMakeVisible (*display);

    if (kind == Kind::lfo)
        waveform = std::make_unique<LFO_WaveformButton>();
    else if (kind == Kind::lfo2d)
        waveform = std::make_unique<TwoDLFO_WaveformButton>();

    if (waveform != nullptr)
        addAndMakeVisible (*waveform);

    if (spec.syncItem != 0)
    {
        setupTextButton (sync, "Sync", true, 0.6f, 2.0f, (*palette)[22], (*palette)[23], (*palette)[24], (*palette)[25], *this);
        sync.setLookAndFeel (&switchLook.get());
        sync.onClick = [this] { applySyncMode(); scheduleRedraw(); };
        addAndMakeVisible (clockType);
    }

    for (int i = 0; i < numOptions; ++i)
    {
        auto& b = options[(size_t) i];
        setupTextButton (b, spec.options[(size_t) i].first, true, 0.6f, 2.0f, (*palette)[22], (*palette)[23], (*palette)[24],
                         (*palette)[25], *this);
        b.setLookAndFeel (&switchLook.get());
        b.onClick = [this] { scheduleRedraw(); };
    }

    for (int i = 0; i < numSliders; ++i)
    {
        auto& s = sliders[(size_t) i];
        const auto& slider = spec.sliders[(size_t) i];
        setupRotaryKnob (s, slider.caption, juce::Colour (0xff909090), juce::Colour (0xff707070), 0.8f, *this);
        s.setName (slider.caption);
        s.setLookAndFeel (&knobLook.get());
        s.setColour (juce::Slider::trackColourId, (*palette)[spec.paletteGroup]);
        s.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd0d0d0));
        s.setRotaryParameters (1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);
        s.onValueChange = [this] { scheduleRedraw(); };
    }

    const auto group = (*palette)[spec.paletteGroup];
    const auto number = juce::String (unit + 1);

    if (kind == Kind::lfo2d)
    {
        handles[0].setSource ("2dlfox" + number, "x" + number, group);
        handles[1].setSource ("2dlfoy" + number, "y" + number, group);
    }
    else
    {
        const char* stem = kind == Kind::lfo ? "lfo" : (kind == Kind::sampleHold ? "sah" : "env");
        handles[0].setSource (stem + number, number, group);
    }

    for (int i = 0; i < numHandles; ++i)
    {
        handles[(size_t) i].setTooltip ("Drag onto a modulation slot to assign this source");
        addChildComponent (handles[(size_t) i]);
    }

    applySyncMode();
    enableUnit();
}

ModUnitPanelBase::~ModUnitPanelBase()
{
    power.setLookAndFeel (nullptr);
    sync.setLookAndFeel (nullptr);

    for (auto& b : options)
        b.setLookAndFeel (nullptr);
    for (auto& s : sliders)
        s.setLookAndFeel (nullptr);
}

void ModUnitPanelBase::setModelTree (juce::ValueTree root)
{
    unitTree = root.getChildWithName ("gridtree").getChildWithName ("gridtrksettingtree")
                   .getChildWithName ("modtree" + juce::String (track + 1));

    if (! unitTree.isValid())
        return;

    const auto& spec = modUnitSpec (kind);
    const auto stem = "G_" + gridstep::trackLetter (track) + "_"
                      + juce::String::charToString ((juce::juce_wchar) (spec.firstSource + unit)) + "_";
    const auto key = [&stem] (char item) { return stem + juce::String::charToString ((juce::juce_wchar) item); };

    binder->bindButton (unitTree, key (spec.powerItem), false, power);

    if (spec.syncItem != 0)
    {
        binder->bindButton (unitTree, key (spec.syncItem), false, sync);
        clockType.setTree (unitTree, key (spec.modeItem));
    }

    if (waveform != nullptr)
        waveform->setTree (unitTree, key (spec.waveItem));

    for (int i = 0; i < numOptions; ++i)
        binder->bindButton (unitTree, key (spec.options[(size_t) i].second), false, options[(size_t) i]);

    for (int i = 0; i < numSliders; ++i)
    {
        const auto& s = spec.sliders[(size_t) i];
        auto& slider = sliders[(size_t) i];

        if (s.synced)
        {
            binder->bindSlider (unitTree, key (s.item), s.defaultValue, { 0.0, (double) (SyncRateTable::numSyncRates - 1), 1.0 }, slider);
        }
        else
        {
            binder->bindSlider (unitTree, key (s.item), s.defaultValue, { 0.0, 1.0 }, slider);
        }
    }

    refreshSyncedRateText();
    applySyncMode();
    enableUnit();
}

void ModUnitPanelBase::refreshSyncedRateText()
{
    const auto& spec = modUnitSpec (kind);

    for (int i = 0; i < numSliders; ++i)
    {
        auto& slider = sliders[(size_t) i];
        const auto& s = spec.sliders[(size_t) i];

        if (s.synced)
        {
            slider.textFromValueFunction = [this] (double v)
            {
                return rates->getSyncName ((int) juce::jlimit (0.0, 13.0, v), clockType.getSelectedIndex());
            };
        }
        else if (kind == Kind::envelope)
        {
            // The envelope engine's times: attack 1..500 ms, hold 0..1000 ms,
            // decay 1..1000 ms, on the knobs' exponential taper.
            const float span = i == 0 ? 499.0f : (i == 1 ? 1000.0f : 999.0f);
            const float floor = i == 1 ? 0.0f : 1.0f;
            slider.textFromValueFunction = [span, floor] (double v)
            {
                const auto x = (float) juce::jlimit (0.0, 1.0, v);
                return juce::String (juce::roundToInt ((std::pow (300.0f, x) - 1.0f) / 299.0f * span + floor)) + "ms";
            };
        }
        else if (i == 0)
        {
            slider.textFromValueFunction = [this] (double v)
            {
                return juce::String (rates->read (SyncRateTable::freeRateCurve, (float) v), 2) + "Hz";
            };
        }
        else
        {
            slider.textFromValueFunction = [] (double v) { return juce::String ((int) std::floor (v * 100.0 + 1.0e-4)); };
        }

        slider.updateText();
        slider.repaint();
    }
}

void ModUnitPanelBase::handleCommandMessage (int commandId)
{
    if (commandId == ClockTypeButton::parentRefreshCommand)
        refreshSyncedRateText();
}

void ModUnitPanelBase::enableUnit()
{
    const bool on = power.getToggleState();
    name.setColour (juce::Label::textColourId, on ? modUnitNameOn : modUnitNameOff);

    for (int i = 0; i < numOptions; ++i)
        options[(size_t) i].setEnabled (on);
    for (int i = 0; i < numSliders; ++i)
        sliders[(size_t) i].setEnabled (on);

    sync.setEnabled (on);
    clockType.setEnabled (on);

    if (waveform != nullptr)
        waveform->setEnabled (on);

    display->setEnabled (on);
    display->updateAnimationState();

    for (int i = 0; i < numHandles; ++i)
        handles[(size_t) i].setVisible (on);
}

void ModUnitPanelBase::applySyncMode()
{
    if (kind == Kind::envelope)
        return;

    const bool synced = sync.getToggleState();
    sliders[0].setVisible (! synced);
    sliders[1].setVisible (synced);
    clockType.setVisible (synced);
}

void ModUnitPanelBase::scheduleRedraw()
{
    display->scheduleRedraw();
}

ModUnitPanelBase::Layout ModUnitPanelBase::layoutFor (Kind kind, float width, float height)
{
    const auto& spec = modUnitSpec (kind);
    Layout l;

    const float W = juce::jmax (width - 1.0f, 0.0f), H = juce::jmax (height - 1.0f, 0.0f);
    const float t = juce::jmin (H, juce::jmax (0.06f * H, 1.0f));
    const float B = H - t;
    const float e = 0.13f * B;
    const float g1 = juce::jmin (B - e, 0.25f * e);
    const float contentTop = t + 0.5f + e + g1;
    const float G = B - e - g1;

    const float O = W - juce::jmin (W, 0.04f * B);
    const float L = spec.leftColumn * O;
    const float c = spec.waveColumn * L;
    const float displayTop = contentTop + juce::jmin (G, juce::jmax (0.07f * G, 1.0f));
    const float displayH = contentTop + G - displayTop;

    if (c > 0.0f)
    {
        l.waveform = { L + 0.5f - c, contentTop + 0.07f * G, c, G - 0.14f * G };
        l.display = { 0.0f, displayTop, L - c - juce::jmin (L - c, spec.displayNarrowing * c), displayH };
    }
    else
    {
        l.display = { 0.0f, displayTop, L, displayH };
    }

    // Header: power switch, name, the handles at the right of what the empty
    // share leaves.
    {
        const float hx = 0.5f + 0.02f * L, hw = L - 0.04f * L, y = t + 0.5f;
        const float ps = juce::jmin (hw, 1.1f * e);
        l.power = { hx, y, ps, e };
        float rest = hw - ps;
        const float gap = juce::jmin (rest, 0.6f * ps);
        rest -= gap;
        rest -= spec.headerEmpty * rest;
        const float x0 = hx + ps + gap;
        float right = x0 + rest;

        if (kind == Kind::lfo2d)
        {
            const float hy = juce::jmin (rest, 1.8f * e);
            l.handles[1] = { right - hy, y, hy, e };
            right -= hy + juce::jmin (rest - hy, 0.2f * e);
            const float hxw = juce::jmin (juce::jmax (right - x0, 0.0f), 1.8f * e);
            l.handles[0] = { right - hxw, y, hxw, e };
            right -= hxw;
        }
        else
        {
            const float hd = juce::jmin (rest, 2.3f * e);
            l.handles[0] = { right - hd, y, hd, e };
            right -= hd;
        }

        l.name = { x0, y, juce::jmax (right - x0, 0.0f), e };
    }

    // Right part: the rate row, then the knobs.
    const float rightGap = juce::jmin (O - L, juce::jmax (0.08f * B, 1.0f));
    const float rx = 0.5f + L + rightGap, rw = juce::jmax (O - L - rightGap, 0.0f);
    const float r = 0.155f * B, ry = t + 0.5f;

    if (kind != Kind::envelope)
    {
        float x = rx, rest = rw;
        const float leftGap = kind == Kind::lfo ? juce::jmin (rest, 0.35f * r) : juce::jmin (rest, 0.1f * rw);
        x += leftGap; rest -= leftGap;
        const float sw = juce::jmin (rest, 1.6f * r);
        l.sync = { x, ry, sw, r };
        x += sw; rest -= sw;
        const float g2 = juce::jmin (rest, 0.3f * sw);
        x += g2; rest -= g2;
        const float ct = juce::jmin (rest, 3.3f * r);
        l.clockType = { x, ry, ct, r };
        x += ct; rest -= ct;

        if (kind == Kind::lfo || kind == Kind::sampleHold)
        {
            const float margin = 0.2f * rest;
            const float span = rest - margin;
            const float bw = 0.19f * span, step = 0.24f * span;
            const float ox = x + margin + 0.5f * (span - (4.0f * bw + 3.0f * 0.05f * span));

            for (int i = 0; i < (kind == Kind::lfo ? 4 : 2); ++i)
                l.options[(size_t) i] = { ox + (float) i * step, ry, bw, r };
        }
    }

    const float rowGap = juce::jmin (juce::jmax (B - r, 0.0f), 0.16f * r);
    const float rowY = ry + r + rowGap;
    const float rowH = juce::jmax (H + 0.5f - rowY, 0.0f);
    const int slots = kind == Kind::lfo ? 5 : 3;
    const float share = kind == Kind::lfo ? 0.2f : (kind == Kind::envelope ? 0.27f : 0.25f);
    const float slotW = share * rw;
    const float sx = rx + 0.5f * (rw - (float) slots * slotW);

    for (int i = 0; i < slots; ++i)
        l.sliderSlots[(size_t) i] = { sx + (float) i * slotW + 0.1f * slotW, rowY + 0.15f * rowH, 0.8f * slotW, 0.8f * rowH };

    return l;
}

void ModUnitPanelBase::resized()
{
    const auto l = layoutFor (kind, (float) getWidth(), (float) getHeight());

    power.setBounds (l.power.toNearestInt());
    name.setBounds (l.name.toNearestInt());
    display->setBounds (l.display.toNearestInt());

    if (waveform != nullptr)
        waveform->setBounds (l.waveform.toNearestInt());

    sync.setBounds (l.sync.toNearestInt());
    clockType.setBounds (l.clockType.toNearestInt());

    for (int i = 0; i < numOptions; ++i)
        options[(size_t) i].setBounds (l.options[(size_t) i].toNearestInt());

    for (int i = 0; i < numHandles; ++i)
        handles[(size_t) i].setBounds (l.handles[(size_t) i].toNearestInt());

    // The free and synced rates share slot 0; the others follow.
    for (int i = 0; i < numSliders; ++i)
    {
        const int slot = kind == Kind::envelope ? i : juce::jmax (0, i - 1);
        sliders[(size_t) i].setBounds (l.sliderSlots[(size_t) slot].toNearestInt());
    }
}

//==============================================================================
LfoUnitPanel::LfoUnitPanel (int t, int u, MasterData& m) : ModUnitPanelBase (Kind::lfo, t, u, m) {}

LfoDisplaySettings LfoUnitPanel::getDisplaySettings()
{
    LfoDisplaySettings s;

    for (int i = 0; i < 4; ++i)
        s.options[(size_t) i] = options[(size_t) i].getToggleState();

    s.phase = (float) sliders[2].getValue();
    s.offset = ((float) sliders[3].getValue() - 0.5f) * 2.0f;
    s.depth = (float) sliders[5].getValue();
    s.waveform = waveform != nullptr ? waveform->getIndex() : 0;
    return s;
}

TwoDLfoUnitPanel::TwoDLfoUnitPanel (int t, int u, MasterData& m) : ModUnitPanelBase (Kind::lfo2d, t, u, m) {}

SahUnitPanel::SahUnitPanel (int t, int u, MasterData& m) : ModUnitPanelBase (Kind::sampleHold, t, u, m) {}

EnvUnitPanel::EnvUnitPanel (int t, int u, MasterData& m) : ModUnitPanelBase (Kind::envelope, t, u, m)
{
    for (int i = 0; i < 3; ++i)
        sliders[(size_t) i].onValueChange = [this] { startTimer (0, 10); };
}

EnvUnitPanel::~EnvUnitPanel()
{
    stopTimer (0);
}

void EnvUnitPanel::timerCallback (int timerId)
{
    if (timerId != 0)
        return;

    stopTimer (0);

    if (auto* envelope = dynamic_cast<EnvDispPanel*> (&getDisplay()))
        envelope->setValues (0.5f, (float) sliders[2].getValue(), (float) sliders[1].getValue(), (float) sliders[0].getValue());
}

//==============================================================================
ModSourcePairPanel::ModSourcePairPanel (std::unique_ptr<ModUnitPanelBase> first, std::unique_ptr<ModUnitPanelBase> second)
    : units { { std::move (first), std::move (second) } }
{
    divider.setFill (juce::Colour (0xff606060));
    divider.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (divider);

    for (auto& u : units)
        addAndMakeVisible (*u);
}

void ModSourcePairPanel::setModelTree (juce::ValueTree root)
{
    for (auto& u : units)
        u->setModelTree (root);
}

void ModSourcePairPanel::resized()
{
    const float w = (float) juce::jmax (getWidth() - 1, 0), h = (float) juce::jmax (getHeight() - 1, 0);

    for (int k = 0; k < 2; ++k)
        units[(size_t) k]->setBounds (juce::Rectangle<float> (0.5f + (float) k * w / 2.0f + 0.05f * h, 0.5f + 0.05f * h,
                                                              juce::jmax (w / 2.0f - 0.1f * h, 0.0f), 0.9f * h).toNearestInt());

    divider.setPath (modUnitDashes (0.5f + w / 2.0f, h, juce::jmax (0.04f * h, 1.0f)));
}

LfoPanel::LfoPanel (int track, MasterData& model)
    : ModSourcePairPanel (std::make_unique<LfoUnitPanel> (track, 0, model), std::make_unique<LfoUnitPanel> (track, 1, model))
{
}

TwoDLfoPanel::TwoDLfoPanel (int track, MasterData& model)
    : ModSourcePairPanel (std::make_unique<TwoDLfoUnitPanel> (track, 0, model), std::make_unique<TwoDLfoUnitPanel> (track, 1, model))
{
}

SahPanel::SahPanel (int track, MasterData& model)
    : ModSourcePairPanel (std::make_unique<SahUnitPanel> (track, 0, model), std::make_unique<SahUnitPanel> (track, 1, model))
{
}

EnvelopePanel::EnvelopePanel (int track, MasterData& model)
    : ModSourcePairPanel (std::make_unique<EnvUnitPanel> (track, 0, model), std::make_unique<EnvUnitPanel> (track, 1, model))
{
}
