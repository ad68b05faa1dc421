/*
 * Diverts file URLs from QDesktopServices into a list until destruction.
 */
#include "fakes/ui/DesktopRecorder.h"

#include <QDesktopServices>

DesktopRecorder::DesktopRecorder() {
    // Qt finds the slot by this string, so renaming Open needs a matching change.
    QDesktopServices::setUrlHandler("file", this, "Open");
}

DesktopRecorder::~DesktopRecorder() {
    QDesktopServices::unsetUrlHandler("file");
}

void DesktopRecorder::Open(const QUrl& url) {
    opened.push_back(url);
}
