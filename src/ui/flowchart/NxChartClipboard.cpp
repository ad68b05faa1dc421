#include "ui/flowchart/NxChartClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace NxChartClipboard {

std::unique_ptr<QMimeData> MakeMimeData(const QByteArray& package, const QImage& picture) {
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(kMimeType), package);
    // The picture goes as an image: the system clipboard encodes it (image/png among its
    // forms) only when a program asks for it.
    if (!picture.isNull())
        data->setImageData(picture);
    return data;
}

bool HoldsGraphics() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(QString::fromLatin1(kMimeType));
}

QByteArray ClipboardPackage() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(QString::fromLatin1(kMimeType)) : QByteArray();
}

} // namespace NxChartClipboard
