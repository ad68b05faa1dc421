// The clipboard package: any clipboard block pasted into a package of each content kind. A
// paste either fails with an archive error or gives a package that copies again, to a block
// that pastes back to the same bytes.

#include "FuzzSupport.h"

#include "core/NxInstructionObjectList.h"
#include "core/NxItemListsManager.h"
#include "core/NxLumenGraphicList.h"
#include "instructions/NxCopyPasteInformation.h"
#include "instructions/NxInstruction.h"
#include "platform/archive/NxArchive.h"
#include "platform/archive/NxArchiveException.h"

#include <vector>

namespace {

// A package with every container, as the copy and paste commands prepare one.
std::unique_ptr<NxCopyPasteInformation> Prepared(int hasInstructions) {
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

std::vector<uint8_t> Copy(NxCopyPasteInformation& package) {
    NxArchive out;
    out.WriteClass(NX_RUNTIME_CLASS(NxCopyPasteInformation));
    package.Serialize(out);
    return out.TakeBuffer();
}

std::unique_ptr<NxCopyPasteInformation> Paste(const uint8_t* data, size_t size, int hasInstructions) {
    auto package = Prepared(hasInstructions);
    try {
        NxArchive in(data, size);
        in.ReadClass(NX_RUNTIME_CLASS(NxCopyPasteInformation));
        package->Serialize(in);
    } catch (const NxArchiveException&) {
        return nullptr;
    }
    return package;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::App();
    for (int hasInstructions : {1, 0}) {
        std::unique_ptr<NxCopyPasteInformation> pasted = Paste(data, size, hasInstructions);
        if (!pasted)
            continue;
        std::vector<uint8_t> block;
        try {
            block = Copy(*pasted);
        } catch (const NxArchiveException& e) {
            std::fprintf(stderr, "%s\n", e.what());
            fuzz::Require(false, "a pasted package copies again");
        }
        std::unique_ptr<NxCopyPasteInformation> again = Paste(block.data(), block.size(), hasInstructions);
        fuzz::Require(again != nullptr, "a copied package pastes");
        fuzz::Require(Copy(*again) == block, "a package copies to the same block after a round trip");
    }
    return 0;
}
