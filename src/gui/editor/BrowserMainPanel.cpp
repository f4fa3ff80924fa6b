/*
 * Shows a folder tree of audio files with a header readout, preview controls, bookmarks and menus
 * that load a file into a slot. A click in the tree sets currentFile, updateFileInfo turns the
 * file's header into texts and the previewable flag, and both the automatic preview and the
 * right-click menu depend on that flag. Changes of folder go through listFolder, and menu choices
 * come back through handleMenuResult. Work that can wait, or that needs the editor above the
 * panel, runs from one-shot timers. resized draws the background and typesets the texts, so paint
 * only copies an image.
 */
#include "gui/editor/BrowserMainPanel.h"

#include "core/AudioFileOpener.h"
#include "core/RegularFile.h"
#include "gui/editor/EditorAccess.h"
#include "gui/editor/PluginMainPanel.h"
#include "gui/editor/PresetMenus.h"
#include "gui/look/KelControlProps.h"
#include "gui/look/KelFonts.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace
{
using Area = juce::Rectangle<float>;

// Load menu entries and the slot parameter's range both follow this count, so slot values run from
// 0 to 7.
constexpr int numUnits = 8;
// Both are white and differ in alpha alone: captions at 40 percent, values at about 90.
const juce::Colour captionColour (0x66ffffff), valueColour (0xe6ffffff);
// The leading dots are needed because getFileExtension returns the extension with its dot.
const juce::StringArray audioExtensions { ".wav", ".aiff", ".aif", ".flac", ".ogg" };

juce::Font infoFont()
{
    return juce::Font (typefaceForFaceName ("Medium")).withPointHeight (12.0f);
}

// Adds at most one line of text. Text too wide for the area is squeezed down to
// minimumHorizontalScale first and then cut with an ellipsis; empty text or an empty area adds
// nothing.
void addLine (juce::GlyphArrangement& glyphs, const juce::String& text, Area area, juce::Justification justification,
              float minimumHorizontalScale)
{
    if (text.isNotEmpty() && ! area.isEmpty())
        glyphs.addFittedText (infoFont(), text, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                              justification, 1, minimumHorizontalScale);
}

// A path from outside (a setting, a bookmark, the saved state) becomes a file
// only when it is absolute; anything else names nothing.
juce::File fileFromPath (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

// Gives the number behind a "bookmark" property name, or -1 for any other form: "bookmark12" gives
// 12, while "bookmark" and "bookmark1a" give -1.
int bookmarkNumber (const juce::Identifier& name)
{
    const auto text = name.toString();

    if (! text.startsWith ("bookmark"))
        return -1;

    const auto digits = text.substring (8);
    // At most eight digits are accepted, so the largest result is 99999999 and getIntValue cannot
    // overflow.
    return digits.isNotEmpty() && digits.containsOnly ("0123456789") && digits.length() < 9 ? digits.getIntValue() : -1;
}
} // namespace

//==============================================================================
juce::String browserSampleRateText (double sampleRate)
{
    // The stream's default form is six significant digits without trailing
    // zeros; the classic locale keeps the decimal point a point.
    std::ostringstream text;
    text.imbue (std::locale::classic());
    // 44100.0 is written as "44100" and 22050.5 as "22050.5".
    text << sampleRate;
    return juce::String (text.str()) + " Hz";
}

// Takes whole minutes off until 60 seconds or less remain: 125.5 becomes "2 min 5.5 sec". An
// infinite length would never leave the loop, so callers must pass a finite one, as fromHeader
// does.
juce::String browserLengthText (double seconds)
{
    int minutes = 0;

    while (seconds > 60.0)
    {
        seconds -= 60.0;
        ++minutes;
    }

    return juce::String (minutes) + " min " + juce::String (seconds, 1) + " sec";
}

// Turns plain header values into the four display texts, so it needs no file. Unusable values
// return the default info, without readable being set here.
BrowserFileInfo BrowserFileInfo::fromHeader (const juce::String& name, double sampleRate, juce::int64 lengthInSamples,
                                             int numChannels)
{
    BrowserFileInfo info;

    // A header without a usable rate would give an endless or meaningless
    // length; such a file cannot be played either.
    if (! (sampleRate > 0.0) || ! std::isfinite (sampleRate) || lengthInSamples < 0)
        return info;

    // The cast keeps the division in floating point: 66150 samples at 44100 Hz are 1.5 seconds.
    const auto seconds = (double) lengthInSamples / sampleRate;
    info.readable = true;
    info.previewable = seconds < maxPreviewSeconds;

    // A file that is too long still counts as readable, but its third row carries the reason and
    // the other rows stay empty.
    if (info.previewable)
        info.texts = { name, browserSampleRateText (sampleRate), browserLengthText (seconds),
                       juce::String (numChannels == 2 ? "Stereo" : "Mono") };
    else
        info.texts = { juce::String(), juce::String(), "Too long to read", juce::String() };

    return info;
}

BrowserFileInfo BrowserFileInfo::read (juce::AudioFormatManager& formats, const juce::File& file)
{
    // A pipe or device with an audio name would block the message thread.
    if (! isRegularFile (file.getFullPathName()))
        return {};

    // The opened object owns the reader, so it has to stay in scope until the header values have
    // been passed on.
    const auto opened = AudioFileOpener::open (formats, file);
    const auto* reader = opened.reader.get();

    if (reader == nullptr)
        return {};

    return fromHeader (file.getFileNameWithoutExtension(), reader->sampleRate, reader->lengthInSamples,
                       (int) reader->numChannels);
}

// Picks a property name that no existing bookmark uses, because setting a used name would
// overwrite that bookmark's path.
juce::Identifier nextBookmarkName (const juce::ValueTree& bookmarks)
{
    int largest = 0;

    for (int i = 0; i < bookmarks.getNumProperties(); ++i)
        largest = juce::jmax (largest, bookmarkNumber (bookmarks.getPropertyName (i)));

    // An empty tree gives "bookmark2". With bookmark2 to bookmark4 present and bookmark2 then
    // deleted, the count alone would give 4 again, and the largest number raises it to 5. Names
    // without a number return -1 and so never raise it.
    return "bookmark" + juce::String (juce::jmax (bookmarks.getNumProperties() + 2, largest + 1));
}

BrowserAudioFileFilter::BrowserAudioFileFilter() : juce::FileFilter ("Audio file") {}

bool BrowserAudioFileFilter::isFileSuitable (const juce::File& file) const
{
    // The second argument ignores case, so "LOOP.WAV" is accepted like "loop.wav".
    return audioExtensions.contains (file.getFileExtension(), true);
}

//==============================================================================
BrowserMainPanel::BrowserMainPanel (juce::ValueTree bookmarks, const juce::Value& browsePath, const juce::String& start)
    : startFolder (start),
      bookmarkTree (bookmarks)
{
    formatManager.registerBasicFormats();
    // referTo shares the caller's value instead of copying it, so a folder stored by
    // rememberFolderTimer reaches the owner of the value directly.
    lastBrowsePath.referTo (browsePath);

    for (auto* path : { &captionPath, &valuePath })
    {
        // The text outlines lie over the panel and must not take clicks meant for what is below
        // them.
        path->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*path);
    }

    captionPath.setFill (captionColour);
    valuePath.setFill (valueColour);

    if (! previewThread.isThreadRunning())
        previewThread.startThread();

    addAndMakeVisible (fileTree);
    fileTree.setOpenCloseButtonsVisible (false);
    fileTree.setLookAndFeel (&fileBrowserLook.get());
    fileTree.addListener (this);
    // A non-empty description is what makes the rows draggable, and drop targets receive this text
    // to tell what is being dragged.
    fileTree.setDragAndDropDescription ("samplefile");
    fileTree.getViewport()->getVerticalScrollBar().setAutoHide (false);

    // Set on the shared instance, so every tree drawn with it agrees.
    auto& look = *fileBrowserLook;
    look.setColour (juce::DirectoryContentsDisplayComponent::textColourId, juce::Colour (0xffa5a5a5));
    look.setColour (juce::DirectoryContentsDisplayComponent::highlightedTextColourId, juce::Colour (0xffeedfce));
    look.setColour (juce::TreeView::linesColourId, juce::Colour (0xff000000));
    look.setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, juce::Colour (0x33eedfce));
    look.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff909090));

    setupButton (autoButton, "auto", "Auto preview on/off. With on, selected sample file will be previewed automatically.");
    setupButton (playButton, "play", "Previews selected sample file");
    setupButton (stopButton, "stop", "Stops preview playback");
    setupButton (menuButton, "menu", "Menu");
    setupButton (upButton, "up", "Goes to the parent directory");
    setupButton (folderButton, "folder", "Changes the root directory");
    setupButton (refreshButton, "refresh", "Refresh");

    // The button flips its state before onClick runs, so autoButtonClicked already reads the new
    // state.
    autoButton.setClickingTogglesState (true);
    // These two colours replace the ones from setupButton, so they have to be set after it.
    autoButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff757575));
    autoButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffeeeeee));

    autoButton.onClick = [this] { autoButtonClicked(); };
    playButton.onClick = [this] { previewSelectedFile(); };
    stopButton.onClick = [this]
    {
        if (auto* editor = findEditorAbove (*this))
            editor->setAuditionFile ({}, false);
    };
    menuButton.onClick = [this] { showBrowserMenu(); };
    // Takes the same route as the menu's "Change Root" entry, including the save that follows each
    // menu result.
    folderButton.onClick = [this] { handleMenuResult (changeRootItem); };
    upButton.onClick = [this] { upButtonClicked(); };
    refreshButton.onClick = [this]
    {
        // The list rescans the disk, then the tree rebuilds its rows from it.
        directoryList.refresh();
        fileTree.refresh();
    };

    addAndMakeVisible (rootButton);
    rootButton.setLookAndFeel (&rootButtonLook.get());
    rootButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffaaaaaa));
    rootButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffaaaaaa));
    rootButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffeeeeee));
    rootButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffc0c0c0));
    rootButton.getProperties().set (kelprops::fontsize, 0.55f);
    rootButton.setTooltip ("Changes the root folder");

    addAndMakeVisible (previewVolume);
    previewVolume.setLookAndFeel (&volKnobLook.get());
    previewVolume.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    previewVolume.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The knob turns from 216 to 504 degrees, a sweep of 288 degrees centred on 360, so the middle
    // volume points straight up.
    previewVolume.setRotaryParameters (1.2f * juce::MathConstants<float>::pi, 2.8f * juce::MathConstants<float>::pi, true);
    previewVolume.setRange (0.0, 1.0, 0.001);
    previewVolume.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff707070));
    previewVolume.setColour (juce::Slider::trackColourId, juce::Colour (0xfff0f0f0));
    previewVolume.setTooltip ("Sets the preview volume");
    // Each change restarts the 10 ms countdown, so a quick run of changes is saved once, after the
    // last of them.
    previewVolume.onValueChange = [this] { startTimer (storePreviewSettingsTimer, 10); };

    // During construction the panel has no parent, so findProcessorAbove could not reach the
    // settings yet. Both restoring steps therefore wait a second.
    startTimer (loadPreviewSettingsTimer, 1000);
    startTimer (restoreFolderTimer, 1000);
}

