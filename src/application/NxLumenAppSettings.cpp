// The application's settings: the start-up parameters, the documents open at the last close and
// the recent-file list.

#include "application/NxLumenApp.h"

#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"
#include "platform/settings/Settings.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNativePath.h"
#include "platform/text/NxNoCase.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

// Carries the application's settings between its members and the settings store, under one key
// each for start-up parameters, open documents and recent files. One table drives both the reading
// and the writing of the start-up parameters, so the two cannot drift apart in their value names.
// SaveOpenDocumentList writes the numbered entries that ReopenLastDocuments reads back, so both
// must keep the same names and count. The options sheet edits a copy, which reaches the members
// through SetApplicationOptions and the store when WriteStartupParameters next runs.
constexpr const char* kStartupKey = "Software\\Velkor\\Zel Control\\Startup Parameters";
constexpr const char* kDocumentsKey = "Software\\Velkor\\Zel Control\\Documents";
// The application's own key: "Software", the maker and the application name.
constexpr const char* kRecentFilesKey = "Software\\Velkor\\Zel Control Ondel\\Recent File List";
// A text value is read through a buffer of this many bytes, its terminating zero included.
constexpr size_t kTextBufferSize = 260;

// One start-up parameter: its value name and where the application keeps it.
struct StartupParameter {
    const char* name;
    // Plain function pointers: the lambdas in the table fit here because they capture nothing and
    // get the application as an argument.
    int32_t (*getNumber)(NxLumenApp&);
    void (*setNumber)(NxLumenApp&, int32_t);
    NxLumenString NxStartupParameters::*text; // set for a text value instead of the two above
    // False for a value that is read at start-up but passed over by WriteStartupParameters, which
    // leaves the stored value as it is.
    bool writtenAtExit;
};

NxStartupParameters& P(NxLumenApp& app) {
    return app.GetStartupParameters();
}

// In the order start-up reads them and shut-down writes them.
const StartupParameter kStartupParameters[] = {
    {"Load Last Strategy", [](NxLumenApp& a) { return P(a).loadLastStrategy; },
     [](NxLumenApp& a, int32_t v) { P(a).loadLastStrategy = v; }, nullptr, true},
    {"Load Last Mode", [](NxLumenApp& a) { return static_cast<int32_t>(a.GetLoadLastMode()); },
     [](NxLumenApp& a, int32_t v) { a.SetLoadLastMode(v); }, nullptr, true},
    {"Prompt For Save", [](NxLumenApp& a) { return P(a).promptForSave; },
     [](NxLumenApp& a, int32_t v) { P(a).promptForSave = v; }, nullptr, true},
    {"Last Directory", nullptr, nullptr, &NxStartupParameters::lastDirectory, true},
    {"Show Type Info", [](NxLumenApp& a) { return P(a).showTypeInfo; },
     [](NxLumenApp& a, int32_t v) { P(a).showTypeInfo = v; }, nullptr, true},
    {"Debugger Performance", [](NxLumenApp& a) { return static_cast<int32_t>(a.GetDebuggerPerformance()); },
     [](NxLumenApp& a, int32_t v) { a.SetDebuggerPerformance(v); }, nullptr, true},
    {"Debugger Autocenter", [](NxLumenApp& a) { return P(a).debuggerAutocenter; },
     [](NxLumenApp& a, int32_t v) { P(a).debuggerAutocenter = v; }, nullptr, true},
    {"Debugger Prompt For Start or Stop",
     [](NxLumenApp& a) { return static_cast<int32_t>(a.GetDebuggerPromptForStartOrStop()); },
     [](NxLumenApp& a, int32_t v) { a.SetDebuggerPromptForStartOrStop(v); }, nullptr, true},
    {"Do not search script blocks when adding items",
     [](NxLumenApp& a) { return static_cast<int32_t>(a.GetDoNotSearchScriptsWhenAdding()); },
     [](NxLumenApp& a, int32_t v) { a.SetDoNotSearchScriptsWhenAdding(v); }, nullptr, true},
    {"Do not search script blocks when renaming items",
     [](NxLumenApp& a) { return static_cast<int32_t>(a.GetDoNotSearchScriptsWhenRenaming()); },
     [](NxLumenApp& a, int32_t v) { a.SetDoNotSearchScriptsWhenRenaming(v); }, nullptr, true},
    {"Allow Points and Variables with references to be deleted",
     [](NxLumenApp& a) { return P(a).allowDeletingReferencedItems; },
     [](NxLumenApp& a, int32_t v) { P(a).allowDeletingReferencedItems = v; }, nullptr, true},
    {"Automatically detect and add modules", [](NxLumenApp& a) { return P(a).autoDetectModules; },
     [](NxLumenApp& a, int32_t v) { P(a).autoDetectModules = v; }, nullptr, true},
    {"Automatically create channels", [](NxLumenApp& a) { return P(a).autoCreateChannels; },
     [](NxLumenApp& a, int32_t v) { P(a).autoCreateChannels = v; }, nullptr, true},
    {"Create channels format string", nullptr, nullptr, &NxStartupParameters::createChannelsFormat, true},
    {"Online changes delay", [](NxLumenApp& a) { return P(a).onlineChangesDelay; },
     [](NxLumenApp& a, int32_t v) { P(a).onlineChangesDelay = v; }, nullptr, false},
    {"Enable Download Before",
     [](NxLumenApp& a) { return static_cast<int32_t>(a.GetEnableDownloadBefore()); },
     [](NxLumenApp& a, int32_t v) { a.SetEnableDownloadBefore(v); }, nullptr, false},
    {"Enable Four Nulls Check",
     [](NxLumenApp& a) { return static_cast<int32_t>(a.GetEnableFourNullsCheck()); },
     [](NxLumenApp& a, int32_t v) { a.SetEnableFourNullsCheck(v); }, nullptr, false},
};

