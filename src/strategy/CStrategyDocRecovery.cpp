// Opening a strategy after a save that did not finish: the chart files and the settings file
// are written whole beside their targets (".$cht", ".$inf") and replace them only after the
// tag database committed their stamps. A sibling whose stamp the database names was committed
// and is put in place; any other sibling is thrown away, so the strategy opens as it was
// before that save or as it was after it. The chart names are checked before any of them
// becomes a file name.

#include "strategy/CStrategyDoc.h"

#include "charts/NxChart.h"
#include "core/MessageService.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "platform/system/NxFileLock.h"
#include "platform/system/NxFileStamp.h"
#include "platform/text/NxFormat.h"

#include <QFile>

namespace {

constexpr const char* kInvalidChartNameText =
    "Cannot open strategy %s \nbecause it holds a chart that cannot be "
    "opened.\n\n%s";
constexpr const char* kNotReplacedText = "Cannot open strategy %s \nbecause %s could not be replaced by the "
                                         "content saved for it in %s.";

bool Exists(const NxFileName& path) {
    return QFile::exists(path.ToNativePath());
}

// The path as the file calls take it.
std::string Native(const NxFileName& path) {
    return path.ToFileSystemPath();
}

// The sibling of a file whose save the database committed takes the file's place; an
// uncommitted one is removed. False only when a committed sibling could not be put in place.
bool FinishSibling(const NxFileName& sibling, const NxFileName& target, const std::string& committedStamp) {
    if (!Exists(sibling))
        return true;
    if (!committedStamp.empty() && NxFileContentStamp(Native(sibling)) == committedStamp)
        return NxReplaceFileWithSibling(Native(sibling), Native(target));
    QFile::remove(sibling.ToNativePath());
    return true;
}

} // namespace

int CStrategyDoc::RecoverSettingsFile(const NxFileName& strategyPath) {
    NxFileName sibling = strategyPath;
    sibling.RenameExtension(".$inf");
    if (!Exists(sibling))
        return 1;
    // The lock is not taken yet: a sibling that another running copy is saving is left alone
    // unless its save was committed (RecoverSavedFiles removes it once the lock is held).
    const std::string committed = NxDataDude::PeekFileStamp(strategyPath, NxDataDude::kSettingsFileStampKey);
    if (committed.empty() || NxFileContentStamp(Native(sibling)) != committed)
        return 1;
    NxFileName target = strategyPath;
    target.RenameExtension(".inf");
    if (NxReplaceFileWithSibling(Native(sibling), Native(target)))
        return 1;
    NxMessageBox(NxFormat(kNotReplacedText, strategyPath.c_str(), target.c_str(), sibling.c_str()),
                 MB_OK | MB_ICONSTOP);
    return 0;
}

int CStrategyDoc::CheckChartNames(const std::vector<std::unique_ptr<NxLumenItem>>& charts) const {
    for (const auto& chart : charts) {
        if (!GetChartFile(chart->GetName(), ".cht").empty())
            continue;
        NxMessageBox(NxFormat(kInvalidChartNameText, GetPathName().c_str(),
                              NxChart::InvalidNameText(chart->GetName()).c_str()),
                     MB_OK | MB_ICONSTOP);
        return 0;
    }
    return 1;
}

int CStrategyDoc::RecoverSavedFiles(const std::vector<std::unique_ptr<NxLumenItem>>& charts) {
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return 0;
    NxDataDude& database = app->GetDataDude();
    // A settings sibling still here was not committed: RecoverSettingsFile put a committed one
    // in place before the settings were read.
    QFile::remove(GetStrategyFileWithExtension(".$inf").ToNativePath());
    for (const auto& chart : charts) {
        const NxFileName sibling = GetChartFile(chart->GetName(), ".$cht");
        const NxFileName target = GetChartFile(chart->GetName(), ".cht");
        if (FinishSibling(sibling, target,
                          database.GetFileStamp(NxDataDude::ChartFileStampKey(chart->GetId()))))
            continue;
        NxMessageBox(NxFormat(kNotReplacedText, GetPathName().c_str(), target.c_str(), sibling.c_str()),
                     MB_OK | MB_ICONSTOP);
        return 0;
    }
    return 1;
}
