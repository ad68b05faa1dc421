// The life of a subroutine document: creating a new subroutine, opening, saving, saving under
// another name and closing, the lock and call-list files beside the subroutine file, the
// window settings file, and what a first change after a compile marks.

#include "charts/CSubroutineDoc.h"

#include "charts/NxFlowchartMultiDocTemplate.h"
#include "core/FileDialogService.h"
#include "core/MessageService.h"
#include "core/NxRichTextDocument.h"
#include "core/NxTypeMaskWords.h"
#include "core/UiHooks.h"
#include "core/uihooks/StrategyUiHooks.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "database/NxSubroutineFileDialogs.h"
#include "instructions/NxExternalDefInfo.h"
#include "instructions/NxSubOperandDescription.h"
#include "instructions/NxSubroutineInfo.h"
#include "language/NxReservedWords.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxFileLock.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNativePath.h"
#include "platform/text/NxNoCase.h"
#include "platform/text/NxTextFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace words = NxTypeMaskWords;

namespace {

// These are string-table ids. Some go straight to NxMessageBox, while those whose text takes the
// path are fetched with NxStrings::Get and formatted first.
constexpr int kNameExistsText = 2056;
constexpr int kReservedNameText = 2925;
constexpr int kInvalidNameText = 751;
constexpr int kNewLockFailedText = 2807;
constexpr int kInUseText = 2777;
constexpr int kNotFoundText = 2778;
constexpr int kFolderProtectedText = 2780;
constexpr int kFileProtectedText = 2809;
constexpr int kOverwriteInUseText = 2811;
constexpr int kFilterText = 2601;
constexpr int kNewTitleText = 2602;
constexpr int kSaveAsTitleText = 2603;
constexpr const char* kCallsAnotherText =
    "The subroutine %s has one or more calls to another subroutine. Editing must occur while a strategy is "
    "loaded.";

// The window settings file.
constexpr const char* kWindowSection = "Subroutine Window";
constexpr const char* kPlacementKey = "Window Placement";
constexpr const char* kZoomKey = "View Zoom Level";
constexpr const char* kOriginKey = "View Origin";

// Whether the folder holds a file of the name, its case aside: subroutine names compare
// without regard to case, so "a1.isb" beside "A1.isb" would be a second subroutine of one name.
bool FileExistsNoCase(const NxFileName& path) {
    // An exact hit settles the question cheaply. The folder scan below matters on file systems
    // that tell case apart, where exists() misses a name that differs only in case.
    const QFileInfo file(path.ToNativePath());
    if (file.exists())
        return true;
    const std::string wanted = path.GetFileName(/*withExtension=*/true);
    // Hidden and system files are listed too, because they occupy a name just as an ordinary file
    // does. An entry that yields no code page name is passed over.
    for (const QString& entry : file.dir().entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const std::optional<std::string> name = NxCodePage::FromQString(entry);
        if (name && NxEqualsNoCase(*name, wanted))
            return true;
    }
    return false;
}

// A lock or a replaced file as the file calls take it.
std::string FileSystemPath(const NxFileName& path) {
    return path.ToFileSystemPath();
}

// The path as the document keeps it and the messages show it.
std::string Shown(const NxFileName& path) {
    return path.WithNativeSeparators();
}

bool EndsWithIsb(const std::string& path) {
    // At least one character must stand before the extension: ".isb" alone has four characters and
    // is refused, while "a.ISB" passes after lowering.
    if (path.size() <= 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& ch : tail)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return tail == ".isb";
}

// The path with its extension replaced (or the extension appended when it has none).
NxFileName WithExtension(const NxFileName& path, std::string_view extension) {
    NxFileName changed = path;
    changed.RenameExtension(extension);
    return changed;
}

// A new name longer than the limit keeps its first characters and its extension.
NxFileName CutName(const NxFileName& path) {
    // The limit counts the name without its extension. The extension is put back after the cut, so
    // the whole file name can exceed kMaxNameLength by the extension's length.
    const NxLumenString name = path.GetFileName(false);
    if (name.size() <= CSubroutineDoc::kMaxNameLength)
        return path;
    NxFileName cut = path;
    cut.SetFileName(name.substr(0, CSubroutineDoc::kMaxNameLength) + path.GetExtension(), true);
    return cut;
}

NxAppDatabase* App() {
    return NxGetAppDatabase();
}

// Null when there is no application database as well as when no strategy is open. A non-null
// result therefore implies that App() is non-null, and OnSaveDocument and SetNeedsCompile rely on
// this when they use app without testing it again.
NxStrategyDocumentSeam* OpenStrategy() {
    NxAppDatabase* app = App();
    return app ? app->GetStrategyDoc() : nullptr;
}

// ---- Private-profile files: "[section]" and "key=value" lines ending in CR LF ----

using ProfileSection = std::vector<std::pair<std::string, std::string>>;
using Profile = std::vector<std::pair<std::string, ProfileSection>>;

// Sections and keys keep their file order, so a rewrite through WriteProfile does not shuffle
// them. A file that cannot be opened gives an empty profile. Lines without "=" and lines ahead of
// the first section are not kept.
Profile ReadProfile(const QString& path) {
    Profile profile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return profile;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        std::string line(raw.constData(), static_cast<size_t>(raw.size())); // the file's own bytes
        // Splitting at LF leaves the CR at the end of each line; it has to go before the test for
        // a closing bracket.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty())
            continue;
        if (line.front() == '[' && line.back() == ']') {
            profile.emplace_back(line.substr(1, line.size() - 2), ProfileSection{});
            continue;
        }
        // The split is at the first "=", so "a=b=c" becomes key "a" with value "b=c".
        const size_t equals = line.find('=');
        if (equals == std::string::npos || profile.empty())
            continue;
        profile.back().second.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return profile;
}

bool WriteProfile(const QString& path, const Profile& profile) {
    std::string text;
    for (const auto& [section, keys] : profile) {
        text += "[" + section + "]\r\n";
        for (const auto& [key, value] : keys)
            text += key + "=" + value + "\r\n";
    }
    // The text is complete before the file is opened, because opening truncates the old content. A
    // short write counts as failure just as a failed open does.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

// The value of a structure: two upper-case hexadecimal digits per byte, then the checksum
// byte (the sum of the bytes modulo 256).
std::string StructText(const std::vector<uint8_t>& bytes) {
    // The four bytes 64 00 00 00 (the value 100) sum to 100, which is 64 in hexadecimal, so the
    // text is "6400000064".
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    unsigned sum = 0;
    auto put = [&](uint8_t byte) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    };
    for (uint8_t byte : bytes) {
        put(byte);
        sum += byte;
    }
    put(static_cast<uint8_t>(sum & 0xFF));
    return text;
}

// The structure's bytes when the value has exactly that many and its checksum holds.
bool ParseStruct(const std::string& text, size_t size, std::vector<uint8_t>& bytes) {
    // The extra byte is the checksum: a structure of 4 bytes needs 2 * (4 + 1) = 10 digits, one of
    // 44 bytes needs 90.
    if (text.size() != 2 * (size + 1))
        return false;
    // Decoding goes into a local vector, so the caller's bytes stay untouched unless the whole
    // value proves good.
    std::vector<uint8_t> read;
    for (size_t i = 0; i < text.size(); i += 2) {
        int value = 0;
        for (size_t d = 0; d < 2; ++d) {
            const char ch = text[i + d];
            int digit = 0;
            if (ch >= '0' && ch <= '9')
                digit = ch - '0';
            else if (ch >= 'A' && ch <= 'F')
                digit = ch - 'A' + 10;
            else if (ch >= 'a' && ch <= 'f')
                digit = ch - 'a' + 10;
            else
                return false;
            value = value * 16 + digit;
        }
        read.push_back(static_cast<uint8_t>(value));
    }
    unsigned sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += read[i];
    // Only the low byte of the sum counts: FF and 02 add up to 257, so the checksum byte must be
    // 01.
    if ((sum & 0xFF) != read[size])
        return false;
    // The checksum byte is dropped, leaving exactly size bytes for the caller.
    read.pop_back();
    bytes = std::move(read);
    return true;
}

// Appends the low byte first whatever the byte order of the machine: 300 becomes 2C 01 00 00. The
// shift works on the unsigned value, so negative numbers keep their bit pattern, and -1 becomes
// four FF bytes.
void PutInt(std::vector<uint8_t>& bytes, int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}
// The index counts 32-bit values, not bytes: index 2 reads bytes 8 to 11. There is no range check
// here; callers first establish the length through ParseStruct.
int32_t GetInt(const std::vector<uint8_t>& bytes, size_t index) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(bytes[4 * index + i]) << (8 * i);
    return static_cast<int32_t>(value);
}

