/*
 * Streams a file through SHA-256 and answers the digest as text, with an empty text for every
 * failure, so callers need to test only for emptiness.
 */
#include "platform/system/NxFileStamp.h"

#include "platform/system/NxFaultSim.h"
#include "platform/text/NxAscii.h"
#include "platform/text/NxNativePath.h"

#include <QCryptographicHash>
#include <QFile>

std::string NxFileContentStamp(const std::string& path, int64_t expectedSize) {
    const QString name = NxNativePath::FromFileSystemBytes(path);
    QFile file(name);
    if (NxFaultSim(NxFault::fileRead, name) || !file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return {};
    // The hash has read to the end, so the position is the count of bytes hashed.
    if (expectedSize >= 0 && file.pos() != expectedSize)
        return {}; // not the bytes written: a write that failed unseen, or another writer
    return NxAscii::FromBytes(hash.result().toHex());
}
