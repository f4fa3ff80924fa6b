// Maps the VST2 interface header that JUCE's VST2 client includes onto
// Debian's fst-dev, a clean-room description of the same binary interface.
#pragma once
#include <pluginterfaces/fst/aeffect.h>
