#pragma once
// A clipboard package prepared as the copy and paste commands prepare one: an empty instruction
// list (or graphic list when the package holds no instructions), empty literal lists and the item
// lists of both scopes.

#include "core/NxInstructionObjectList.h"
#include "core/NxItemListsManager.h"
#include "core/NxLumenGraphicList.h"
#include "core/NxNumericLiteral.h"
#include "instructions/NxCopyPasteInformation.h"
#include "instructions/NxInstruction.h"

#include <memory>

inline std::unique_ptr<NxCopyPasteInformation> PreparedCopyPackage(int hasInstructions = 1) {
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
