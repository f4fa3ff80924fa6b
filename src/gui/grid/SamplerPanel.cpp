/*
 * Runs one track's sampler panel: a strip with the name, page selector and "MOD" toggle beside a
 * tabbed view of two pages. A click in the selector stores the index, updates the hidden slider
 * and calls selectPage, which turns the tab and tells the other tracks through GridMainPanel. The
 * commands 3000 and 3001 take the same path without the broadcast, so tracks do not answer each
 * other endlessly. The selector's index is the shared state: it has to be set before selectPage
 * reads it.
 */
#include "gui/grid/SamplerPanel.h"

#include "gui/grid/GridMainPanel.h"
#include "gui/grid/GridPanelSetup.h"
#include "gui/grid/GridStepKeys.h"
#include "gui/widgets/KelSetupSteps.h"

#include <cmath>

namespace
{
// Each selector button carries its page number under this key, and buttonClicked reads it back.
const juce::Identifier samplerPageIndexKey { "index" };
const juce::Identifier samplerTrackNameKey { "trkname" };
} // namespace

//==============================================================================
SamplerPanelSelButton::SamplerPanelSelButton()
{
    const char* const texts[numPages] = { "Main", "FX" };
    const char* const tips[numPages] = { "Main setting", "FX setting" };

    for (int i = 0; i < numPages; ++i)
    {
        auto& b = buttons[(size_t) i];
        setupChoiceButton (b, texts[i], 0.62f, 2.0f, 1002, (*palette)[26], (*palette)[27], (*palette)[28], (*palette)[29], *this);
        b.setLookAndFeel (&look.get());
        b.getProperties().set (samplerPageIndexKey, i);
        b.setTooltip (tips[i]);
        setHoverColours (b, (*palette)[26], (*palette)[27], 0.2f, 0.09f);
        b.addListener (this);
    }

    // Matches the initial index of 0 without setting off a click.
    buttons[0].setToggleState (true, juce::dontSendNotification);
    slider.setRange (0.0, 1.0, 1.0);
    slider.addListener (this);
}