// The path with its extension replaced by the given one unless it already is exactly that one
// (compared with case); a path without an extension gets it appended.
std::string WithExactExtension(const std::string& path, const char* extension) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    // A dot counts only after the last separator. In "C:\a.b\plan" it belongs to the folder, so
    // ".idb" is appended and gives "C:\a.b\plan.idb".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    // The comparison is exact: "x.idb" comes back unchanged, while "x.IDB" is cut at the dot and
    // becomes "x.idb".
    if (hasExtension && path.compare(dot, std::string::npos, extension) == 0)
        return path;
    return (hasExtension ? path.substr(0, dot) : path) + extension;
}

bool FileExists(const std::string& path) {
    // A folder of that name does not count as a file.
    return !path.empty() && QFileInfo(NxNativePath::FromModelPath(path)).isFile();
}

// A text value as a 260-byte buffer takes it: up to its first zero, at most 259 bytes.
bool ReadText(const Settings& settings, const char* key, const std::string& name, std::string* out) {
    Settings::Value value;
    // On failure the output keeps its old content, so a caller must test the result before using
    // the text.
    if (!settings.ReadValue(key, name, &value))
        return false;
    // The length is cut before the zero is looked for: 300 bytes without a zero give 259, and a
    // zero at index 2 leaves two bytes.
    std::string text = value.data.substr(0, std::min(value.data.size(), kTextBufferSize - 1));
    if (const size_t zero = text.find('\0'); zero != std::string::npos)
        text.resize(zero);
    *out = std::move(text);
    return true;
}

} // namespace

void NxLumenApp::ReadStartupParameters() {
    Settings& settings = GetSettings();
    if (!settings.OpenKey(kStartupKey))
        return;
    // A value that is missing, or too short for a number, leaves its parameter as it was, so
    // whatever the members held before this call stays in force.
    for (const StartupParameter& parameter : kStartupParameters) {
        // Text rows have null function pointers, so they must be dealt with before setNumber is
        // reached.
        if (parameter.text) {
            std::string text;
            if (ReadText(settings, kStartupKey, parameter.name, &text))
                m_StartupParameters.*parameter.text = text;
            continue;
        }
        // The type is not looked at: the first 4 bytes are the number.
        Settings::Value value;
        if (!settings.ReadValue(kStartupKey, parameter.name, &value) || value.data.size() < 4)
            continue;
        uint32_t number = 0;
        // Copying the bytes avoids any demand on alignment and takes them in the machine's own
        // order: 05 00 00 00 is 5 on a little-endian machine. Bytes after the fourth are ignored.
        std::memcpy(&number, value.data.data(), 4);
        parameter.setNumber(*this, static_cast<int32_t>(number));
    }
}

