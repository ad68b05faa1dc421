// The batch commands' common frame (texts, numbers, result lines), the download-file commands
// and the chart dump.

#include "application/NxLumenApp.h"

#include "core/BatchMessageService.h"
#include "platform/system/NxTextFields.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNativePath.h"
#include "platform/text/NxNoCase.h"

#include <QDir>
#include <QFile>

#include <array>
#include <cstdio>
#include <optional>

namespace {

// Matches a command keyword to the method that carries it out and turns the outcome into a line of
// the results file. RunBatchCommand first clears the shared last error text and result code, takes
// the command's wording from the table, then dispatches. The command methods answer 1 or 0 and
// leave their number and explanation in that shared state, which is read back when the line is
// written. The reset must therefore come before the dispatch, or a number or text of the previous
// command would be reported again.
struct BatchCommand {
    const char* keyword;
    const char* text; // "%s" takes the argument
};

// Each text is the format that BatchCommandText fills. The one of "/xml" is empty because
// BatchDumpCharts supplies its wording on success. A keyword needs a branch in RunBatchCommand as
// well: one listed only here would be reported as "Failed (Error 1)".
constexpr std::array kCommands{
    BatchCommand{"/cdf", "Create Controller Download File"},
    BatchCommand{"/cdfnone", "Create Controller Download File"},
    BatchCommand{"/av", "Add Variable, %s"},
    BatchCommand{"/mm", "Move Module, %s"},
    BatchCommand{"/mp", "Move Point, %s"},
    BatchCommand{"/pasvrw", "Set Public Access Variable Read/Write, %s"},
    BatchCommand{"/pasvr", "Set Public Access Variable Read, %s"},
    BatchCommand{"/pacvrw", "Public Access Clear Variable Read/Write, %s"},
    BatchCommand{"/pacvw", "Public Access Clear Variable Write, %s"},
    BatchCommand{"/pascrw", "Set Public Access Channel Read/Write, %s"},
    BatchCommand{"/pascr", "Set Public Access Channel Read, %s"},
    BatchCommand{"/paccrw", "Clear Public Access Channel Read/Write, %s"},
    BatchCommand{"/paccw", "Clear Public Access Channel Write, %s"},
    BatchCommand{"/xml", ""},
};

const BatchCommand* FindCommand(const std::string& command) {
    for (const BatchCommand& entry : kCommands)
        if (NxEqualsNoCase(command, entry.keyword))
            return &entry;
    return nullptr;
}

bool Is(const std::string& command, const char* keyword) {
    return NxEqualsNoCase(command, keyword);
}

// A chart file name of the strategy folder: no folder of its own, no way out of the folder.
bool IsPlainFileName(const std::string& name) {
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

} // namespace

// A missing argument shows as "(null)": "/mm" alone gives "Move Module, (null)", and "/mm" with
// "A;1;B;2" gives "Move Module, A;1;B;2". The result is wording only and says nothing about
// success.
NxLumenString NxLumenApp::BatchCommandText(const std::string& command, const char* argument) {
    const BatchCommand* entry = FindCommand(command);
    if (!entry)
        return "Unrecognized command - " + command;
    return NxFormat(entry->text, argument ? argument : "(null)");
}

// Answers 1 when the command succeeded and 0 when it failed. A null command returns before the
// reset, so it writes nothing and leaves the previous number and text standing.
int NxLumenApp::RunBatchCommand(const char* command, const char* argument, FILE* results) {
    if (!command)
        return 0;
    std::string argumentText = argument ? argument : "";
    RemoveBlanksOutsideQuotes(argumentText);
    // A null argument stays null, apart from an empty one. With null, the commands that need an
    // argument are not called and the number stays 1; an empty argument reaches the method, so
    // "/mm" then fails with its own 20.
    const char* given = argument ? argumentText.c_str() : nullptr;
    const std::string name = command;

    SetLastErrorText(NxLumenString());
    // These three start at 0 because BatchCreateDownloadFile reads 0 as "no number was set" and
    // then supplies one. The others start at 1, which remains for an unknown keyword.
    const bool startsAtZero = Is(name, "/cdf") || Is(name, "/cdfnone") || Is(name, "/xml");
    SetBatchResultCode(startsAtZero ? 0 : 1);
    NxLumenString text = BatchCommandText(name, given);

    int ok = 0;
    if (Is(name, "/cdf") || Is(name, "/cdfnone"))
        ok = BatchCreateDownloadFile(Is(name, "/cdf"));
    else if (Is(name, "/av"))
        ok = given ? BatchAddVariable(given) : 0;
    else if (Is(name, "/mm"))
        ok = given ? BatchMoveModule(given) : 0;
    else if (Is(name, "/mp"))
        ok = given ? BatchMovePoint(given) : 0;
    else if (Is(name, "/pasvrw") || Is(name, "/pasvr") || Is(name, "/pacvrw") || Is(name, "/pacvw"))
        ok = given ? BatchVariableAccess(name, given) : 0;
    else if (Is(name, "/pascrw") || Is(name, "/pascr") || Is(name, "/paccrw") || Is(name, "/paccw"))
        ok = given ? BatchChannelAccess(name, given) : 0;
    else if (Is(name, "/xml"))
        ok = BatchDumpCharts(given, text);

    // The error text is written on an indented line of its own after a success too: BatchMovePoint
    // can succeed and still leave a warning there.
    if (IsBatchMode() && results) {
        const std::string head =
            ok ? std::string("Succeeded, ") : NxFormat("Failed (Error %d), ", GetBatchResultCode());
        std::fputs((head + text + "\n").c_str(), results);
        if (!GetLastErrorText().empty())
            std::fputs(("\t" + GetLastErrorText() + "\n").c_str(), results);
    }
    return ok;
}

int NxLumenApp::BatchCreateDownloadFile(bool withEngine) {
    CStrategyDoc* strategy = GetStrategyDoc();
    NxVintraController* engine = nullptr;
    if (withEngine) {
        // A missing strategy and a strategy without an active controller end alike, with error 4.
        // Without withEngine this check is skipped and the null engine is passed on.
        engine = strategy ? strategy->GetActiveController() : nullptr;
        if (!engine) {
            SetLastErrorText("No controller in strategy");
            SetBatchResultCode(4);
            return 0;
        }
    }
    auto* batch = dynamic_cast<BatchMessageService*>(&GetMessageService());
    // The count taken before the work lets the failure branch use a message raised by this
    // creation, not one left by an earlier command.
    const size_t messagesBefore = batch ? batch->MessageCount() : 0;
    if (strategy && strategy->CreateDownloadFile(engine, 1, 1))
        return 1;
    // A failure without a number of its own is still a failure: it gets one, and the text of
    // the step that failed.
    if (GetBatchResultCode() == 0) {
        SetBatchResultCode(kBatchNoDownloadFileNumber);
        if (GetLastErrorText().empty() && batch && batch->MessageCount() > messagesBefore)
            SetLastErrorText(batch->LastMessage());
        if (GetLastErrorText().empty())
            SetLastErrorText("The download file could not be created.");
    }
    return 0;
}

// One written chart is enough for success; files that cannot be opened or dumped are passed over.
// The text names the last chart written, so "a.cht,b.cht" with both written reports b.cht.
int NxLumenApp::BatchDumpCharts(const char* argument, NxLumenString& commandText) {
    CStrategyDoc* strategy = GetStrategyDoc();
    const std::string argumentText = argument ? argument : "";
    const std::string strategyPath = strategy ? strategy->GetPathName() : std::string();
    const size_t slash = strategyPath.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : strategyPath.substr(0, slash);

    std::vector<std::string> files;
    if (argumentText == "*") {
        const QDir directory(NxNativePath::FromModelPath(folder), "*.cht", QDir::Name | QDir::IgnoreCase,
                             QDir::Files);
        // A name the code page cannot hold is no chart of this strategy: it is passed over.
        for (const QString& entry : directory.entryList())
            if (const std::optional<std::string> name = NxNativePath::ToModelPath(entry))
                files.push_back(folder + "/" + *name);
    } else {
        size_t start = 0;
        // For "a.cht,b.cht" the comma is at 5, so the first piece is characters 0 to 4 and the
        // next starts at 6. No further comma is found there, and the rest of the text is the last
        // piece.
        while (true) {
            const size_t comma = argumentText.find(',', start);
            const std::string piece =
                argumentText.substr(start, comma == std::string::npos ? comma : comma - start);
            // A name that leaves the strategy folder is refused.
            if (IsPlainFileName(piece))
                files.push_back(folder + "/" + piece);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }

    int dumped = 0;
    for (const std::string& path : files) {
        // The trial opening keeps a missing or unreadable file away from OpenDocumentFile. The
        // temporary file object closes again at the end of the condition.
        if (!QFile(NxNativePath::FromModelPath(path)).open(QIODevice::ReadOnly))
            continue;
        // A chart that is already open is dumped from its open document instead of being opened
        // again. The paths must match exactly, including case.
        CChartDoc* chart = nullptr;
        for (NxDocument* document : m_pChartTemplate->GetDocuments())
            if (document->GetPathName() == path)
                chart = dynamic_cast<CChartDoc*>(document);
        if (!chart)
            chart = dynamic_cast<CChartDoc*>(OpenDocumentFile(path));
        if (!chart || !chart->WriteXmlDump())
            continue;
        ++dumped;
        commandText = NxFormat("Success! - Outputted chart %s as XML.", path.c_str());
    }
    // A dump that wrote nothing did not do what was asked.
    if (dumped == 0) {
        SetBatchResultCode(kBatchNothingDumped);
        return 0;
    }
    return 1;
}
