#pragma once
// What the Find and the Find and Replace windows are alike to the application: modeless, bound to
// one scope (the strategy's charts, or one subroutine), brought to the top when opened again, and
// gone after Close, Esc or the frame's close button, each of which goes through the window's own
// Close rules. The application hears of the window's end when it hides and again when it is
// deleted, so that it never keeps a window that is on its way out.

#include "application/NxFindWindowSeam.h"
#include "ui/controls/NxLumenDialog.h"

class NxFindDialogBase : public NxLumenDialog, public NxFindWindowSeam {
public:
    ~NxFindDialogBase() override;

    // ---- NxFindWindowSeam ----
    void BringToTop() override;
    bool SearchesSubroutine(int subroutineId) const override;

    // ---- NxLumenDialog ----
    void reject() override { OnCloseButton(); }
    int GetControlHelpId(int) const override { return 0; }

    // The window's Close: saves what the window remembers and leaves, or refuses.
    virtual void OnCloseButton() = 0;

protected:
    // scopeKind 1: the strategy's charts; 2: the subroutine scopeId.
    NxFindDialogBase(int templateId, QWidget* parent, int scopeKind, int scopeId);

    void closeEvent(QCloseEvent* event) override;
    // Hides the window, tells the application and deletes the window later.
    void Leave();
    bool IsClosing() const { return m_bClosing; }

private:
    int m_nScopeKind;
    int m_IdOfScope;
    bool m_bClosing = false;
};