void NxLumenApp::WriteStartupParameters() {
    Settings& settings = GetSettings();
    // The batch needs a name to last until the method returns; an unnamed temporary would end on
    // this line.
    const Settings::Batch batch(settings);
    for (const StartupParameter& parameter : kStartupParameters) {
        if (!parameter.writtenAtExit)
            continue;
        // A negative number is written as its unsigned 32-bit pattern, -1 as 4294967295, and the
        // cast in ReadStartupParameters turns it back into -1.
        if (parameter.text)
            settings.WriteString(kStartupKey, parameter.name, m_StartupParameters.*parameter.text);
        else
            settings.WriteDword(kStartupKey, parameter.name,
                                static_cast<uint32_t>(parameter.getNumber(*this)));
    }
}

void NxLumenApp::SaveOpenDocumentList() {
    Settings& settings = GetSettings();
    const Settings::Batch batch(settings);
    // Dropping the whole key first clears the entries of a longer earlier list. After five
    // subroutines and now two, "Subroutine 2" to "Subroutine 4" would otherwise stay behind.
    settings.DeleteKey(kDocumentsKey);
    if (!settings.CreateKey(kDocumentsKey))
        return;
    const CStrategyDoc* strategy = GetStrategyDoc();
    settings.WriteString(kDocumentsKey, "Strategy",
                         strategy ? WithExactExtension(strategy->GetPathName(), ".idb") : std::string());
    uint32_t count = 0;
    for (NxDocument* document : GetSubroutineTemplate().GetDocuments()) {
        const NxView* view = document->GetFirstView();
        const NxFrame* frame = view ? view->GetParentFrame() : nullptr;
        // Only subroutines with a visible frame are listed, so this has to run while the windows
        // are still on the screen.
        if (!frame || !frame->IsWindowVisible())
            continue;
        settings.WriteString(kDocumentsKey, NxFormat("Subroutine %d", count),
                             WithExactExtension(document->GetPathName(), ".isb"));
        // The number advances only for a listed document, which leaves no gaps. With the second of
        // three hidden, the entries are "Subroutine 0" and "Subroutine 1" and the count is 2.
        ++count;
    }
    settings.WriteDword(kDocumentsKey, "Subroutine Count", count);
}

void NxLumenApp::ReopenLastDocuments() {
    const Settings& settings = GetSettings();
    if (!settings.OpenKey(kDocumentsKey))
        return;
    std::string path;
    // OpenDocumentFile chooses the template by the file's ending; the ".idb" that
    // SaveOpenDocumentList enforces leads to the strategy template.
    if (ReadText(settings, kDocumentsKey, "Strategy", &path) && FileExists(path))
        OpenDocumentFile(path);
    uint32_t count = 0;
    // Without a stored count no subroutine is reopened, even if numbered entries exist.
    if (!settings.ReadDword(kDocumentsKey, "Subroutine Count", &count))
        return;
    for (uint32_t i = 0; i < count; ++i) {
        // An entry that is missing or whose file is gone is skipped alone; the later numbers are
        // still tried.
        if (!ReadText(settings, kDocumentsKey, NxFormat("Subroutine %d", i), &path) || !FileExists(path))
            continue;
        auto* subroutine =
            dynamic_cast<CSubroutineDoc*>(GetSubroutineTemplate().OpenDocumentFile(path, true));
        // The cast gives null for a failed opening too, so one test covers both cases.
        if (subroutine)
            subroutine->ExpandStrategyTreeItems(NxFileName(path));
    }
}

void NxLumenApp::AddToRecentFileList(const std::string& path) {
    // Only strategy files enter the list: "Line.IDB" passes because case is ignored, "Line.cht"
    // does not. The length test comes first, since size() - 4 would wrap round for a shorter path.
    if (path.size() < 4 || !NxEqualsNoCase(std::string_view(path).substr(path.size() - 4), ".idb"))
        return;
    auto& list = m_lstRecentFiles;
    // The old entry goes before the new one is inserted, so a reopened file moves to the top
    // without a duplicate: A, B, C becomes B, A, C after B.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const std::string& entry) { return NxEqualsNoCase(entry, path); }),
               list.end());
    list.insert(list.begin(), path);
    // The size is tested first because resize would pad a shorter list with empty strings.
    if (list.size() > static_cast<size_t>(kMaxRecentFiles))
        list.resize(kMaxRecentFiles);
}

