#pragma once
// A clipboard package as the paste commands prepare one (every container, the item lists of the
// package's configuration) and read from clipboard bytes.

#include "core/NxInstructionObjectList.h"
#include "core/NxItemListsManager.h"
#include "core/NxLumenGraphicList.h"
#include "core/NxNumericLiteral.h"
#include "instructions/NxCopyPasteInformation.h"
#include "instructions/NxInstruction.h"
#include "platform/archive/NxArchive.h"
#include "platform/archive/NxArchiveException.h"

#include <cstdint>
#include <memory>

namespace fuzz {

inline std::unique_ptr<NxCopyPasteInformation> PreparedPackage(int hasInstructions) {
    auto package = std::make_unique<NxCopyPasteInformation>();
    package->m_bHasInstructions = hasInstructions;
    if (hasInstructions)
        package->m_pInstructions = std::make_unique<NxInstructionObjectList<NxInstruction>>();
    else
        package->m_pGraphics = std::make_unique<NxLumenGraphicList<NxLumenGraphic>>();
    package->m_pNumericLiterals = std::make_unique<NxLumenItemList<NxNumericLiteral>>(NxTypeMask(), 0);
    package->m_pStringLiterals = std::make_unique<NxLumenItemList<NxLumenItem>>(NxTypeMask(), 0);
    package->m_pItemLists = std::make_unique<NxItemListsManager>(2);
    return package;
}

// The package the bytes hold, or null when reading them fails with an archive error.
inline std::unique_ptr<NxCopyPasteInformation> ReadPackage(const uint8_t* data, size_t size,
                                                           int hasInstructions) {
    std::unique_ptr<NxCopyPasteInformation> package = PreparedPackage(hasInstructions);
    try {
        NxArchive in(data, size);
        in.ReadClass(NX_RUNTIME_CLASS(NxCopyPasteInformation));
        package->Serialize(in);
    } catch (const NxArchiveException&) {
        return nullptr;
    }
    return package;
}

} // namespace fuzz