BrowserMainPanel::~BrowserMainPanel()
{
    // Stops pending callbacks before the controls they use go away. The loop relies on the timer
    // ids being consecutive, so a new id has to lie within this range.
    for (int id = storePreviewSettingsTimer; id <= rememberFolderTimer; ++id)
        stopTimer (id);

    fileTree.removeListener (this);

    // The shared looks outlive these controls only while someone holds them.
    for (juce::Component* c : { (juce::Component*) &fileTree, (juce::Component*) &rootButton, (juce::Component*) &previewVolume,
                                (juce::Component*) &autoButton, (juce::Component*) &playButton, (juce::Component*) &stopButton,
                                (juce::Component*) &menuButton, (juce::Component*) &upButton, (juce::Component*) &folderButton,
                                (juce::Component*) &refreshButton })
        c->setLookAndFeel (nullptr);

    // A folder dialog may still be open; dropping the chooser here ends it while the rest of the
    // panel still exists.
    rootChooser.reset();
}

// Gives a button the common look, text, colours and tooltip. The click handler is left to the
// constructor, as are colours that differ.
void BrowserMainPanel::setupButton (juce::TextButton& button, const juce::String& text, const juce::String& tooltip)
{
    addAndMakeVisible (button);
    button.setLookAndFeel (&browserButtonLook.get());
    button.setButtonText (text);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffaaaaaa));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffaaaaaa));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffeeeeee));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff505050));
    button.setTooltip (tooltip);
}

