/*
 * Builds a local file URL with a topic fragment and hands it to the desktop.
 */
#include "ui/frame/NxHelpPages.h"

#include <QDesktopServices>
#include <QUrl>

QString NxHelpPageUrl(const QString& programFolder, uint32_t topic) {
    // The folder must end with a separator, since none is added.
    QUrl url = QUrl::fromLocalFile(programFolder + QStringLiteral("help/index.html"));
    url.setFragment(QStringLiteral("topic-%1").arg(topic));
    return url.toString();
}

bool NxOpenHelpPage(const QString& programFolder, uint32_t topic) {
    return QDesktopServices::openUrl(QUrl(NxHelpPageUrl(programFolder, topic)));
}