// Eleven 32-bit values give 44 bytes, the size ExchangeWindowSettings demands when reading them
// back. The order is the file format and must match the indexes in PlacementFrom; changing either
// one alone would mix up the fields of stored placements.
std::vector<uint8_t> PlacementBytes(const NxWindowPlacement& p) {
    std::vector<uint8_t> bytes;
    for (int32_t value : {int32_t(p.length), int32_t(p.flags), int32_t(p.showCmd), p.ptMinPosition.x,
                          p.ptMinPosition.y, p.ptMaxPosition.x, p.ptMaxPosition.y, p.rcNormalPosition.left,
                          p.rcNormalPosition.top, p.rcNormalPosition.right, p.rcNormalPosition.bottom})
        PutInt(bytes, value);
    return bytes;
}

// Reads the values by position in the order PlacementBytes wrote them: three leading fields, two
// points, then left, top, right and bottom. The vector must hold all 44 bytes.
NxWindowPlacement PlacementFrom(const std::vector<uint8_t>& bytes) {
    NxWindowPlacement p;
    p.length = static_cast<uint32_t>(GetInt(bytes, 0));
    p.flags = static_cast<uint32_t>(GetInt(bytes, 1));
    p.showCmd = static_cast<uint32_t>(GetInt(bytes, 2));
    p.ptMinPosition = {GetInt(bytes, 3), GetInt(bytes, 4)};
    p.ptMaxPosition = {GetInt(bytes, 5), GetInt(bytes, 6)};
    p.rcNormalPosition = {GetInt(bytes, 7), GetInt(bytes, 8), GetInt(bytes, 9), GetInt(bytes, 10)};
    return p;
}

} // namespace

