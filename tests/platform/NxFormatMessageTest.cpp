/*
 * Formats a table of numbered inserts against one list of five arguments: inserts count from 1,
 * and one without an argument stays as written, so %10 is not read as %1 followed by a 0, which
 * would give di0.
 */
#include "platform/text/NxFormatMessage.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(NxFormatMessageTest, NumberedInserts) {
    const std::array<std::string, 5> args = {"di", "HUB1", "02", "01", "17"};
    struct Row {
        const char* what;
        const char* format;
        const char* expected;
    };
    const Row rows[] = {
        {"default point name", "%1_%2_%3%4", "di_HUB1_0201"},
        {"id insert", "%1ABC%5", "diABC17"},
        {"percent sign", "100%% %1", "100% di"},
        {"two digits name the tenth argument", "%10", "%10"},
        {"argument not given", "%6x", "%6x"},
        {"percent before other text", "%a %", "%a %"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(NxFormatMessage(row.format, args), row.expected) << row.what;
}

} // namespace
