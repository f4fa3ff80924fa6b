/*
 * Opens the section's pages in a call-out box and keeps the page buttons in step with what is
 * open. A click on a selector button reaches openPage, which builds the page, scales it to the
 * window and shows it in a modal box. Dismissing the box leads through pageBoxDismissed to
 * closePage on a later message. The destroyed page posts its closed command, handleCommandMessage
 * collects it as a bit, and the timer then switches the button off.
 */
#include "gui/master/MasterPanel2.h"

#include "gui/editor/EditorAccess.h"
#include "gui/editor/SettingPanel.h"
#include "gui/master/MasterControlSetup.h"
#include "gui/master/MasterFxPanel.h"
#include "gui/master/SendFxDelayPanel.h"
#include "gui/master/SendFxReverbPanel.h"
#include "gui/step/StepMode_MainPanel.h"

namespace
{
struct MasterPageButtonText
{
    const char* text;
    const char* tooltip;
    float widthFactor;   // of the master section's width
};

// Indexed by page number, so the order must match MasterPanel2::Page; pageSizeFor reads
// widthFactor from here too.
const MasterPageButtonText masterPageButtons[MasterPanelSelButton3::numPages] = {
    { "MFX", "Opens the Master FX", 0.965f },
    { "DELAY", "Opens the Send FX1(Delay) Panel", 0.9f },
    { "REVERB", "Opens the Send FX2(Reverb) Panel", 0.9f },
    { "SETTING", "Opens the Setting Panel", 0.5f },
};

constexpr float masterPageHeightFactor = 0.91f;
constexpr int masterSelectorMaxWidth = 84;
constexpr int masterAnchorInset = 28;

int masterPageIndex (int page) noexcept
{
    return juce::jlimit (0, MasterPanelSelButton3::numPages - 1, page);
}
} // namespace

//==============================================================================
MasterPanelSelButton3::MasterPanelSelButton3()
{
    for (int page = 0; page < numPages; ++page)
    {
        auto& button = buttons[(size_t) page];
        setupButton (button, masterPageButtons[page].text, 0.6f, 2.0f, (*palette)[26], (*palette)[27], (*palette)[28],
                     (*palette)[29], *this);
        button.setLookAndFeel (&look.get());
        button.getProperties().set ("index", page);
        button.onColour = (*palette)[26];
        button.offColour = (*palette)[27];
        button.onAmount = 0.2f;
        button.offAmount = 0.09f;
        button.setTooltip (masterPageButtons[page].tooltip);
        button.onClick = [this, page] { selectPage (page); };
    }
}

