/*
 * Shows the modulation sources of one grid track under a hand-drawn tab header. A click on a tab
 * sets the header's current page, redraws the outlines and has the enclosing track page switch its
 * content and store the choice. Binding a state tree runs the other way: the stored page is read,
 * clamped by the header and then shown. Both ways go through the header's current page, so it has
 * to be set before the content is switched.
 */
#include "gui/grid/GridTrkModPanel.h"

#include "gui/grid/GridStepKeys.h"
#include "gui/grid/ModSourceNames.h"
#include "gui/grid/ModSourceUnits.h"
#include "gui/look/KelControlProps.h"
#include "gui/widgets/KelSetupSteps.h"

namespace
{
const juce::Identifier modTabKey { "modtab" };
const juce::Colour modHeaderLine { 0xff909090 };
const juce::Colour modHeaderDark { 0xff141414 };

// The order is the page index. The tabs added in GridTrkModPanel's constructor and the value
// stored under "modtab" use the same numbers.
const char* const modPageTitles[ModBgPanel::numPages] = { "TRACK", "LFO", "2D LFO", "S&H", "ENVELOPE" };
const char* const trackSourceTexts[4] = { "Velocity", "Random1 Uni", "Random2 Bi", "Alternate" };

// Turns an open line into the outline of a 1 pixel wide stroke, because the shapes are given a
// fill and a bare line would be filled as an area.
juce::Path modHeaderStroke (const juce::Path& line)
{
    juce::Path out;
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt).createStrokedPath (out, line);
    return out;
}
} // namespace

//==============================================================================
ModBgPanel::ModBgPanel()
{
    // Added before the buttons and titles so that the shapes lie behind them, and transparent to
    // the mouse so that clicks between the buttons reach mouseDown().
    for (int i = 0; i < numPages; ++i)
    {
        shapes[(size_t) i].setInterceptsMouseClicks (false, false);
        addAndMakeVisible (shapes[(size_t) i]);
    }

    for (int i = 0; i < numPages; ++i)
    {
        auto& b = tabButtons[(size_t) i];
        setupChoiceButton (b, {}, 0.6f, 2.0f, 1001, (*palette)[22], (*palette)[27], (*palette)[24], (*palette)[25], *this);
        b.setLookAndFeel (&buttonLook.get());
        b.onColour = (*palette)[22];
        b.offColour = (*palette)[27];
        b.onAmount = 0.2f;
        b.offAmount = 0.09f;
        b.setTooltip ("Shows the " + juce::String (modPageTitles[i]) + " sources");
        b.onClick = [this, i] { choosePage (i); };

        setupLabel (titles[(size_t) i], modPageTitles[i], juce::Colour (0xffc0c0c0), 0.62f, "Medium",
                    juce::Justification::centredLeft, *this);
        titles[(size_t) i].setLookAndFeel (&labelLook.get());
        titles[(size_t) i].setInterceptsMouseClicks (false, false);
    }

    // The handles of all fourteen sources, for a header that offers them;
    // none is placed on this one.
    juce::SharedResourcePointer<ModSourceNames> names;
    for (int s = 1; s <= ModSourceNames::numSources; ++s)
        handles[(size_t) (s - 1)].setSource (names->ids[s - 1], names->shortLabel (s), (*palette)[ModSourceNames::colourGroup (s)]);

    tabButtons[0].setToggleState (true, juce::dontSendNotification);
}

ModBgPanel::~ModBgPanel()
{
    stopTimer (applyTimer);

    for (auto& b : tabButtons)
        b.setLookAndFeel (nullptr);
    for (auto& t : titles)
        t.setLookAndFeel (nullptr);
}

// Changes the state and the lit button without redrawing; callers follow it with resized() so that
// the outlines move to the new tab.
void ModBgPanel::setCurrentPage (int page)
{
    currentPage = juce::jlimit (0, numPages - 1, page);
    tabButtons[(size_t) currentPage].setToggleState (true, juce::dontSendNotification);
}