// The one place that changes the listed folder. The two flags include both folders and files, and
// the scan runs on a background thread, so rows can appear after this returns.
void BrowserMainPanel::listFolder (const juce::File& folder)
{
    directoryList.setDirectory (folder, true, true);
    // The tree's root item keeps the folder it was made for; a new one lets
    // selections below the new folder find their rows.
    fileTree.refresh();
}

//==============================================================================
void BrowserMainPanel::paint (juce::Graphics& g)
{
    // The image is invalid until resized has run with a real size, and then nothing is drawn.
    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, getLocalBounds().toFloat());
}

// Places the controls and draws the frame and boxes in one pass, so that the drawn boxes match the
// controls' areas. With no width or height there is no image and g stays null, but the layout is
// still computed.
void BrowserMainPanel::resized()
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    const auto frameColour = (*palette)[1];
    // Halves each colour channel and keeps the alpha, which gives a darker shade of the frame
    // colour for the boxes.
    const auto boxColour = juce::Colour ((juce::uint8) (frameColour.getRed() / 2), (juce::uint8) (frameColour.getGreen() / 2),
                                         (juce::uint8) (frameColour.getBlue() / 2), frameColour.getAlpha());

    juce::Image image;

    if (getWidth() > 0 && getHeight() > 0)
        image = juce::Image (juce::Image::RGB, getWidth(), getHeight(), true);

    std::unique_ptr<juce::Graphics> g;

    if (image.isValid())
    {
        g = std::make_unique<juce::Graphics> (image);
        g->setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g->fillAll ((*palette)[1]);

        // Restores the unclipped state at the end of this block, before the boxes are drawn.
        juce::Graphics::ScopedSaveState state (*g);
        const Area clip (0.0f, -1.0f, W, H + 2.0f);
        g->reduceClipRegion (clip.getSmallestIntegerContainer());

        juce::Path frame;
        frame.addRectangle (clip);
        frame.addRectangle (clip.expanded (10.0f));
        // Even-odd filling leaves the inner rectangle open, so the path is a ring around the panel
        // and its shadow falls inwards. With non-zero winding the whole area would be filled.
        frame.setUsingNonZeroWinding (false);
        juce::DropShadow (juce::Colours::black, 32, { -3, 0 }).drawForPath (*g, frame);
    }

    const auto insetX = juce::jmax (1.0f, 0.025f * W);
    // The vertical inset follows the width too, so the frame looks the same
    // at every height.
    const auto insetY = juce::jmax (1.0f, 0.03f * W);
    // A panel of 300 by 600 has insets of 7.5 and 9, which leaves an area of 284 by 582. The lower
    // limits keep a tiny panel from getting negative sizes.
    Area all (insetX, insetY, juce::jmax (0.0f, juce::jmax (0.0f, W - 2.0f * insetX) - 1.0f),
              juce::jmax (0.0f, H - 2.0f * insetY));

    auto rest = all;
    auto top = rest.removeFromTop (0.07f * all.getHeight());
    // The share is taken from what the top strip left over. At a height of 582 the top takes about
    // 40.7, the bottom 15 percent of the remaining 541.3, about 81.2, and the preview row half of
    // the top, about 20.4.
    auto bottom = rest.removeFromBottom (0.15f * rest.getHeight());
    auto middle = rest;
    auto previewRow = middle.removeFromBottom (juce::jmin (middle.getHeight(), 0.5f * top.getHeight()));

    // These gaps are cut from the strips after the split, so the file box in the middle keeps its
    // height.
    bottom.removeFromTop (0.25f * previewRow.getHeight());
    top.removeFromBottom (0.2f * previewRow.getHeight());
    bottom.removeFromBottom (0.04f * bottom.getHeight());

    if (g != nullptr)
    {
        g->setColour (boxColour);
        g->fillRoundedRectangle (middle, 3.0f);
        g->fillRoundedRectangle (bottom, 3.0f);
    }

    fileTree.setBounds (middle.reduced (juce::jmax (1.0f, 0.015f * all.getWidth())).toNearestInt());

    // The lower 53 percent of the top strip holds the root folder's name, and what remains above
    // it holds the navigation buttons.
    auto rootLine = top.removeFromBottom (0.53f * top.getHeight());
    rootLine.removeFromTop (0.2f * rootLine.getHeight());

    // Still uses boxColour, set above for the other two boxes.
    if (g != nullptr)
        g->fillRoundedRectangle (rootLine, 3.0f);

    rootButton.setBounds (rootLine.reduced (0.03f * all.getWidth(), 1.0f).toNearestInt());

    auto navigation = top.reduced (juce::jmax (1.0f, 0.03f * all.getWidth()), 0.0f);
    const auto navHeight = navigation.getHeight();

    for (auto* button : { &menuButton, &upButton, &folderButton, &refreshButton })
    {
        // Each removal shortens the strip from the left, so the buttons follow each other in list
        // order, 0.9 of the height wide with a gap of 0.2.
        button->setBounds (navigation.removeFromLeft (0.9f * navHeight).toNearestInt());
        navigation.removeFromLeft (0.2f * navHeight);
    }

    previewRow.removeFromTop (0.25f * previewRow.getHeight());
    const auto side = previewRow.getHeight();
    const auto gap = 0.3333f * side;
    const auto row = previewRow.reduced (0.02f * all.getWidth(), 0.0f);
    // Centres four squares and three gaps. With a side of 15 the gaps are about 5 and the group
    // about 75 wide, so in a row of 275 it starts about 100 in.
    auto x = row.getX() + (row.getWidth() - 4.0f * side - 3.0f * gap) / 2.0f;

    for (juce::Component* item : { (juce::Component*) &autoButton, (juce::Component*) &playButton,
                                   (juce::Component*) &stopButton, (juce::Component*) &previewVolume })
    {
        item->setBounds (Area (x, row.getY(), side, side).toNearestInt());
        x += side + gap;
    }

    auto info = bottom.reduced (6.0f, 4.0f);
    const char* const captions[] = { "File Name:", "SampleRate:", "Length:", "Channel:" };
    const float captionShares[] = { 0.3f, 0.35f, 0.3f, 0.3f };
    // "File Name:" is a little wider than its share at 12 points; it may
    // narrow as "SampleRate:" does rather than lose its last letters.
    const float captionScales[] = { 0.9f, 0.9f, 1.0f, 1.0f };
    juce::GlyphArrangement captionGlyphs;

    // The caption arrays are indexed by the size of valueAreas, so they need an entry for each of
    // its rows.
    for (size_t i = 0; i < valueAreas.size(); ++i)
    {
        // Rows are 28 high as long as there is room. In a low panel the later ones shrink to
        // nothing, and addLine then skips them.
        auto line = info.removeFromTop (juce::jmin (28.0f, info.getHeight()));
        const auto caption = line.removeFromLeft (captionShares[i] * line.getWidth());
        addLine (captionGlyphs, captions[i], caption, juce::Justification::centredLeft, captionScales[i]);
        // The value gets what its caption left of the line, for example 70 percent beside "File
        // Name:".
        valueAreas[i] = line;
    }

    juce::Path captionOutlines;
    captionGlyphs.createPath (captionOutlines);
    captionPath.setPath (captionOutlines);

    // Values follow the new areas.
    typesetValues (infoTexts);

    // Ends the drawing context before the image is kept for painting.
    g.reset();
    backgroundImage = image;
    repaint();
}

