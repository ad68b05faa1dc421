#pragma once
// The instruction clipboard's forms: an instruction package's bytes (NxClipboardPackage) under
// our MIME type "application/x-zel-ondel-instruction", with the instructions' text as text/plain
// beside it.

#include <QByteArray>

#include <memory>
#include <string>

class QMimeData;

namespace NxInstructionClipboard {

inline constexpr const char* kMimeType = "application/x-zel-ondel-instruction";

// Both forms for the clipboard.
std::unique_ptr<QMimeData> MakeMimeData(const QByteArray& package, const std::string& text);
// Whether the system clipboard offers the instruction format.
bool HoldsInstructions();
// The bytes under the instruction format on the system clipboard (empty when none).
QByteArray ClipboardPackage();

} // namespace NxInstructionClipboard
