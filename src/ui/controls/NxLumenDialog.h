#pragma once
// The base of every dialog: remembered place and list column widths (per dialog, under the
// user's settings key "Software\Velkor\Zel Control\Dialogs"), a help topic opened by F1, the
// Help button and the help command, per-control help ids read from the form, a notice when the
// focus moves to another control, the controls locked in Online mode, the turning caption icon
// of live inspection windows and the number display format word. The data exchange routines
// are in NxDataExchange.h.
//
// One class in several files: NxLumenDialog.cpp (construction, buttons, help, focus, icon),
// NxLumenDialogPlaces.cpp (place and column memory).
//
// The shape of a new dialog (its form gives every control a "controlId", the OK, Cancel and
// Help buttons the ids 1, 2 and 57670, and a control with a pop-up help topic a "helpId"):
//
//     class NxDlgEditCount : public NxLumenDialog {
//     public:
//         static constexpr int kTemplateId = 4711;
//         static constexpr int kTopic = 4712;
//         NxDlgEditCount(int32_t count, QWidget* parent)
//             : NxLumenDialog(kTemplateId, parent), m_nCount(count),
//               m_ui(std::make_unique<Ui::NxDlgEditCount>()) {
//             m_ui->setupUi(this);
//             WireStandardButtons();      // 1 OK, 2 Cancel, 57670 Help
//             RememberPlace("Edit Count"); // restored when shown, saved when it ends
//         }
//         int GetHelpTopicId() const override { return kTopic; }
//         void DoDataExchange(NxDataExchange& dx) override {
//             DDX_TextInt(dx, m_ui->countEdit, m_nCount);
//             DDX_Check(dx, m_ui->enabledCheck, m_bEnabled);
//         }
//         int32_t m_nCount;
//         int32_t m_bEnabled = 0;
//     private:
//         std::unique_ptr<Ui::NxDlgEditCount> m_ui;
//     };
//
// Code reaches a control as m_ui->name; control ids serve the forms, tests, help and the
// exchange by id. A dialog that places itself in the middle of its set-up calls
// RestoreWindowPosition in OnInitDialog and SaveWindowPosition in OnDestroy instead.
//
// Connections. A dialog that connects to a sender living longer than itself (qApp, the
// document, the debugger) keeps the QMetaObject::Connection and drops it first thing in its own
// destructor. Qt drops connections only in ~QObject, after the dialog's own parts and then its
// children are gone; a signal sent in between (the focus moving while the children are deleted)
// would reach a half-destroyed dialog. Signals of the dialog's own controls go straight to member
// functions. Events are dispatched from inside a handler only through NxEventPump, which holds
// back what would start another long operation meanwhile.

#include "core/NxCommandIds.h"
#include "core/NxFileName.h"
#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "debugger/engine/NxInspectDialogSeam.h"
#include "ui/controls/NxDataExchange.h"

