// The strategy settings file (".inf"): any bytes read as the settings of a strategy document.
// A damaged file is refused with an archive error, never a crash; a file that reads stores,
// and what it stores reads back and stores to the same bytes.

#include "FuzzSupport.h"

#include "platform/archive/NxArchive.h"
#include "platform/archive/NxArchiveException.h"
#include "strategy/CStrategyDoc.h"

namespace {

bool Load(CStrategyDoc& document, const uint8_t* data, size_t size) {
    try {
        NxArchive archive(data, size);
        document.Serialize(archive);
        return true;
    } catch (const NxArchiveException&) {
        return false;
    }
}

std::vector<uint8_t> Store(CStrategyDoc& document) {
    NxArchive archive;
    document.Serialize(archive);
    return archive.TakeBuffer();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::App();
    CStrategyDoc read;
    if (!Load(read, data, size))
        return 0;
    const std::vector<uint8_t> stored = Store(read);
    CStrategyDoc again;
    if (!Load(again, stored.data(), stored.size()))
        fuzz::Require(false, "stored settings read back");
    fuzz::Require(Store(again) == stored, "stored settings store to the same bytes");
    return 0;
}
