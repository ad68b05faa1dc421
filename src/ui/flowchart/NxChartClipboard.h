#pragma once
// The chart clipboard's data: the package (NxCopyPasteInformation with its graphics list,
// literal lists and transfer item lists) archived as its class record and body under our MIME
// type "application/x-zel-ondel-graphics", with a picture of the copied graphics beside it (an
// image, which the system clipboard offers as image/png). Any program can put bytes under that
// type: a package is read whole, bounded by the archive's checks, before anything is pasted, and
// bytes that are not exactly one package give no package.

#include "instructions/NxCopyPasteInformation.h"

#include <QByteArray>
#include <QImage>

#include <memory>

class QMimeData;

namespace NxChartClipboard {

inline constexpr const char* kMimeType = "application/x-zel-ondel-graphics";

// A graphics package with its containers, empty.
std::unique_ptr<NxCopyPasteInformation> MakePackage();
// The class record and the body.
QByteArray WritePackage(NxCopyPasteInformation& package);
// The package the bytes hold; null when they are damaged, cut short or followed by more.
std::unique_ptr<NxCopyPasteInformation> ReadPackage(const QByteArray& bytes);

// Both forms for the clipboard.
std::unique_ptr<QMimeData> MakeMimeData(const QByteArray& package, const QImage& picture);
// Whether the system clipboard offers the graphics format.
bool HoldsGraphics();
// The bytes under the graphics format on the system clipboard (empty when none).
QByteArray ClipboardPackage();

} // namespace NxChartClipboard