// The document starts with id -1; OnNewDocument replaces it by one from TakeNextExternalId when it
// creates a new subroutine.
CSubroutineDoc::CSubroutineDoc() : CSubroutineDoc(-1) {}

CSubroutineDoc::CSubroutineDoc(int subroutineId)
    : NxFlowchartDocument(subroutineId), m_pParameters(std::make_unique<ParameterList>()),
      m_IncludedSubroutines(
          std::make_unique<SubroutineList>(NxTypeMask(), NxLumenObjectListBase::sortedByName)),
      m_IncludedActionFiles(
          std::make_unique<ExternalDefList>(NxTypeMask(), NxLumenObjectListBase::sortedByName)),
      m_IncludedConditionFiles(
          std::make_unique<ExternalDefList>(NxTypeMask(), NxLumenObjectListBase::sortedByName)),
      m_ExtensionFiles(std::make_unique<NxLumenObjectList<NxLumenObject>>(0)) {}

CSubroutineDoc::~CSubroutineDoc() = default;

// ---- New ----

int CSubroutineDoc::OnNewDocument() {
    // Without the new-document flag only the base class work is done: no file question, no scope
    // and no lock.
    if (!m_bNewDocument)
        return NxFlowchartDocument::OnNewDocument();
    NxAppDatabase* app = App();
    if (!app)
        return 0;
    // The options require the folder to exist but do not ask for an existing file, so a fresh name
    // can be entered. A name already in use is turned down further below.
    FileDialogRequest request;
    request.title = NxStrings::Get(kNewTitleText);
    request.filter = NxStrings::Get(kFilterText);
    request.defaultExtension = "isb";
    request.options = FileDialogRequest::pathMustExist | FileDialogRequest::hideReadOnly;
    const std::vector<std::string> chosen = ChooseSubroutineFilesToOpen(*app, request);
    if (chosen.empty())
        return 0;
    // The cut comes before the checks, so they judge the name that will really be created. Two
    // long names that differ only past the limit become the same name, and the second is then
    // refused as existing.
    const NxFileName path = CutName(NxFileName(chosen.front()));
    const NxLumenString name = path.GetFileName(false);
    if (FileExistsNoCase(path)) {
        NxMessageBox(kNameExistsText);
        return 0;
    }
    if (IsReservedScriptName(name, 0)) {
        NxMessageBox(kReservedNameText);
        return 0;
    }
    if (!IsValidItemName(name)) {
        NxMessageBox(kInvalidNameText);
        return 0;
    }
    // The base class is called only after the name has passed every test, so a cancelled dialog or
    // a refused name returns before the document's id, path or scope is touched.
    if (!NxFlowchartDocument::OnNewDocument())
        return 0;
    // The id must be set before AddScope registers the name under it. Later calls such as
    // ResetReferences and RemoveScope address the scope by the same pair of 2 and m_Id.
    m_Id = app->TakeNextExternalId();
    SetPathName(Shown(path));
    if (!app->GetDataDude().AddScope(name, 2, m_Id, this))
        return 0;
    AppendStatusParameter();
    // The lock lies beside the subroutine under its own extension: "A1.isb" is guarded by
    // "A1.lisb".
    if (m_LockFile.Open(FileSystemPath(WithExtension(path, ".lisb"))) != NxFileLock::none) {
        NxMessageBox(NxFormat(NxStrings::Get(kNewLockFailedText).c_str(), Shown(path).c_str()),
                     MB_OK | MB_ICONSTOP);
        return 0;
    }
    m_LockFile.Write(NxFileLock::kNewSubroutineText);
    // The subroutine gets its file at once. The empty path makes GetSavePaths fall back on the
    // path name set above, and a successful save also clears m_bNewDocument.
    OnSaveDocument(NxFileName());
    return 1;
}

