#pragma once
// The base of the live inspection windows of Debug mode: a modeless dialog that keeps its own
// copy of the item, registers with the strategy's debugger engine and handles the records the
// engine posts (WM_DEBUG_INSPECT_VALUES), one at a time.
//
// The protocol. The engine serves a registered window only while it wants values
// (m_bWantsValues); posting a record clears the flag and FinishRecord sets it again, so at most
// one record is on its way. A message without a record means no more values follow: the window
// closes. Pausing (SetScanning(false)) unregisters, then frees every record still queued, so a
// refresh cannot overwrite what the user types; resuming registers again. Closing stops
// scanning the same way and the window deletes itself.
//
// Threads. The engine's thread reads the inspection fields, which the window fills before it
// registers and changes only while it is unregistered or inside its own record handler, and
// asks GetWindow, GetInspectedItemId and IsMinimized: they answer from fields the window
// publishes (the minimised state is an atomic copy kept by changeEvent), never from the widget.
// The window's object lives until UnregisterInspectDialog has returned.

#include "core/uihooks/NxInspectionWindow.h"
#include "ui/controls/NxLumenDialog.h"

#include <atomic>
#include <memory>

class NxButtonXP;
class NxDebugDude;
class NxDebugRecord;
class NxLumenItem;
class QActionGroup;
class QLineEdit;
class QMenu;

class NxLiveInspectDialog : public NxLumenDialog, public NxInspectionWindow {
public:
    ~NxLiveInspectDialog() override;

    bool IsMinimized() const override { return m_bMinimized.load(); }
    bool IsScanning() const { return m_bScanning; }
    // The window's copy of the item.
    const NxLumenItem& Item() const { return *m_pItem; }
    // Chooses a display format command (NxDisplayFormat::kDecimal ... kHexBytes) as the MODE
    // menu does.
    void ChooseDisplayFormat(int command);
    void SetDisplayFormat(uint32_t flags) override;
    QMenu* ModeMenu() const { return m_pModeMenu; }
    // Whether the open strategy is in Debug mode with its engine (live windows open only then).
    static bool IsDebugging() { return Engine() != nullptr; }
    // Closes every live window, whether registered with the engine or paused (the end of Debug
    // mode: the engine's own farewell reaches only the registered ones).
    static void CloseAllWindows();

protected:
    // placeName: the settings value under which the window keeps its place; null: the window
    // keeps none.
    NxLiveInspectDialog(int templateId, const NxLumenItem& item, const char* placeName);
    // A window without an item of its own (it fills the inspection fields itself).
    NxLiveInspectDialog(int templateId, const char* placeName);

    // The caption base (the item's name in double quotes) and the inspection fields from the
    // item; call from the derived constructor before the window registers.
    void SetUpInspection(const NxLumenItem& item);
    // Restores the place (cascading) and turns the caption icon once; the derived
    // OnInitDialog calls it first.
    void OnInitDialog() override;
    // Saves the place and stops scanning; derived windows run it last.
    void OnDestroy() override;

    // Scanning: registered, caption " (scanning)". Not scanning: unregistered, the queued
    // records freed, caption " (NOT SCANNING)".
    virtual void SetScanning(bool on);
    // A record of the engine, owned from now on.
    virtual void OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t lParam) = 0;
    // The end of every handled record: the icon turns and the window wants the next one.
    void FinishRecord();
    // The engine of the open strategy; null outside Debug mode.
    static NxDebugDude* Engine();

    // ---- Chart context of items local to a subroutine ----
    bool IsLocal() const { return m_nInspectScope < -1; }
    // Shows the context in the chart field: global items need none (true); a chart id of 0 or
    // above shows the chart's name (true); -1 shows "No chart context" (false: no values).
    bool ShowChartContext(QLineEdit* chartField, int32_t chartId, int32_t isGlobal);
    // The name of the subroutine that owns the item; empty for other items.
    NxLumenString SubroutineName() const;

    // ---- MODE ----
    // Attaches the display-format menu to the button: integer formats, or string formats.
    void AttachModeMenu(NxButtonXP* button, bool strings);
    // The command of the current format for the menu attached.
    int CurrentFormatCommand() const;
    // After the format changed (command stored, button text and check set).
    virtual void OnDisplayFormatChanged() {}

    // Opens the window of the item with that name among the kinds: a chart in its chart window
    // (activated, or opened, and restored when minimised), any other item through its Inspect.
    // A name or kind that is empty, or an item not found, opens nothing.
    static void OpenTargetWindow(const NxLumenString& name, const NxTypeMask& kinds);

    // ---- Watch and More Info ----
    // Add Watch Entry for the item, modal, with no window chosen; the windows that add straight
    // to the only open watch window override it.
    virtual void OnAddWatch();
    // The item's details in a balloon at the link.
    void OnMoreInfo(QWidget* link);

    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The focus left for another window or none: to the windows' focus rules that is a control
    // that is neither a value field nor Apply (id 0), so a paused window resumes.
    bool OnFocusLeftDialog() override;

    std::unique_ptr<NxLumenItem> m_pItem;
    QString m_strCaptionBase;
    bool m_bRepaintAll = true;
    // False: the caption stays as the window set it, scanning or not.
    bool m_bCaptionShowsScanning = true;

private:
    void StopScanning();
    void UpdateCaption();

    const char* m_pPlaceName;
    bool m_bScanning = false;
    bool m_bRegistered = false;
    bool m_bClosed = false;
    std::atomic<bool> m_bMinimized{false};
    NxButtonXP* m_pModeButton = nullptr;
    QMenu* m_pModeMenu = nullptr;
    QActionGroup* m_pModeGroup = nullptr;
    bool m_bStringModes = false;
};
