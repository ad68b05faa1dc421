/*
 * The close button, Esc and the frame's close all meet in OnCloseButton, which the derived class
 * defines; Leave then hides the window at once and puts off its deletion.
 */
#include "ui/reports/NxFindDialogBase.h"

#include "application/NxLumenApp.h"

#include <QCloseEvent>

NxFindDialogBase::NxFindDialogBase(int templateId, QWidget* parent, int scopeKind, int scopeId)
    : NxLumenDialog(templateId, parent), m_nScopeKind(scopeKind), m_IdOfScope(scopeId) {
    setModal(false);
}

NxFindDialogBase::~NxFindDialogBase() {
    if (NxLumenApp* app = NxGetApp())
        app->OnFindWindowClosed(this);
}

void NxFindDialogBase::BringToTop() {
    show();
    raise();
    activateWindow();
}

bool NxFindDialogBase::SearchesSubroutine(int subroutineId) const {
    return m_nScopeKind == 2 && m_IdOfScope == subroutineId;
}

void NxFindDialogBase::Leave() {
    m_bClosing = true;
    if (NxLumenApp* app = NxGetApp())
        app->OnFindWindowClosed(this);
    hide();
    // Deletion waits for the event loop, since Leave can run inside one of the window's own
    // handlers.
    deleteLater();
}

void NxFindDialogBase::closeEvent(QCloseEvent* event) {
    // The frame's close button closes as Close does, under the same rules.
    event->ignore();
    // The event was ignored first, so a refusal here leaves the window open.
    OnCloseButton();
}
