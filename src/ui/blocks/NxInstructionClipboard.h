#pragma once
// The instruction clipboard's data: the package (NxCopyPasteInformation with its instruction
// list, literal lists and transfer item lists) archived as its class record and body under our
// MIME type "application/x-zel-ondel-instruction", with the instructions' text as text/plain
// beside it. Any program can put bytes under that type: a package is read whole, bounded by the
// archive's checks, before anything is pasted, and bytes that are not exactly one package give
// no package.

#include "instructions/NxCopyPasteInformation.h"
#include "instructions/NxInstruction.h"

#include <QByteArray>

#include <memory>
#include <string>

class QMimeData;

namespace NxInstructionClipboard {

inline constexpr const char* kMimeType = "application/x-zel-ondel-instruction";

// A package with the containers an instruction package needs, empty.
std::unique_ptr<NxCopyPasteInformation> MakePackage();
// The class record and the body.
QByteArray WritePackage(NxCopyPasteInformation& package);
// The package the bytes hold; null when they are damaged, cut short or followed by more.
std::unique_ptr<NxCopyPasteInformation> ReadPackage(const QByteArray& bytes);

// Both forms for the clipboard.
std::unique_ptr<QMimeData> MakeMimeData(const QByteArray& package, const std::string& text);
// Whether the system clipboard offers the instruction format.
bool HoldsInstructions();
// The bytes under the instruction format on the system clipboard (empty when none).
QByteArray ClipboardPackage();

} // namespace NxInstructionClipboard
