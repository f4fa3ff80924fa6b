#include "dsp/OnePoleTpt.h"

#include <gtest/gtest.h>

struct SeriesCase { OnePoleTpt::Type first, second; int numChannels; };

TEST (OnePoleTpt, InSeriesGivesTheSamplesOfTwoPasses)
{
    using Type = OnePoleTpt::Type;
    const SeriesCase cases[] = { { Type::highPass, Type::lowPass, 2 }, { Type::lowPass, Type::highPass, 2 },
                                 { Type::highPass, Type::highPass, 1 }, { Type::lowPass, Type::lowPass, 2 } };

    for (auto c : cases)
    {
        OnePoleTpt a1 (c.first), a2 (c.second), b1 (c.first), b2 (c.second);

        for (auto* f : { &a1, &b1 })
            f->setCutoff (126.0, 48000.0);

        for (auto* f : { &a2, &b2 })
            f->setCutoff (3400.0, 48000.0);

        juce::AudioBuffer<float> a (c.numChannels, 100), b (c.numChannels, 100);
        juce::Random random (7);
        float difference = 0.0f;

        for (int block = 0; block < 5; ++block)
        {
            for (int ch = 0; ch < c.numChannels; ++ch)
                for (int i = 0; i < 100; ++i)
                    a.setSample (ch, i, random.nextFloat() - 0.5f);

            b.makeCopyOf (a);
            juce::dsp::AudioBlock<float> blockA (a), blockB (b);
            a1.process (blockA);
            a2.process (blockA);
            OnePoleTpt::processInSeries (b1, b2, blockB);

            for (int ch = 0; ch < c.numChannels; ++ch)
                for (int i = 0; i < 100; ++i)
                    difference = juce::jmax (difference, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
        }

        EXPECT_EQ (difference, 0.0f) << "channels " << c.numChannels;
    }
}
