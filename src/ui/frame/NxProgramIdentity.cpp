/*
 * Hands the names and the icon to Qt's application-wide setters, so windows need no setting of
 * their own.
 */
#include "ui/frame/NxProgramIdentity.h"

#include "ui/controls/NxResourceIcons.h"

#include <QApplication>

void NxSetProgramIdentity() {
    QCoreApplication::setApplicationName(QString::fromLatin1(kProgramName));
    QCoreApplication::setOrganizationName(QString::fromLatin1(kOrganisationName));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopEntryName));
    QApplication::setWindowIcon(NxResourceIcon(128));
}
