#pragma once
// The chart clipboard's forms: a graphics package's bytes (NxClipboardPackage) under our MIME
// type "application/x-zel-ondel-graphics", with a picture of the copied graphics beside it (an
// image, which the system clipboard offers as image/png).

#include <QByteArray>
#include <QImage>

#include <memory>

class QMimeData;

namespace NxChartClipboard {

inline constexpr const char* kMimeType = "application/x-zel-ondel-graphics";

// Both forms for the clipboard.
std::unique_ptr<QMimeData> MakeMimeData(const QByteArray& package, const QImage& picture);
// Whether the system clipboard offers the graphics format.
bool HoldsGraphics();
// The bytes under the graphics format on the system clipboard (empty when none).
QByteArray ClipboardPackage();

} // namespace NxChartClipboard
