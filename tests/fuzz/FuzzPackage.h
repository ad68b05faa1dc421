#pragma once
// A clipboard package as the paste commands prepare one (every container, the item lists of the
// package's configuration) and read from clipboard bytes.

#include "../fakes/NxPreparedCopyPackage.h"
#include "platform/archive/NxArchive.h"
#include "platform/archive/NxArchiveException.h"

#include <cstdint>
#include <memory>

namespace fuzz {

// The package the bytes hold, or null when reading them fails with an archive error.
inline std::unique_ptr<NxCopyPasteInformation> ReadPackage(const uint8_t* data, size_t size,
                                                           int hasInstructions) {
    std::unique_ptr<NxCopyPasteInformation> package = PreparedCopyPackage(hasInstructions);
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