//==============================================================================
void BrowserMainPanel::fileClicked (const juce::File& file, const juce::MouseEvent& e)
{
    const auto path = file.getFullPathName();

    // A right click never starts a preview. It only selects the file and opens a menu.
    if (e.mods.isRightButtonDown())
    {
        // Another right click on the current file skips reading its header again.
        if (path != currentFile && path.isNotEmpty() && ! file.isDirectory())
        {
            currentFile = path;
            // Has to come before the menu is built, because buildRightClickMenu checks the
            // previewable flag that this may set.
            updateFileInfo();
            startTimer (rememberFolderTimer, 100);
        }

        auto menu = buildRightClickMenu (file);

        if (menu.getNumItems() > 0)
            showMenuAt (menu, menuOptions().withMousePosition());

        return;
    }

    currentFile = path;
    updateFileInfo();

    // A click that turned into a drag is left silent, so dragging a sample out of the tree does
    // not start it.
    if (previewable && path.isNotEmpty() && ! file.isDirectory() && autoButton.getToggleState()
        && ! e.mouseWasDraggedSinceMouseDown())
        previewSelectedFile();

    startTimer (rememberFolderTimer, 100);
}

void BrowserMainPanel::fileDoubleClicked (const juce::File& file)
{
    // A folder becomes the new root of the list; a file is only recorded as the current one.
    if (file.isDirectory())
        listFolder (file);

    currentFile = file.getFullPathName();
    startTimer (rememberFolderTimer, 100);
}

