/*
 * Runs the tabbed pages of a mixer section and the column of buttons that picks among them. A
 * click goes from buttonClicked through the virtual pageChosen, which looks up the parent chain
 * for the panel that then switches its tab to currentPage. Outside changes of the page slider take
 * another path, through a short timer that lights the matching button. The state tree enters at
 * MasterPanel::setTree, which hands it to the pages and then marks the focused track's strip.
 */
#include "gui/grid/MasterPanel.h"

#include "gui/grid/GridMainPanel.h"
#include "gui/grid/GridPanelSetup.h"
#include "gui/master/MasterPanel2.h"
#include "gui/widgets/KelSetupSteps.h"

#include <cmath>

namespace
{
const juce::Identifier masterPageIndexKey { "index" };
} // namespace

//==============================================================================
MasterPageSelector::MasterPageSelector()
{
    const char* const texts[numPages] = { "MIXER", "DELAY", "REVERB", "MFX" };

    for (int i = 0; i < numPages; ++i)
    {
        auto& b = buttons[(size_t) i];
        setupChoiceButton (b, texts[i], 0.6f, 2.0f, 1003, (*palette)[26], (*palette)[27], (*palette)[28], (*palette)[29], *this);
        b.setLookAndFeel (&look.get());
        // buttonClicked reads the page number back from this property, so it must equal the
        // button's place in the array.
        b.getProperties().set (masterPageIndexKey, i);
        setHoverColours (b, (*palette)[26], (*palette)[27], 0.2f, 0.09f);
        b.addListener (this);
    }

    buttons[0].setToggleState (true, juce::dontSendNotification);
    pageSlider.setRange (0.0, (double) (numPages - 1), 1.0);
    // Slider listeners don't hear a change that arrives through the slider's bound Value, so the
    // selector listens to both. Either one restarts the same timer, and a burst of changes ends in
    // one timerCallback.
    pageSlider.addListener (this);
    pageSlider.getValueObject().addListener (this);
}

