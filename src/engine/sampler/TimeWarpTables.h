#pragma once

#include "core/LiveInstanceCount.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

// The play effects of the step sampler: 100 shapes that bend a voice's read
// position through its region. Table k maps the fraction of the region the
// voice has traversed (0..1) onto the fraction it reads. Table 0 and tables
// 40..99 are straight lines, so an effect number that selects them plays the
// slice unbent.
//
// Built once per process and shared by every step voice through
// juce::SharedResourcePointer; read-only afterwards, so the audio thread reads
// it without a lock.
class TimeWarpTables : public LiveInstanceCount<TimeWarpTables>
{
public:
    static constexpr int numTables = 100;
    static constexpr size_t numPoints = 128;

    TimeWarpTables();

    // Table index limited to 0..99 and input to 0..1 (NaN reads 0), so a
    // value from a state or a lane can never index outside the tables.
    double read (int table, double x) const noexcept
    {
        return tableFor (table).processSampleUnchecked (x > 0.0 ? (x < 1.0 ? x : 1.0) : 0.0);
    }

    const juce::dsp::LookupTableTransform<double>& tableFor (int table) const noexcept
    {
        return tables[(size_t) (table > 0 ? (table < numTables ? table : numTables - 1) : 0)];
    }

private:
    // The shape of table 0..39 before it is sampled (table 40..99: identity).
    // Tables 27..29 read table 16's lookup, so it is built first.
    double shape (int table, double x) const noexcept;

    std::array<juce::dsp::LookupTableTransform<double>, numTables> tables;

    JUCE_DECLARE_NON_COPYABLE (TimeWarpTables)
};