// At 504 x 101 the header is 0.165 x 100 = 16.5 high and the body is 503 x 83.5, starting at (0.5,
// 17). A fifth of 503 is cut to 100 whole pixels, so four tabs are 100 wide and the last takes the
// remaining 103.
ModBgPanel::Layout ModBgPanel::layoutFor (float width, float height)
{
    Layout l;
    const float H = juce::jmax (height - 1.0f, 0.0f);
    l.header = juce::jmin (H, 0.165f * H);
    const float d = juce::jmax (width - 1.0f, 0.0f);
    l.origin = { 0.5f, l.header + 0.5f };
    l.bodyWidth = d;
    l.bodyHeight = H - l.header;

    const float e = (float) (int) (0.2f * d);
    float x = 0.5f, remaining = d;

    for (int i = 0; i < numPages; ++i)
    {
        const float w = i < numPages - 1 ? juce::jmin (remaining, e) : remaining;
        l.tabs[(size_t) i] = { x, 0.5f, w, l.header };
        x += w;
        remaining -= w;

        const auto& tab = l.tabs[(size_t) i];
        const float inner = juce::jmax (tab.getWidth() - 2.0f, 0.0f);
        const float k = i == 0 ? 0.76f : 0.68f;
        l.buttons[(size_t) i] = { tab.getX() + 1.0f, tab.getY() + 1.0f, inner - juce::jmin (inner, inner * k),
                                  juce::jmax (tab.getHeight() - 2.0f, 0.0f) };
    }

    return l;
}

int ModBgPanel::tabAt (juce::Point<float> p) const
{
    for (int i = 0; i < numPages; ++i)
    {
        const auto& t = layout.tabs[(size_t) i];
        if (p.x >= t.getX() && p.x < t.getRight() && p.y >= t.getY() && p.y < t.getBottom())
            return i;
    }

    return -1;
}

// Refreshes the layout that tabAt() and redrawHeader() read. It is also called directly after a
// page change, when the size is the same and JUCE would not call it.
void ModBgPanel::resized()
{
    layout = layoutFor ((float) getWidth(), (float) getHeight());

    for (int i = 0; i < numPages; ++i)
    {
        const auto button = layout.buttons[(size_t) i];
        tabButtons[(size_t) i].setBounds (button.toNearestInt());

        const auto& tab = layout.tabs[(size_t) i];
        const float titleX = button.getRight() + 0.08f * tab.getWidth();
        titles[(size_t) i].setBounds (juce::Rectangle<float> (titleX, tab.getY() + 1.0f, juce::jmax (tab.getRight() - titleX - 2.0f, 0.0f),
                                                              juce::jmax (tab.getHeight() - 2.0f, 0.0f)).toNearestInt());
    }

    redrawHeader();
}

void ModBgPanel::redrawHeader()
{
    const auto& l = layout;
    const float x0 = l.origin.x, y0 = l.origin.y, bw = l.bodyWidth, bh = l.bodyHeight;

    juce::Path body;
    body.startNewSubPath (x0, y0);
    body.lineTo (x0, y0 + bh);
    body.lineTo (x0 + bw, y0 + bh);
    body.lineTo (x0 + bw, y0);

    const auto& first = l.tabs[0];
    const auto& open = l.tabs[(size_t) currentPage];
    juce::Path tab;
    // Follows the body's top edge to the selected tab, climbs around it and runs on to the right
    // end, so no line separates that tab from the body. For the first tab the opening stretch has
    // no length, for the last tab the closing one.
    tab.startNewSubPath (first.getX(), first.getBottom());
    tab.lineTo (open.getX(), open.getBottom());
    tab.lineTo (open.getX(), open.getY());
    tab.lineTo (open.getRight(), open.getY());
    tab.lineTo (open.getRight(), open.getBottom());
    tab.lineTo (x0 + bw, y0);

    juce::Path closed;
    for (int i = 0; i < numPages; ++i)
        if (i != currentPage)
        {
            const auto& t = l.tabs[(size_t) i];
            if (t.getWidth() > 2.0f && t.getHeight() > 2.0f)
                closed.addRectangle (t.getX() + 1.0f, t.getY() + 1.0f, t.getWidth() - 2.0f, t.getHeight() - 2.0f);
        }

    shapes[0].setPath (modHeaderStroke (body));
    shapes[0].setFill (modHeaderLine);
    shapes[1].setPath (modHeaderStroke (tab));
    shapes[1].setFill (modHeaderLine);
    shapes[2].setPath (closed);
    shapes[2].setFill (modHeaderDark);
    shapes[3].setPath ({});
    shapes[4].setPath ({});
}