// ---- Open ----

int CSubroutineDoc::OnOpenDocument(const std::string& path) {
    NxAppDatabase* app = App();
    const QFileInfo info(NxNativePath::FromModelPath(path));
    // The checks on the file itself come before the lock, so a missing or write-protected file is
    // reported without a lock file being opened for it.
    if (!info.isFile()) {
        NxMessageBox(NxFormat(NxStrings::Get(kNotFoundText).c_str(), path.c_str()));
        return 0;
    }
    if (!(info.permissions() & QFileDevice::WriteOwner)) {
        NxMessageBox(NxFormat(NxStrings::Get(kFileProtectedText).c_str(), path.c_str()));
        return 0;
    }
    const NxFileName file(path);
    const NxFileLock::Cause locked = m_LockFile.Open(FileSystemPath(WithExtension(file, ".lisb")));
    // In modeDebug a lock that cannot be taken does not stop the opening, and the document then
    // goes on without one. In other modes, or without an application database, it is refused.
    if (locked == NxFileLock::none) {
        m_LockFile.Write(NxFileLock::kOpenSubroutineText);
    } else if (!app || app->GetMode() != modeDebug) {
        const int text = locked == NxFileLock::accessDenied ? kFolderProtectedText : kInUseText;
        NxMessageBox(NxFormat(NxStrings::Get(text).c_str(), path.c_str()));
        return 0;
    }
    // The load path is set only while the base class reads the file, and it is cleared whether or
    // not the read succeeds.
    m_strLoadPath = file;
    const int read = NxFlowchartDocument::OnOpenDocument(path);
    m_strLoadPath.clear();
    if (!read) {
        // The report prepared for the read goes with the failed document.
        if (app && m_pInvalidRefReport)
            app->CloseReportDocument(m_pInvalidRefReport);
        // The pointer is cleared even when there is no application to close the report, so nothing
        // later can reach the report of a failed load.
        m_pInvalidRefReport = nullptr;
        m_LockFile.Close();
        return 0;
    }
    // This test has to follow the read, because the count comes with the document; OnSaveDocument
    // is what computes it. A subroutine stored with a count of 1 opens only while a strategy is
    // loaded. On refusal both the lock and the scope are given up.
    if (!OpenStrategy() && m_nNumSubsCalledByThisSub > 0) {
        NxMessageBox(NxFormat(kCallsAnotherText, path.c_str()));
        m_LockFile.Close();
        if (app)
            app->GetDataDude().RemoveScope(2, m_Id);
        return 0;
    }
    SetPathName(path);
    if (!path.empty())
        ExchangeWindowSettings(file, 0);
    // A failed reload undoes the opening the same way, so that a later attempt finds neither a
    // held lock nor a leftover scope.
    if (app && !app->ReloadInstructionFiles(2, m_Id)) {
        m_LockFile.Close();
        app->GetDataDude().RemoveScope(2, m_Id);
        return 0;
    }
    NxStrategyDocumentSeam* strategy = OpenStrategy();
    // The result of relinking decides the fate of the report prepared during the read: nonzero
    // shows it, zero closes it. Without a strategy nothing is relinked and the value is 0. In
    // batch mode the report is neither shown nor closed here.
    const int invalid = strategy ? strategy->RelinkExternalInstructions(2, m_Id) : 0;
    if (app && !app->IsBatchMode()) {
        if (m_pInvalidRefReport) {
            if (invalid) {
                m_pInvalidRefReport->ShowFrame();
            } else {
                app->CloseReportDocument(m_pInvalidRefReport);
                m_pInvalidRefReport = nullptr;
            }
        }
        if (strategy && strategy->FindIncludedSubroutine(file))
            RefreshExtensionFileNodes();
    }
    return 1;
}

