#pragma once
// What the analog and the digital point editor share: the arguments they are made with (add or
// edit mode, unit, channel, point, the module slot's kind and module, a direction fixed by the
// caller), the facts of the point's unit, the direction, the name, description and security
// fields, and the rows both forms have (In/Out, Channel Type, communication, quality indicator,
// public access, the hidden security row): filled from a stored point, set for a new one, copied
// into the point OK builds. What each editor shows beyond that, and the checks of its OK, stay in
// the editor, where the two differ on purpose.

#include "core/NxLumenItem.h"
#include "core/NxOwnedAs.h"
#include "core/NxTypeMask.h"
#include "core/NxTypeMaskWords.h"
#include "items/NxUnitItemCommit.h"
#include "ui/controls/NxLumenDialog.h"
#include "ui/points/NxPointEditorSupport.h"

#include <memory>
#include <string>
#include <utility>

class NxIoPoint;
class NxIoUnit;
class NxTLMChannelDefinition;
class NxTLMModuleDefinition;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
struct NxIoPointEdit;

class NxPointEditorDialog : public NxLumenDialog {
public:
    // The editor's own ids of the shared texts and fields.
    struct Ids {
        int placeName;
        int inputText;
        int outputText;
        int addCaption;
        int editCaption;
        int nameField;
        int descriptionField;
        int securityField;
    };
    // The editor's controls of the shared rows.
    struct Rows {
        QLineEdit* name;
        QComboBox* direction;
        QComboBox* channelType;
        QAbstractButton* defaultNo;
        QAbstractButton* watchdogNo;
        QAbstractButton* watchdogYes;
        QCheckBox* enable;
        QCheckBox* quality;
        QCheckBox* publicAccess;
        QCheckBox* write;
        QLabel* securityLabel;
        QLineEdit* securityEdit;
        QSpinBox* securitySpin;
    };
    // The arguments the editor is made with; the point id is -1 in add mode.
    struct Arguments {
        int addMode;
        int unitId;
        int channel;
        int pointId;
        NxTypeMask kind;
        int moduleId;
        int directionFixed;
    };

    // The stored point's id after OK (-1 before a new point is stored).
    int GetPointId() const { return m_nPointId; }

    void DoDataExchange(NxDataExchange& dx) override;
    void OnDestroy() override;

protected:
    enum Direction { kInput, kOutput };

    NxPointEditorDialog(int templateId, QWidget* parent, const Ids& ids, const Arguments& arguments);

    // The shared rows of a form; both forms name them alike.
    template <class Form> static Rows RowsOf(const Form& form);
    // Once the editor's form is set up: the shared rows and their signals.
    void UseRows(const Rows& rows);

    std::unique_ptr<NxIoUnit> FetchUnit() const;
    // The stored point of the kinds with the editor's point id, or null.
    template <class Point> std::unique_ptr<Point> FetchStoredPoint(const NxTypeMask& kinds) const;
    // An edited point's place (unit and channel), name, description and security.
    void TakeStoredFields(const NxIoPoint& point);
    // The unit's facts for the channel, and the module definition of a newer-family unit.
    void ReadUnit();
    bool HasChannelTypes() const { return m_Unit.IsNewerUnit() || m_Unit.IsRemoteUnit(); }
    // Takes the Channel Type choice as the channel type (newer and remote units) or as the module
    // type; true when it differs from the one chosen before.
    template <class ModuleType> bool TakeChannelTypeChoice(const ModuleType*& moduleType);

    // The application's pending new item (its name proposed for a new point), or null.
    static const NxLumenItem* PendingItem();
    // On the units outside the families with rules of their own, a pending item's kind names the
    // direction of a new point.
    bool PendingItemNamesDirection() const {
        return !m_Unit.HasFeatureBits(NxTypeMaskWords::kUnitsWithChannelDefinitions |
                                          NxTypeMaskWords::kModularUnits,
                                      NxTypeMaskWords::kAllUnitsHigh);
    }
    // A new point takes the pending item's name when the item is of the direction and the unit's
    // position takes it; else the direction moves to the one the position takes. True when it moved.
    bool AdoptPendingItem(const NxLumenItem& pending, bool pendingInput, bool pendingOutput);

    // The caption of the mode and the remembered place.
    void ShowCaptionAndPlace();
    // "Input" and "Output", the direction's entry selected.
    void FillInOut();
    // A new point's rows: default and watchdog off, communication on, the quality indicator as the
    // unit family has it, not public, security 0.
    void ShowNewPointRows();
    // A stored point's rows.
    void ShowPointRows(const NxIoPoint& point);
    // The security row is never shown.
    void HideSecurityRow();
    void OnPublicClicked();

    // ---- OK ----
    // Only in Configure mode (else the dialog closes as cancelled), and with every field read.
    bool ReadyForOk();
    // A point without a name: the message at the Name field.
    bool RefuseEmptyName(int messageId);
    // The message at the Name field, its text selected.
    void RefuseName(int messageId);
    // Communication, quality indicator (on the unit families with one), public access, security.
    void CopyRowsTo(NxIoPoint& point) const;
    // After the model applied the edit: a refused name gets its message, an applied edit closes
    // the dialog with the stored point's id; otherwise the dialog stays open.
    void CloseWhenApplied(NxItemApplyResult result, const NxIoPointEdit& edit,
                          const NxNameRefusalMessages& messages);

    const Ids m_Ids;
    Rows m_Rows{};
    int m_bAddMode;
    int m_nUnitId;
    int m_nChannel;
    int m_nPointId;
    NxTypeMask m_Kind;
    int m_nModuleId;
    int m_bDirectionFixed;

    std::string m_strName;
    std::string m_strDescription;
    int m_nSecurity = 0;

    NxPointUnitFacts m_Unit;
    int m_nDirection = kInput;
    const NxTLMModuleDefinition* m_pTLMModule = nullptr;
    const NxTLMChannelDefinition* m_pChannelType = nullptr;

private:
    std::unique_ptr<NxLumenItem> FetchStoredItem(const NxTypeMask& kinds) const;
};

template <class Point>
std::unique_ptr<Point> NxPointEditorDialog::FetchStoredPoint(const NxTypeMask& kinds) const {
    return NxOwnedAs<Point>(FetchStoredItem(kinds));
}

template <class ModuleType> bool NxPointEditorDialog::TakeChannelTypeChoice(const ModuleType*& moduleType) {
    if (HasChannelTypes()) {
        const auto* type = CurrentComboData<NxTLMChannelDefinition>(*m_Rows.channelType);
        return std::exchange(m_pChannelType, type) != type;
    }
    const auto* type = CurrentComboData<ModuleType>(*m_Rows.channelType);
    return std::exchange(moduleType, type) != type;
}

template <class Form> NxPointEditorDialog::Rows NxPointEditorDialog::RowsOf(const Form& form) {
    return {form.nameEdit,        form.directionCombo,   form.channelTypeCombo, form.defaultNoRadio,
            form.watchdogNoRadio, form.watchdogYesRadio, form.enableCheck,      form.qualityCheck,
            form.publicCheck,     form.writeCheck,       form.securityLabel,    form.securityEdit,
            form.securitySpin};
}
