#pragma once
// The clipboard package's bytes: a package (NxCopyPasteInformation with its content list,
// literal lists and transfer item lists) archived as its class record and body. The chart and
// instruction clipboards put these bytes under their own MIME types. Any program can put bytes
// under those types: a package is read whole, bounded by the archive's checks, before anything
// is pasted, and bytes that are not exactly one package give no package.

#include "instructions/NxCopyPasteInformation.h"

#include <QByteArray>

#include <memory>

namespace NxClipboardPackage {

// What a package carries; the clipboard format, not the bytes, tells which.
enum class Content { Instructions, Graphics };

// A package with the containers its content needs, empty.
std::unique_ptr<NxCopyPasteInformation> MakePackage(Content content);
// The class record and the body.
QByteArray WritePackage(NxCopyPasteInformation& package);
// The package the bytes hold; null when they are damaged, cut short or followed by more.
std::unique_ptr<NxCopyPasteInformation> ReadPackage(const QByteArray& bytes, Content content);

} // namespace NxClipboardPackage
