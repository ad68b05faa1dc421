/*
 * Carries out the strategy's requests for user interface. Most functions build a modal dialog on
 * the stack, owned by NxDialogOwner(), run it and turn the outcome into an int; the others act on
 * the main window or the open strategy's frame, or forward the call. Where a result is copied out
 * of a dialog, this happens only after acceptance, so a cancelled call leaves the caller's
 * variable as it was. Windows are looked up afresh on each call through MainFrame() and
 * StrategyFrame(), and a missing one makes the call do nothing or return false.
 */
#include "ui/hooks/QtStrategyUiHooks.h"

#include "application/NxLumenApp.h"
#include "platform/docview/NxFrame.h"
#include "platform/docview/NxView.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxNativePath.h"
#include "ui/blocks/NxScriptEditorList.h"
#include "ui/controls/CAboutDlg.h"
#include "ui/controls/NxDialogOwner.h"
#include "ui/debug/NxDlgConfigVintraCntlr.h"
#include "ui/debug/NxDlgErrorLookup.h"
#include "ui/flowchart/NxDlgChartOpen.h"
#include "ui/frame/CMainFrame.h"
#include "ui/iounits/NxDlgConfigureER.h"
#include "ui/iounits/NxDlgConfigureMOMO.h"
#include "ui/iounits/NxDlgConfigurePID.h"
#include "ui/iounits/NxDlgPidControlOptions.h"
#include "ui/iounits/QtIoUiHooks.h"
#include "ui/options/NxStrategyOptionsSheets.h"
#include "ui/reports/NxDlgPrintDatabase.h"
#include "ui/tree/NxStrategyFrame.h"
#include "ui/variables/NxDlgEditEventReaction.h"
#include "ui/variables/NxDlgEditPID.h"
#include "ui/variables/NxDlgEditPID2.h"
#include "ui/variables/NxDlgEventReactionGroup.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUrl>

namespace {

// Null without an application object, and also when its main frame is not a CMainFrame, so callers
// have to test the result.
CMainFrame* MainFrame() {
    NxLumenApp* app = NxGetApp();
    return app ? dynamic_cast<CMainFrame*>(app->GetMainFrame()) : nullptr;
}

// The frame of the open strategy's first view; null without one.
NxFrame* StrategyFrame() {
    NxLumenApp* app = NxGetApp();
    CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    // The emptiness test has to come before front(), which is undefined on an empty container.
    if (!strategy || strategy->GetViews().empty())
        return nullptr;
    return strategy->GetViews().front()->GetParentFrame();
}

// Runs a PID loop editor of the class on the edit; the stored loop's id on OK.
template <class Editor> int RunPidEditor(NxPidLoopEdit edit, int& resultId) {
    // The dialog starts from the edit, and the loop id is read back through GetEdit(): a new loop
    // goes in with -1, so the caller cannot know its id beforehand.
    Editor dialog(edit, NxDialogOwner());
    if (dialog.exec() != QDialog::Accepted)
        return 2;
    resultId = dialog.GetEdit().m_nLoopId;
    return 1;
}

// Builds the starting data for both PID editors. A nonzero addMode discards loopId: addMode 1 with
// loopId 7 gives -1, addMode 0 with loopId 7 gives 7.
NxPidLoopEdit PidLoopEdit(int addMode, int unitId, int pidIndex, int loopId, NxIoUnitChangeNotify* notify) {
    NxPidLoopEdit edit;
    edit.m_bNew = addMode;
    edit.m_nUnitId = unitId;
    // The cast keeps only the low eight bits, so the index must lie in 0 to 255; 256 would become
    // 0.
    edit.m_byPIDIndex = static_cast<uint8_t>(pidIndex);
    edit.m_nLoopId = addMode ? -1 : loopId;
    edit.m_pNotify = notify;
    return edit;
}

} // namespace

// Differs from RunEditPid2Dialog() only in the editor class; a change to the two shared helpers
// affects both forms.
int QtStrategyUiHooks::RunEditPidDialog(int addMode, int unitId, int pidIndex, int loopId, int& resultId,
                                        NxIoUnitChangeNotify* notify) {
    return RunPidEditor<NxDlgEditPID>(PidLoopEdit(addMode, unitId, pidIndex, loopId, notify), resultId);
}

