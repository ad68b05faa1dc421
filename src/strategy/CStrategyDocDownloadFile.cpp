// The download file a control engine receives: the persistent part, the engine's before-run
// files, the run file, the download-time initial values and the after-run files, stamped with
// their checksum; the controller download file ends with the commands that finish a download.

#include "strategy/CStrategyDoc.h"

#include "core/CursorService.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "core/UiHooks.h"
#include "core/uihooks/StrategyUiHooks.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxTextFileWriter.h"
#include "strategy/NxCrcStamp.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int kStringQuote = 372;
constexpr int kStringCannotCreateRunFile = 2105;
constexpr int kBatchCannotCreate = 5;

void ReportCannotCreate(const NxLumenString& path, int batchCode) {
    const NxLumenString text =
        NxStrings::Get(kStringCannotCreateRunFile) + path + NxStrings::Get(kStringQuote);
    NxAppCore* app = NxGetAppCore();
    if (app) {
        app->SetLastErrorText(text);
        if (app->IsBatchMode()) {
            app->SetBatchResultCode(batchCode);
            return;
        }
    }
    NxMessageBox(text, MB_OK | MB_ICONSTOP);
}

// Room for the download file: its parts and some for the frame lines and closing commands, so
// that a megabyte-sized file is not moved again and again while it grows.
size_t PartsSize(const NxLumenString& base, bool hasPer, bool hasInc, const NxVintraController* engine) {
    const auto sizeOf = [](const NxFileName& path) {
        return static_cast<size_t>(std::max<qint64>(0, QFileInfo(path.ToNativePath()).size()));
    };
    size_t size = 64 * 1024 + sizeOf(base + ".crn");
    if (hasPer)
        size += sizeOf(base + ".per");
    if (hasInc)
        size += sizeOf(base + ".inc");
    if (engine) {
        for (const auto* files : {&engine->GetBeforeRunFiles(), &engine->GetAfterRunFiles()})
            for (size_t index = 0; index < files->GetCount(); ++index)
                size += sizeOf(*files->GetAt(index));
    }
    return size;
}

} // namespace

NxLumenString CStrategyDoc::GetDownloadFilePath(const NxVintraController* engine,
                                                int withClosingCommands) const {
    const NxLumenString base = GetStrategyFolder() + GetStrategyStem();
    if (!withClosingCommands)
        return base + ".crf";
    return engine ? base + "." + engine->GetName() + ".cdf" : base + ".cdf";
}

int CStrategyDoc::CreateDownloadFile(const NxVintraController* engine, int force, int withClosingCommands) {
    const NxWaitCursor wait;
    NxAppCore* app = NxGetAppCore();
    StrategyUiHooks* hooks = app ? &app->GetUiHooks().Strategy() : nullptr;
    const bool developerKey = hooks && hooks->IsDeveloperKeyHeld();
    const NxLumenString path = GetDownloadFilePath(engine, withClosingCommands);
    if (!CompileStrategy(force))
        return 0;

    const NxLumenString base = GetStrategyFolder() + GetStrategyStem();
    NxTextFileWriter file;
    if (!file.Open(NxFileName(path).ToNativePath())) {
        ReportCannotCreate(path, kBatchCannotCreate);
        return 0;
    }
    const bool hasInc = QFileInfo::exists(NxFileName(base + ".inc").ToNativePath());
    const bool hasPer = QFileInfo::exists(NxFileName(base + ".per").ToNativePath());

    // The file is laid out in memory, stamped there and then written once (a megabyte-sized
    // file is not read back for its checksum and written again for its closing commands).
    std::string bytes;
    bytes.reserve(PartsSize(base, hasPer, hasInc, engine));
    NxTextFileWriter text(&bytes);
    int ok = 1;
    text.Write("\n\\ ********************** PER File **********************\n\n");
    if (hasPer)
        ok = AppendFileToOutput(text, base + ".per");
    const auto appendList = [&](const NxVintraController::FileList& files, const char* header) {
        for (size_t index = 0; ok && index < files.GetCount(); ++index) {
            const NxFileName& listed = *files.GetAt(index);
            text.WriteFormat(header, listed.c_str());
            ok = AppendFileToOutput(text, listed);
        }
    };
    if (engine)
        appendList(engine->GetBeforeRunFiles(),
                   "\n\\ ********************** Before Runfile \"%s\" **********************\n\n");
    if (ok) {
        text.Write("\n\\ ********************** CRN File **********************\n\n");
        ok = AppendFileToOutput(text, base + ".crn");
    }
    if (ok && hasInc) {
        text.Write("\n\\ ********************** INC File **********************\n\n");
        ok = AppendFileToOutput(text, base + ".inc");
    }
    if (ok && engine)
        appendList(engine->GetAfterRunFiles(),
                   "\n\\ ********************** After Runfile \"%s\" **********************\n\n");
    // A failed copy is discarded: the previous download file stays as it was.
    if (!ok)
        return 0;
    text.Close();
    NxStampCrc(bytes);

    if (withClosingCommands) {
        NxTextFileWriter closing(&bytes);
        closing.Write("MAKECHECK \n");
        for (int slot = 0; slot < kBreakpointSlots; ++slot)
            closing.WriteFormat("0 0 %d BP! \n", slot);
        if (m_Settings.m_bArchiveToEngine || m_Settings.m_bSavePermanentAfterDownload)
            closing.Write("BurnIt . \n");
        closing.WriteFormat("%d I!AUTORUN \n", m_Settings.m_bSetAutorunAfterDownload);
        closing.Write("?EXISTS DL.STAT SWAP DROP .IF 0 DL.STAT .THEN\n");
        if (m_Settings.m_bStartAfterDownload == 1)
            closing.Write("_RUN \n");
        closing.Close();
    }
    if (!file.WriteDiskBytes(bytes) || !file.Close()) {
        ReportCannotCreate(path, kBatchCannotCreate);
        return 0;
    }
    if (developerKey)
        hooks->OpenInTextEditor(path);
    return 1;
}