#include <QDialog>
#include <QRect>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class NxLumenDialog : public QDialog, public NxInspectDialogSeam {
public:
    // The key of the remembered places and column widths.
    static constexpr const char* kDialogsKey = "Software\\Velkor\\Zel Control\\Dialogs";
    // The help command that opens one topic.
    static constexpr unsigned kHelpContext = 1;
    // The ids of the buttons every form names alike.
    static constexpr int kOkId = 1;
    static constexpr int kCancelId = 2;
    static constexpr int kHelpId = NxCommandId::kHelp;
    // The form property that gives a control its pop-up help number (GetControlHelpId).
    static constexpr const char* kHelpIdProperty = "helpId";

    NxLumenDialog(int templateId, QWidget* parent);
    ~NxLumenDialog() override;

    int GetTemplateId() const { return m_nTemplateId; }

    // ---- What the debugger engine asks of an inspection dialog ----
    QObject* GetWindow() override { return this; }
    int GetInspectedItemId() const override { return m_nInspectedItemId; }

    // The inspection fields the debugger's poll reads (m_InspectMask, m_strInspectName, ...)
    // are the seam's.
    int32_t m_nInspectedItemId = -1;
    // Controls disabled by DisableLockedControls (filled in Online mode).
    std::vector<int> m_LockedControls;
    // The live flag is the seam's m_bWantsValues: 1 while the dialog wants the debugger's next values.
    // 0x1 integers in hexadecimal, 0x2 strings as hexadecimal bytes, 0x4 integers in binary.
    uint32_t m_nDisplayFormat = 0;

    // ---- Operations derived dialogs override ----
    // Before the dialog first shows: the base exchanges the fields into the controls, sets the
    // program icon and remembers the place as the initial one.
    virtual void OnInitDialog();
    // When the dialog ends (accepted, cancelled or closed): the place to save what it remembers.
    virtual void OnDestroy() {}
    // OK: the fields are read back; the dialog closes only when they all read.
    virtual void OnOK();
    virtual void DoDataExchange(NxDataExchange&) {}
    virtual int GetHelpTopicId() const { return 0; }
    // The pop-up help number of the control with the id: its form's "helpId"; 0 when none.
    virtual int GetControlHelpId(int controlId) const;
    virtual void OnFocusControlChanged(int) {}
    // The focus went from a control of the dialog to another window, or to none. Answer true
    // to forget that control, so that its next focus is reported again.
    virtual bool OnFocusLeftDialog() { return false; }
    // The help command (F1, the Help button): opens GetHelpTopicId's topic; 0 opens nothing
    // and answers 0, else 1.
    virtual int OnCommandHelp();
    // F1 with the focus on a control (null: none): the dialog's topic.
    virtual void OnHelpRequest(QWidget* control);
    virtual void SetDisplayFormat(uint32_t) {}

    // Connects the form's buttons 1 (OK: accept), 2 (Cancel: reject) and 57670 (Help: the dialog's
    // topic, also where OnCommandHelp opens another); ids it lacks are skipped. Once, after setupUi.
    void WireStandardButtons();
    // The dialog's place is remembered under the name: restored right after OnInitDialog (at
    // the default place while Ctrl is held), saved when the dialog ends, before OnDestroy.
    void RememberPlace(const NxLumenString& valueName);

    // Runs the data exchange; false when a field did not read (its balloon shows then).
    bool UpdateData(bool saveAndValidate);

    // ---- Place and column memory (NxLumenDialogPlaces.cpp) ----
    void RestoreWindowPosition(const NxLumenString& valueName, bool cascade);
    // The place given, or the dialog's own when null; false only when it could not be written.
    bool SaveWindowPosition(const NxLumenString& valueName, const QRect* rect = nullptr);
    bool ReadWindowPosition(const NxLumenString& valueName, int* left, int* top, int* right, int* bottom);
    // Moves a dialog window, and shrinks it when it must, so that it and its frame lie in the
    // free area of its screen: a place remembered on a larger screen or at another scale factor
    // stays reachable. RestoreWindowPosition does it; a dialog that places itself calls it.
    void KeepOnScreen();
    // List kinds 0 to 3 name the list controls of the program; each is a view with a header.
    bool SaveListColumnWidths(int controlId, const NxLumenString& valueName, int listKind);
    bool RestoreListColumnWidths(int controlId, const NxLumenString& valueName, int listKind);

    // ---- Other operations ----
    void DisableLockedControls();
    // The next frame of the turning caption icon.
    void AnimateTitleIcon();
    // The resource id of the caption icon showing; 0 before OnInitDialog.
    int GetTitleIconId() const { return m_nTitleIconId; }
    // Handles every event waiting, then returns (NxEventPump: what would start another long
    // operation waits until the pump ended).
    void PumpMessages();

    int GetFocusControlId() const { return m_nFocusControlId; }
    bool WasRecentred() const { return m_bRecentred; }
    const QRect& GetInitialRect() const { return m_rectInitial; }

    void accept() override { OnOK(); }
    void done(int result) override;

protected:
    // Runs OnInitDialog unless it ran: at the first show, or earlier for a modeless dialog
    // that is made hidden.
    void InitDialog();
    // Whether Ctrl is held (a dialog then opens at its default place).
    virtual bool IsControlKeyDown() const;
    // The height of a window caption.
    int CaptionHeight() const;

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnApplicationFocusChanged(QWidget* now);
    // The dialog's rectangle in screen coordinates.
    QRect ScreenRect() const;

    int m_nTemplateId;
    // The value name of the remembered place; empty: the dialog keeps its place itself.
    NxLumenString m_strPlaceName;
    // qApp's focusChanged: dropped in the destructor.
    QMetaObject::Connection m_focusConnection;
    int32_t m_nFocusControlId = -1;
    int m_nTitleIconIndex = 0;
    int m_nTitleIconId = 0;
    bool m_bIconsLoaded = false;
    QRect m_rectInitial;
    bool m_bRecentred = false;
    bool m_bInitDone = false;
    bool m_bDestroyed = false;
};
