#pragma once
// Shared pieces of the report tests: the report documents an application holds, their text
// with the header's date and time masked, and the comparison with a golden text.

#include "core/NxAppCore.h"
#include "core/NxPlainTextReport.h"
#include "fakes/NxGoldenFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace report_test {

// The open report documents, oldest first.
inline std::vector<NxPlainTextReport*> Reports(const NxAppCore& app) {
    std::vector<NxPlainTextReport*> reports;
    for (NxRichTextDocument* document : app.GetReportDocuments())
        reports.push_back(dynamic_cast<NxPlainTextReport*>(document));
    return reports;
}

// The text with the header's date and time line masked.
inline std::string Masked(std::string text) {
    const size_t at = text.find("DATE:     ");
    if (at == std::string::npos)
        return text;
    const size_t end = text.find("\r\n", at);
    text.replace(at, end - at, "DATE:     <date>  TIME: <time>");
    return text;
}

// Compares the text with tests/data/reports/<name> (rewritten with ZEL_UPDATE_GOLDEN).
inline void ExpectGoldenText(const std::string& text, const std::string& name) {
    const std::vector<uint8_t> actual(text.begin(), text.end());
    const std::vector<uint8_t> golden = NxGoldenBytes("reports/" + name, actual);
    EXPECT_EQ(std::string(golden.begin(), golden.end()), text) << name;
}

} // namespace report_test