// ---- Save ----

void CSubroutineDoc::GetSavePaths(const NxFileName& path, NxFileName& target, NxFileName& temporary) const {
    // An empty path means the document's own. "A1.isb" is written through "A1.$isb"; a path with
    // another ending is extended rather than renamed, so "A1.x" gives "A1.x.isb" and "A1.x.$isb".
    // Both names share a folder, which lets OnSaveDocument swap one for the other.
    const NxFileName& from = path.empty() ? GetPathName() : path;
    if (EndsWithIsb(from)) {
        target = from;
        temporary = WithExtension(from, ".$isb");
    } else {
        target = NxFileName(from + ".isb");
        temporary = NxFileName(from + ".$isb");
    }
}

int CSubroutineDoc::OnSaveDocument(const NxFileName& path) {
    NxAppDatabase* app = App();
    // References are reset in the scope and in the three include lists before
    // RebuildScopeReferences runs; resetting afterwards would wipe the fresh result.
    if (app)
        app->GetDataDude().ResetReferences(2, m_Id);
    m_IncludedSubroutines->ResetReferences();
    m_IncludedActionFiles->ResetReferences();
    m_IncludedConditionFiles->ResetReferences();
    m_nNumSubsCalledByThisSub = 0;
    if (app) {
        app->RebuildScopeReferences(2, m_Id);
        app->GetDataDude().PrepareReferenceCounts(2, m_Id);
    }
    // The stored count of calls to other subroutines is the number of subroutines the rebuilt
    // usage list holds, so that opening without a strategy can refuse a subroutine that calls
    // others.
    m_nNumSubsCalledByThisSub = static_cast<int32_t>(m_UsedSubroutines->GetCount());
    NxFileName target;
    NxFileName temporary;
    GetSavePaths(path, target, temporary);
    // Settings are stored only for a visible frame, and beside the document's current path name
    // rather than the path argument. OnFileSaveAs sets the new name before saving, so the settings
    // land beside the new file.
    if (NxView* view = GetFirstView()) {
        NxFrame* frame = view->GetParentFrame();
        if (frame && frame->IsWindowVisible())
            ExchangeWindowSettings(GetPathName(), 1);
    }
    ComputeLocalVariableSpace();
    // The content goes to the temporary file first, so a write that fails halfway leaves the
    // existing subroutine file as it was.
    int saved = NxFlowchartDocument::OnSaveDocument(temporary);
    if (saved) {
        if (NxReplaceFileWithSibling(FileSystemPath(temporary), FileSystemPath(target))) {
            // The document stops being new only once the target file is in place.
            m_bNewDocument = 0;
        } else {
            ReportSaveLoadException(
                Shown(target),
                NxArchiveException(NxArchiveException::badFile,
                                   "cannot replace " + Shown(target) + " by its new content"),
                true);
            // The document counts as changed again, since its content did not reach the target.
            // The zero result lets OnFileSaveAs return to the old name.
            SetModifiedFlag(1);
            saved = 0;
        }
    }
    NxTextFileWriter calls;
    // The call list holds one subroutine name per line. If it cannot be opened it is skipped, and
    // the result of the save is unaffected.
    if (calls.Open(WithExtension(target, ".irf").ToNativePath())) {
        for (size_t i = 0; i < m_UsedSubroutines->GetCount(); ++i)
            calls.WriteFormat("%s\n", m_UsedSubroutines->GetAt(i)->GetName().c_str());
        calls.Close();
    }
    if (NxStrategyDocumentSeam* strategy = OpenStrategy();
        strategy && strategy->FindIncludedSubroutine(target))
        app->ResolveSubroutineFiles(0);
    return saved;
}

