#include "platform/system/NxFileStamp.h"

#include "platform/system/NxFaultSim.h"

#include <QCryptographicHash>
#include <QFile>

std::string NxFileContentStamp(const std::string& path) {
    const QString name = QString::fromStdString(path);
    QFile file(name);
    if (NxFaultSim(NxFault::fileRead, name) || !file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError)
        return {};
    return hash.result().toHex().toStdString();
}