void NxLumenApp::LoadRecentFileList() {
    m_lstRecentFiles.clear();
    // Value names count from 1. Missing and empty values are skipped and the list closes up, so
    // File1 and File3 alone load as entries 0 and 1.
    for (int i = 1; i <= kMaxRecentFiles; ++i) {
        std::string path;
        if (GetSettings().ReadString(kRecentFilesKey, NxFormat("File%d", i), &path) && !path.empty())
            m_lstRecentFiles.push_back(path);
    }
}

void NxLumenApp::SaveRecentFileList() {
    Settings& settings = GetSettings();
    const Settings::Batch batch(settings);
    for (int i = 1; i <= kMaxRecentFiles; ++i) {
        const size_t index = static_cast<size_t>(i - 1);
        // Names past the end of the list are deleted. With two entries left, File3 and those after
        // it must go, or LoadRecentFileList would bring old files back.
        if (index < m_lstRecentFiles.size())
            settings.WriteString(kRecentFilesKey, NxFormat("File%d", i), m_lstRecentFiles[index]);
        else
            settings.DeleteValue(kRecentFilesKey, NxFormat("File%d", i));
    }
}

// A field added here needs its counterpart in SetApplicationOptions, or a change made in the
// options sheet is lost.
NxApplicationOptions NxLumenApp::GetApplicationOptions() {
    NxApplicationOptions options;
    options.loadLastMode = GetLoadLastMode();
    options.loadLastStrategy = m_StartupParameters.loadLastStrategy;
    options.promptForSave = m_StartupParameters.promptForSave;
    options.showTypeInfo = m_StartupParameters.showTypeInfo;
    options.debuggerPerformance = GetDebuggerPerformance();
    options.debuggerAutocenter = m_StartupParameters.debuggerAutocenter;
    options.debuggerPromptForStartOrStop = GetDebuggerPromptForStartOrStop();
    options.noScriptSearchWhenAdding = GetDoNotSearchScriptsWhenAdding();
    options.noScriptSearchWhenRenaming = GetDoNotSearchScriptsWhenRenaming();
    options.allowDeletingReferencedItems = m_StartupParameters.allowDeletingReferencedItems;
    return options;
}

void NxLumenApp::SetApplicationOptions(const NxApplicationOptions& options, bool debuggerOnly) {
    SetDebuggerPerformance(options.debuggerPerformance);
    m_StartupParameters.debuggerAutocenter = options.debuggerAutocenter;
    SetDebuggerPromptForStartOrStop(options.debuggerPromptForStartOrStop);
    // Only the three debugger options above are taken in this case; changes to the others are
    // dropped. The place of a new option before or after this return decides whether it can be
    // changed in Debug mode.
    if (debuggerOnly)
        return;
    SetLoadLastMode(options.loadLastMode);
    m_StartupParameters.loadLastStrategy = options.loadLastStrategy;
    m_StartupParameters.promptForSave = options.promptForSave;
    m_StartupParameters.showTypeInfo = options.showTypeInfo;
    SetDoNotSearchScriptsWhenAdding(options.noScriptSearchWhenAdding);
    SetDoNotSearchScriptsWhenRenaming(options.noScriptSearchWhenRenaming);
    m_StartupParameters.allowDeletingReferencedItems = options.allowDeletingReferencedItems;
}

void NxLumenApp::OnOptions() {
    if (!m_runOptionsSheet)
        return;
    NxApplicationOptions options = GetApplicationOptions();
    // The mode is read once, before the sheet runs, so the sheet and SetApplicationOptions work
    // from the same answer. A result other than 1 discards the edited copy.
    const bool debug = GetMode() == modeDebug;
    if (m_runOptionsSheet(options, debug ? 1 : 0) == 1)
        SetApplicationOptions(options, debug);
}