void CSubroutineDoc::ReportSaveLoadException(const std::string& path, const std::exception& error, bool) {
    // The message shows the path, a blank line and the error's own text; the last argument has no
    // influence.
    NxMessageBox(path + "\n\n" + error.what(), MB_OK | MB_ICONSTOP);
}

void CSubroutineDoc::OnFileSaveAs() {
    NxAppDatabase* app = App();
    if (!app)
        return;
    FileDialogRequest request;
    request.title = NxStrings::Get(kSaveAsTitleText);
    request.filter = NxStrings::Get(kFilterText);
    request.defaultExtension = "isb";
    request.options = FileDialogRequest::hideReadOnly | FileDialogRequest::overwritePrompt;
    std::string chosen = ChooseSubroutineFileToSave(*app, request);
    if (chosen.empty())
        return;
    ClearStrategyTreeItems();
    // The extension is completed before the comparison with the old path, so typing "A1" while
    // "A1.isb" is open is recognised as the same file.
    if (!EndsWithIsb(chosen))
        chosen += ".isb";
    NxFileName newPath(chosen);
    // This must be a copy: SetPathName below changes the document's path, and a failed save needs
    // the old one back.
    const NxFileName oldPath = GetPathName();
    // Choosing the current file is a plain save. Going further would end at the existence test,
    // which would find the document's own file.
    if (newPath.CompareNoCase(oldPath) == 0) {
        OnSaveDocument(NxFileName());
        return;
    }
    newPath = CutName(newPath);
    if (FileExistsNoCase(newPath)) {
        NxMessageBox(kOverwriteInUseText);
        return;
    }
    // The new name needs its own lock before anything changes; a lock that cannot be taken
    // is reported and the document stays as it was.
    NxFileLock newLock;
    if (const NxFileLock::Cause cause = newLock.Open(FileSystemPath(WithExtension(newPath, ".lisb")));
        cause != NxFileLock::none) {
        const int text = cause == NxFileLock::accessDenied ? kFolderProtectedText : kInUseText;
        NxMessageBox(NxFormat(NxStrings::Get(text).c_str(), Shown(newPath).c_str()), MB_OK | MB_ICONSTOP);
        return;
    }
    // Both flags are remembered because they are raised below and must return to these values if
    // the save fails.
    const int wasModified = IsModified();
    const int neededCompile = m_bNeedsToBeCompiled;
    // The path changes before SetNeedsCompile, which looks the subroutine up by path name. It
    // therefore asks whether the strategy includes the new file, not the old one.
    SetPathName(Shown(newPath));
    SetModifiedFlag(1);
    SetNeedsCompile(1);
    if (!OnSaveDocument(NxFileName())) {
        // Back to the old name and its lock; the new lock is released.
        SetPathName(Shown(oldPath));
        SetModifiedFlag(wasModified);
        m_bNeedsToBeCompiled = neededCompile;
        return;
    }
    // The document holds the new name's lock from now on; the old lock file stays on disk.
    m_LockFile.Close();
    // The local lock has to be released before m_LockFile opens the same lock file, otherwise the
    // second Open would meet the first one.
    newLock.Close();
    m_LockFile.Open(FileSystemPath(WithExtension(newPath, ".lisb")));
}

