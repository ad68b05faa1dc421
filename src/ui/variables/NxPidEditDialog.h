#pragma once
// The base of the two "Edit PID Loop" forms (the older kind, the newer kind): what they do alike
// around the working loop. It opens with the add or edit caption, the remembered place and the
// name of a pending item, and locks the form in Online mode; it wires the source, point and mode
// lists to the form's handlers; the focus leaving a point list checks that its typed name names
// a point; OK checks the lists, lets the form read its controls and hands the loop to
// ApplyPidLoopEdit. The forms differ in their fields, so each hands over the controls both have.

#include "items/pid/NxPidLoop.h"
#include "items/pid/NxPidLoopEdit.h"
#include "ui/controls/NxLumenDialog.h"
#include "ui/variables/NxPidDialogSupport.h"

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;

class NxPidEditDialog : public NxLumenDialog {
public:
    static constexpr int kHelpTopic = 7001;

    // The controls both forms have.
    static constexpr int kNameId = 1801;
    static constexpr int kDescriptionId = 1828;
    static constexpr int kInputSourceId = 1802;
    static constexpr int kInputPointId = 1803;
    static constexpr int kInputInitialId = 1806;
    static constexpr int kInputInitialLabelId = 1829;
    static constexpr int kSquareRootId = 1830;
    static constexpr int kInputLowId = 1804;
    static constexpr int kInputHighId = 1805;
    static constexpr int kSetpointSourceId = 1813;
    static constexpr int kSetpointPointId = 1814;
    static constexpr int kSetpointInitialId = 1815;
    static constexpr int kOutputPointId = 1809;
    static constexpr int kLowerClampId = 1810;
    static constexpr int kUpperClampId = 1811;
    static constexpr int kMaxChangeId = 1823;
    static constexpr int kModeId = 1824;
    static constexpr int kScanRateId = 1812;
    static constexpr int kGainId = 1820;
    static constexpr int kTuneIId = 1821;
    static constexpr int kTuneDId = 1822;
    static constexpr int kEnableId = 1825;

    const NxPidLoopEdit& GetEdit() const { return m_edit; }

    void OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;
    int GetHelpTopicId() const override { return kHelpTopic; }
    // The missing-point check: each point list other than the one taking the focus whose typed
    // name is not listed offers to create the point (nothing when the focus goes to Cancel).
    void OnFocusControlChanged(int id) override;

protected:
    // The controls of both forms.
    struct CommonControls {
        QLineEdit* name;
        QLineEdit* description;
        QComboBox* mode;
        QComboBox* inputSource;
        QComboBox* inputPoint;
        QComboBox* setpointSource;
        QComboBox* setpointPoint;
        QComboBox* outputPoint;
    };

    NxPidEditDialog(int templateId, const NxPidLoopEdit& edit, QWidget* parent);

    // The form's own controls are set up: the point lists limit their typing, the standard
    // buttons and the lists' handlers are wired.
    void WireCommonControls(const CommonControls& controls);
    // The stored loop, its values taken as the dialog's; null (the gain 0) when it is not found.
    std::unique_ptr<NxPidLoop> LoadStoredValues();

    // The form's lists, fields and visibility filled from the dialog's values (OnInitDialog,
    // after the caption and the pending item's name).
    virtual void FillControls() = 0;
    // The controls Online mode locks.
    virtual std::vector<int> LockedControlIds() const = 0;

    virtual void OnInputSourceChanged() = 0;
    virtual void OnInputPointChanged() = 0;
    virtual void OnSetpointSourceChanged() = 0;
    virtual void OnSetpointPointChanged() = 0;
    virtual void OnOutputPointChanged() = 0;
    void OnModeChanged();

    NxPidLists::PointLists PointListControls() const;
    // False when the user cancelled an offer.
    bool CheckMissingPoints(int focusId);
    // The offer for one list; false when the user cancelled it.
    virtual bool OfferMissing(QComboBox* list) = 0;
    // The offer of a point for the list's typed name: the answer, the created point's id and the
    // name as typed.
    struct OfferAnswer {
        NxPidLists::Offer answer;
        int createdId;
        std::string typed;
    };
    OfferAnswer AskForMissingPoint(QComboBox* list);

    // Reads the controls into the working loop; false after a refusal (its balloon shows).
    virtual bool ReadControls(NxPidLoop& loop) = 0;
    // The start of ReadControls: the loop's kind, place, name and description; false after the
    // name's refusal.
    bool ReadName(NxPidLoop& loop, const NxTypeMask& kind);
    // A refusal at the control: its balloon, the field's text selected, the focus there.
    bool Refuse(QWidget* control, int messageId);
    bool RefuseText(QWidget* control, const std::string& text);

    NxPidLoopEdit m_edit;
    // The dialog's values: the stored loop's (or a new loop's defaults).
    NxPidLoop m_values;
    int m_nOutputPointId = -1;
    std::vector<NxPidListEntry> m_InputEntries;
    std::vector<NxPidListEntry> m_SetpointEntries;
    std::vector<NxPidListEntry> m_OutputEntries;

private:
    CommonControls m_controls{};
};