SamplerPanelSelButton::~SamplerPanelSelButton()
{
    // Timer and listener are stopped first, so neither can call back while the members are being
    // destroyed.
    stopTimer (followTimer);
    slider.removeListener (this);

    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void SamplerPanelSelButton::setIndex (float x)
{
    // The value is limited before the cast because converting a float outside the int range is
    // undefined; NaN and infinity give page 0. So 1.9 becomes 1, 7 is cut to 2 and then to 1, and
    // -0.5 becomes 0.
    const int b = std::isfinite (x) ? juce::jlimit (0, numPages - 1, (int) juce::jlimit (-1.0f, 2.0f, x)) : 0;
    buttons[(size_t) b].setToggleState (true, juce::dontSendNotification);
    index = b;
    // Sent without notification, so sliderValueChanged does not run and the follow timer is not
    // started from here.
    slider.setValue ((double) b, juce::dontSendNotification);
}

void SamplerPanelSelButton::resized()
{
    const float w = (float) juce::jmax (getWidth() - 1, 0), h = (float) juce::jmax (getHeight() - 1, 0);
    const float bh = 0.495f * h;
    // Centres the two buttons in the height. For h = 100 each is 49.5 high, y0 is 1 and the second
    // starts at 50.5.
    const float y0 = 0.5f + 0.5f * (h - 2.0f * bh);

    for (int i = 0; i < numPages; ++i)
        buttons[(size_t) i].setBounds (juce::Rectangle<float> (0.5f, y0 + (float) i * bh, w, bh).toNearestInt());
}

void SamplerPanelSelButton::buttonClicked (juce::Button* b)
{
    // A click that leaves the button off selects nothing.
    if (b == nullptr || ! b->getToggleState())
        return;

    const int i = (int) b->getProperties()[samplerPageIndexKey];

    if (i == index || i < 0)
        return;

    // Set before the slider is changed: the synchronous notification starts the follow timer,
    // which then finds the index already up to date. selectPage reads it too.
    index = i;
    slider.setValue ((double) i, juce::sendNotificationSync);

    if (auto* panel = findParentComponentOfClass<SamplerPanel>())
        panel->selectPage (true);
}

void SamplerPanelSelButton::sliderValueChanged (juce::Slider*)
{
    startTimer (followTimer, followDelayMs);
}

void SamplerPanelSelButton::timerCallback (int)
{
    // Keeps checking once started: the page follows a bound value that may
    // change again at any time.
    const auto v = slider.getValue();
    // Turns the bound value into a page number without an unsafe cast. 1.7 gives 1; NaN or
    // infinity gives -1, which the range check below rejects along with 2 and above.
    const int i = std::isfinite (v) ? (int) juce::jlimit (-1.0, 1000.0, std::trunc (v)) : -1;

    if (i != index && juce::isPositiveAndBelow (i, numPages))
    {
        // Only the index and the lit button change; the tabs stay where they are until selectPage
        // runs.
        index = i;
        buttons[(size_t) i].setToggleState (true, juce::dontSendNotification);
    }
}

//==============================================================================
SamplerPanel::SamplerPanel (int t, MasterData& m) : track (juce::jlimit (0, gridstep::numTracks - 1, t)), model (m)
{
    addAndMakeVisible (background);
    background.setTitles ({ juce::String(), juce::String(), juce::String() });

    setupLabel (nameLabel, gridstep::defaultTrackName (track), juce::Colour (0xffd0d0d0), 0.5f, "Medium",
                juce::Justification::centred, *this);
    nameLabel.setLookAndFeel (&baseLook.get());

    addAndMakeVisible (selector);

    setupTextButtonInGroup (modToggle, "MOD", true, 0.6f, 2.0f, 0, (*palette)[26], (*palette)[27], (*palette)[28], (*palette)[29], *this);
    modToggle.setLookAndFeel (&buttonLook.get());
    setHoverColours (modToggle, (*palette)[26], (*palette)[27], 0.2f, 0.09f);
    modToggle.setTooltip ("Opens the modulation sources of the track");
    modToggle.onClick = [this] { toggleModulationArea(); };

    // The tabbed component owns both pages, since addTab is told to delete them. These pointers
    // are plain views, valid only while the tabs exist, so they must not be deleted here.
    mainPage = new SamplerMainPrmPanel (track, model);
    fxPage = new SamplerFxPrmPanel (track, model);
    pages.setOutline (0);
    // A depth of 0 hides the tab bar and leaves switching to the selector. The tab order has to
    // match the selector's page numbers.
    pages.setTabBarDepth (0);
    pages.addTab ("Main", juce::Colours::transparentBlack, mainPage, true);
    pages.addTab ("FX", juce::Colours::transparentBlack, fxPage, true);
    addAndMakeVisible (pages);
}

SamplerPanel::~SamplerPanel()
{
    nameLabel.setLookAndFeel (nullptr);
    modToggle.setLookAndFeel (nullptr);
}

void SamplerPanel::setModelTree (juce::ValueTree root)
{
    mainPage->setModelTree (root);
    fxPage->setModelTree (root);

    const auto name = gridstep::trackName (root, track);
    // Kept as a property so that command 1000 can restore the label later without the state tree.
    getProperties().set (samplerTrackNameKey, name);
    nameLabel.setText (name, juce::dontSendNotification);
    // Comes last, so the freshly bound controls get their lane state at once.
    refreshGridLanes();
}

void SamplerPanel::handleCommandMessage (int commandId)
{
    switch (commandId)
    {
        case 1000:
            nameLabel.setText (getProperties().getWithDefault (samplerTrackNameKey, gridstep::defaultTrackName (track)).toString(),
                               juce::dontSendNotification);
            break;

        case 1001:
            // Sent without notification, so onClick does not run and the modulation area is not
            // asked to open again.
            modToggle.setToggleState (true, juce::dontSendNotification);
            break;

        case 2000:
            refreshGridLanes();
            break;

        case 3000:
        case 3001:
            // Command minus 3000 is the page: 3001 gives 1. The index is set first because
            // selectPage takes the page from the selector.
            selector.setIndex ((float) (commandId - 3000));
            selectPage (false);
            break;

        default:
            break;
    }
}

void SamplerPanel::refreshGridLanes()
{
    mainPage->updateFromGridLanes();
    fxPage->refreshSendLanes();
}

void SamplerPanel::selectPage (bool broadcast)
{
    const int page = juce::jlimit (0, 1, selector.getIndex());
    pages.setCurrentTabIndex (page);

    // Outside a GridMainPanel there are no other tracks to tell, so only this panel changes its
    // page.
    if (broadcast)
        if (auto* main = findParentComponentOfClass<GridMainPanel>())
            main->notifyOtherTracks (track, page);
}

void SamplerPanel::toggleModulationArea()
{
    // The click has already flipped the toggle, so the state passed on is the new one.
    if (auto* main = findParentComponentOfClass<GridMainPanel>())
        main->showModulationArea (modToggle.getToggleState(), track, 0);
}

SamplerPanel::Layout SamplerPanel::layoutFor (float width, float height)
{
    const auto f = samplerlayout::Frame::of (width, height);
    Layout l;

    const float s = 0.055f * f.w;
    l.strip = samplerlayout::section (f, 0.5f, s, false);

    // The pages start after the strip plus a gap, which is at most 5 % of the remaining width, and
    // run to the frame's right edge.
    const float px = s + 0.5f + juce::jmin (0.05f * (f.w - s), f.gap);
    l.pages = { px, 0.0f, juce::jmax (f.w + 0.5f - px, 0.0f), f.h };

    const float ix = juce::jmax (0.08f * s, 1.0f), iy = juce::jmax (0.03f * f.h, 1.0f);
    const juce::Rectangle<float> inner (0.5f + ix, 0.5f + iy, juce::jmax (s - 2.0f * ix, 0.0f), juce::jmax (f.h - 2.0f * iy, 0.0f));
    const float L = inner.getHeight();

    // Divides the strip into name, selector and toggle. For L = 100 the name takes 24, rest is 76
    // and th is 28.12. The toggle is 0.7 th high, so it lies between about 76.1 and 95.8, counted
    // from the top of inner.
    l.name = inner.withHeight (0.24f * L);
    const float rest = L - 0.24f * L;
    const float th = 0.37f * rest;
    l.toggle = juce::Rectangle<float> (inner.getX() + 1.0f, inner.getBottom() - th + 0.15f * th,
                                       juce::jmax (inner.getWidth() - 2.0f, 0.0f), 0.7f * th);

    // Uses 96 % of the space between name and toggle slot, which leaves a gap above the toggle.
    // With L = 100 that is about 24 to 70, and the inset trims the selector to about 28.1 to 65.8.
    const juce::Rectangle<float> middle (inner.getX(), inner.getY() + 0.24f * L, inner.getWidth(), 0.96f * (rest - th));
    l.selector = middle.reduced (0.05f * middle.getWidth(), 0.09f * middle.getHeight());
    return l;
}

void SamplerPanel::resized()
{
    const auto l = layoutFor ((float) getWidth(), (float) getHeight());

    background.setBounds (getLocalBounds());
    background.setPaths (samplerlayout::boxes ({ l.strip }), {});

    // Keeps the tab bar hidden if it has been given a depth since; the check spares the tabs a
    // needless layout.
    if (pages.getTabBarDepth() != 0)
        pages.setTabBarDepth (0);

    pages.setBounds (l.pages.toNearestInt());
    nameLabel.setBounds (l.name.toNearestInt());
    selector.setBounds (l.selector.toNearestInt());
    modToggle.setBounds (l.toggle.toNearestInt());
}