// ---- Close ----

void CSubroutineDoc::OnCloseDocument() {
    // The save question comes first: Cancel keeps the document open and unchanged.
    if (!SaveModified())
        return;
    // This cleanup needs the id, the path and the frame, so it runs before the base class closes
    // the document. The lock is held until the window settings have been stored.
    ReleaseBeforeClose();
    m_LockFile.Close();
    NxFlowchartDocument::OnCloseDocument();
}

void CSubroutineDoc::ReleaseBeforeClose() {
    NxAppDatabase* app = App();
    if (app) {
        app->ForgetFocusedSubroutineDoc(this);
        // A search window of this subroutine would search a scope that is gone and keep the one
        // place for a search window.
        app->DestroyFindWindowsOfSubroutine(m_Id);
    }
    // A subroutine that was never saved or has no path skips the rest. The two calls above still
    // run for it, because it can have had the focus or a search window too.
    if (m_bNewDocument || GetPathName().empty())
        return;
    // The value -1 means that no chart is recorded as the caller. Otherwise the calling chart must
    // drop its reference to this document before it goes away. The step state is reset even when
    // that chart can no longer be found.
    if (m_nCallerChartId != -1) {
        if (auto* chart =
                app ? dynamic_cast<NxFlowchartDocument*>(app->FindChartDoc(m_nCallerChartId)) : nullptr)
            chart->ForgetSteppingDoc(this);
        ResetStepState();
    }
    if (NxFrame* frame = GetFrame(); frame && frame->IsWindowVisible())
        ExchangeWindowSettings(GetPathName(), 1);
    if (app && !app->IsBatchMode()) {
        // Another open document of the same file still needs the tree items, so they are cleared
        // only when the template finds none. They are also cleared when the document has no
        // template of this type.
        const auto* templ = dynamic_cast<const NxFlowchartMultiDocTemplate*>(GetDocTemplate());
        if (!templ || !templ->FindOpenDocument(Shown(GetPathName()), this))
            ClearStrategyTreeItems();
    }
    if (app)
        app->UnloadIncludedDefinitions(m_Id);
}

// ---- Window settings ----

