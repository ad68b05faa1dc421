#pragma once
// "Edit Event/Reaction" (template 1051): adds an event/reaction to an I/O unit of the legacy
// families or changes one. The event and reaction types come from the definitions of the unit's
// family; each chosen definition decides which rows show: an item of the unit (a point, a PID
// loop, an event/reaction or a group), a value, a value type, a pair of must-on/must-off channel
// masks (shown in decimal, hexadecimal or binary and edited in the mask dialog) and, for the
// reaction, an endpoint. It offers to create an item that is typed but missing. OK checks the
// fields against their definitions' ranges and hands the working item to
// ApplyEventReactionEdit, which stores it.

#include "items/events/NxEventReactionEdit.h"
#include "ui/controls/NxLumenDialog.h"
#include "ui/variables/NxPidDialogSupport.h"

#include <memory>
#include <string>
#include <vector>

class NxEventDefinition;
class NxReactionDefinition;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

namespace Ui {
class NxDlgEditEventReaction;
}

class NxDlgEditEventReaction : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 1051;
    static constexpr int kHelpTopic = 8501;

    static constexpr int kNameId = 1951;
    static constexpr int kDescriptionId = 1952;
    static constexpr int kScanYesId = 1974;
    static constexpr int kScanNoId = 1975;
    static constexpr int kInterruptYesId = 1976;
    static constexpr int kInterruptNoId = 1977;
    static constexpr int kEventTypeId = 1956;
    static constexpr int kEventItemLabelId = 1957;
    static constexpr int kEventItemId = 1958;
    static constexpr int kEventOnMaskId = 1959;
    static constexpr int kEventMaskButtonId = 1978;
    static constexpr int kEventValueLabelId = 1960;
    static constexpr int kEventValueId = 1961;
    static constexpr int kEventOffMaskId = 1962;
    static constexpr int kEventValueTypeLabelId = 1963;
    static constexpr int kEventValueTypeId = 1964;
    static constexpr int kReactionTypeId = 1965;
    static constexpr int kReactionItemLabelId = 1966;
    static constexpr int kReactionItemId = 1967;
    static constexpr int kReactionOnMaskId = 1968;
    static constexpr int kReactionMaskButtonId = 1979;
    static constexpr int kReactionValueLabelId = 1969;
    static constexpr int kReactionValueId = 1970;
    static constexpr int kReactionOffMaskId = 1971;
    static constexpr int kReactionValueTypeId = 1980;
    static constexpr int kEndpointLabelId = 1972;
    static constexpr int kEndpointId = 1973;
    static constexpr int kEnableId = 1955;
    static constexpr int kEventRadixId = 1981;    // decimal; hexadecimal and binary follow
    static constexpr int kReactionRadixId = 1984; // decimal; hexadecimal and binary follow

    explicit NxDlgEditEventReaction(const NxEventReactionEdit& edit, QWidget* parent = nullptr);
    ~NxDlgEditEventReaction() override;

    const NxEventReactionEdit& GetEdit() const { return m_edit; }

    void OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;
    int GetHelpTopicId() const override { return kHelpTopic; }
    // The missing-item check: each item list whose typed name is not listed (letter case
    // ignored) offers to create the item (nothing when the focus goes to Cancel).
    void OnFocusControlChanged(int id) override;

    // A mask shown in the radix (0 decimal, 1 hexadecimal, 2 binary), without leading zeros.
    static std::string MaskText(uint16_t mask, int radix);

private:
    // One side of the item: the event (definition fields of the event) or the reaction.
    struct Side {
        NxTypeMask itemMask;
        std::string itemPrompt;
        int valueKind = -1;
        std::string valuePrompt;
        int hasValueType = 0;
    };
    // The operand and value an event or reaction definition asks for; empty without one.
    template <class Definition> static Side SideOf(const Definition* definition);
    Side EventSide() const;
    Side ReactionSide() const;

    void FillTypeLists(int eventId, int reactionId);
    void OnEventTypeChanged();
    void OnReactionTypeChanged();
    void ShowItemRow(const Side& side, QLabel* label, QComboBox* items, QLineEdit* onMask, bool eventSide,
                     std::vector<NxPidListEntry>& entries);
    void FillItemList(QComboBox* list, const NxTypeMask& itemMask, std::vector<NxPidListEntry>& entries);
    void ShowMasks();
    void OnEventRadix(int radix);
    void OnReactionRadix(int radix);
    void OnConfigureEventMask();
    void OnConfigureReactionMask();
    void LoadStoredItem();

    bool CheckMissingItems(int focusId);
    bool OfferToCreateItem(QComboBox* list, const NxTypeMask& itemMask);
    // Reads the controls into the working item; false after a refusal (its balloon shows).
    bool ReadControls(NxEventReaction& item);
    // The side's item id from its list (-1 without an item mask); false with its balloon.
    bool ReadItem(QComboBox* list, const std::vector<NxPidListEntry>& entries, const Side& side,
                  int messageId, int& id);
    // A value of the kind from the field; the float range is low..high.
    bool ReadValue(QLineEdit* field, int kind, uint32_t masks, float low, float high, uint32_t& value);
    // The float range of a value naming the item of the mask; false (no message) when the
    // value is not read or the range cannot be found, with refused set after a balloon.
    bool FloatRange(const NxTypeMask& itemMask, int itemId, float& low, float& high);
    bool Refuse(QWidget* control, const std::string& text);

    std::unique_ptr<Ui::NxDlgEditEventReaction> m_ui;
    NxEventReactionEdit m_edit;
    int m_nPair = -1;
    int m_nSecurity = 0;
    const NxEventDefinition* m_pEventDefinition = nullptr;
    const NxReactionDefinition* m_pReactionDefinition = nullptr;
    uint32_t m_dwEventMasks = 0;
    uint32_t m_dwReactionMasks = 0;
    int m_nEventRadix = 0;
    int m_nReactionRadix = 0;
    QButtonGroup* m_pScanGroup = nullptr;
    QButtonGroup* m_pInterruptGroup = nullptr;
    std::vector<NxPidListEntry> m_EventItems;
    std::vector<NxPidListEntry> m_ReactionItems;
};
