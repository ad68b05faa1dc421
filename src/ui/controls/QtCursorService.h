#pragma once
// The wait cursor of the user interface: the application's override cursor while an
// operation's NxWaitCursor lives. A modal window that opens meanwhile (a message box, a
// question, a file dialog) gets the arrow back until it closes, since the user points and
// clicks there.

#include "core/CursorService.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

class QtCursorService : public QObject, public CursorService {
public:
    ~QtCursorService() override;

protected:
    void ShowWaitCursor(bool show) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Gives the arrow back to every modal window that still has it.
    void ReleaseModalWindows();

    // The modal windows shown under the wait cursor, each with an arrow on the cursor stack.
    std::vector<QPointer<QWidget>> m_modalWindows;
    bool m_bShowing = false;
};
