/*
 * Converts a clipboard package to bytes and back through the archive. Both directions handle the
 * class record first and the package's own Serialize second, so a change to one side must be
 * matched on the other. Reading starts from the containers that MakePackage sets up.
 */
#include "instructions/NxClipboardPackage.h"

#include "instructions/NxInstruction.h"
#include "platform/archive/NxArchive.h"

#include <exception>

namespace NxClipboardPackage {

std::unique_ptr<NxCopyPasteInformation> MakePackage(Content content) {
    auto package = std::make_unique<NxCopyPasteInformation>();
    // Creates only the content container that fits the flag; the literal and item lists below
    // serve both kinds.
    if (content == Content::Instructions) {
        package->m_bHasInstructions = 1;
        package->m_pInstructions = std::make_unique<NxInstructionObjectList<NxInstruction>>();
    } else {
        package->m_bHasInstructions = 0;
        package->m_nBlockKind = 0;
        package->m_pGraphics = std::make_unique<NxLumenGraphicList<NxLumenGraphic>>();
    }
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
    // QByteArray copies the bytes, so the result outlives the local vector.
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

std::unique_ptr<NxCopyPasteInformation> ReadPackage(const QByteArray& bytes, Content content) {
    if (bytes.isEmpty())
        return nullptr;
    // The containers are made before Serialize runs, which is why the caller has to name the
    // content kind.
    std::unique_ptr<NxCopyPasteInformation> package = MakePackage(content);
    // On a failure the half-filled package is destroyed with its unique_ptr, so the caller gets a
    // complete package or null.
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

} // namespace NxClipboardPackage
