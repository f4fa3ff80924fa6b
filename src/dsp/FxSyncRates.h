#pragma once

// Tempo-synchronised rates and note lengths of the step-effect units.
namespace FxSyncRates
{
    constexpr int numSyncRates = 26;
    constexpr int numNoteDelays = 20;

    // Rate in Hz of entry `index` of the units' 26-entry sync list
    // ("4/1" .. "1/64T") at `bpm`; 0 for an index outside the list.
    float fxSyncRateHz (int index, float bpm) noexcept;

    // Label of that entry, as the unit panel shows it; "" outside the list.
    const char* fxSyncRateLabel (int index) noexcept;

    // Length in seconds of entry `index` of the 20-entry delay-time list
    // ("1/64T" .. "1/1"); the caller passes 1 / tempo (minutes per beat).
    // 0 for an index outside the list.
    float noteDelaySeconds (int index, float minutesPerBeat) noexcept;

    const char* noteDelayLabel (int index) noexcept;
}
