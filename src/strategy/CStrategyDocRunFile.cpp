// The run file of a build: its head (.crn1), the joined run file (.crn) with its stamp lines,
// the checksum that stamps a download file, and the subroutine code of an online change.

#include "strategy/CStrategyDoc.h"

#include "charts/NxChart.h"
#include "core/LoggingProgressWindow.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"
#include "platform/text/NxTextFileReader.h"
#include "platform/text/NxTextFileWriter.h"
#include "strategy/NxCrcStamp.h"

#include <QFile>

#include <algorithm>

namespace {

// Writes the bytes of a text file as a text-mode read and write would give them back: every LF
// not preceded by a CR gains one; all other bytes stay as they are. Runs without a bare LF go
// over in one piece, without a copy.
bool WriteWithCarriageReturns(NxTextFileWriter& output, std::string_view bytes) {
    // Start of the bytes not yet written; everything before it has already gone to the output.
    size_t at = 0;
    for (size_t lineFeed = bytes.find('\n'); lineFeed != std::string_view::npos;
         lineFeed = bytes.find('\n', lineFeed + 1)) {
        // A complete CR LF stays in the pending run. For "a\nb\r\nc" the loop writes "a" and a CR
        // LF, passes over the second line end, and the last call writes "b\r\nc" in one piece. The
        // test for 0 keeps a leading LF from looking before the start.
        if (lineFeed > 0 && bytes[lineFeed - 1] == '\r')
            continue;
        if (!output.WriteDiskBytes(bytes.substr(at, lineFeed - at)) || !output.WriteDiskBytes("\r\n"))
            return false;
        // Skips the bare LF itself, because the CR LF just written stands for it.
        at = lineFeed + 1;
    }
    // Writes the tail, which is the whole input when no bare LF was found and an empty piece when
    // the input ends in one.
    return output.WriteDiskBytes(bytes.substr(at));
}

constexpr int kStringQuote = 372;
constexpr int kStringCannotAppend = 2104;
constexpr int kStringCannotCreateRunFile = 2105;
constexpr int kStringCannotOpenRunFile = 2106;
constexpr int kStringBuildingRunFile = 2125;
constexpr int kStringCannotOpenSubroutineCode = 2772;
constexpr int kBatchCannotCreateRunFile = 7;

const NxTypeMask kCharts(0, NxChart::kChartKind, 0, 0, 0);

void ShowStop(int stringId, const NxLumenString& path) {
    NxMessageBox(NxStrings::Get(stringId) + path + NxStrings::Get(kStringQuote), MB_OK | MB_ICONSTOP);
}

// The chart names of the strategy in database order.
std::vector<NxLumenString> ChartNames(std::vector<int>* ids = nullptr) {
    std::vector<NxLumenString> names;
    NxAppDatabase* app = NxGetAppDatabase();
    // Without a database the list stays empty, which a caller cannot tell from a strategy without
    // charts.
    if (!app)
        return names;
    NxDataDude& database = app->GetDataDude();
    std::unique_ptr<NxLumenItem> chart;
    database.GetFirstItem(chart, kCharts, NxScopeStrategy, -1, /*typeTest=*/0);
    while (chart) {
        names.push_back(chart->GetName());
        // The ids are filled in step with the names, so the same index means the same chart in
        // both lists.
        if (ids)
            ids->push_back(chart->GetId());
        database.GetNextItem(chart, kCharts, NxScopeStrategy, -1, /*typeTest=*/0);
    }
    return names;
}

} // namespace

// Callers join folder, stem and extension without adding a separator, so the folder has to end
// with its own.
NxLumenString CStrategyDoc::GetStrategyFolder() const {
    return m_strPathName.GetFolder();
}

NxLumenString CStrategyDoc::GetStrategyStem() const {
    return m_strPathName.GetFileName(/*withExtension=*/false);
}