MasterPanelSelButton3::~MasterPanelSelButton3()
{
    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

AniButton& MasterPanelSelButton3::getButton (int page) noexcept
{
    return buttons[(size_t) masterPageIndex (page)];
}

void MasterPanelSelButton3::resized()
{
    const float h8 = (float) juce::jmax (getHeight() - 8, 0);
    const float w8 = (float) juce::jmax (getWidth() - 8, 0);
    const float b = 0.14f * h8;
    const float d = 0.06f * h8;
    // Centres a column of four equal slots, though the fourth stays empty because SETTING is
    // placed separately. A height of 108 gives h8 100, b 14, d 6 and y0 17: tops at 17, 37 and 57,
    // with SETTING at 88.
    const float y0 = 0.5f * (h8 - 4.0f * b - 3.0f * d) + 4.0f;

    const auto place = [] (AniButton& button, float x, float y, float w, float h)
    {
        button.setBounds (juce::roundToInt (x), juce::roundToInt (y), juce::roundToInt (w), juce::roundToInt (h));
    };

    for (int i = 0; i < 3; ++i)
        place (buttons[(size_t) i], 4.0f, y0 + (float) i * (b + d), w8, b);

    // SETTING is not a sound page: it sits apart at the bottom.
    place (buttons[3], 4.0f, h8 + 4.0f - b - 2.0f, w8, b);
}

void MasterPanelSelButton3::selectPage (int page)
{
    page = masterPageIndex (page);

    // Switching a button off closes nothing: the open box closes itself on
    // any click outside it.
    if (! buttons[(size_t) page].getToggleState())
        return;

    // Switched without notification, so the other buttons' click actions don't run and the
    // requested page is the one that opens.
    for (int other = 0; other < numPages; ++other)
        if (other != page)
            buttons[(size_t) other].setToggleState (false, juce::dontSendNotification);

    if (auto* master = findParentComponentOfClass<MasterPanel2>())
        master->openPage (page);
}

//==============================================================================
MasterPanel2::MasterPanel2 (juce::AudioProcessorValueTreeState& parameterState, MasterData& dataModel)
    : parameters (parameterState),
      tabs (std::make_unique<MyTabbedComp>()),
      mixer (parameterState, dataModel),
      model (dataModel)
{
    addAndMakeVisible (selector);
    addAndMakeVisible (*tabs);
    tabs->setOutline (0);
    tabs->setTabBarDepth (0);
    // The false keeps ownership of the mixer here; the tabs merely show it.
    tabs->addTab ("MIXER", juce::Colours::transparentBlack, &mixer, false);

    anchor.setInterceptsMouseClicks (false, false);
}

MasterPanel2::~MasterPanel2()
{
    stopTimer (0);
    closePage();
    // The mixer is declared after the tabs and so is destroyed first; the tabs must let go of it
    // before that.
    tabs->clearTabs();
}

void MasterPanel2::setTree (juce::ValueTree root)
{
    // Kept for pages opened later, which openPage binds to it. The effects page is not rebound
    // below, as its step form works on the host parameters.
    modelTree = root;
    mixer.setTree (root);

    // A page open while another state arrives shows the new one.
    if (auto* delay = dynamic_cast<SendFxDelayPanel*> (openContent.get()))
        delay->getSendLevels().setTree (root);
    else if (auto* reverb = dynamic_cast<SendFxReverbPanel*> (openContent.get()))
        reverb->getSendLevels().setTree (root);
    else if (auto* setting = dynamic_cast<SettingPanel*> (openContent.get()))
        setting->setTree (root);
}

juce::Rectangle<int> MasterPanel2::pageSizeFor (int page, int panelWidth, int panelHeight) noexcept
{
    const auto& button = masterPageButtons[masterPageIndex (page)];
    // Fractions are cut off: SETTING in a panel of 601 by 200 gets 300 by 182.
    return { 0, 0, (int) ((float) panelWidth * button.widthFactor), (int) ((float) panelHeight * masterPageHeightFactor) };
}

juce::Rectangle<int> MasterPanel2::getPageAnchor (int page) const noexcept
{
    return pageAnchors[(size_t) masterPageIndex (page)];
}

void MasterPanel2::openPage (int page)
{
    if (! juce::isPositiveAndBelow (page, MasterPanelSelButton3::numPages))
        return;

    auto* editor = findEditorAbove (*this);
    if (editor == nullptr || findParentComponentOfClass<StepMode_MainPanel>() == nullptr)
        return;

    // Must come before the new page is built and shown, because both use the same pageHolder and
    // members. The old page's closed command is handled later, when openPageIndex already names
    // the new page.
    closePage();

    std::unique_ptr<juce::Component> content;

    switch (page)
    {
        case masterFxPage:
            content = std::make_unique<MasterFxPanel> (parameters, model, this, true);
            break;

        case delayPage:
        {
            auto delay = std::make_unique<SendFxDelayPanel> (parameters, model, this, true);
            delay->getSendLevels().setTree (modelTree);
            content = std::move (delay);
            break;
        }

        case reverbPage:
        {
            auto reverb = std::make_unique<SendFxReverbPanel> (parameters, model, this, true);
            reverb->getSendLevels().setTree (modelTree);
            content = std::move (reverb);
            break;
        }

        // The range check above leaves settingPage as the one value that gets here.
        default:
        {
            auto setting = std::make_unique<SettingPanel> (this);
            setting->setTree (modelTree);
            content = std::move (setting);
            break;
        }
    }

    // The page is laid out at the section's own size, like everything else on
    // the canvas; the box lives in the editor's window pixels, so the page is
    // shown there at the scale the window shows the section at.
    content->setBounds (pageSizeFor (page, getWidth(), getHeight()));
    // A section 800 wide that covers 1200 window pixels gives 1.5, so a page 400 wide fills a
    // holder 600 wide. The jmax avoids dividing by zero before the first layout.
    const float scale = (float) editor->getLocalArea (this, getLocalBounds()).getWidth() / (float) juce::jmax (1, getWidth());
    content->setTransform (juce::AffineTransform::scale (scale));
    // The holder refers to the page without owning it; ownership moves to openContent below.
    pageHolder.addAndMakeVisible (*content);
    pageHolder.setSize (juce::roundToInt ((float) content->getWidth() * scale),
                        juce::roundToInt ((float) content->getHeight() * scale));

    const auto area = getPageAnchor (page);
    addAndMakeVisible (anchor);
    anchor.setBounds (area);

    openContent = std::move (content);
    openBox = std::make_unique<juce::CallOutBox> (pageHolder, editor->getLocalArea (this, area), editor);
    openBox->setColour (juce::BubbleComponent::backgroundColourId, (*palette)[4]);
    openBox->setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xff808080));
    openPageIndex = page;

    // A click outside the box (or Escape) ends its modal state; the page
    // goes once that has been told.
    openBox->enterModalState (true, juce::ModalCallbackFunction::create (
        [safe = juce::Component::SafePointer<MasterPanel2> (this),
         box = juce::Component::SafePointer<juce::CallOutBox> (openBox.get())] (int)
        {
            // The callback can arrive after the section or the box is gone, hence the two safe
            // pointers. A box already deleted by closePage comes through as null, which
            // pageBoxDismissed ignores.
            if (safe != nullptr)
                safe->pageBoxDismissed (box.getComponent());
        }));
}

