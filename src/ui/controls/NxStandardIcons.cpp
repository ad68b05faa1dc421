/*
 * Turns a system icon id into a 16 x 16 pixmap of the application style's matching message-box
 * icon, asking the style at each call so that a change of style shows in the next pixmap.
 */
#include "ui/controls/NxStandardIcons.h"

#include <QApplication>
#include <QStyle>

QPixmap NxStandardIconPixmap(int systemIconId) {
    QStyle::StandardPixmap standard;
    switch (systemIconId) {
    case IDI_EXCLAMATION:
        standard = QStyle::SP_MessageBoxWarning;
        break;
    case IDI_QUESTION:
        standard = QStyle::SP_MessageBoxQuestion;
        break;
    case IDI_HAND:
        standard = QStyle::SP_MessageBoxCritical;
        break;
    case IDI_ASTERISK:
        standard = QStyle::SP_MessageBoxInformation;
        break;
    default:
        return {};
    }
    return QApplication::style()->standardIcon(standard).pixmap(16, 16);
}
