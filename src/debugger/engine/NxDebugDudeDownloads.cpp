// Moving files and data between the workstation and the control engine: a list of files
// guarded by the marker word ONLINE?, the strategy's run file, the strategy archive written
// into an integer table of the engine, and the engine's persistent variable values.

#include "debugger/engine/NxDebugDude.h"

#include "core/Faultbook.h"
#include "core/FileDialogService.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "core/ProgressService.h"
#include "core/uihooks/NxDownloadProgressSeam.h"
#include "database/NxAppDatabase.h"
#include "debugger/link/NxDownloadProgressEvent.h"
#include "platform/settings/Settings.h"
#include "platform/system/NxClock.h"
#include "platform/system/NxSaveFileCommit.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxScan.h"
#include "strategy/CStrategyDoc.h"

#include <QEventLoop>
#include <QFile>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <thread>

namespace {

constexpr const char* kGeneralKey = "Software\\Velkor\\Zel Control\\General";
constexpr const char* kOnlineChangesDelay = "Online changes delay";
constexpr int kRunFilePauseMs = 500;
constexpr int kArchiveSettleMs = 100;
// The archive table: the path in elements 0 to 64, the size in 66, the bytes from 75 on.
constexpr int kArchivePathBytes = 260;
constexpr int kArchiveSizeElement = 66;
constexpr int kArchiveFirstElement = 75;
constexpr int kArchiveChunk = 800;
constexpr int kArchiveBar = 4;
constexpr int kStreamBlock = 512;
constexpr int kProgressStatusAndCancel = 4;
// How often the upload looks at its window's Cancel while a block is awaited.
constexpr int kUploadLookMs = 50;
// Texts of our own: the upload's progress window, and the stop of a stream beyond the bound.
constexpr const char* kUploadCaption = "Upload Non-Volatile Variables";
constexpr const char* kUploadStatus = "%I64d bytes received";
constexpr const char* kUploadTooLong =
    "The control engine sent more than %I64d bytes of Non-Volatile Variables. The upload was stopped and "
    "no file was written.";

// A status of the communication library's own that says the exchange failed (not an engine's
// answer, nor the end of a stream).
bool IsTransportFailure(int16_t status) {
    return status <= LwStatus::invalidHandle && status != LwStatus::endOfStream;
}

// Posts a download command to the window.
void Post(NxDownloadProgressSeam* dialog, int command, int argument, int64_t value) {
    NxPostDownloadProgress(dialog->GetProgressWindow(), WM_DOWNLOAD_PROGRESS, static_cast<uint16_t>(command),
                           static_cast<uint16_t>(argument), value);
}

// While it lives, the thread's waits for the engine's replies on the handle end as soon as the
// window's Cancel is pressed, not only between blocks.
class CancelWithWindow {
public:
    CancelWithWindow(LwHandle handle, const NxDownloadProgressSeam* dialog) : m_handle(handle) {
        NxGetAppCore()->GetLinkwire().LwSetCancelQuery(
            handle, [dialog] { return dialog && dialog->IsCancelRequested() != 0; });
    }
    ~CancelWithWindow() { NxGetAppCore()->GetLinkwire().LwSetCancelQuery(m_handle, {}); }
    CancelWithWindow(const CancelWithWindow&) = delete;
    CancelWithWindow& operator=(const CancelWithWindow&) = delete;

private:
    LwHandle m_handle;
};

// Reads the next block of a stream on a thread of its own, while this thread keeps the user
// interface's events flowing and looks at the window's Cancel, which ends the wait for a block
// the engine does not send within the library's look. Nothing waits on this thread's lock of
// the handle meanwhile.
int16_t ReadStreamBlock(Linkwire& link, LwHandle handle, char* buffer, int* length,
                        const ProgressWindow* progress) {
    std::atomic<bool> cancel{false};
    int16_t status = 0;
    QEventLoop loop;
    QTimer looks;
    looks.setInterval(kUploadLookMs);
    QObject::connect(&looks, &QTimer::timeout, &loop, [&] {
        if (progress && progress->IsCancelled())
            cancel = true;
    });
    std::thread reader([&] {
        link.LwSetCancelQuery(handle, [&cancel] { return cancel.load(); });
        status = link.LwReadMore(handle, buffer, kStreamBlock, length);
        link.LwSetCancelQuery(handle, {});
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    looks.start();
    loop.exec();
    reader.join();
    return status;
}

// "V I }table TABLE!": stores one element.
NxLumenString StoreElementCommand(int64_t value, int element) {
    return NxFormat("%d %d %s TABLE!", static_cast<int>(value), element, NxDebugDude::kArchiveTable);
}

// "E S }table TRange!\r" followed by the bytes of elements S to E - 1.
std::string RangeBlock(int end, int start, const char* bytes, int count) {
    std::string block = NxFormat("%d %d %s TRange!\r", end, start, NxDebugDude::kArchiveTable);
    block.append(bytes, static_cast<size_t>(count));
    return block;
}

} // namespace

bool NxDebugDude::DownloadFileList(const std::vector<NxLumenString>& files, uint32_t value,
                                   NxDownloadProgressSeam* dialog) {
    const auto delay =
        static_cast<int>(NxGetAppCore()->GetSettings().GetDword(kGeneralKey, kOnlineChangesDelay, 0));
    const std::vector<uint32_t> values(files.size(), value);
    if (!Send(" : ONLINE? 1 . ;", 1025, 0))
        return false;
    const LwHandle handle = m_ConnectionHelper.GetHandle(0);
    int16_t status = 0;
    {
        const CancelWithWindow cancel(handle, dialog);
        status = NxGetAppCore()->GetLinkwire().LwDownloadFiles(
            handle, "", files, 0, 1, dialog->GetProgressWindow(), WM_DOWNLOAD_PROGRESS, values);
    }
    if (delay > 0)
        GetClock().Sleep(delay);
    const bool cancelled = !dialog->WaitUntilFinished();
    // A cancel ends the library's transfer with its own status: taken back without a box.
    if (status != 0 && !cancelled)
        FbShowErrorBox(static_cast<uint16_t>(status), 0, nullptr);
    if (cancelled || status != 0) {
        Send(" REVEAL FORGET ONLINE? ", 1025, 0);
        return false;
    }
    return true;
}

bool NxDebugDude::DownloadRunFiles(const NxLumenString& runFile, uint32_t value, int /*background*/,
                                   int redundancy, NxDownloadProgressSeam* dialog) {
    const std::vector<NxLumenString> files{runFile};
    const std::vector<uint32_t> values{value};
    g_bDebuggerPolling = 0;
    GetClock().Sleep(kRunFilePauseMs);
    const uint32_t flags = 3 | (redundancy ? 4u : 0u);
    const LwHandle handle = m_ConnectionHelper.GetHandle(0);
    int16_t status = 0;
    {
        const CancelWithWindow cancel(handle, dialog);
        status = NxGetAppCore()->GetLinkwire().LwDownloadRunFiles(
            handle, "", files, values, dialog->GetProgressWindow(), WM_DOWNLOAD_PROGRESS, flags);
    }
    const bool notCancelled = dialog->WaitUntilFinished() != 0;
    const bool succeeded = dialog->GetFinalStatus() == 0;
    if (notCancelled && status == 0 && succeeded)
        g_bDebuggerPolling = 1;
    return succeeded;
}

bool NxDebugDude::DownloadArchive(NxDownloadProgressSeam* dialog, int connection) {
    NxAppDatabase* app = NxGetAppDatabase();
    auto* strategy = app ? dynamic_cast<CStrategyDoc*>(app->GetStrategyDoc()) : nullptr;
    return DownloadArchiveFile(strategy ? strategy->GetSettings().m_strEngineArchivePath : NxLumenString(),
                               dialog, connection);
}

bool NxDebugDude::DownloadArchiveFile(const NxLumenString& path, NxDownloadProgressSeam* dialog,
                                      int connection) {
    QFile file(NxFileName(path).ToNativePath());
    if (path.empty() || !file.open(QIODevice::ReadOnly)) {
        NxMessageBox("Unable to open archive file for download.", MB_OK | MB_ICONWARNING);
        return false;
    }
    const int64_t size = file.size();
    if (!dialog) {
        NxMessageBox("Unable to create progress dialog box.", MB_OK | MB_ICONWARNING);
        return false;
    }
    Post(dialog, 3, kArchiveBar, 1);
    Post(dialog, 1, kArchiveBar, size / kArchiveChunk + 2);
    m_bArchiveDownloadActive = 1;
    const CancelWithWindow cancel(m_ConnectionHelper.GetHandle(connection), dialog);
    struct ClearActive {
        std::atomic<int32_t>& flag;
        ~ClearActive() { flag = 0; }
    } clearActive{m_bArchiveDownloadActive};

    char reply[100];
    int replyLength = 0;
    auto sendText = [&](const std::string& text) {
        return static_cast<int16_t>(TransactBinary(text.data(), static_cast<int>(text.size()), reply,
                                                   sizeof reply, &replyLength, connection));
    };
    // Element 66 says 0 (incomplete) until the whole archive is written.
    sendText(StoreElementCommand(0, kArchiveSizeElement));

    std::array<char, kArchivePathBytes> pathField{};
    std::memcpy(pathField.data(), path.data(), std::min(path.size(), pathField.size() - 1));
    if (sendText(RangeBlock(kArchiveSizeElement - 1, 0, pathField.data(), kArchivePathBytes)) != 0)
        return false;
    if (dialog->IsCancelPending())
        return false;
    Post(dialog, 4, kArchiveBar, 0);

    int start = kArchiveFirstElement;
    for (;;) {
        std::array<char, kArchiveChunk> chunk{};
        auto count = static_cast<int>(file.read(chunk.data(), kArchiveChunk));
        if (count <= 0)
            break;
        if (count < kArchiveChunk && count % 4 != 0)
            count += 4 - count % 4;
        const int end = start + count / 4;
        if (sendText(RangeBlock(end, start, chunk.data(), count)) != 0)
            return false;
        start = end;
        if (dialog->IsCancelPending())
            return false;
        Post(dialog, 4, kArchiveBar, 0);
    }
    GetClock().Sleep(kArchiveSettleMs);
    if (!dialog->IsCancelPending())
        sendText(StoreElementCommand(size, kArchiveSizeElement));
    return true;
}

bool NxDebugDude::DefineOnlineMarker(int connection) {
    return Send(" : ONLINE? .\" YES \" ;", 1025, connection);
}

bool NxDebugDude::IsOnlineMarkerDefined(int* defined, int connection) {
    NxLumenString reply;
    const auto status = static_cast<int16_t>(Transact("ONLINE? . ", reply, 1025, connection));
    *defined = status == 0 ? 1 : 0;
    return status == 0 || status == -1;
}

bool NxDebugDude::DownloadPersistentValues(int connection) {
    Linkwire& link = NxGetAppCore()->GetLinkwire();
    const LwHandle handle = m_ConnectionHelper.GetHandle(connection);
    static const char kCommand[] = "ANY.TASKS?";
    char reply[256] = {};
    int length = 0;
    bool stopped = true;
    if (link.LwTransactBinary(handle, kCommand, static_cast<int>(std::strlen(kCommand)), reply, 255,
                              &length) == 0) {
        reply[std::clamp(length, 0, 255)] = '\0';
        int tasks = 0;
        NxScan(reply, "%d", &tasks);
        if (static_cast<uint32_t>(tasks) & 0x7FFFFFFFu) {
            NxMessageBox("In order to Download Non-Volatile Variables, the strategy must first be stopped");
            stopped = false;
        }
    }
    link.LwEndExchange(handle, 3);
    return stopped;
}

int64_t NxDebugDude::PersistentValueLimit(const char* reply, int length) {
    const std::string text(reply, static_cast<size_t>(std::clamp(length, 0, kStreamBlock)));
    int reported = 0;
    if (NxScan(text.c_str(), "%d", &reported) == 1 && reported > 0)
        return reported;
    return kDefaultPersistentValueLimit;
}

bool NxDebugDude::UploadPersistentValues(int connection) {
    FileDialogRequest request;
    request.title = "Save Non-Volatile Variables As";
    request.filter = "Non-Volatile Variables Files (*.nvf)|*.nvf||";
    request.defaultExtension = "nvf";
    request.options = FileDialogRequest::overwritePrompt | FileDialogRequest::hideReadOnly;
    const std::string path = NxGetAppCore()->GetFileDialogService().GetSaveFileName(request);
    if (path.empty())
        return false;
    // The values are bytes: written as received. The file replaces the chosen one only once the
    // whole stream is in, so a stopped upload leaves no part of a file behind.
    QSaveFile file(NxFileName(path).ToNativePath());
    if (!file.open(QIODevice::WriteOnly)) {
        NxMessageBox(NxFormat("Unable to create the file \"%s\".", path.c_str()), MB_OK | MB_ICONERROR);
        return false;
    }
    Linkwire& link = NxGetAppCore()->GetLinkwire();
    const LwHandle handle = m_ConnectionHelper.GetHandle(connection);
    static const char kCommand[] = "STREAM.PVARS";
    char buffer[kStreamBlock];
    int length = 0;
    if (link.LwTransactBinary(handle, kCommand, static_cast<int>(std::strlen(kCommand)), buffer, kStreamBlock,
                              &length) != 0) {
        NxMessageBox("Attempt to retrieve Non-Volatile Variables failed");
        return false;
    }
    const int64_t limit = PersistentValueLimit(buffer, length);
    std::unique_ptr<ProgressWindow> progress =
        NxGetAppCore()->GetProgressService().Open(kUploadCaption, kProgressStatusAndCancel);
    int64_t received = 0;
    for (;;) {
        if (progress) {
            progress->SetStatusText(NxFormat(kUploadStatus, static_cast<long long>(received)));
            progress->PumpMessages();
            if (progress->IsCancelled()) {
                link.LwEndExchange(handle, 3);
                return false;
            }
        }
        const int16_t status = ReadStreamBlock(link, handle, buffer, &length, progress.get());
        if (status == LwStatus::cancelled || (progress && progress->IsCancelled())) {
            link.LwEndExchange(handle, 3);
            return false;
        }
        if (status != 0) {
            // The engine ends the stream with a status of its own; a lost connection is no end.
            if (IsTransportFailure(status)) {
                NxMessageBox("Attempt to retrieve Non-Volatile Variables failed");
                return false;
            }
            break;
        }
        const int count = std::clamp(length, 0, kStreamBlock);
        if (received + count > limit) {
            link.LwEndExchange(handle, 3);
            NxMessageBox(NxFormat(kUploadTooLong, static_cast<long long>(limit)), MB_OK | MB_ICONERROR);
            return false;
        }
        if (file.write(buffer, count) != count) {
            link.LwEndExchange(handle, 3);
            NxMessageBox(NxFormat("Unable to write the file \"%s\".", path.c_str()), MB_OK | MB_ICONERROR);
            return false;
        }
        received += count;
    }
    if (!NxCommitSaveFile(file)) {
        NxMessageBox(NxFormat("Unable to write the file \"%s\".", path.c_str()), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}
