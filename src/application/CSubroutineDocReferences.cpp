/*
 * Saves the subroutine and then regenerates its reference counts, in Configure mode only;
 * otherwise it returns 0.
 */
#include "application/NxLumenApp.h"
#include "charts/CSubroutineDoc.h"
#include "strategy/NxReferenceCounting.h"

int CSubroutineDoc::RegenerateReferences() {
    NxLumenApp* app = NxGetApp();
    if (!app || app->GetMode() != NxAppCore::modeConfigure)
        return 0;
    OnSaveDocument(NxFileName());
    RegenerateReferenceCounts(2, m_Id, 1);
    return 1;
}
