#pragma once
// A clipboard package prepared as the copy and paste commands prepare one: an empty instruction
// list (or graphic list when the package holds no instructions), empty literal lists and the item
// lists of both scopes.

#include "instructions/NxClipboardPackage.h"
#include "instructions/NxInstruction.h"

#include <memory>

inline std::unique_ptr<NxCopyPasteInformation> PreparedCopyPackage(int hasInstructions = 1) {
    return NxClipboardPackage::MakePackage(hasInstructions ? NxClipboardPackage::Content::Instructions
                                                           : NxClipboardPackage::Content::Graphics);
}
