// The variables CSV import: a crafted file's report and what it stored, and the round trip
// through the export.

#include "VariablesCsvFixture.h"

#include "NxTestPaths.h"
#include "core/NxPlainTextReport.h"
#include "tools/variables/NxVariablesCsv.h"
#include "tools/variables/NxVariablesImport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace variables_csv_test;

std::string ReadFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll().toStdString();
}

class VariablesImportTest : public VariablesCsvTest {
protected:
    // The report's text after its header, with "\n" line ends.
    std::string ReportBody() const {
        const std::vector<NxRichTextDocument*> open = m_app.GetReportDocuments();
        EXPECT_EQ(open.size(), 1u);
        const auto* report = open.empty() ? nullptr : dynamic_cast<const NxPlainTextReport*>(open.front());
        if (!report)
            return {};
        const std::string rule = std::string(80, '_') + "\r\n";
        std::string text = report->GetText();
        const size_t body = text.find(rule);
        EXPECT_NE(body, std::string::npos);
        text.erase(0, body + rule.size());
        for (size_t at; (at = text.find("\r\n")) != std::string::npos;)
            text.replace(at, 2, "\n");
        return text;
    }
    template <class T> const T* Stored(const char* name) {
        return dynamic_cast<const T*>(m_app.GetDataDude().FindNameInScope(name, NxScopeStrategy, -1));
    }
    // The strategy's representations of the owner, as (number, write, view, bit, start, end).
    std::vector<std::array<int64_t, 6>> RepresentationsOf(int owner, uint32_t kind) {
        std::vector<std::array<int64_t, 6>> rows;
        const NxPublicAccessRepresentationList* list = m_app.m_Document.GetPublicAccessList();
        for (size_t i = 0; list && i < list->GetCount(); ++i) {
            const NxPublicAccessRepresentation& r = *list->GetAt(i);
            if (r.m_IdOfOwner == owner && r.m_OwnerTypeMask == W3(kind))
                rows.push_back({r.m_nRepresentationNumber, r.m_bWriteCapability, r.m_dwRepresentAsSetting,
                                r.m_dwBitPosition, r.m_dwStartIndex, r.m_dwEndIndex});
        }
        return rows;
    }
    NxImportReport m_report{kVariablesImportReportTitle};
};

TEST_F(VariablesImportTest, ACraftedFileGivesItsReportAndStoresWhatItMay) {
    StoreEveryKind();
    const int bitsId = Stored<NxIntegerVariable>("Bits")->GetId();

    const NxVariablesImportCounts counts =
        ImportVariables(QString::fromStdString(NxTestDataDir() + "/variables/import-crafted.csv"), m_report);

    EXPECT_EQ(ReportBody(), ReadFile(NxTestDataDir() + "/variables/import-crafted-report.txt"));
    EXPECT_EQ(dynamic_cast<NxPlainTextReport&>(*m_app.GetReportDocuments().front()).GetTitle(),
              "Variables Import Report");
    EXPECT_EQ(counts.added, 13);
    EXPECT_EQ(counts.modified, 3);
    EXPECT_TRUE(m_app.m_Document.IsModified());
    EXPECT_TRUE(m_app.m_Document.GetNeedsCompile());

    // Faulty fields take the kinds' defaults; a value too long for its width is cut.
    struct StringRow {
        const char* name;
        uint16_t width;
        const char* value;
    };
    for (const StringRow& row :
         {StringRow{"Width0", 3, "abc"}, {"Width1025", 3, "abc"}, {"TooLong", 3, "abc"}}) {
        const auto* text = Stored<NxStringVariable>(row.name);
        ASSERT_TRUE(text) << row.name;
        EXPECT_EQ(text->GetMaxStringLength(), row.width) << row.name;
        NxLumenString value;
        text->GetInitializeValueText(value);
        EXPECT_EQ(value, row.value) << row.name;
    }
    EXPECT_EQ(Stored<NxIntegerTable>("Len1000000")->GetNumberOfElements(), 1000000u);
    EXPECT_EQ(Stored<NxIntegerTable>("Len1000001")->GetNumberOfElements(), 1u);
    EXPECT_EQ(Stored<NxFloatTable>("LenMinus1")->GetNumberOfElements(), 1u);
    EXPECT_EQ(Stored<NxIntegerVariable>("lower")->GetInitKind(), NxInitKind::OnRun);
    EXPECT_EQ(Stored<NxIntegerVariable>("BadInit")->GetInitKind(), NxInitKind::OnDownload);
    // The pointer's kind falls back to its keyword's; a pointer is never persistent.
    const auto* odd = Stored<NxPointerVariable>("OddTarget");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->GetTypeMask(), W3(0x80000008u));
    EXPECT_EQ(odd->GetInitKind(), NxInitKind::OnDownload);
    EXPECT_EQ(Stored<NxPointerVariable>("ToBits")->GetInitializerId(), bitsId);
    EXPECT_EQ(Stored<NxPointerVariable>("WrongTarget")->GetInitializerId(), -1);
    NxLumenString connection;
    Stored<NxStreamVariable>("Port")->GetInitializeValueText(connection);
    EXPECT_EQ(connection, "ser:1,9600,n,8,1");
    // Never written into: the name of another kind.
    EXPECT_TRUE(Stored<NxTimerVariable>("Clock"));
    for (const char* rejected : {"Odd", "Timers", "Desc128", "Quoted", "QuoteValue", "NoDescription"})
        EXPECT_FALSE(m_app.GetDataDude().FindNameInScope(rejected, NxScopeStrategy, -1)) << rejected;

    // The matched variable's groups: number 1 rewritten, number 2 kept, the unnumbered one
    // numbered above them.
    EXPECT_EQ(
        RepresentationsOf(bitsId, 0x8),
        (std::vector<std::array<int64_t, 6>>{{1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}, {3, 1, 1, 0, 0, 0}}));
    EXPECT_EQ(Stored<NxIntegerVariable>("Bits")->GetLastRepresentationNumber(), 3u);
}

TEST_F(VariablesImportTest, ExportImportIntoAnEmptyStrategyAndExportAgainGiveTheSameBytes) {
    StoreEveryKind();
    const std::string first = FormatVariablesExport();
    // The pointer table is written but not read back.
    std::string expected = first;
    expected.erase(expected.find("PTR_TBL"));

    m_app.GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    m_app.m_Document.SetPublicAccessList(nullptr);
    ImportVariablesText(first, m_report);
    EXPECT_EQ(FormatVariablesExport(), expected);

    // A second import of the same file finds nothing to change.
    const NxVariablesImportCounts again = ImportVariablesText(expected, m_report);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.modified, 0);
    EXPECT_EQ(FormatVariablesExport(), expected);
}

} // namespace
