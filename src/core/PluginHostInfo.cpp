/*
 * Reduces the framework's host detection to one Kind. The tests in fromHostType run in order and
 * the first match wins; a host that matches none keeps the default, Kind::other.
 */
#include "core/PluginHostInfo.h"

PluginHostInfo PluginHostInfo::detect()
{
    return fromHostType (juce::PluginHostType());
}

PluginHostInfo PluginHostInfo::fromHostType (const juce::PluginHostType& host)
{
    PluginHostInfo info;

    if (host.isFruityLoops())
        info.kind = Kind::flStudio;
    else if (host.isProTools())
        info.kind = Kind::proTools;
    else if (host.isSonar())
        info.kind = Kind::sonar;
    else if (host.isReaper())
        info.kind = Kind::reaper;
    else if (host.isLogic())
        info.kind = Kind::logic;
    else if (host.isSteinberg())
        info.kind = Kind::steinberg;

    return info;
}
