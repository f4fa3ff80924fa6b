#include "gui/grid/ConfirmWindow.h"

ConfirmWindow::ConfirmWindow() : juce::AlertWindow ({}, {}, juce::MessageBoxIconType::NoIcon, nullptr)
{
    setMessage ("Replace current slice?");
    addButton ("OK", okResult, juce::KeyPress (juce::KeyPress::returnKey));
    addButton ("Cancel", cancelResult, juce::KeyPress (juce::KeyPress::escapeKey));
}
