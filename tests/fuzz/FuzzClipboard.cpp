// The clipboard package: any clipboard block pasted into a package of each content kind. A
// paste either gives no package or gives a package that copies again, to a block that pastes
// back to the same bytes.

#include "FuzzSupport.h"

#include "instructions/NxClipboardPackage.h"
#include "platform/archive/NxArchiveException.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::App();
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (NxClipboardPackage::Content content :
         {NxClipboardPackage::Content::Instructions, NxClipboardPackage::Content::Graphics}) {
        std::unique_ptr<NxCopyPasteInformation> pasted = NxClipboardPackage::ReadPackage(bytes, content);
        if (!pasted)
            continue;
        QByteArray block;
        try {
            block = NxClipboardPackage::WritePackage(*pasted);
        } catch (const NxArchiveException& e) {
            std::fprintf(stderr, "%s\n", e.what());
            fuzz::Require(false, "a pasted package copies again");
        }
        std::unique_ptr<NxCopyPasteInformation> again = NxClipboardPackage::ReadPackage(block, content);
        fuzz::Require(again != nullptr, "a copied package pastes");
        fuzz::Require(NxClipboardPackage::WritePackage(*again) == block,
                      "a package copies to the same block after a round trip");
    }
    return 0;
}
