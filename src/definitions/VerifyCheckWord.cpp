#include "definitions/VerifyCheckWord.h"

#include "core/NxFileName.h"
#include "platform/system/NxDefinitionFileCheck.h"
#include "platform/text/NxTextFileReader.h"

int VerifyCheckWord(const NxLumenString& path) {
    return VerifyCheckWord(NxFileName(path).ToNativePath());
}

int VerifyCheckWord(const QString& nativePath) {
    uint32_t stored = 0xFFFFFFFFu;
    NxTextFileReader file;
    if (file.Open(nativePath) && !file.ScanHex(stored))
        stored = 0xFFFFFFFFu;
    return stored == ComputeDefinitionFileCheck(nativePath) ? 1 : 0;
}