void BrowserMainPanel::upButtonClicked()
{
    const auto listed = directoryList.getDirectory();

    if (listed.isDirectory())
    {
        // The root of a drive is its own parent in JUCE, so going up from there lists the same
        // folder again.
        const auto parent = listed.getParentDirectory();

        if (parent.isDirectory())
            listFolder (parent);
    }

    startTimer (rememberFolderTimer, 100);
}

void BrowserMainPanel::autoButtonClicked()
{
    // With auto preview on, a click in the tree already plays the file, so the play button is
    // hidden.
    playButton.setVisible (! autoButton.getToggleState());
    startTimer (storePreviewSettingsTimer, 10);
}

void BrowserMainPanel::timerCallback (int timerId)
{
    // Makes every timer one-shot. Stopping comes first, so that work below may start the same
    // timer again without being cancelled.
    stopTimer (timerId);

    switch (timerId)
    {
        case storePreviewSettingsTimer:
            if (auto* settings = findProcessorAbove (*this))
            {
                settings->browserVolume = (float) previewVolume.getValue();
                settings->browserAutoPlay = autoButton.getToggleState();
                settings->saveSettings();
            }
            break;

        case loadPreviewSettingsTimer:
            if (auto* settings = findProcessorAbove (*this))
            {
                // The asynchronous notification arrives after the auto state below is set, so the
                // save it triggers through onValueChange writes back both loaded values and not an
                // old toggle state.
                previewVolume.setValue (settings->browserVolume.load(), juce::sendNotificationAsync);
                autoButton.setToggleState (settings->browserAutoPlay, juce::dontSendNotification);
                playButton.setVisible (! autoButton.getToggleState());
            }
            break;

        case restoreFolderTimer:
        {
            // The remembered path wins when it is a folder, or through its parent when it is a
            // file. If it is empty, relative or gone, the start folder is used.
            const auto remembered = fileFromPath (lastBrowsePath.toString());
            auto folder = fileFromPath (startFolder);

            if (remembered.isDirectory())
                folder = remembered;
            else if (remembered.existsAsFile())
                folder = remembered.getParentDirectory();

            listFolder (folder);
            rootButton.setButtonText (folder.getFileNameWithoutExtension());
            break;
        }

        case rememberFolderTimer:
        {
            const auto listed = directoryList.getDirectory();
            // Stores the listed folder, not the selected file. Assigning to the shared value
            // passes the path on to its owner.
            lastBrowsePath = listed.getFullPathName();
            rootButton.setButtonText (listed.getFileName());
            break;
        }

        default:
            break;
    }
}

