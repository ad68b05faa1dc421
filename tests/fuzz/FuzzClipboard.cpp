// The clipboard package: any clipboard block pasted into a package of each content kind. A
// paste either fails with an archive error or gives a package that copies again, to a block
// that pastes back to the same bytes.

#include "FuzzPackage.h"
#include "FuzzSupport.h"

#include <vector>

namespace {

std::vector<uint8_t> Copy(NxCopyPasteInformation& package) {
    NxArchive out;
    out.WriteClass(NX_RUNTIME_CLASS(NxCopyPasteInformation));
    package.Serialize(out);
    return out.TakeBuffer();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::App();
    for (int hasInstructions : {1, 0}) {
        std::unique_ptr<NxCopyPasteInformation> pasted = fuzz::ReadPackage(data, size, hasInstructions);
        if (!pasted)
            continue;
        std::vector<uint8_t> block;
        try {
            block = Copy(*pasted);
        } catch (const NxArchiveException& e) {
            std::fprintf(stderr, "%s\n", e.what());
            fuzz::Require(false, "a pasted package copies again");
        }
        std::unique_ptr<NxCopyPasteInformation> again =
            fuzz::ReadPackage(block.data(), block.size(), hasInstructions);
        fuzz::Require(again != nullptr, "a copied package pastes");
        fuzz::Require(Copy(*again) == block, "a package copies to the same block after a round trip");
    }
    return 0;
}
