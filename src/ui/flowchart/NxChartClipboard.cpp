#include "ui/flowchart/NxChartClipboard.h"

#include "platform/archive/NxArchive.h"
#include "platform/archive/NxArchiveException.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace NxChartClipboard {

std::unique_ptr<NxCopyPasteInformation> MakePackage() {
    auto package = std::make_unique<NxCopyPasteInformation>();
    package->m_bHasInstructions = 0;
    package->m_nBlockKind = 0;
    package->m_pGraphics = std::make_unique<NxLumenGraphicList<NxLumenGraphic>>();
    package->m_pNumericLiterals = std::make_unique<NxLumenItemList<NxNumericLiteral>>(NxTypeMask(), 0);
    package->m_pStringLiterals = std::make_unique<NxLumenItemList<NxLumenItem>>(NxTypeMask(), 0);
    package->m_pItemLists = std::make_unique<NxItemListsManager>(2);
    return package;
}

QByteArray WritePackage(NxCopyPasteInformation& package) {
    NxArchive out;
    out.WriteClass(NX_RUNTIME_CLASS(NxCopyPasteInformation));
    package.Serialize(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

std::unique_ptr<NxCopyPasteInformation> ReadPackage(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return nullptr;
    std::unique_ptr<NxCopyPasteInformation> package = MakePackage();
    try {
        NxArchive in(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
        in.ReadClass(NX_RUNTIME_CLASS(NxCopyPasteInformation));
        package->Serialize(in);
        if (!in.AtEnd())
            return nullptr;
    } catch (const std::exception&) {
        // An archive error, or a damaged body that a container refused.
        return nullptr;
    }
    return package;
}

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
