/*
 * Looks the windows up afresh on each call; a main frame that is not a QWidget counts as no main
 * window.
 */
#include "ui/controls/NxDialogOwner.h"

#include "application/NxLumenApp.h"
#include "application/NxMainFrameSeam.h"

#include <QApplication>
#include <QWidget>

QWidget* NxDialogOwner() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return NxMainWindow();
}

QWidget* NxMainWindow() {
    NxLumenApp* app = NxGetApp();
    return app ? dynamic_cast<QWidget*>(app->GetMainFrame()) : nullptr;
}