//==============================================================================
void BrowserMainPanel::updateFileInfo()
{
    const auto file = fileFromPath (currentFile);

    // Without a file there is no header to read, so the four value rows are cleared.
    if (currentFile.isEmpty() || file.isDirectory())
    {
        typesetValues ({});
        return;
    }

    const auto info = BrowserFileInfo::read (formatManager, file);

    if (! info.readable)
    {
        // The message takes the file name's row, and the other rows are emptied so that nothing of
        // the previous file remains.
        typesetValues ({ "Can't load the audio file", juce::String(), juce::String(), juce::String() });
        return;
    }

    previewable = info.previewable;
    typesetValues (info.texts);
}

// Lays out the four values beside their captions and turns them into one outline. It uses the
// areas computed by resized.
void BrowserMainPanel::typesetValues (const std::array<juce::String, 4>& texts)
{
    // Kept so that resized can lay out the same texts again in new areas.
    infoTexts = texts;
    juce::GlyphArrangement glyphs;

    // A long name would otherwise run into its caption.
    for (size_t i = 0; i < texts.size(); ++i)
        addLine (glyphs, texts[i], valueAreas[i].withTrimmedLeft (4.0f), juce::Justification::centredRight,
                 i == 0 ? 0.9f : 1.0f);

    juce::Path values;
    glyphs.createPath (values);
    valuePath.setPath (values);
}

