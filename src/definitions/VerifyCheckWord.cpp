/*
 * Tells whether a definition file is intact by comparing its stored check word with the computed
 * one; a file that does not open gives 0.
 */
#include "definitions/VerifyCheckWord.h"

#include "core/NxFileName.h"
#include "platform/system/NxDefinitionFileCheck.h"
#include "platform/text/NxTextFileReader.h"

int VerifyCheckWord(const NxLumenString& path) {
    return VerifyCheckWord(NxFileName(path).ToNativePath());
}

int VerifyCheckWord(const QString& nativePath) {
    NxTextFileReader file;
    if (!file.Open(nativePath))
        return 0;
    const NxDefinitionCheckWords words = ReadDefinitionCheckWords(file);
    return words.stored == words.computed ? 1 : 0;
}
