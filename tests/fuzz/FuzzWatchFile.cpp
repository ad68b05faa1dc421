// The watch-window file (".wth"): any bytes read as a watch window's record. A damaged file is
// refused with an archive error, never a crash; a file that reads stores, and what it stores
// reads back and stores to the same bytes.

#include "FuzzSupport.h"

#include "platform/archive/NxArchive.h"
#include "platform/archive/NxArchiveException.h"
#include "strategy/watch/NxWatchFile.h"

namespace {

bool Load(NxWatchFile& file, const uint8_t* data, size_t size) {
    try {
        NxArchive archive(data, size);
        file.Serialize(archive);
        return true;
    } catch (const NxArchiveException&) {
        return false;
    }
}

std::vector<uint8_t> Store(NxWatchFile& file) {
    NxArchive archive;
    file.Serialize(archive);
    return archive.TakeBuffer();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NxWatchFile read;
    if (!Load(read, data, size))
        return 0;
    const std::vector<uint8_t> stored = Store(read);
    NxWatchFile again;
    if (!Load(again, stored.data(), stored.size()))
        fuzz::Require(false, "stored watch file read back");
    fuzz::Require(Store(again) == stored, "stored watch file stores to the same bytes");
    return 0;
}
