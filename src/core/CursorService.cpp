/*
 * Counts nested waits so that only the outermost one switches the cursor; a guard remembers the
 * service it began on and ends the wait there.
 */
#include "core/CursorService.h"

#include "core/NxAppCore.h"

#include <QCoreApplication>
#include <QThread>

namespace {

bool OnUserInterfaceThread() {
    const QCoreApplication* qtApp = QCoreApplication::instance();
    return !qtApp || QThread::currentThread() == qtApp->thread();
}

} // namespace

void CursorService::BeginWait() {
    if (m_nDepth++ == 0)
        ShowWaitCursor(true);
}

void CursorService::EndWait() {
    // An end without a begin is ignored, so the depth stays at zero.
    if (m_nDepth > 0 && --m_nDepth == 0)
        ShowWaitCursor(false);
}

NxWaitCursor::NxWaitCursor() {
    NxAppCore* app = NxGetAppCore();
    if (!app || !OnUserInterfaceThread())
        return;
    m_pService = &app->GetCursorService();
    m_pService->BeginWait();
}

NxWaitCursor::~NxWaitCursor() {
    if (m_pService)
        m_pService->EndWait();
}