int QtStrategyUiHooks::RunEditEventReactionDialog(int mode, int unitId, int position, int itemId,
                                                  int& resultId, NxIoUnitChangeNotify* notify) {
    // A nonzero mode adds an item: itemId is then ignored and -1 goes in, as for a new PID loop.
    // The position is cut to eight bits in the same way.
    NxEventReactionEdit edit;
    edit.m_bNew = mode;
    edit.m_nUnitId = unitId;
    edit.m_byNumber = static_cast<uint8_t>(position);
    edit.m_nItemId = mode ? -1 : itemId;
    edit.m_pNotify = notify;
    NxDlgEditEventReaction dialog(edit, NxDialogOwner());
    if (dialog.exec() != QDialog::Accepted)
        return 2;
    resultId = dialog.GetEdit().m_nItemId;
    return 1;
}

int QtStrategyUiHooks::RunEventReactionGroupDialog(int unitId, int selectedNumber,
                                                   NxIoUnitChangeNotify* notify) {
    NxDlgEventReactionGroup dialog(unitId, selectedNumber, notify, NxDialogOwner());
    dialog.exec();
    // The result of exec() plays no part: the answer is 1 whenever the dialog counts itself
    // modified, even if it was closed without being accepted.
    return dialog.IsModified() ? 1 : 2;
}

int QtStrategyUiHooks::RunPidControlOptionsDialog(uint16_t& toManual, uint16_t& toAuto) {
    // The dialog receives the addresses of the caller's two words, so nothing is copied back here
    // after OK.
    NxDlgPidControlOptions dialog(&toManual, &toAuto, NxDialogOwner());
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}

int QtStrategyUiHooks::RunConfigurePidDialog(int unitId, int loopId) {
    NxDlgConfigurePID dialog(NxDialogOwner(), unitId, loopId);
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}

int QtStrategyUiHooks::RunConfigureEventReactionsDialog(int unitId, int reactionId) {
    NxDlgConfigureER dialog(NxDialogOwner(), unitId, reactionId);
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}

int QtStrategyUiHooks::RunConfigureMomoDialog(uint32_t& masks, int unitId, int eventSide) {
    // The low half goes to words[0] and the high half to words[1]: masks 0x00030001 become 0x0001
    // and 0x0003. The dialog edits this local array, so masks keep their value on cancel.
    uint16_t words[2] = {static_cast<uint16_t>(masks & 0xFFFF), static_cast<uint16_t>(masks >> 16)};
    NxDlgConfigureMOMO dialog(words, unitId, eventSide, NxDialogOwner());
    if (dialog.exec() != QDialog::Accepted)
        return 2;
    // The high word is widened to 32 unsigned bits before the shift; otherwise it would be
    // promoted to a signed int, and a word of 0x8000 or more would reach the sign bit.
    masks = static_cast<uint32_t>(words[0]) | (static_cast<uint32_t>(words[1]) << 16);
    return 1;
}

int QtStrategyUiHooks::RunEditPid2Dialog(int addMode, int unitId, int pidIndex, int loopId, int& resultId,
                                         NxIoUnitChangeNotify* notify) {
    return RunPidEditor<NxDlgEditPID2>(PidLoopEdit(addMode, unitId, pidIndex, loopId, notify), resultId);
}

void QtStrategyUiHooks::DockStrategyPane(const NxPaneLayout& layout) {
    CMainFrame* window = MainFrame();
    // A dynamic_cast of null gives null, so this one test covers a missing strategy, a frame of
    // another class and a missing main window.
    if (auto* frame = dynamic_cast<NxStrategyFrame*>(StrategyFrame()); frame && window)
        frame->DockPane(*window, layout);
}

bool QtStrategyUiHooks::GetWorkspacePaneLayout(NxPaneLayout& layout) {
    const auto* frame = dynamic_cast<NxStrategyFrame*>(StrategyFrame());
    return frame && frame->GetPaneLayout(layout);
}

int QtStrategyUiHooks::RunStrategyOptionsSheet(NxStrategyOptionsPages& pages) {
    // The leading :: selects the free function; without it the name would find this member and the
    // call would recurse without end.
    return ::RunStrategyOptionsSheet(pages);
}

bool QtStrategyUiHooks::GetStrategyFramePlacement(NxWindowPlacement& placement) {
    NxFrame* frame = StrategyFrame();
    if (!frame)
        return false;
    placement = frame->GetWindowPlacement();
    return true;
}

