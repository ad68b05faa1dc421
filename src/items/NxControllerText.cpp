/*
 * Decides whether names, free text and numbers may go into generated controller code, and shows
 * the compile error when they may not. The name check tests and reports in one call; for text and
 * numbers the caller tests first, then calls the matching report and stops its own writing, since
 * the reports return nothing.
 */
#include "items/NxControllerText.h"

#include "core/MessageService.h"
#include "database/NxDataDude.h"
#include "platform/text/NxFormat.h"

#include <algorithm>
#include <cmath>

namespace NxControllerText {

bool IsLineText(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, a byte such as 0xE9 would be negative and pass for a control
        // character without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

bool IsQuotableText(std::string_view text) {
    // Empty text passes both tests, so an empty string literal can be written.
    return IsLineText(text) && text.find('"') == std::string_view::npos;
}

bool CheckItemName(const NxLumenString& name, const char* kindText) {
    if (IsValidItemName(name))
        return true;
    // A name read from an old or altered file could carry a blank or a line break into the
    // generated code; the compile stops instead of writing it.
    NxMessageBox(NxFormat("Compile error: The %s name \"%s\" is not a valid name. A name must start with a "
                          "letter, followed by letters, numbers and underscores.",
                          kindText, name.c_str()),
                 MB_OK | MB_ICONERROR);
    return false;
}

void ReportUnsafeText(const NxLumenString& what) {
    NxMessageBox(NxFormat("Compile error: %s holds a double quote or a control character, which cannot be "
                          "written into controller code.",
                          what.c_str()),
                 MB_OK | MB_ICONERROR);
}

bool IsWritableNumber(double value) {
    return std::isfinite(value);
}

void ReportUnwritableNumber(const NxLumenString& what) {
    NxMessageBox(
        NxFormat("Compile error: %s is not a finite number, which the controller cannot read.", what.c_str()),
        MB_OK | MB_ICONERROR);
}

} // namespace NxControllerText
