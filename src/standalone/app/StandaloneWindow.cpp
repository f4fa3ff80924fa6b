#include "standalone/app/StandaloneWindow.h"

StandaloneWindow::StandaloneWindow (const juce::String& title, juce::PropertySet* settings)
    : juce::StandaloneFilterWindow (title,
                                    juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                                    settings, false),
      transportBar (transport, settings)
{
    juce::Component::addAndMakeVisible (transportBar);

    // The bar joins the border only now, and the window grows by exactly its
    // height: the content keeps its size, so the editor is neither shrunk
    // nor rescaled on the way.
    barInBorder = true;
    setSize (getWidth(), getHeight() + StandaloneTransportBar::height);
    keepOnScreen();

    attachPlayHead();
    pluginHolder->deviceManager.addAudioCallback (&transport);
}

StandaloneWindow::~StandaloneWindow()
{
    closing = true;

    // No block may ask the transport for a position once it is gone: the
    // player lets go of the processor first.
    pluginHolder->stopPlaying();
    pluginHolder->deviceManager.removeAudioCallback (&transport);

    if (auto* processor = getAudioProcessor())
        processor->setPlayHead (nullptr);
}

juce::BorderSize<int> StandaloneWindow::getContentComponentBorder()
{
    auto border = juce::StandaloneFilterWindow::getContentComponentBorder();

    if (barInBorder && ! isKioskMode())
        border.setTop (border.getTop() + StandaloneTransportBar::height);

    return border;
}

void StandaloneWindow::resized()
{
    juce::StandaloneFilterWindow::resized();

    const auto titleBar = getTitleBarArea();
    transportBar.setBounds (titleBar.getX(), titleBar.getBottom(), titleBar.getWidth(), StandaloneTransportBar::height);
}

bool StandaloneWindow::keyPressed (const juce::KeyPress& key)
{
    // Keys a control of the editor does not take end here, as in hosts.
    if (key == juce::KeyPress (juce::KeyPress::spaceKey))
    {
        transportBar.togglePlay();
        return true;
    }

    return juce::StandaloneFilterWindow::keyPressed (key);
}

void StandaloneWindow::childrenChanged()
{
    juce::StandaloneFilterWindow::childrenChanged();

    if (! closing)
        attachPlayHead();
}

void StandaloneWindow::attachPlayHead()
{
    if (pluginHolder != nullptr)
        if (auto* processor = getAudioProcessor())
            processor->setPlayHead (&transport);
}

void StandaloneWindow::keepOnScreen()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getBounds());
    if (display == nullptr)
        return;

    const auto area = display->userArea;
    setTopLeftPosition (getX(), juce::jlimit (area.getY(), juce::jmax (area.getY(), area.getBottom() - getHeight()), getY()));
}
