#pragma once
// The base of every dialog: remembered place and list column widths (per dialog, under the
// user's settings key "Software\Velkor\Zel Control\Dialogs"), a help topic opened by F1, the
// Help button and the help command, a notice when the focus moves to another control, the
// controls locked in Online mode, the turning caption icon of live inspection windows, the
// number display format word, and the data exchange routines that report a number that does
// not read as a balloon at its field.
//
// One class in several files: NxLumenDialog.cpp (construction, help, focus, icon),
// NxLumenDialogPlaces.cpp (place and column memory), NxLumenDialogExchange.cpp (data exchange).
//
// Derived dialogs restore their place in OnInitDialog (after the base's) and save it in
// OnDestroy; the base does neither by itself.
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

#include <QDialog>
#include <QRect>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class NxLumenDialog;

// One data exchange between a dialog's controls and its fields (DoDataExchange).
struct NxDataExchange {
    NxLumenDialog* m_pDlgWnd = nullptr;
    bool m_bSaveAndValidate = false; // true: controls -> fields; false: fields -> controls
    bool m_bFailed = false;          // a field did not read; the rest of the exchange is skipped
};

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
    virtual int GetControlHelpId(int) const { return 0; }
    virtual void OnFocusControlChanged(int) {}
    // The help command (F1, the Help button): opens GetHelpTopicId's topic; 0 opens nothing
    // and answers 0, else 1.
    virtual int OnCommandHelp();
    // F1 with the focus on a control (null: none): the dialog's topic.
    virtual void OnHelpRequest(QWidget* control);
    virtual void SetDisplayFormat(uint32_t) {}

    // Runs the data exchange; false when a field did not read (its balloon shows then).
    bool UpdateData(bool saveAndValidate);

    // ---- Place and column memory (NxLumenDialogPlaces.cpp) ----
    void RestoreWindowPosition(const NxLumenString& valueName, bool cascade);
    // The place given, or the dialog's own when null; false only when it could not be written.
    bool SaveWindowPosition(const NxLumenString& valueName, const QRect* rect = nullptr);
    bool ReadWindowPosition(const NxLumenString& valueName, int* left, int* top, int* right, int* bottom);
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

// ---- Data exchange routines (NxLumenDialogExchange.cpp) ----
// Each moves one field to or from the text of the control with the id. Loading formats the
// value and sets the text only when it differs; saving reads at most 31 characters, and a text
// that does not read shows the prompt for its kind as a balloon at the control, selects the text,
// gives the control the focus and fails the exchange.
void DDX_TextByte(NxDataExchange& dx, int id, uint8_t& value);
void DDX_TextShort(NxDataExchange& dx, int id, int16_t& value);
void DDX_TextWord(NxDataExchange& dx, int id, uint16_t& value);
void DDX_TextInt(NxDataExchange& dx, int id, int32_t& value);
void DDX_TextUInt(NxDataExchange& dx, int id, uint32_t& value);
void DDX_TextLong(NxDataExchange& dx, int id, int32_t& value);
void DDX_TextDWord(NxDataExchange& dx, int id, uint32_t& value);
void DDX_TextFloat(NxDataExchange& dx, int id, float& value);
void DDX_TextDouble(NxDataExchange& dx, int id, double& value);
void DDX_TextString(NxDataExchange& dx, int id, std::string& value);
// The text cut to size - 1 characters and terminated.
void DDX_TextBuffer(NxDataExchange& dx, int id, char* buffer, int size);

// The text of a control that shows one (line edits, editable combo boxes, labels, buttons,
// plain text edits), in the program's code page; SetControlText the reverse.
std::string GetControlText(const QWidget* control);
void SetControlText(QWidget* control, const std::string& text);
