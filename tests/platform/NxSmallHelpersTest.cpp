/*
 * Covers small system helpers: the test for reserved device names, the conversion of point
 * positions between layouts, and the folder lookups. The last test changes XDG_DATA_DIRS for the
 * whole process, so it must restore the variable for whatever runs later.
 */
#include "platform/system/NxSmallHelpers.h"
#include "platform/system/NxProgramFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(NxSmallHelpers, KnowsReservedDeviceNames) {
    for (const char* name : {"com1", "Lpt9", "CON", "nul", "Clock$", "AUX", "prn"})
        EXPECT_TRUE(IsReservedDeviceName(name)) << name;
    // The whole name has to match, so an extension or a second digit makes it an ordinary name.
    for (const char* name : {"COM10", "CON.TXT", "CONSOLE", "COM0", "LPT", ""})
        EXPECT_FALSE(IsReservedDeviceName(name)) << name;
}

TEST(NxSmallHelpers, ConvertsPointPositionsBetweenLayouts) {
    // Position 33 is 32 + 1 and becomes 4 + 1 = 5, while 4, 31 and 36 all give 4.
    const int to4[][2] = {{0, 0}, {3, 3}, {4, 4}, {31, 4}, {33, 5}, {64, 8}, {36, 4}};
    for (const auto& c : to4)
        EXPECT_EQ(ConvertPointIndex32To4(c[0]), c[1]) << c[0];
    // 130 is 2 * 64 + 2 and becomes 2 * 32 + 2 = 66.
    const int to32[][2] = {{63, 63}, {64, 32}, {130, 66}, {0, 0}};
    for (const auto& c : to32)
        EXPECT_EQ(ConvertPointIndex64To32(c[0]), c[1]) << c[0];
}

TEST(NxSmallHelpers, PlotControlIsAvailable) {
    EXPECT_TRUE(CheckPlotControlInstalled());
}

TEST(NxProgramFolders, FindsTheExecutableFolder) {
    const std::string folder = GetModuleFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    EXPECT_EQ(folder[0], '/');
}

TEST(NxProgramFolders, CommonDataFolderIsTheFirstXdgDataFolder) {
    const char* saved = std::getenv("XDG_DATA_DIRS");
    // Copied because setenv may invalidate the pointer from getenv.
    const std::string keep = saved ? saved : "";
    setenv("XDG_DATA_DIRS", "/opt/zel/share:/usr/share", 1);
    EXPECT_EQ(GetCommonAppDataFolder(), "/opt/zel/share");
    // An empty variable is treated like an unset one and gives the default folder.
    setenv("XDG_DATA_DIRS", "", 1);
    EXPECT_EQ(GetCommonAppDataFolder(), "/usr/local/share");
    if (saved)
        setenv("XDG_DATA_DIRS", keep.c_str(), 1);
    else
        unsetenv("XDG_DATA_DIRS");
}

} // namespace
