// Columns of the variables CSV export and rows of the printed database report.

#include "ItemsTestSupport.h"

#include "fakes/NxRecordingReport.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxStreamVariable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"

#include <gtest/gtest.h>

#include <functional>

using namespace items_test;

namespace {

// Pins two text forms of variables: the kind-specific columns of the CSV export and the rows of
// the printed database report. Each form has a table of factories with the expected text, and
// small helpers set the name, public access flags or reference count before an item is returned.
// Export rows are formatted into a string, report rows into a recording report whose text and
// styles are read back. The report table is shared by the tests with and without descriptions, so
// the row itself must be the same in both.
std::unique_ptr<NxLumenVariable> Published(std::unique_ptr<NxLumenVariable> item, bool read, bool write) {
    item->SetName("V");
    if (read)
        item->SetPublicAccessRead();
    if (write)
        item->SetPublicAccessWrite();
    return item;
}

struct ExportCase {
    const char* what;
    std::function<std::unique_ptr<NxLumenVariable>()> make;
    // The text has to match to the last space, including the separators and any column that is
    // left empty.
    const char* columns;
};

// Float and string rows end in the read and write flags, and the string puts its width before
// them. Integers and handles carry no flags: the handle is published both ways and still ends with
// its text. A timer exports a single column that follows the read flag, so write access alone
// gives 0.
const ExportCase kExportCases[] = {
    {"float on download, read only",
     [] { return Published(std::make_unique<NxFloatVariable>(1.5f), /*read=*/true, /*write=*/false); },
     "ON_DOWNLOAD, 1.5, 1, 0"},
    {"float with seven significant digits",
     [] {
         // Seven significant digits round 3.14159265 to 3.141593.
         return Published(std::make_unique<NxFloatVariable>(3.14159265f, true, 0, 1), /*read=*/false,
                          /*write=*/true);
     },
     "ON_RUN, 3.141593, 0, 1"},
    {"float exponent has three digits",
     [] {
         return Published(std::make_unique<NxFloatVariable>(1.0e20f, true, 1, 4), /*read=*/true,
                          /*write=*/true);
     },
     "PERSISTENT, 1e+020, 1, 1"},
    {"subroutine float has no keyword",
     [] {
         // Scope 3 with init kind 3 has no keyword, but its column stays: the text starts with the
         // comma, so the following columns keep their positions.
         return Published(std::make_unique<NxFloatVariable>(5.0f, false, 3, 3), /*read=*/false,
                          /*write=*/false);
     },
     ", 5, 0, 0"},
    {"integer keeps its text",
     [] {
         auto item = std::make_unique<NxIntegerVariable>(0, true, 0, 1);
         // The export writes the text "0x1A" as it was entered, not the number 26 given with it.
         item->SetInitializeValue(26, "0x1A");
         return Published(std::move(item), /*read=*/false, /*write=*/false);
     },
     "ON_RUN, 0x1A"},
    {"persistent 64-bit",
     [] {
         return Published(std::make_unique<NxInteger64Variable>(-9000000000LL, true, 1, 4), /*read=*/false,
                          /*write=*/false);
     },
     "PERSISTENT, -9000000000"},
    {"published timer", [] { return Published(NewUpTimer(1), /*read=*/true, /*write=*/true); }, "1"},
    {"timer not published",
     [] { return Published(std::make_unique<NxTimerVariable>(), /*read=*/false, /*write=*/true); }, "0"},
    {"string with its width and flags",
     [] {
         return Published(std::make_unique<NxStringVariable>(Bytes("hello"), 10), /*read=*/true,
                          /*write=*/true);
     },
     "ON_DOWNLOAD, \"hello\", 10, 1, 1"},
    {"communication handle",
     [] {
         auto handle = std::make_unique<NxStreamVariable>(true, 0, 1);
         handle->SetInitializeValue(Bytes("tcp:10.0.0.1:22500"));
         return Published(std::move(handle), /*read=*/true, /*write=*/true);
     },
     "ON_RUN, tcp:10.0.0.1:22500"},
};

TEST(VariableExport, KindColumns) {
    TestApp app;
    for (const ExportCase& c : kExportCases) {
        // Filled beforehand to show that FormatExportFields replaces the string; if it appended,
        // "previous" would remain in front of the columns.
        NxLumenString out = "previous";
        c.make()->FormatExportFields(out);
        EXPECT_EQ(out, c.columns) << c.what;
    }
}

// ---- Database report rows ----

std::string Name(const char* name) {
    // Report rows begin with the name filled with blanks to 50 characters. The resize would also
    // cut a longer name, so the names used here must stay below that length.
    std::string padded(name);
    padded.resize(50, ' ');
    return padded;
}

struct ReportCase {
    const char* what;
    std::function<std::unique_ptr<NxLumenVariable>()> make;
    // A std::string and not a literal, because the expected row is put together at run time from
    // the padded name and the remaining columns.
    std::string row;
};

template <class T>
std::unique_ptr<NxLumenVariable> Counted(std::unique_ptr<T> item, const char* name, int count) {
    item->SetName(name);
    item->SetRefCount(count);
    return item;
}

// The table is built on the first call and then shared, so both report tests check against the
// same rows. Numeric rows place the value right-aligned in 10 characters and the reference count
// in 7. A timer leaves the value blank but keeps its width: after "DWNLD" come 17 blanks and then
// the 4. Strings and handles use other layouts, with the count ahead of the text because the text
// has no fixed width.
const std::vector<ReportCase>& ReportCases() {
    static const std::vector<ReportCase> cases = {
        {"float", [] { return Counted(std::make_unique<NxFloatVariable>(1.5f), "Flow", 2); },
         Name("Flow") + " FLOAT    DWNLD        1.5      2\r\n"},
        {"float with a large value",
         [] { return Counted(std::make_unique<NxFloatVariable>(1.0e20f, true, 1, 4), "Flow", 12); },
         Name("Flow") + " FLOAT    PERST     1e+020     12\r\n"},
        {"integer text",
         [] {
             // As in the export, the report shows the entered text "0x1A" in the value column.
             auto item = std::make_unique<NxIntegerVariable>(0, true, 0, 1);
             item->SetInitializeValue(26, "0x1A");
             return Counted(std::move(item), "Count", 0);
         },
         Name("Count") + " INT      RUN         0x1A      0\r\n"},
        {"64-bit integer",
         [] { return Counted(std::make_unique<NxInteger64Variable>(-1, true, 1, 4), "Big", 3); },
         Name("Big") + " INT 64   PERST         -1      3\r\n"},
        {"chart integer without an initialisation word",
         [] { return Counted(std::make_unique<NxIntegerVariable>(7, false, 2, 2), "Loc", 1); },
         Name("Loc") + " INT      " + "     " + " " + "         7      1\r\n"},
        {"down timer", [] { return Counted(std::make_unique<NxTimerVariable>(), "T1", 4); },
         Name("T1") + " DN TIMER DWNLD                 4\r\n"},
        {"up timer", [] { return Counted(NewUpTimer(1), "T2", 0); },
         Name("T2") + " UP TIMER RUN                   0\r\n"},
        {"string", [] { return Counted(std::make_unique<NxStringVariable>(Bytes("hello"), 10), "Msg", 5); },
         Name("Msg") + " DWNLD    10      5      hello\r\n"},
        {"communication handle",
         [] {
             auto handle = std::make_unique<NxStreamVariable>(true, 0, 1);
             handle->SetInitializeValue(Bytes("tcp:1.2.3.4:22"));
             return Counted(std::move(handle), "Port", 1);
         },
         Name("Port") + "     1      RUN    tcp:1.2.3.4:22\r\n"},
    };
    return cases;
}

// Every item gets a description that must not appear when withDescription is 0. Each recorded run
// must also have style 0, so no part of the row is printed with special formatting.
TEST(VariableReport, RowsWithoutDescriptions) {
    TestApp app;
    for (const ReportCase& c : ReportCases()) {
        NxRecordingReport report;
        std::unique_ptr<NxLumenVariable> item = c.make();
        item->SetDescription("not printed");
        item->FormatDatabaseReportLine(report, /*withDescription=*/0);
        EXPECT_EQ(report.Text(), c.row) << c.what;
        for (const auto& run : report.Runs())
            EXPECT_EQ(run.style, 0u) << c.what;
    }
}

// With descriptions on, the unchanged row is followed by a block. "Main flow" gives a tab, the
// text and an empty line, while a single blank counts as no description and gives just the empty
// line, the same as an empty string.
TEST(VariableReport, DescriptionBlockFollowsTheRow) {
    TestApp app;
    for (const ReportCase& c : ReportCases()) {
        // Deduction turns the literals into const char* pointers, so entries of different lengths
        // share one pair type and can form a single list.
        for (const auto& [description, block] :
             {std::pair{"Main flow", "\tMain flow\r\n\r\n"}, std::pair{" ", "\r\n"}, std::pair{"", "\r\n"}}) {
            NxRecordingReport report;
            std::unique_ptr<NxLumenVariable> item = c.make();
            item->SetDescription(description);
            item->FormatDatabaseReportLine(report, /*withDescription=*/1);
            EXPECT_EQ(report.Text(), c.row + block) << c.what << " / '" << description << "'";
        }
    }
}

// The printed count is a total: one reference from -1 and one each from documents 3 and 4 make 3.
// A report that left out the per-document entries would print a smaller number.
TEST(VariableReport, ReferenceCountIncludesThePerDocumentEntries) {
    TestApp app;
    NxFloatVariable real(1.5f);
    real.SetName("Flow");
    real.AddReference(-1);
    real.AddReference(3);
    real.AddReference(4);
    NxRecordingReport report;
    real.FormatDatabaseReportLine(report, /*withDescription=*/0);
    EXPECT_EQ(report.Text(), Name("Flow") + " FLOAT    DWNLD        1.5      3\r\n");
}

} // namespace
