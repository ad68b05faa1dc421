#pragma once
// The base of the two live PID loop views (the one-page view of the older units, the tabbed view
// of the newer ones): what they do alike around the loop's value record. Focus in a value field
// pauses the refresh and keeps each editable field's text, so Apply sends only what the user
// changed; an edit or a spin turns its field magenta and enables Apply; the focus going to any
// other control but Apply resumes. The forms differ, so each view hands over the controls both
// have and says which of its fields are value fields.

#include "ui/inspect/NxLiveInspectDialog.h"
#include "ui/inspect/NxPidViewSupport.h"

#include <map>
#include <memory>
#include <vector>

class NxDlgViewPidPlot;
class NxPidLoop;
class NxUpDownControl;
class QLineEdit;
class QPushButton;

class NxPidViewDialog : public NxLiveInspectDialog {
public:
    static constexpr int kApplyId = 3730;
    static constexpr int kNameId = 3701;
    static constexpr int kErrorId = 3705;
    static constexpr int kCommId = 3707;
    static constexpr int kCommSpinId = 3428;
    static constexpr const char* kPlaceName = "View PID";
    static constexpr const char* kDashes = "-------------------";

    ~NxPidViewDialog() override;

    virtual void OnApply() = 0;
    // A subroutine parameter is watched as the strategy's loop the call passes: a watch window
    // holds strategy items only, and the parameter's own copy is none.
    void OnAddWatch() override;
    NxDlgViewPidPlot* Plot() const { return m_pPlot; }
    const NxPidView::Record& StoredRecord() const { return m_stored; }

protected:
    // The controls of both forms.
    struct CommonControls {
        QLineEdit* name;
        QLineEdit* error;
        QLineEdit* comm;
        NxUpDownControl* commSpin;
        QPushButton* apply;
        QPushButton* watch;
        QPushButton* close;
    };

    // automaticTextId: the text of a mode that is automatic ("Automatic" on the older units,
    // "Auto" on the newer).
    NxPidViewDialog(int templateId, const NxPidLoop& loop, int automaticTextId);

    // The window of the loop, shown; null outside Debug mode or when the loop a subroutine
    // parameter stands for cannot be found.
    template <class View> static View* OpenShown(const NxPidLoop& loop) {
        if (!IsDebugging())
            return nullptr;
        int strategyLoopId = -1;
        const std::unique_ptr<NxPidLoop> shown = ShownLoop(loop, strategyLoopId);
        if (!shown)
            return nullptr;
        auto* window = new View(*shown);
        static_cast<NxPidViewDialog*>(window)->m_nStrategyLoopId = strategyLoopId;
        window->show();
        return window;
    }
    // What the view shows of the loop: a parameter of a running subroutine (an id below -1) is
    // the loop the chart chosen in the subroutine's window passes, copied under the parameter's
    // name, id and owning document, so its points, ranges and limits are the passed loop's;
    // any other loop is copied as it is. Null, with the message given, when no passed loop is
    // found. strategyLoopId: the id of the strategy's loop shown (the passed one's for a
    // parameter).
    static std::unique_ptr<NxPidLoop> ShownLoop(const NxPidLoop& loop, int& strategyLoopId);

    const NxPidLoop& Loop() const;
    // The strategy's loop the view shows, which what the view saves goes into: the loop itself,
    // or the loop a parameter's chart passed when the view opened.
    int StrategyLoopId() const { return m_nStrategyLoopId; }
    // The form's own controls are set up; the standard buttons, Apply, Add Watch and the
    // communication spin are wired.
    void WireCommonControls(const CommonControls& controls);
    // The first steps of opening: the loop's name, the name and error fields out of the tab
    // order, Apply disabled.
    void ShowCommonControls();
    // Scanning again with every value written anew, the focus on Close (after opening and Apply).
    void ScanFromClose();

    void SetScanning(bool on) override;
    // Focus in a value field pauses; focus elsewhere resumes, but for Apply, which applies.
    void OnFocusControlChanged(int id) override;
    // Whether focus in the control pauses the view.
    virtual bool IsValueField(int id) const = 0;
    // The fields whose text at a pause Apply compares with.
    virtual std::vector<int> EditableFieldIds() const = 0;
    // What a resume forgets of the stored record so that the next record is shown whatever it
    // holds.
    virtual void ForgetShownRecord() = 0;
    void Pause();
    void Resume();
    // Whether the field's text differs from its text at the pause (no text: unchanged).
    bool Changed(const QLineEdit* field) const;

    // Whether a record that changed (or not) is shown: while scanning, when it changed or a
    // refresh is forced.
    bool RefreshDue(bool changed) const { return (changed || m_bForceRefresh) && IsScanning(); }
    // The stored record in the fields; the forced refresh is done.
    void ShowStored();
    // The error field from the status of the stored record.
    virtual void ShowError();
    virtual void ShowValues() = 0;
    void ShowCommEnable();
    // A mode field and its spin (position 1 manual, 2 automatic), written when the position
    // differs or a refresh is forced.
    void ShowMode(QLineEdit* field, NxUpDownControl* spin, bool& force, bool automatic);
    // The spins moved by the user: the view pauses and the field shows the choice until Apply.
    // force: the mode's force flag, set; null for a mode without one.
    void OnCommSpin(int position);
    void OnModeSpin(QLineEdit* field, bool* force, int position);
    void OnEdited(QLineEdit* field);

    // One field's part of Apply, a value of the unit's record (xval) or of the engine's; false
    // ends Apply. out: the value as applied or, unchanged, as it reads (a text that is no number
    // gives 0); label: the field's name in the range message, null for none.
    bool ApplyField(QLineEdit* field, const char* label, float low, float high, uint64_t bit, bool xval,
                    NxPidView::Changes& changes, float* out = nullptr);
    // The changes to the engine, when there is one.
    void SendChanges(const NxPidView::Changes& changes);

    static QString Text(int id);

    NxDlgViewPidPlot* m_pPlot = nullptr;
    NxPidView::Record m_stored{};
    bool m_bForceRefresh = true;
    bool m_bForceComm = true;
    bool m_bForceModeIval = true;
    bool m_bForceModeXval = true;

private:
    void ShowSpinChoice(QLineEdit* field, const QString& text);

    CommonControls m_controls{};
    const int m_nAutomaticTextId;
    int m_nStrategyLoopId;
    std::map<int, QString> m_editStartTexts;
};
