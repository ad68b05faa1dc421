/*
 * Answers both theme questions from one test of the application style's name, so they agree for
 * any given style.
 */
#include "ui/controls/NxThemeHelper.h"

#include <QApplication>
#include <QStyle>

namespace {

bool RunningStyleIsThemed() {
    // QApplication::style() belongs to a widget application; with a core application or none the
    // answer is false.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QStyle* style = QApplication::style();
    return style && style->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
}

} // namespace

bool NxThemeHelper::IsAppThemed() {
    return RunningStyleIsThemed();
}

bool NxThemeHelper::IsThemeActive() {
    return RunningStyleIsThemed();
}

bool NxThemeHelper::IsThemingAvailable() {
    return IsAppThemed() && IsThemeActive();
}