// The page is set first, since both the redraw and applyCurrentPage() read it back. Without an
// enclosing GridTrkModPanel the header changes alone.
void ModBgPanel::choosePage (int page)
{
    setCurrentPage (page);
    resized();

    if (auto* trackPage = findParentComponentOfClass<GridTrkModPanel>())
        trackPage->applyCurrentPage();
}

void ModBgPanel::mouseDown (const juce::MouseEvent& e)
{
    const int tab = tabAt (e.position);

    if (tab >= 0)
        choosePage (tab);
}

void ModBgPanel::timerCallback (int timerId)
{
    if (timerId != applyTimer)
        return;

    stopTimer (applyTimer);
    choosePage (currentPage);
}

//==============================================================================
TrkModSrcPanel::TrkModSrcPanel()
{
    juce::SharedResourcePointer<ModSourceNames> names;

    for (int i = 0; i < 4; ++i)
    {
        setupLabel (labels[(size_t) i], trackSourceTexts[i], juce::Colour (0xffc0c0c0), 0.6f, "Medium",
                    juce::Justification::centredRight, *this);
        labels[(size_t) i].setLookAndFeel (&look.get());
        handles[(size_t) i].setSource (names->ids[i], names->shortLabel (i + 1), (*palette)[ModSourceNames::colourGroup (i + 1)]);
        handles[(size_t) i].setTooltip ("Drag onto a modulation slot to assign this source");
        addAndMakeVisible (handles[(size_t) i]);
    }
}

TrkModSrcPanel::~TrkModSrcPanel()
{
    for (auto& l : labels)
        l.setLookAndFeel (nullptr);
}

TrkModSrcPanel::Layout TrkModSrcPanel::layoutFor (float width, float height)
{
    Layout l;
    const float W = juce::jmax (width - 1.0f, 0.0f), H = juce::jmax (height - 1.0f, 0.0f);
    const float W1 = juce::jmax (W - 2.0f * 0.06f * W, 0.0f), H1 = juce::jmax (H - 2.0f * 0.1f * H, 0.0f);
    const float top = juce::jmin (H1, 0.09f * H1);
    const float left = juce::jmin (W1, 0.38f * W1);
    const float x0 = 0.5f + 0.06f * W + left, cw = 0.25f * (W1 - left);
    const float rh = 0.25f * (H1 - top);
    const float rowsTop = 0.5f + 0.1f * H + top;

    for (int i = 0; i < 4; ++i)
    {
        const float y = rowsTop + (float) i * rh + 0.15f * rh;
        const float ih = juce::jmax (0.7f * rh, 0.0f);
        const float dd = juce::jmin (cw, 1.8f * ih);
        l.labels[(size_t) i] = { x0, y, cw - dd, ih };
        l.handles[(size_t) i] = { x0 + cw - dd, y, dd, ih };
    }

    return l;
}

void TrkModSrcPanel::resized()
{
    const auto l = layoutFor ((float) getWidth(), (float) getHeight());

    for (int i = 0; i < 4; ++i)
    {
        labels[(size_t) i].setBounds (l.labels[(size_t) i].toNearestInt());
        handles[(size_t) i].setBounds (l.handles[(size_t) i].toNearestInt());
    }
}