void MasterPanel2::pageBoxDismissed (juce::CallOutBox* box)
{
    // Not from inside the modal machinery's own call: the box is deleted on
    // a message of its own.
    if (box == nullptr || box != openBox.get())
        return;

    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<MasterPanel2> (this),
                                      dismissed = juce::Component::SafePointer<juce::CallOutBox> (box)]
    {
        // Checked again on arrival: openPage may have put up another box since the message was
        // posted, and that one must stay open.
        if (safe != nullptr && dismissed != nullptr && dismissed.getComponent() == safe->openBox.get())
            safe->closePage();
    });
}

void MasterPanel2::closePage()
{
    if (openBox != nullptr)
    {
        // The false also counts a box that is modal but has another modal component in front of
        // it.
        if (openBox->isCurrentlyModal (false))
            openBox->exitModalState (0);

        // The box first: it shows the page but does not own it.
        openBox.reset();
    }

    // The page's destructor posts its closed command.
    openContent.reset();
    openPageIndex = -1;
}

void MasterPanel2::handleCommandMessage (int commandId)
{
    const int page = commandId - firstClosedCommand;

    if (! juce::isPositiveAndBelow (page, MasterPanelSelButton3::numPages))
        return;

    // Collected as bits because another page may close before the timer fires; each close also
    // restarts the delay. Command 6002 is page 2 and sets bit value 4.
    closedPages |= 1 << page;
    startTimer (0, buttonOffDelayMs);
}

void MasterPanel2::timerCallback (int timerId)
{
    // Makes the timer fire once per start, as MultiTimer would otherwise keep repeating.
    stopTimer (timerId);

    if (timerId != 0)
        return;

    for (int page = 0; page < MasterPanelSelButton3::numPages; ++page)
    {
        if ((closedPages & (1 << page)) == 0)
            continue;

        // The page may have been opened again since it closed.
        const bool reopened = openBox != nullptr && openPageIndex == page;
        if (! reopened)
            selector.getButton (page).setToggleState (false, juce::dontSendNotification);
    }

    closedPages = 0;
}

void MasterPanel2::resized()
{
    const float W = (float) juce::jmax (getWidth() - 2, 0);
    const float H = (float) juce::jmax (getHeight() - 2, 0);
    const float s = juce::jmin (W, (float) masterSelectorMaxWidth);

    selector.setBounds (1, 3, juce::roundToInt (s), juce::roundToInt (juce::jmax (H - 4.0f, 0.0f)));

    // The gap is 12% of the selector's width, or less if little room is left. A width of 502 gives
    // W 500, s 84 and g 10.08, so the mixer starts at 95 and is 406 wide.
    const float g = juce::jmin (W - s, 0.12f * s);

    if (tabs->getTabBarDepth() != 0)
        tabs->setTabBarDepth (0);

    tabs->setBounds (juce::roundToInt (1.0f + s + g), 1, juce::roundToInt (W - s - g), juce::roundToInt (H));

    // The boxes point at the right edge of their button's quarter of the
    // selector, clear of the buttons' own ends.
    const int sw = selector.getWidth(), sh = selector.getHeight();
    // A selector of 84 by 400 gives x 67 and q 100; the anchor of page 2 is then 17 wide and 44
    // high at y 228. The jmax keeps the height from going negative once a quarter is shorter than
    // the two insets.
    const int x = (int) (0.8 * sw);
    const int q = (int) (0.25 * sh);

    for (int i = 0; i < MasterPanelSelButton3::numPages; ++i)
    {
        const int top = juce::jmin (i * q, sh);
        const int strip = juce::jmin (q, sh - top);
        pageAnchors[(size_t) i] = { x, top + masterAnchorInset, sw - x, juce::jmax (strip - 2 * masterAnchorInset, 0) };
    }
}
