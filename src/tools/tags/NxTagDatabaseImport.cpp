/*
 * Reads the file line by line and hands each line to one NxTagImport, which takes the keyword,
 * passes the record to the method for its kind and reports problems. The object carries state from
 * line to line: the current unit with its unsaved changes, whether records are being skipped, and
 * the error flags. Unit changes are stored by StoreUnit, so Finish has to follow the last line; it
 * also turns the flags into the result bits and shows or closes the report.
 */
#include "tools/tags/NxTagDatabaseImport.h"

#include "core/NxFileName.h"
#include "core/NxRichTextDocument.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "io/NxIoUnit.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileReader.h"
#include "tools/tags/NxTagDatabaseFile.h"
#include "tools/tags/NxTagImport.h"
#include "tools/tags/NxTagImportTexts.h"

using namespace NxTagFile;

namespace {

constexpr char kReportTitle[] = "Tag Database Import Errors";
// One inch on every side.
constexpr int kReportMargin = 100;

} // namespace

int ImportTagDatabase(const NxLumenString& path, NxLumenString* errorText) {
    NxTextFileReader file;
    if (!file.Open(NxFileName(path).ToNativePath()))
        return kTagImportNotRead | kTagImportRejected;
    return ImportTagDatabaseText(file, errorText);
}

int ImportTagDatabaseText(NxTextFileReader& file, NxLumenString* errorText) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return kTagImportNotRead | kTagImportRejected;
    NxTagImport import(*app, errorText);
    std::string_view piece;
    while (file.ReadLine(piece, NxTagImport::kMaxPiece + 1))
        if (!import.HandleLine(piece))
            break;
    // Runs after a cancel as well, so a changed unit is still stored.
    return import.Finish();
}

NxTagImport::NxTagImport(NxAppDatabase& app, NxLumenString* errorText)
    : m_app(app), m_database(app.GetDataDude()), m_lists(app.GetDefinitionLists()), m_errorText(errorText) {
    // With an error text no document is opened, and whatever the text held before is replaced by
    // the title line.
    if (m_errorText) {
        m_errorText->assign(kReportTitle);
        m_errorText->append("\r\n");
        return;
    }
    m_document = m_app.OpenReportDocument();
    // The import goes on without a document; Append then drops its lines, while the flags are
    // still set.
    if (!m_document)
        return;
    m_document->SetPrintMargins(kReportMargin, kReportMargin, kReportMargin, kReportMargin);
    m_document->SetTitle(kReportTitle);
    m_document->AppendNewLine();
}

NxTagImport::~NxTagImport() = default;

// Answers false only for a cancel; a rejected line is reported and reading goes on.
bool NxTagImport::HandleLine(std::string_view line) {
    m_line = line;
    m_fields.Reset(m_line);
    // Set anew for each line, so at the end it speaks for the last line alone.
    m_lineAccepted = true;
    std::string_view keyword;
    // Stays rejected when no keyword can be taken, so such a line is reported as a syntax error.
    Outcome outcome = Outcome::rejected;
    if (Take(keyword)) {
        const bool unitRecord = keyword == kIoUnit || keyword == kIoUnit2;
        // While skipping, records are passed over as accepted until the next unit record, which
        // must still be dispatched because it starts another unit.
        if (m_skip && !unitRecord)
            return true;
        outcome = Dispatch(keyword);
    }
    if (outcome == Outcome::cancelled)
        return false;
    if (outcome == Outcome::rejected) {
        m_lineAccepted = false;
        // A record method that rejects through Fail has already written its own line, so the
        // report then holds two lines for this record.
        Report(ImportTexts::kSyntax, m_fieldRead);
    }
    return true;
}

NxTagImport::Outcome NxTagImport::Dispatch(std::string_view keyword) {
    static constexpr PointKind kPointKinds[] = {
        {kAnalogInput, /*analog=*/true, /*input=*/true},
        {kAnalogOutput, /*analog=*/true, /*input=*/false},
        {kDigitalInput, /*analog=*/false, /*input=*/true},
        {kDigitalOutput, /*analog=*/false, /*input=*/false},
    };
    // The point records first: most lines are theirs.
    for (const PointKind& kind : kPointKinds)
        if (keyword == kind.keyword)
            return PointRecord(kind);
    if (keyword == kIoUnit || keyword == kIoUnit2)
        return UnitRecord(/*channelTypeRecord=*/keyword == kIoUnit2);
    if (keyword == kModule)
        return ModuleRecord();
    if (keyword == kSerialChannel)
        return SerialChannelRecord();
    // Both keywords share one method; PIDLOOP is the newer family, PIDVINTRA the other.
    if (keyword == kPidLoop || keyword == kPidVintra)
        return PidLoopRecord(/*newerFamily=*/keyword == kPidLoop);
    return Outcome::accepted; // another keyword: passed over
}

void NxTagImport::Append(const std::string& line) {
    if (m_errorText)
        m_errorText->append(line);
    else if (m_document)
        m_document->AppendText(line.c_str());
}

// The views are copied into strings because the format needs text that ends in a null character,
// which a view does not promise.
void NxTagImport::Report(const char* format, std::string_view value) {
    Append(NxFormat(format, std::string(m_line).c_str(), std::string(value).c_str()));
    m_errorFlag = true;
}

void NxTagImport::Report(const char* format, int value) {
    Append(NxFormat(format, std::string(m_line).c_str(), value));
    m_errorFlag = true;
}

// Sets its own flag and leaves m_errorFlag alone, so warnings by themselves do not bring the
// report window up.
void NxTagImport::ReportPidWarning(const char* format, std::string_view value) {
    Append(NxFormat(format, std::string(m_line).c_str(), std::string(value).c_str()));
    m_pidWarningFlag = true;
}

// Reports in either case; the effect decides only whether the record goes on to count as rejected.
NxTagImport::Outcome NxTagImport::Fail(Effect effect, const char* format, std::string_view value) {
    Report(format, value);
    return effect == Effect::rejects ? Outcome::rejected : Outcome::accepted;
}

NxTagImport::Outcome NxTagImport::Fail(Effect effect, const char* format, int value) {
    Report(format, value);
    return effect == Effect::rejects ? Outcome::rejected : Outcome::accepted;
}

void NxTagImport::StoreUnit() {
    if (!m_unit || !m_unitChanged)
        return;
    m_database.UpdateItem(*m_unit, m_app.GetStrategyDoc(), /*treeFlag=*/0, NxScopeStrategy, -1,
                          /*scriptFlag=*/0, /*forceFlag=*/0);
    // Cleared after storing, so a second call without new changes writes nothing.
    m_unitChanged = false;
}

void NxTagImport::MarkStrategyChanged() {
    if (NxStrategyDocumentSeam* strategy = m_app.GetStrategyDoc()) {
        strategy->SetModifiedFlag(1);
        strategy->SetNeedsCompile(1);
    }
}

int NxTagImport::Finish() {
    StoreUnit();
    // Without an error text this is the whole result: a problem reported on an earlier line shows
    // in the report but leaves 0 when the last line was accepted. With an error text the same
    // import gives 2, and one with nothing but a PID warning gives 1.
    int result = m_lineAccepted ? 0 : kTagImportRejected;
    if (m_errorText) {
        if (m_errorFlag)
            result |= kTagImportRejected;
        if (m_pidWarningFlag)
            result |= kTagImportPidWarnings;
    } else if (m_document) {
        if (m_errorFlag) {
            m_document->SetCaretPosition(0);
            m_document->ShowFrame();
        } else {
            m_app.CloseReportDocument(m_document);
        }
        m_document = nullptr;
    }
    return result;
}
