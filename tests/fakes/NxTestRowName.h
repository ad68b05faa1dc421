#pragma once
// Names the rows of a parameterised test after their description, so a failing row shows it:
//   INSTANTIATE_TEST_SUITE_P(Kinds, VariableCode, ::testing::ValuesIn(kCases), NxTestRowName());
// The row type has a text field `what`; every run of characters that cannot stand in a test
// name becomes one '_'.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

inline std::string NxTestNameOf(std::string_view what) {
    std::string name;
    bool gap = false;
    for (const char c : what) {
        const bool usable = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!usable) {
            gap = !name.empty();
            continue;
        }
        if (gap)
            name += '_';
        gap = false;
        name += c;
    }
    return name.empty() ? "row" : name;
}

struct NxTestRowName {
    template <class Row> std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return NxTestNameOf(info.param.what);
    }
};