void CSubroutineDoc::ExchangeWindowSettings(const NxFileName& path, int store) {
    // The settings file lies beside the subroutine with the extension ".ini". A nonzero store
    // writes the window state to it, zero reads it back.
    const QString file = WithExtension(path, ".ini").ToNativePath();
    if (store) {
        SaveViewState();
        // The existing file is read first so that other sections and keys survive when the whole
        // file is rewritten.
        Profile profile = ReadProfile(file);
        auto section = std::find_if(profile.begin(), profile.end(),
                                    [](const auto& entry) { return entry.first == kWindowSection; });
        if (section == profile.end()) {
            profile.emplace_back(kWindowSection, ProfileSection{});
            // Appending may move the vector's elements, so the iterator is taken anew instead of
            // reusing the end iterator from before.
            section = profile.end() - 1;
        }
        std::vector<uint8_t> zoom;
        PutInt(zoom, m_nZoom);
        std::vector<uint8_t> origin;
        PutInt(origin, m_ptScrollOrigin.x);
        PutInt(origin, m_ptScrollOrigin.y);
        const std::pair<const char*, std::string> values[] = {
            {kPlacementKey, StructText(PlacementBytes(m_Placement))},
            {kZoomKey, StructText(zoom)},
            {kOriginKey, StructText(origin)}};
        for (const auto& [key, value] : values) {
            const char* name = key; // clang before 16 cannot capture a structured binding
            auto it = std::find_if(section->second.begin(), section->second.end(),
                                   [name](const auto& entry) { return entry.first == name; });
            // A key already present keeps its place and gets the new value; a missing one is added
            // at the end of the section.
            if (it == section->second.end())
                section->second.emplace_back(key, value);
            else
                it->second = value;
        }
        WriteProfile(file, profile);
        return;
    }
    // Without a settings file the document keeps the placement, zoom and origin it already has.
    if (!QFileInfo::exists(file))
        return;
    const Profile profile = ReadProfile(file);
    for (const auto& [section, keys] : profile) {
        if (section != kWindowSection)
            continue;
        for (const auto& [key, value] : keys) {
            // Each value is judged on its own: one with a wrong length or checksum leaves its
            // member alone while the others still load. The sizes 44, 4 and 8 stand for eleven,
            // one and two 32-bit values.
            std::vector<uint8_t> bytes;
            if (key == kPlacementKey && ParseStruct(value, 44, bytes))
                m_Placement = PlacementFrom(bytes);
            else if (key == kZoomKey && ParseStruct(value, 4, bytes))
                m_nZoom = GetInt(bytes, 0);
            else if (key == kOriginKey && ParseStruct(value, 8, bytes))
                m_ptScrollOrigin = {GetInt(bytes, 0), GetInt(bytes, 1)};
        }
    }
}

// ---- Needs compile and menus ----

void CSubroutineDoc::SetNeedsCompile(int needsCompile) {
    // Charts are marked only on the step from compiled to needing a compile, so further edits do
    // not walk through them again. Clearing the flag leaves the charts alone.
    NxAppDatabase* app = App();
    NxStrategyDocumentSeam* strategy = OpenStrategy();
    NxSubroutineInfo entry;
    // A subroutine without a file yet cannot be included.
    if (needsCompile && !m_bNeedsToBeCompiled && strategy && !GetPathName().empty() &&
        strategy->FindIncludedSubroutine(GetPathName(), &entry)) {
        NxDataDude& db = app->GetDataDude();
        // The ids are collected first so that the database walk is finished before any chart is
        // opened or closed.
        std::vector<int> chartIds;
        std::unique_ptr<NxLumenItem> item;
        const NxTypeMask charts(0, words::kChart, 0, 0, 0);
        for (db.GetFirstItem(item, charts, 0, -1, 0); item; db.GetNextItem(item, charts, 0, -1, 0))
            chartIds.push_back(item->GetId());
        for (int chartId : chartIds) {
            // A chart that is already open is used as it stands. Any other is opened through the
            // strategy just to look at its used subroutines, and a chart that cannot be opened is
            // skipped, since the cast of a null pointer gives null.
            NxFlowchartDocumentSeam* open = app->FindChartDoc(chartId);
            const bool openedHere = open == nullptr;
            if (openedHere)
                open = strategy->OpenChartById(chartId, 0);
            auto* chart = dynamic_cast<NxFlowchartDocument*>(open);
            if (!chart)
                continue;
            if (chart->GetUsedSubroutines().FindByName(entry.GetName()))
                chart->SetNeedsCompile(1);
            // Only charts opened by this loop are closed again; those that were open beforehand
            // stay open.
            if (openedHere)
                chart->OnCloseDocument();
        }
    }
    // The flag is set last because the condition above has to compare its old value with the new
    // one.
    m_bNeedsToBeCompiled = needsCompile;
}

NxModeMenu* CSubroutineDoc::GetDefaultMenu() const {
    NxAppDatabase* app = App();
    if (!app)
        return nullptr;
    const int mode = app->GetMode();
    // The range test relies on the numeric order of the modes: only those from modeConfigure
    // through modeOnline are passed on to GetModeMenu, and others get no menu.
    if (mode < modeConfigure || mode > modeOnline)
        return nullptr;
    return app->GetUiHooks().Strategy().GetModeMenu(mode);
}