MasterPageSelector::~MasterPageSelector()
{
    stopTimer (followTimer);
    pageSlider.removeListener (this);
    pageSlider.getValueObject().removeListener (this);

    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

std::array<juce::Rectangle<int>, MasterPageSelector::numPages> MasterPageSelector::layoutFor (int width, int height)
{
    const float a = (float) juce::jmax (height - 1, 0);
    const float b = 0.17f * a, d = 0.1f * a;
    const float w = (float) juce::jmax (width - 1, 0);
    // Four buttons and three gaps take 0.98 of the height, and the rest is split above and below.
    // For height 101, a is 100, b 17 and d 10, so y0 is 1.5 and the tops lie 27 apart.
    const float y0 = 0.5f * (a - 4.0f * b - 3.0f * d) + 0.5f;

    std::array<juce::Rectangle<int>, numPages> r;
    for (int i = 0; i < numPages; ++i)
        r[(size_t) i] = juce::Rectangle<float> (0.0f, y0 + (float) i * (b + d), w, b).toNearestInt();
    return r;
}

void MasterPageSelector::resized()
{
    const auto r = layoutFor (getWidth(), getHeight());

    for (int i = 0; i < numPages; ++i)
        buttons[(size_t) i].setBounds (r[(size_t) i]);
}

void MasterPageSelector::buttonClicked (juce::Button* b)
{
    if (b == nullptr || ! b->getToggleState())
        return;

    const int i = (int) b->getProperties()[masterPageIndexKey];

    if (i == currentPage || i < 0)
        return;

    // Set before the slider is: the synchronous notification starts the follow timer, which then
    // finds the page already current and does nothing.
    currentPage = i;
    pageSlider.setValue ((double) i, juce::sendNotificationSync);
    pageChosen();
}

void MasterPageSelector::timerCallback (int timerId)
{
    if (timerId != followTimer)
        return;

    stopTimer (followTimer);

    // The four buttons are the whole list: a value outside them (a damaged
    // state) lights none.
    const auto v = pageSlider.getValue();
    // The value is limited before the cast because converting a huge double to int is undefined.
    // 2.9 gives 2, 1e12 gives 1000 and NaN gives -1; the last two fail the range check below.
    const int i = std::isfinite (v) ? (int) juce::jlimit (-1.0, 1000.0, std::trunc (v)) : -1;

    if (i != currentPage && juce::isPositiveAndBelow (i, numPages))
    {
        currentPage = i;
        buttons[(size_t) i].setToggleState (true, juce::dontSendNotification);
    }
}

void MasterPanelSelButton::pageChosen()
{
    if (auto* panel = findParentComponentOfClass<MasterPanel>())
        panel->showSelectedPage();
}

MasterPanelSelButton2::MasterPanelSelButton2()
{
    // popLook is declared before the buttons and so is destroyed after them; keep that order.
    for (auto& b : spareButtons)
        b.setLookAndFeel (&popLook.get());
}

void MasterPanelSelButton2::pageChosen()
{
    // It looks for the step mode's master frame but asks nothing of it: this
    // selector opens no page.
    juce::ignoreUnused (findParentComponentOfClass<MasterPanel2>());
}

//==============================================================================
MixerPanel::MixerPanel()
{
    separators.setFill (juce::Colours::black);
    separators.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (separators);

    for (int i = 0; i < numStrips; ++i)
    {
        auto& strip = strips[(size_t) i];
        strip = MixerUnitPanel::forGridTrack (i);
        // The parent is looked up at click time, since the mixer has none yet while it is being
        // constructed.
        strip->onGridTrackChosen = [this] (int track)
        {
            if (auto* main = findParentComponentOfClass<GridMainPanel>())
                main->setFocusTrack (track);
        };
        addAndMakeVisible (*strip);
    }
}

void MixerPanel::setTree (juce::ValueTree root)
{
    for (auto& s : strips)
        s->setTree (root);
}

void MixerPanel::resized()
{
    const float W = (float) juce::jmax (getWidth() - 1, 0), H = (float) juce::jmax (getHeight() - 1, 0);
    const float d = W / (float) numStrips;
    const float m = juce::jmax (0.07f * d, 1.0f);
    juce::Path lines;

    // Runs one step past the last strip to draw the closing line at the right edge. At width 801,
    // d is 50 and m 3.5, so strip 0 starts at x 4 and is 43 wide.
    for (int i = 0; i <= numStrips; ++i)
    {
        const float x = 0.5f + (float) i * d;
        if (H > 0.0f)
            lines.addRectangle (x, 0.5f, 0.5f, H);

        if (i < numStrips)
            strips[(size_t) i]->setBounds (juce::roundToInt (x + m), 1, juce::roundToInt (juce::jmax (d - 2.0f * m, 0.0f)),
                                           juce::roundToInt (juce::jmax (H - 1.0f, 0.0f)));
    }

    separators.setPath (lines);
}

//==============================================================================
MasterPanel::MasterPanel (MasterData& model) : masterEffects (model)
{
    tabs.setOutline (0);
    tabs.setTabBarDepth (0);
    // The false leaves ownership with this panel, whose members the pages are. The tab order must
    // match the selector's button order, as showSelectedPage uses the page number as the tab
    // index.
    tabs.addTab ("MIXER", juce::Colours::transparentBlack, &mixer, false);
    tabs.addTab ("DELAY", juce::Colours::transparentBlack, &delaySends, false);
    tabs.addTab ("REVERB", juce::Colours::transparentBlack, &reverbSends, false);
    tabs.addTab ("MFX", juce::Colours::transparentBlack, &masterEffects, false);
    addAndMakeVisible (tabs);
    addAndMakeVisible (selector);
}

MasterPanel::~MasterPanel()
{
    // tabs is declared before the pages and so outlives them; clearing it here detaches them while
    // they still exist.
    tabs.clearTabs();
}

void MasterPanel::setTree (juce::ValueTree root)
{
    tree = root;
    mixer.setTree (root);
    delaySends.setTree (root);
    reverbSends.setTree (root);
    masterEffects.setTree (root);

    // A missing subtree or property yields 0, which marks the first strip.
    const auto focus = (int) root.getChildWithName ("gridtree").getChildWithName ("gridtrksettingtree").getProperty ("focustrk", 0);
    selectTrackStrip (focus);
}

void MasterPanel::showSelectedPage()
{
    tabs.setCurrentTabIndex (juce::jlimit (0, MasterPageSelector::numPages - 1, selector.getCurrentPage()));
}

void MasterPanel::selectTrackStrip (int track)
{
    // A track outside the strips' range matches none and switches every track button off.
    for (int i = 0; i < MixerPanel::numStrips; ++i)
        mixer.getStrip (i).setTrackButtonState (i == track);
}

void MasterPanel::showTrackName (int track, const juce::String& name)
{
    // getStrip clamps its index, so without this check a bad track number would rename the first
    // or last strip.
    if (! juce::isPositiveAndBelow (track, MixerPanel::numStrips))
        return;

    mixer.getStrip (track).trackButton.setButtonText (name);
    delaySends.updateTrackNames();
    reverbSends.updateTrackNames();
}

MasterPanel::Layout MasterPanel::layoutFor (int width, int height)
{
    const float W = (float) juce::jmax (width - 2, 0), H = (float) juce::jmax (height - 2, 0);
    const float x = 1.0f + 0.006f * W;
    const float s = 0.045f * (W - 0.006f * W);
    const float rest = W - 0.006f * W - s;
    // Capping the gap at the remaining width keeps the tabs' width from going negative. At width
    // 1002, x is 7, s 44.73 and gap about 8.95, so the tabs start at 61 and are 940 wide.
    const float gap = juce::jmin (rest, 0.2f * s);

    Layout l;
    l.selector = juce::Rectangle<float> (x, 1.0f + 0.15f * H, s, 0.7f * H).toNearestInt();
    l.tabs = juce::Rectangle<float> (x + s + gap, 1.0f, juce::jmax (rest - gap, 0.0f), H).toNearestInt();
    return l;
}

void MasterPanel::resized()
{
    const auto l = layoutFor (getWidth(), getHeight());
    selector.setBounds (l.selector);

    if (tabs.getTabBarDepth() != 0)
        tabs.setTabBarDepth (0);

    tabs.setBounds (l.tabs);
}
