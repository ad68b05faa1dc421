/*
 * Packs an instruction package and its text into one clipboard object, and reads the package back
 * from the system clipboard by its MIME type.
 */
#include "ui/blocks/NxInstructionClipboard.h"

#include "platform/text/NxCodePage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace NxInstructionClipboard {

std::unique_ptr<QMimeData> MakeMimeData(const QByteArray& package, const std::string& text) {
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(kMimeType), package);
    data->setText(NxCodePage::ToQString(text));
    return data;
}

bool HoldsInstructions() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(QString::fromLatin1(kMimeType));
}

QByteArray ClipboardPackage() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // No clipboard data and data without the format both give an empty array, so the caller sees
    // no difference.
    return data ? data->data(QString::fromLatin1(kMimeType)) : QByteArray();
}

} // namespace NxInstructionClipboard
