/*
 * Opens the zip library at run time and fills a table of function pointers that callers go
 * through. Calls does this once for the installed library and gives later callers the same table
 * or the same failure text. Load does the work for a given file name, with Resolve looking up one
 * function at a time.
 */
#include "platform/zip/NxZipLibrary.h"

#include <dlfcn.h>

namespace {

// The library's own name, taken from the build's copy (ZEL_LIBZIP_SONAME).
constexpr const char* kInstalledLibrary = ZEL_LIBZIP_SONAME;

// Call is deduced from the table's member, so the address found gets the signature zip.h declares;
// a missing name leaves the member null.
template <class Call> bool Resolve(void* library, const char* name, Call& call, std::string* error) {
    call = reinterpret_cast<Call>(dlsym(library, name));
    if (call)
        return true;
    if (error) {
        error->assign("the zip library has no ");
        error->append(name);
    }
    return false;
}

} // namespace

namespace NxZipLibrary {

bool Load(const char* fileName, NxZipCalls& calls, std::string* error) {
    // Kept loaded for the program's life: the calls stay valid.
    void* library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        if (error) {
            const char* reason = dlerror();
            error->assign("cannot load the zip library ");
            error->append(fileName);
            if (reason)
                error->append(": ").append(reason);
        }
        return false;
    }
    // The chain stops at the first missing function, so the table is complete only when this is
    // true.
    return Resolve(library, "zip_open", calls.open, error) &&
           Resolve(library, "zip_dir_add", calls.dirAdd, error) &&
           Resolve(library, "zip_source_file", calls.sourceFile, error) &&
           Resolve(library, "zip_source_free", calls.sourceFree, error) &&
           Resolve(library, "zip_file_add", calls.fileAdd, error) &&
           Resolve(library, "zip_set_file_compression", calls.setFileCompression, error) &&
           Resolve(library, "zip_close", calls.close, error) &&
           Resolve(library, "zip_discard", calls.discard, error);
}

const NxZipCalls* Calls(std::string* error) {
    static std::string failure;
    // Initialised once, even with several threads calling; a failed load is not tried again.
    static const NxZipCalls* const loaded = [] {
        static NxZipCalls calls;
        return Load(kInstalledLibrary, calls, &failure) ? &calls : nullptr;
    }();
    if (!loaded && error)
        *error = failure;
    return loaded;
}

} // namespace NxZipLibrary
