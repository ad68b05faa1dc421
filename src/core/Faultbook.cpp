/*
 * Turns 16-bit statuses into sentences by searching one constant table, and copies the result into
 * buffers that the callers own. FbErrorText and FbLookupErrorText share the search and the copy
 * but differ on a miss: the first formats a substitute sentence, the second leaves an empty text
 * and answers 0. FbShowErrorBox builds on FbErrorText and hands the finished text to the message
 * service.
 */
#include "core/Faultbook.h"

#include "core/MessageService.h"
#include "platform/system/NxVersionText.h"
#include "platform/text/NxFormat.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

struct FaultbookEntry {
    int16_t status;
    const char* text;
};

// Texts written for this program. The engine's own statuses come first, then the statuses of
// our communication library (see LwStatus in core/Linkwire.h).
const FaultbookEntry kFaultbookTexts[] = {
    {0, "No error."},
    {-1, "The control engine does not understand the command."},
    {-4, "The control engine has started again and expects its powerup to be cleared."},
    {-12, "The table index is out of range."},
    {-18, "The I/O unit did not answer the control engine."},
    {-20, "The control engine is busy. Try again."},
    {-28, "The control engine does not hold that object."},
    {-29, "The object is of the wrong type for this command."},
    {-67, "The operation was cancelled."},
    {-69, "A value of the command is invalid."},
    {-72, "The range of elements asked for is invalid."},
    {-93, "The I/O unit does not offer this request."},
    {-429, "The tag database was written by a newer version."},
    {-433, "The control engine is serving another connection. Try again."},
    {-434, "The command queue of the control engine is full. Try again."},
    {-440, "The tag database file is missing or cannot be opened."},
    {-441, "The file is not a tag database."},
    {-442, "The tag database could not carry out a request."},
    {-443, "The tag database was given an invalid request."},
    {-444, "The tag database file cannot be created."},
    {-445, "The tag database was not opened."},
    {-501, "The connection to the control engine is not open."},
    {-502, "The control engine definition needs a name and an address."},
    {-503, "No control engine is defined under this name."},
    {-504, "The address of the control engine cannot be found."},
    {-505, "Could not connect to the control engine."},
    {-506, "The control engine did not reply in time."},
    {-507, "The control engine closed the connection."},
    {-508, "The reply of the control engine cannot be read."},
    {-509, "The reply of the control engine is longer than the space given for it."},
    {-510, "The command could not be sent to the control engine."},
    {-511, "A file to download cannot be read."},
    {-512, "A value given to the communication library is out of range."},
    {-513, "The control engine has no more data to send."},
    {-514, "The control engine settings could not be stored."},
    {-515, "The connection to the control engine is still waiting for the reply to another command."},
};

const char* FindText(uint16_t status) {
    // The search is linear and the first match wins, so a second entry for the same status would
    // not be reached. Both sides are compared unsigned: the entry -1 becomes 65535 and matches
    // 0xFFFF, whereas the plain int16_t would be promoted to int -1 and miss.
    for (const FaultbookEntry& entry : kFaultbookTexts)
        if (static_cast<uint16_t>(entry.status) == status)
            return entry.text;
    return nullptr;
}

// Copies as much of the text as fits with its zero; answers the length copied.
int CopyText(const std::string& source, char* text, int size) {
    if (!text || size <= 0)
        return 0;
    // One byte is kept for the zero: with size 200, a text of 250 bytes is cut to 199.
    const int length = std::min(static_cast<int>(source.size()), size - 1);
    std::memcpy(text, source.data(), static_cast<size_t>(length));
    text[length] = '\0';
    return length;
}

} // namespace

int FbErrorText(uint16_t status, char* text, int size, int /*flags*/) {
    const char* known = FindText(status);
    // The cast back to int16_t prints the signed form that the table uses: 65000 shows as -536.
    const std::string message =
        known ? std::string(known) : NxFormat("Unknown error (status %d).", static_cast<int16_t>(status));
    return CopyText(message, text, size);
}

int FbLookupErrorText(uint16_t status, char* text, int size, int* length) {
    const char* known = FindText(status);
    // An unknown status takes the same copy with an empty text, so a usable buffer still ends up
    // zero-terminated.
    const int copied = CopyText(known ? known : "", text, size);
    if (length)
        *length = copied;
    // The answer depends on the table alone: a known status gives 1 even when text is null and the
    // length is 0.
    return known ? 1 : 0;
}

void FbShowErrorBox(uint16_t status, int flags, const char* additionalText) {
    char text[200];
    FbErrorText(status, text, sizeof text, flags);
    std::string message = text;
    // Only the status text went through the 200-byte buffer; the additional text is appended to
    // the string and is not cut here.
    if (additionalText && *additionalText)
        message += std::string("\n\n") + additionalText;
    NxMessageBox(message, MB_OK | MB_ICONERROR);
}

namespace {
// The error-text library's version, as the About box shows it.
const int kVersionRegistered = RegisterModuleVersion("faultbook.dll", [] { return std::string("R10.5b"); });
} // namespace
