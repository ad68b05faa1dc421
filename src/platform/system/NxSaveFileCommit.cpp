/*
 * Commits a QSaveFile in steps that each can refuse: flush, sync, fault hook, rename, then a size
 * check. The order matters, because until the rename a refusal can still discard the new file.
 */
#include "platform/system/NxSaveFileCommit.h"

#include "platform/system/NxFaultSim.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <cerrno>

#include <unistd.h>

namespace {

bool Refuse(QSaveFile& file, const QString& why, QString* reason) {
    if (reason)
        *reason = why;
    file.cancelWriting();
    // After cancelWriting this commit renames nothing.
    file.commit(); // throws the new file away
    return false;
}

} // namespace

bool NxCommitSaveFile(QSaveFile& file, QString* reason) {
    const QString path = file.fileName();
    // Taken before the commit closes the file; the size on disk is compared with it.
    const qint64 meant = file.pos();
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return Refuse(file, file.errorString(), reason);
    // A file system that cannot sync a file (EINVAL, EROFS) has nothing to sync: as Qt does.
    if (::fdatasync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return Refuse(file, qt_error_string(errno), reason);
    if (NxFaultSim(NxFault::fileCommit, path))
        return Refuse(file, QStringLiteral("Refused"), reason);
    if (!file.commit()) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    // The old file is already replaced here, so a false from this check does not mean it was kept.
    const qint64 onDisk = QFileInfo(path).size();
    if (onDisk == meant)
        return true;
    if (reason)
        *reason = QStringLiteral("The file holds %1 bytes of the %2 written").arg(onDisk).arg(meant);
    return false;
}