//==============================================================================
GridTrkModPanel::GridTrkModPanel (int t, MasterData& model) : track (juce::jlimit (0, 15, t))
{
    // Added before the pages and so behind them: the header fills the whole panel, and the pages
    // cover its body but leave the tab strip free for clicks.
    addAndMakeVisible (header);

    pages.setOutline (0);
    // A depth of 0 hides JUCE's own tab bar, whose work the header does.
    pages.setTabBarDepth (0);
    pages.addTab (modPageTitles[0], juce::Colours::transparentBlack, new TrkModSrcPanel(), true);
    pages.addTab (modPageTitles[1], juce::Colours::transparentBlack, new LfoPanel (track, model), true);
    pages.addTab (modPageTitles[2], juce::Colours::transparentBlack, new TwoDLfoPanel (track, model), true);
    pages.addTab (modPageTitles[3], juce::Colours::transparentBlack, new SahPanel (track, model), true);
    pages.addTab (modPageTitles[4], juce::Colours::transparentBlack, new EnvelopePanel (track, model), true);
    addAndMakeVisible (pages);
}

GridTrkModPanel::~GridTrkModPanel() = default;

void GridTrkModPanel::setModelTree (juce::ValueTree newRoot)
{
    root = newRoot;

    // Starts at 1 because the track sources' page has no state to bind.
    for (int i = 1; i < pages.getNumTabs(); ++i)
        if (auto* pair = dynamic_cast<ModSourcePairPanel*> (pages.getTabContentComponent (i)))
            pair->setModelTree (root);

    const auto node = gridstep::trackSettingsNode (root, track);
    const int stored = node.isValid() ? (int) node.getProperty (modTabKey, 0) : 0;
    // The page is read back from the header because it clamps: a stored 9 shows page 4. A missing
    // settings node shows page 0. Nothing is written here.
    header.setCurrentPage (stored);
    header.resized();
    pages.setCurrentTabIndex (header.getCurrentPage());
}

// Without a settings node the choice is dropped rather than the node created. No undo manager is
// passed, so switching pages is not an undo step.
void GridTrkModPanel::storePage (int page)
{
    if (auto node = gridstep::trackSettingsNode (root, track); node.isValid())
        node.setProperty (modTabKey, page, nullptr);
}

void GridTrkModPanel::handleCommandMessage (int commandId)
{
    // 1002 gives page 2, 1010 is held to page 4 and a command below 1000 to page 0. The clamped
    // page is what gets stored.
    const int page = juce::jlimit (0, ModBgPanel::numPages - 1, commandId - 1000);
    header.setCurrentPage (page);
    header.resized();
    pages.setCurrentTabIndex (page);
    storePage (page);
}

void GridTrkModPanel::applyCurrentPage()
{
    const int page = header.getCurrentPage();
    pages.setCurrentTabIndex (page);
    storePage (page);
}

void GridTrkModPanel::resized()
{
    header.setBounds (getLocalBounds());

    const float H = (float) juce::jmax (getHeight() - 1, 0), W = (float) juce::jmax (getWidth() - 1, 0);
    // The same 0.165 as in ModBgPanel::layoutFor(); the two must agree or the pages no longer line
    // up with the drawn body. At a height of 401 the header is 66 and the pad 0.015 x 334 = 5.01,
    // so the pages start at 71.51.
    const float top = juce::jmin (H, 0.165f * H);

    if (pages.getTabBarDepth() != 0)
        pages.setTabBarDepth (0);

    const float pad = juce::jmax (1.0f, 0.015f * (H - top));
    pages.setBounds (juce::Rectangle<float> (0.5f + pad, top + 0.5f + pad, juce::jmax (W - 2.0f * pad, 0.0f),
                                             juce::jmax (H - top - 2.0f * pad, 0.0f)).toNearestInt());
}
