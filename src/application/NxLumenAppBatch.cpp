// The command line: single-file mode for the shell, and the batch mode that opens a strategy,
// archives it, runs one command or a command file and reports to the results file beside the
// strategy.

#include "application/NxLumenApp.h"

#include "core/BatchMessageService.h"
#include "platform/system/NxTextFields.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNativePath.h"
#include "platform/text/NxNoCase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <ctime>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

constexpr int kArchiveKindArchive = 2;
constexpr int kBatchStrategyNotOpened = 3;
constexpr int kBatchCommandFileNotOpened = 2;
// A command file is read in pieces of this many characters; a longer line is several pieces.
constexpr size_t kCommandFilePiece = 2046;
constexpr const char* kResultsFileName = "Runa.Output.csv";

void WriteLine(FILE* file, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fputc('\n', file);
}

// A model text (code-page bytes) as a line of the error output, in the system's encoding.
void ErrorLine(std::string_view text) {
    std::cerr << NxNativePath::ToSystemText(NxCodePage::ToQString(text)) << std::endl;
}

// The local date and time as the C formats "%x %X" give them.
std::string DateTimeLine() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128] = {};
    std::strftime(text, sizeof text, "%x %X", &local);
    return text;
}

// The lines of a command file as a text-mode read of pieces gives them: CR LF is a line feed,
// a line longer than a piece is several lines, the line feed of a line is dropped.
std::vector<std::string> SplitCommandFile(const QByteArray& bytes) {
    std::string text;
    text.reserve(static_cast<size_t>(bytes.size()));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text.push_back(bytes[i]);
    }
    std::vector<std::string> lines;
    size_t position = 0;
    while (position < text.size()) {
        const size_t end = text.find('\n', position);
        const size_t lineEnd = end == std::string::npos ? text.size() : end;
        const size_t length = std::min(lineEnd - position, kCommandFilePiece);
        lines.push_back(text.substr(position, length));
        position += length;
        if (position == lineEnd && end != std::string::npos)
            ++position;
    }
    return lines;
}

} // namespace

std::string NxLumenApp::JoinCommandLine(const QStringList& arguments, qsizetype* refusedIndex) {
    // Every argument reaches the field rules as it was given. Only the two paths, which the
    // rules read as whole fields, are quoted when a blank would split them: quoting a command's
    // argument again would turn its own quoted parts inside out.
    std::string line;
    bool commandFile = false;
    if (refusedIndex)
        *refusedIndex = 0;
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        // The arguments are model text from here on: "°C" is the two bytes B0 43.
        const std::optional<std::string> converted = NxCodePage::FromQString(arguments[index]);
        if (!converted && refusedIndex && *refusedIndex == 0)
            *refusedIndex = index;
        const std::string argument = converted ? *converted : NxCodePage::FromQStringLossy(arguments[index]);
        if (index > 1)
            line += ' ';
        const bool isPath = index == 1 || (index == 3 && commandFile);
        if (isPath && argument.find(' ') != std::string::npos)
            line += '"' + argument + '"';
        else
            line += argument;
        if (index == 2)
            commandFile = NxEqualsNoCase(argument, "/f");
    }
    return line;
}

bool NxLumenApp::IsBatchCommandLine(const QStringList& arguments) {
    const std::string line = JoinCommandLine(arguments);
    return !GetDelimitedField(line, 1, ' ', false).empty() && !GetDelimitedField(line, 2, ' ', false).empty();
}

std::string NxLumenApp::ResolveSingleFilePath(const std::string& path) {
    if (!NxEndsWithNoCase(path, ".cht"))
        return path;
    // A chart opens with the strategy of its own folder; a name the code page cannot hold is no
    // strategy.
    const QDir folder = QFileInfo(NxNativePath::FromModelPath(path)).absoluteDir();
    QDir search(folder.path(), "*.idb", QDir::Name | QDir::IgnoreCase, QDir::Files);
    for (const QString& strategy : search.entryList())
        if (std::optional<std::string> found = NxNativePath::ToModelPath(folder.filePath(strategy)))
            return *found;
    return {};
}