// Returns 1 when the whole file went over, otherwise 0 after reporting the failure. In batch mode
// the report is the last error text and a result code, 8 for a part that cannot be read and 9 for
// an output that cannot be written; no message box may then stop the run. Outside batch mode the
// box is shown as well. A file above the reader's size limit counts as unreadable.
int CStrategyDoc::AppendFileToOutput(NxTextFileWriter& output, const NxFileName& path) {
    // The parts of a run file are large; their bytes go over as they are, with the one change a
    // text-mode read and write would make (a bare LF gains its CR), instead of converting them
    // to text and back.
    QFile file(path.ToNativePath());
    QByteArray bytes;
    // Unbuffered: read at once into the bytes, not through a buffer of the file's own.
    bool read = file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) &&
                file.size() <= NxTextFileReader::kMaxFileSize;
    if (read) {
        bytes = file.readAll();
        // readAll has no failure result of its own and may return only part of the file, so the
        // file's error state decides. An empty file passes and adds nothing.
        read = file.error() == QFileDevice::NoError;
    }
    if (!read) {
        NxAppCore* app = NxGetAppCore();
        const NxLumenString text = NxStrings::Get(2103) + path + NxStrings::Get(kStringQuote);
        if (app) {
            app->SetLastErrorText(text);
            if (app->IsBatchMode()) {
                app->SetBatchResultCode(8);
                return 0;
            }
        }
        NxMessageBox(text, MB_OK | MB_ICONSTOP);
        return 0;
    }
    if (!WriteWithCarriageReturns(output,
                                  std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) {
        NxAppCore* app = NxGetAppCore();
        const NxLumenString text = NxStrings::Get(kStringCannotAppend) + path + NxStrings::Get(kStringQuote);
        if (app) {
            app->SetLastErrorText(text);
            if (app->IsBatchMode()) {
                app->SetBatchResultCode(9);
                return 0;
            }
        }
        NxMessageBox(text, MB_OK | MB_ICONSTOP);
        return 0;
    }
    return 1;
}

// BuildRunFile appends this .crn1 file before any other part, so the head has to be written before
// the run file is joined.
int CStrategyDoc::WriteRunFileHead() {
    const NxLumenString path = GetStrategyFolder() + GetStrategyStem() + ".crn1";
    NxTextFileWriter file;
    if (!file.Open(NxFileName(path).ToNativePath(), NxTextFileWriter::Intermediate)) {
        ShowStop(kStringCannotOpenRunFile, path);
        return 0;
    }
    const NxLumenString stem = GetStrategyStem();
    file.Write("_END NEW $$$.RUN\n");
    file.WriteFormat(": FILENAME  .\" %s \" ;\n", stem.c_str());
    file.WriteFormat(": FILENAME>$ \" %s\" SWAP $MOVE ;\n", stem.c_str());
    file.WriteFormat("%u 0 $VAR *_HSV_SEMA \n", 1u);
    file.WriteFormat("%u 0 $VAR *_HSV_TEMP \n", 1024u);
    // The lowest bit of the feature flags adds these two further variables.
    if (m_nFeatureFlags & 0x1) {
        file.WriteFormat("%u 0 $VAR *_HSV_QA1 \n", 1024u);
        file.WriteFormat("%u 0 $VAR *_HSV_QA2 \n", 1024u);
    }
    file.WriteFormat("%u 0 $VAR *_HSV_INIT_IO \n", 200u);
    file.Write("0 IVAR ^_HNV_INIT_IO \n");
    // The table is declared only when there are public tags. Its first number is their count and
    // its second the longest-tag value plus one: 12 tags and a value of 20 give "12 21 0 $TABLE".
    if (NxAppCore* app = NxGetAppCore(); app && !app->GetPublicTags().empty())
        file.WriteFormat("%u %u 0 $TABLE {stPrivateListOfStrategyTags \n",
                         static_cast<unsigned>(app->GetPublicTags().size()),
                         static_cast<unsigned>(app->GetLongestPublicTag() + 1));
    // The single writes above are not checked; success rests on the result of closing the file.
    if (!file.Close()) {
        ShowStop(kStringCannotOpenRunFile, path);
        return 0;
    }
    return 1;
}

// Fills the pointers that BuildRunFile declares. Both places take the included subroutines that
// are also in the compiled list and form the pointer name as _p plus the file title, so a change
// to either must be made in both. A subroutine Mix with the short name S1 gives "&S1 MoveToPointer
// _pMix".
void CStrategyDoc::WriteSubroutinePointerInit(NxTextFileWriter& file) {
    file.Write("\n\\   +++++ Pointers to Subroutines - Initialization ++++++\n\n");
    const SubroutineList& list = *m_pIncludedSubroutines;
    for (size_t index = 0; index < list.GetCount(); ++index) {
        const NxSubroutineInfo* entry = list.GetAt(index);
        const NxLumenString title = entry->GetFileName().GetFileName(false);
        if (std::find(m_lstCompiledSubroutines.begin(), m_lstCompiledSubroutines.end(), title) !=
            m_lstCompiledSubroutines.end())
            file.WriteFormat("&%s MoveToPointer _p%s\n", entry->GetShortName().c_str(), title.c_str());
    }
    file.Write("\n\n");
}