// Starts the selected file in the editor's audition player. Folders, an empty selection and
// anything that is not a regular file are ignored, as is a call while no editor is above the
// panel.
void BrowserMainPanel::previewSelectedFile()
{
    const auto file = getSelectedFile();

    if (file.getFullPathName().isNotEmpty() && ! file.isDirectory() && isRegularFile (file.getFullPathName()))
        if (auto* editor = findEditorAbove (*this))
            editor->setAuditionFile (file.getFullPathName(), true);
}

//==============================================================================
juce::PopupMenu::Options BrowserMainPanel::menuOptions() const
{
    // Sizes follow the panel, with lower limits for a very small one: 300 by 600 gives a minimum
    // width of 180 and items 18 high.
    return juce::PopupMenu::Options()
        .withMinimumWidth (juce::jmax (20, (int) (0.6f * (float) getWidth())))
        .withStandardItemHeight (juce::jmax (10, (int) (0.03f * (float) getHeight())))
        .withMaximumNumColumns (8);
}

// Opens the menu and returns at once; the choice reaches handleMenuResult later. With the editor
// as parent the menu is drawn inside its window instead of in a window of its own.
void BrowserMainPanel::showMenuAt (juce::PopupMenu menu, juce::PopupMenu::Options options)
{
    if (auto* editor = findEditorAbove (*this))
        options = options.withParentComponent (editor);

    menu.showMenuAsync (options, menuCompletion (*this, [this] (int id) { handleMenuResult (id); }));
}

void BrowserMainPanel::showBrowserMenu()
{
    showMenuAt (buildBrowserMenu(), menuOptions().withTargetComponent (&menuButton));
}

// Copies the paths in property order, so an index into this list is also the index of the property
// in the tree. The delete entries depend on that.
void BrowserMainPanel::rebuildBookmarkList()
{
    bookmarkPaths.clear();

    for (int i = 0; i < bookmarkTree.getNumProperties(); ++i)
        bookmarkPaths.add (bookmarkTree.getProperty (bookmarkTree.getPropertyName (i)).toString());
}

juce::PopupMenu BrowserMainPanel::buildBrowserMenu()
{
    rebuildBookmarkList();

    // A bookmark is named by its folder; a drive's root has no name.
    const auto bookmarkName = [] (const juce::String& path) { return fileFromPath (path).getFileName(); };

    juce::PopupMenu menu;

    if (bookmarkPaths.isEmpty())
    {
        menu.addItem (disabledItem, "Bookmark", false);
    }
    else
    {
        juce::PopupMenu open;
        // The offset is the bookmark's index. These ids have to stay below
        // firstDeleteBookmarkItem, because handleMenuResult tells opening from deleting by range
        // alone.
        for (int i = 0; i < bookmarkPaths.size(); ++i)
            open.addItem (firstBookmarkItem + i, bookmarkName (bookmarkPaths[i]));
        menu.addSubMenu ("My Bookmark", open, true);
    }

    menu.addItem (addBookmarkItem, "Add Bookmark");
    menu.addSeparator();

    if (bookmarkPaths.isEmpty())
    {
        menu.addItem (disabledItem, "Delete Bookmark", false);
    }
    else
    {
        juce::PopupMenu remove;
        for (int i = 0; i < bookmarkPaths.size(); ++i)
            remove.addItem (firstDeleteBookmarkItem + i, bookmarkName (bookmarkPaths[i]));
        menu.addSubMenu ("Delete Bookmark", remove, true);
    }

    menu.addSeparator();
    menu.addItem (changeRootItem, "Change Root");
    return menu;
}

void BrowserMainPanel::refreshUnitFlags()
{
    // Read from the model each time the load menu is about to open, so the "( empty )" marks match
    // the current slots.
    unitHasFile = unitsWithFile (modelTree);
}

juce::PopupMenu BrowserMainPanel::buildLoadMenu()
{
    juce::PopupMenu menu;

    // Labels count from 1 and ids from 0: "Load into slot 3" has the id firstSlotItem + 2 and
    // later sets the slot parameter to 2.
    for (int i = 0; i < numUnits; ++i)
        menu.addItem (firstSlotItem + i, "Load into slot " + juce::String (i + 1) + (unitHasFile[(size_t) i] ? "" : " ( empty )"));

    return menu;
}