int NxLumenApp::ProcessCommandLine() {
    const std::string& line = m_strCommandLine;
    const std::string command = GetDelimitedField(line, 2, ' ', false);
    if (command.empty()) {
        // Single-file mode: the whole line is the path of a file the user opened.
        std::string given = GetDelimitedField(line, 1, ' ', true);
        StripEnclosingQuotes(given);
        // An empty path ("") names no file: the program runs on as it does without one.
        if (given.empty())
            return 1;
        const std::string path = ResolveSingleFilePath(given);
        if (path.empty())
            return 0;
        OpenDocumentFile(path);
        if (NxEndsWithNoCase(given, ".cht"))
            if (CStrategyDoc* strategy = GetStrategyDoc())
                strategy->OpenChart(NxFileName(given).GetFileName(/*withExtension=*/false), 1);
        return 1;
    }
    std::string strategyPath = GetDelimitedField(line, 1, ' ', false);
    if (strategyPath.empty())
        return 1;
    StripEnclosingQuotes(strategyPath);
    SetBatchMode(1);
    // Nobody is at the screen: no message may wait for an answer.
    if (!dynamic_cast<BatchMessageService*>(&GetMessageService()))
        SetMessageService(std::make_unique<BatchMessageService>());
    SetBatchResultCode(0);
    SetLastErrorText(NxLumenString());

    // Taken for a strategy, a watch window file would be looked for as "<file>.idb".
    if (NxEndsWithNoCase(strategyPath, ".wth")) {
        SetLastErrorText(
            NxFormat("Failed - \"%s\" is a watch window file, not a strategy.", strategyPath.c_str()));
        ErrorLine(GetLastErrorText());
        SetBatchResultCode(kBatchStrategyNotOpened);
        return 0;
    }
    auto* strategy = dynamic_cast<CStrategyDoc*>(m_pStrategyTemplate->OpenDocumentFile(strategyPath, true));
    if (!strategy) {
        if (GetBatchResultCode() == 0)
            SetBatchResultCode(kBatchStrategyNotOpened);
        return 0;
    }
    const std::string documentPath = strategy->GetPathName();
    const NxFileName resultsPath =
        NxFileName(NxFileName(documentPath).GetFolder() + kResultsFileName).WithNativeSeparators();
    FILE* results = std::fopen(resultsPath.ToFileSystemPath().c_str(), "a");
    if (!results) {
        SetLastErrorText(
            NxFormat("Failed - Could not create results file %s. Please make sure the file is not "
                     "open in another program.",
                     resultsPath.c_str()));
        ErrorLine(GetLastErrorText());
        SetBatchResultCode(kBatchResultsFileFailed);
        return 0;
    }
    if (NxEqualsNoCase(command, "/f")) {
        RunCommandFile(GetDelimitedField(line, 3, ' ', true), results);
    } else {
        WriteLine(results, DateTimeLine());
        WriteLine(results, "Strategy Filename: " + documentPath);
        const NxLumenString archive = strategy->ArchiveStrategy(kArchiveKindArchive, nullptr, results);
        const std::string argument = GetDelimitedField(line, 3, ' ', true);
        const char* argumentOrNone = argument.empty() ? nullptr : argument.c_str();
        if (!archive.empty()) {
            WriteLine(results, "Strategy Archive:  " + archive);
            WriteLine(results, "");
            RunBatchCommand(command.c_str(), argumentOrNone, results);
        } else {
            // The command did not run: the run reports it as failed, not as a success.
            if (GetBatchResultCode() == 0)
                SetBatchResultCode(kBatchArchiveFailed);
            std::string shown = argument;
            RemoveBlanksOutsideQuotes(shown);
            WriteLine(results, NxFormat("Failed (Error %d), ", GetBatchResultCode()) +
                                   BatchCommandText(command, argumentOrNone ? shown.c_str() : nullptr));
        }
        WriteLine(results, "");
    }
    std::fclose(results);
    return 0;
}

void NxLumenApp::RunCommandFile(std::string path, FILE* results) {
    StripEnclosingQuotes(path);
    CStrategyDoc* strategy = GetStrategyDoc();
    const NxLumenString archive =
        strategy ? strategy->ArchiveStrategy(kArchiveKindArchive, nullptr, nullptr) : NxLumenString();
    WriteLine(results, DateTimeLine());
    WriteLine(results, "Commands Filename: " + path);
    WriteLine(results, "Strategy Filename: " + (strategy ? strategy->GetPathName() : std::string()));
    WriteLine(results, "Strategy Archive:  " + archive);
    WriteLine(results, "");

    QFile file(NxNativePath::FromModelPath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        SetBatchResultCode(kBatchCommandFileNotOpened);
        SetLastErrorText(NxFormat("Failed (%d) - The command file \"%s\", could not be opened",
                                  kBatchCommandFileNotOpened, path.c_str()));
        WriteLine(results, GetLastErrorText());
        return;
    }
    // An empty file runs nothing: the run then ends with 0.
    SetBatchResultCode(0);
    for (const std::string& line : SplitCommandFile(file.readAll())) {
        if (line.empty())
            continue;
        const std::string command = GetDelimitedField(line, 1, ' ', false);
        const std::string argument = GetDelimitedField(line, 2, ' ', false);
        RunBatchCommand(command.c_str(), argument.c_str(), results);
    }
    WriteLine(results, "");
    WriteLine(results, "");
}

int NxLumenApp::RefuseBatchArgument(const QStringList& arguments, qsizetype index) {
    // Nothing runs and the strategy is not touched. A strategy path that cannot be stored is
    // a strategy that cannot be opened; any other argument has its own code.
    const QString& argument = arguments[index];
    if (index == 1) {
        std::cerr << NxNativePath::ToSystemText(NxNativePath::RefusalText(argument)) << std::endl;
        return kBatchStrategyNotOpened;
    }
    std::cerr << NxNativePath::ToSystemText(
                     QStringLiteral(
                         "Failed - The argument \"%1\" holds a character that the Windows-1252 code "
                         "page cannot hold: no command was run.")
                         .arg(argument))
              << std::endl;
    return kBatchArgumentNotInCodePage;
}

int NxLumenApp::RunBatch() {
    // Nobody is at the screen: no message box, progress window, file dialog or other window.
    SetBatchMode(1);
    SetMessageService(std::make_unique<BatchMessageService>());
    SetProgressService(std::make_unique<WindowlessProgressService>());
    SetFileDialogService(std::make_unique<NoFileDialogService>());
    SetCursorService(std::make_unique<CursorService>());
    GetUiHooks().RestoreDefaults();
    if (!LoadStartupDefinitions(GetDefinitionFolder())) {
        // The definitions' own message, which nobody would see otherwise.
        if (auto* batch = dynamic_cast<BatchMessageService*>(&GetMessageService()))
            ErrorLine(batch->LastMessage());
        return kStartupFailed;
    }
    ProcessCommandLine();
    CloseBatchStrategy();
    // The shut-down writes the start-up parameters in batch mode too and answers the batch
    // number.
    return ExitInstance();
}

void NxLumenApp::CloseBatchStrategy() {
    CStrategyDoc* strategy = GetStrategyDoc();
    if (!strategy)
        return;
    // A batch run saves what its commands changed without asking.
    if (strategy->IsModified())
        strategy->SaveStrategy();
    strategy->OnCloseDocument();
}
