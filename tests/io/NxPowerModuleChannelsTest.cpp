// The power module's channel layout: labels, default names and the rows that stay configured.

#include "io/NxPowerModuleChannels.h"

#include <gtest/gtest.h>

namespace {

using namespace NxPowerModuleChannels;

TEST(PowerModuleChannels, DefaultNamesFollowPhaseAndTotalsFormats) {
    // Unit 3 and position 2 are each padded to two digits, and the non-empty point names below are
    // built on this text.
    const std::string master = DefaultMasterName(3, 2, false);
    EXPECT_EQ(master, "Tlm03_Pwr02");
    EXPECT_EQ(DefaultMasterName(7, 0, true), "Dex07_Pwr");
    // A phase spans 18 channels, so the same row comes back 18 channels later: 17 and 53 (17 + 36)
    // both end a phase and share one label. Channel 63 is the last one, and 64 must give empty
    // text.
    const struct {
        int channel;
        const char* name;
        const char* label;
    } cases[] = {
        {0, "Tlm03_Pwr02_00_PhsA_Voltage", "Voltage"},
        {17, "Tlm03_Pwr02_17_PhsA_AppEn", "Total Apparent Energy"},
        {19, "Tlm03_Pwr02_19_PhsB_CT", "Current Transformer"},
        {45, "Tlm03_Pwr02_45_PhsC_TruePwrAtFundFreq", "True Power at Fundamental Frequency"},
        {53, "Tlm03_Pwr02_53_PhsC_AppEn", "Total Apparent Energy"},
        {54, "Tlm03_Pwr02_54_TotalTruPwr", "Total True Power"},
        {63, "Tlm03_Pwr02_63_AvgPwrFactor", "Average Power Factor"},
        {64, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultPointName(master, c.channel), c.name) << c.channel;
        EXPECT_EQ(Label(c.channel), c.label) << c.channel;
    }
}

TEST(PowerModuleChannels, FirstFourRowsOfEachPhaseStayConfigured) {
    std::vector<int> configured;
    for (int channel = 0; channel < kChannelCount; ++channel)
        if (ConfiguredByDefault(channel))
            configured.push_back(channel);
    EXPECT_EQ(configured, (std::vector<int>{0, 1, 2, 3, 18, 19, 20, 21, 36, 37, 38, 39}));
    for (int start : {0, 18, 36}) {
        EXPECT_EQ(RowCount(start), 18);
        // Rows count from the group's start: for start 18, row 3 is channel 21, still fixed, and
        // row 4 is channel 22, free.
        EXPECT_FALSE(CanUncheckRow(start, 3));
        EXPECT_TRUE(CanUncheckRow(start, 4));
    }
    // Channels 54 to 63 have no fixed rows, so even row 0 can be unchecked.
    EXPECT_EQ(RowCount(54), 10);
    EXPECT_TRUE(CanUncheckRow(54, 0));
}

} // namespace