// Joins the parts in a fixed order: head, pointer declarations, subroutine code, .crn2, pointer
// initialization, compiled charts, call tree, .crn3 and stamp lines. The part files must exist
// already. After the first failure ok stays 0 and the remaining parts are skipped, but the closing
// lines are still written.
int CStrategyDoc::BuildRunFile() {
    if (LoggingProgressWindow* progress = GetCompileProgress()) {
        progress->StepIt();
        progress->SetStatusText(NxStrings::Get(kStringBuildingRunFile));
        // Cancelling is looked at before the output is opened, so a run file from an earlier build
        // is not touched.
        if (progress->IsCancelled())
            return 0;
    }
    const NxLumenString folder = GetStrategyFolder();
    const NxLumenString stem = GetStrategyStem();
    const NxLumenString path = folder + stem + ".crn";
    NxTextFileWriter file;
    if (!file.Open(NxFileName(path).ToNativePath(), NxTextFileWriter::Intermediate)) {
        NxAppCore* app = NxGetAppCore();
        const NxLumenString text =
            NxStrings::Get(kStringCannotCreateRunFile) + path + NxStrings::Get(kStringQuote);
        if (app && app->IsBatchMode()) {
            app->SetLastErrorText(text);
            app->SetBatchResultCode(kBatchCannotCreateRunFile);
        } else {
            NxMessageBox(text, MB_OK | MB_ICONSTOP);
        }
        return 0;
    }

    // The used subroutines in the included list's order.
    std::vector<NxLumenString> used;
    const SubroutineList& list = *m_pIncludedSubroutines;
    for (size_t index = 0; index < list.GetCount(); ++index) {
        const NxLumenString title = list.GetAt(index)->GetFileName().GetFileName(false);
        if (std::find(m_lstCompiledSubroutines.begin(), m_lstCompiledSubroutines.end(), title) !=
            m_lstCompiledSubroutines.end())
            used.push_back(title);
    }

    int ok = AppendFileToOutput(file, folder + stem + ".crn1");
    // Declarations precede the subroutine code, while WriteSubroutinePointerInit runs only after
    // that code and .crn2 are in the file.
    if (ok && m_bUseShortSubroutineNames) {
        file.Write("\n\\   +++++ Pointers to Subroutines - Declaration ++++++\n\n");
        for (const NxLumenString& title : used)
            file.WriteFormat("nullTASK $04000000 POINTER _p%s\n", title.c_str());
    }
    for (size_t index = 0; ok && index < used.size(); ++index)
        ok = AppendFileToOutput(file, folder + used[index] + ".isc");
    if (ok)
        ok = AppendFileToOutput(file, folder + stem + ".crn2");
    if (ok && m_bUseShortSubroutineNames)
        WriteSubroutinePointerInit(file);
    std::vector<int> chartIds;
    const std::vector<NxLumenString> charts = ChartNames(&chartIds);
    for (size_t index = 0; ok && index < charts.size(); ++index) {
        const NxFileName compiled = GetChartFile(charts[index], ".ccd");
        // An empty path means the chart's name cannot serve as a file name, the same test
        // CheckChartNames makes.
        if (compiled.empty()) {
            NxMessageBox(NxChart::InvalidNameText(charts[index]), MB_OK | MB_ICONSTOP);
            ok = 0;
            break;
        }
        ok = AppendFileToOutput(file, compiled);
    }
    if (ok && m_bUseShortSubroutineNames) {
        file.Write("\n\\   +++++ Chart Call Tree Information ++++++\n\n");
        for (size_t index = 0; ok && index < chartIds.size(); ++index) {
            int openedHere = 0;
            // The chart may already be open; openedHere tells whether this call opened it, and
            // only then is it closed again below.
            CChartDoc* chart = OpenChartForBuild(chartIds[index], openedHere);
            if (!chart) {
                ok = 0;
                break;
            }
            // The result is kept rather than returned at once, so that a chart opened here is
            // still closed after a failure.
            ok = WriteChartCallDepth(*chart, file);
            if (openedHere)
                CloseBuildDocument(*chart);
        }
        if (ok)
            file.Write("\n\n");
    }
    if (ok)
        ok = AppendFileToOutput(file, folder + stem + ".crn3");

    // The stamp and closing lines close every run file that was created.
    const TagVaultTime time = m_SaveTime;
    // Month, day and two-digit year: 5 March 2024 becomes 03/05/24. The values come from
    // m_SaveTime, not from the moment of the build.
    file.WriteFormat(": DATESTAMP .\" %2.2d/%2.2d/%2.2d \" ;\n", time.month, time.day, time.year % 100);
    file.WriteFormat(": TIMESTAMP .\" %2.2d:%2.2d:%2.2d \" ;\n", time.hour, time.minute, time.second);
    file.Write(": CRCSTAMP  .\" 00112233445566778899AABBCCDDEEFF \" ;\n");
    file.Write("MAKECHECK\n");
    file.Write("CLEAR.BREAKS\n");
    if (!file.Close()) {
        ShowStop(kStringCannotCreateRunFile, path);
        return 0;
    }
    // On 0 the .crn exists with its closing lines but lacks parts, so its presence alone does not
    // prove a good build.
    return ok;
}

