// The Standalone's transport strip as it stands above the editor, stopped and
// playing, at the editor's width and at twice its size, and at twice its size
// while a new tempo is typed:
// standalone-transport.png.
#include "GalleryPictures.h"

#include "standalone/StandaloneTransportBar.h"

TEST (StandaloneGallery, WritesTheTransportBar)
{
    constexpr int width = 776;

    StandaloneTransport stopped, playing;
    playing.setTempo (87.5);
    playing.play();

    StandaloneTransportBar stoppedBar (stopped, nullptr), playingBar (playing, nullptr);
    playingBar.positionLabel.setText (StandaloneTransportBar::positionText ({ 12, 3 }), juce::dontSendNotification);

    StandaloneTransportBar typingBar (stopped, nullptr);
    typingBar.setBounds (0, 0, width, StandaloneTransportBar::height);
    if (auto* box = typingBar.tempoTextBox())
    {
        box->showEditor();
        if (auto* editor = box->getCurrentTextEditor())
            editor->insertTextAtCaret ("110");
    }

    juce::Image sheet (juce::Image::ARGB, 2 * width + 20, 8 * StandaloneTransportBar::height + 70, true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colours::black);
        int y = 10;
        for (auto* bar : { &stoppedBar, &playingBar })
        {
            bar->setBounds (0, 0, width, StandaloneTransportBar::height);
            g.drawImageAt (gallery::snapshot (*bar, 1.0f), 10, y);
            y += StandaloneTransportBar::height + 10;
        }
        for (auto* bar : { &stoppedBar, &playingBar, &typingBar })
        {
            g.drawImageAt (gallery::snapshot (*bar, 2.0f), 10, y);
            y += 2 * StandaloneTransportBar::height + 10;
        }
    }

    gallery::writePicture (sheet, "standalone-transport.png");
}