juce::PopupMenu BrowserMainPanel::buildRightClickMenu (const juce::File& file)
{
    // Nothing opens until an audio file short enough to load was read.
    if (! previewable)
        return {};

    const auto path = file.getFullPathName();

    if (path.isNotEmpty() && ! file.isDirectory())
    {
        refreshUnitFlags();
        return buildLoadMenu();
    }

    // Folders cannot be loaded into a slot, so they only offer to be bookmarked.
    juce::PopupMenu menu;
    menu.addItem (addBookmarkItem, "Add Bookmark");
    return menu;
}

// Acts on the id of a menu entry. The last branch has no upper limit, so the delete ids have to
// remain the highest range. An id that fits no branch changes nothing here but still starts the
// save at the end.
void BrowserMainPanel::handleMenuResult (int id)
{
    if (id == addBookmarkItem)
    {
        auto folder = getSelectedFile();

        // Without a selection, the folder currently listed is bookmarked.
        if (folder.getFullPathName().isEmpty())
            folder = directoryList.getDirectory();

        // A path that no longer exists is taken as the folder it names.
        if (folder.getFullPathName().isNotEmpty() && folder.existsAsFile())
            folder = folder.getParentDirectory();

        rebuildBookmarkList();
        const auto path = folder.getFullPathName();

        // A folder that is already bookmarked is not added a second time.
        if (path.isNotEmpty() && ! bookmarkPaths.contains (path))
        {
            bookmarkTree.setProperty (nextBookmarkName (bookmarkTree), path, nullptr);
            rebuildBookmarkList();
        }
    }
    else if (id == changeRootItem)
    {
        openRootChooser();
    }
    else if (id >= firstSlotItem && id <= lastSlotItem)
    {
        auto* editor = findEditorAbove (*this);

        if (auto* processor = findProcessorAbove (*this))
        {
            // The slot is selected before the load, because loadBrowserSelectionIntoUnit is not
            // told which slot to use.
            processor->setParameterValue (0, (float) juce::jlimit (0, numUnits - 1, id - firstSlotItem));
            editor->startTimer (TembrixAudioProcessorEditor::unitTabTimer, 100);
            editor->loadBrowserSelectionIntoUnit();
        }
    }
    else if (id >= firstBookmarkItem && id < firstDeleteBookmarkItem)
    {
        // The menu is asynchronous and the bookmark tree is shared, so the list is refreshed and
        // the index checked before use.
        rebuildBookmarkList();

        if (juce::isPositiveAndBelow (id - firstBookmarkItem, bookmarkPaths.size()))
            listFolder (fileFromPath (bookmarkPaths[id - firstBookmarkItem]));
    }
    else if (id >= firstDeleteBookmarkItem)
    {
        const auto index = id - firstDeleteBookmarkItem;

        // Properties after the removed one move down by one, which is why the list is rebuilt
        // afterwards.
        if (juce::isPositiveAndBelow (index, bookmarkTree.getNumProperties()))
            bookmarkTree.removeProperty (bookmarkTree.getPropertyName (index), nullptr);

        rebuildBookmarkList();
    }

    // Its save of the settings also writes the changed bookmarks.
    startTimer (storePreviewSettingsTimer, 100);
}

void BrowserMainPanel::openRootChooser()
{
    // The folder that contains the desktop is usually the user's home folder.
    const auto start = juce::File::getSpecialLocation (juce::File::userDesktopDirectory).getParentDirectory();
    // Kept as a member because launchAsync returns at once and the chooser has to live until the
    // dialog is finished.
    rootChooser = std::make_unique<juce::FileChooser> ("Select Root Directory", start, juce::String(), true);

    rootChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                              chooserCompletion (*this, [this] (const juce::File& chosen) { rootFolderChosen (chosen); }));
}

void BrowserMainPanel::rootFolderChosen (const juce::File& chosen)
{
    // An empty path or one that is not a folder leaves both the list and the settings as they
    // were.
    if (chosen.getFullPathName().isEmpty() || ! chosen.isDirectory())
        return;

    listFolder (chosen);

    if (auto* settings = findProcessorAbove (*this))
    {
        // The chosen root is saved right away, while the last browsed path follows through the
        // timer below.
        settings->browserRoot = chosen.getFullPathName();
        settings->saveSettings();
    }

    startTimer (rememberFolderTimer, 100);
}