// Overwrites the stamp in place, at the byte offset NxFindCrcStamp reports. The file is opened
// without text translation, so offsets in the bytes read are also offsets on disk.
int CStrategyDoc::StampCrc(const NxFileName& path) {
    QFile file(path.ToNativePath());
    if (!file.open(QIODevice::ReadWrite))
        return 0;
    const QByteArray bytes = file.readAll();
    const NxCrcStampPlace stamp =
        NxFindCrcStamp(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    // A file with no place for a stamp is left as it is and still counts as success.
    if (stamp.offset != NxCrcStampPlace::npos &&
        (!file.seek(static_cast<qint64>(stamp.offset)) ||
         file.write(stamp.text.data(), static_cast<qint64>(stamp.text.size())) !=
             static_cast<qint64>(stamp.text.size())))
        return 0;
    file.close();
    // Written bytes may stay buffered until the close, so the error state is asked only
    // afterwards.
    return file.error() == QFileDevice::NoError ? 1 : 0;
}

// A file that cannot be opened gives an empty string.
NxLumenString CStrategyDoc::ReadCrcStamp(const NxFileName& path) {
    NxTextFileReader file;
    if (!file.Open(path.ToNativePath()))
        return NxLumenString();
    return NxReadCrcStamp(file.GetContent());
}

// Writes the code of the subroutines this chart uses that still carry the online first reference
// mark, in the included list's order. Clearing the mark after writing keeps a subroutine shared by
// several charts from being written again for the next one.
int CStrategyDoc::AppendChangedSubroutines(NxTextFileWriter* output, NxFlowchartDocument* chart) {
    if (!output || !chart)
        return 0;
    // This path only names the change file in the error message; the code itself goes to the
    // output passed in.
    const NxFileName changePath(
        chart->GetPathName().substr(0, chart->GetPathName().size() -
                                           chart->GetPathName().GetExtension().size()) +
        ".con");
    const NxLumenString folder = GetStrategyFolder();
    std::vector<NxLumenString> referenced;
    NxLumenObjectList<NxLumenObject>& used = chart->GetUsedSubroutines();
    for (size_t index = 0; index < used.GetCount(); ++index)
        referenced.push_back(used.GetAt(index)->GetName());
    SubroutineList& list = *m_pIncludedSubroutines;
    for (size_t index = 0; index < list.GetCount(); ++index) {
        NxSubroutineInfo* entry = list.GetAt(index);
        const NxLumenString title = entry->GetFileName().GetFileName(false);
        for (const NxLumenString& name : referenced) {
            // Titles are compared without regard to case, so MIX matches Mix. A name listed twice
            // is written once, since the first pass clears the mark.
            if (!NxEqualsNoCase(title, name) || !entry->GetOnlineFirstReference())
                continue;
            NxTextFileReader code;
            if (!code.Open(NxFileName(folder + title + ".isc").ToNativePath())) {
                NxMessageBox(NxStrings::Get(kStringCannotOpenSubroutineCode), MB_OK | MB_ICONSTOP);
                return 0;
            }
            if (!output->Write(code.GetContent())) {
                ShowStop(kStringCannotAppend, changePath);
                return 0;
            }
            // Cleared only after the write succeeded. On a failure this entry keeps its mark,
            // while entries written before it have already lost theirs.
            entry->SetOnlineFirstReference(0);
        }
    }
    return 1;
}