bool QtStrategyUiHooks::IsAnyChildMaximized() {
    CMainFrame* frame = MainFrame();
    if (!frame)
        return false;
    // Looks at every subwindow of the main window, not just the strategy's; with none open the
    // answer is false.
    for (QMdiSubWindow* window : frame->GetMdiArea().subWindowList())
        if (window->isMaximized())
            return true;
    return false;
}

void QtStrategyUiHooks::ApplyStrategyFramePlacement(const NxWindowPlacement& placement) {
    if (NxFrame* frame = StrategyFrame())
        frame->SetWindowPlacement(placement);
}

void QtStrategyUiHooks::SetMainWindowTitle(const std::string& title) {
    if (CMainFrame* frame = MainFrame())
        frame->setWindowTitle(NxCodePage::ToQString(title));
}

void QtStrategyUiHooks::SetStrategyTabLabel(const std::string& label) {
    CMainFrame* frame = MainFrame();
    // An empty list stands in for a missing main window, so the single test below covers that case
    // and a window without children.
    const QList<QMdiSubWindow*> windows =
        frame ? frame->GetMdiArea().subWindowList() : QList<QMdiSubWindow*>();
    // subWindowList() is in creation order by default, so the label goes to the oldest subwindow
    // still open.
    if (!windows.isEmpty())
        windows.front()->setWindowTitle(NxCodePage::ToQString(label));
}

int QtStrategyUiHooks::RunSubroutineOptionsSheet(NxStrategyOptionsPages& pages,
                                                 const NxLumenString& confirm) {
    return ::RunSubroutineOptionsSheet(pages, confirm);
}

// ---- Application commands ----

bool QtStrategyUiHooks::IsDeveloperKeyHeld() {
    // keyboardModifiers() would give the state as of the last input event processed; the query
    // asks the system instead. Other modifiers held together with Shift do not matter.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool QtStrategyUiHooks::IsControlKeyHeld() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void QtStrategyUiHooks::OpenInTextEditor(const std::string& path) {
    // The desktop's handler of the file gets the path as a URL: no command line is built.
    QDesktopServices::openUrl(QUrl::fromLocalFile(NxNativePath::FromModelPath(path)));
}

int QtStrategyUiHooks::RunAboutBox() {
    CAboutDlg dialog(NxDialogOwner());
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}

int QtStrategyUiHooks::RunConfigureEnginesDialog(NxControllerListEdit& edit,
                                                 const NxVintraController* preselected) {
    NxDlgConfigVintraCntlr dialog(NxDialogOwner(), edit, preselected);
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}

int QtStrategyUiHooks::RunConfigureIoDialog() {
    return RunConfigureIoUnitsDialog(-1);
}

int QtStrategyUiHooks::RunErrorLookupDialog() {
    NxDlgErrorLookup dialog(NxDialogOwner());
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}

int QtStrategyUiHooks::RunOpenChartDialog(std::vector<std::string>& names) {
    NxDlgChartOpen dialog(NxDialogOwner());
    if (dialog.exec() != QDialog::Accepted)
        return 2;
    // The caller's list is replaced as a whole, not appended to.
    names = dialog.m_arrChartNames;
    return 1;
}

void QtStrategyUiHooks::ConfigureSubroutineVariables(const NxTypeMask& initialKind, int selected, int mode,
                                                     int subroutineId) {
    // Goes through the application's own variables hooks instead of building a dialog here;
    // without an application core the call does nothing.
    if (NxAppCore* app = NxGetAppCore())
        app->GetUiHooks().Variables().RunConfigureVariablesDialog(initialKind, selected, mode, subroutineId);
}

void QtStrategyUiHooks::DestroyAllScriptEditors() {
    NxScriptEditorList::CloseAll();
}

int QtStrategyUiHooks::CountOpenScriptEditors() {
    return NxScriptEditorList::Count();
}

// A subroutine's database report asks the report's dialog in its own context.
int QtStrategyUiHooks::ChooseDatabaseReport(int mode, NxDatabaseReportChoices& choices) {
    NxDlgPrintDatabase dialog(mode, NxDialogOwner());
    // Cancel gives 0 here, not the 2 of the other dialogs in these hooks, so a caller must not
    // test for 2.
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    choices = dialog.m_Choices;
    return 1;
}
