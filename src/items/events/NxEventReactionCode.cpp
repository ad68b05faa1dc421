// The controller code of an event/reaction: its declaration (pass 1), its definition (pass 2)
// and its array entry (pass 3).

#include "items/events/NxEventReaction.h"

#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "items/NxControllerText.h"
#include "items/NxItemAccess.h"
#include "items/NxLumenVariable.h"
#include "items/events/NxEventReactionGroup.h"
#include "items/events/NxOperandKinds.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileWriter.h"

#include <bit>
#include <string>

namespace {

// Pass-2 flag bits of the event line.
constexpr unsigned kScanOnRunFlag = 0x80;
constexpr unsigned kInterruptFlag = 0x40;
// A value-type selection is written above the value types.
constexpr int kValueTypeSelectionBase = 16;

// The controller text of a value under its value type; false for a type outside -1 to 4.
bool FormatValue(int valueType, uint32_t value, std::string& text) {
    switch (valueType) {
    case -1:
        text = "-1";
        return true;
    case 0:
        text = "0";
        return true;
    case 1:
        text = NxFormat("%lu", value);
        return true;
    case 2:
        text = NxFormat("%ld", static_cast<int32_t>(value));
        return true;
    case 3:
        text = NxFormat("%9.4f", static_cast<double>(std::bit_cast<float>(value)));
        return true;
    case 4:
        text = NxFormat("$%08X", uint32_t{NxEventReaction::MustOnMask(value)} << 16 |
                                     NxEventReaction::MustOffMask(value));
        return true;
    default:
        return false;
    }
}

// The operand text: "0" without operand kinds, else the sigil of the first kind set of the
// order and the operand item's name (looked up with the operand kinds). False when no set is
// met or the item is missing.
bool FormatOperand(const NxTypeMask& operandKinds, NxOperandKinds::Order order, int operandId,
                   std::string& text) {
    if (!operandKinds.IsNonEmpty()) {
        text = "0";
        return true;
    }
    const NxOperandKinds::KindSet* set = NxOperandKinds::FindKindSet(order, operandKinds);
    if (!set)
        return false;
    std::unique_ptr<NxLumenItem> operand = NxItemAccess::FindStrategyItem(operandId, operandKinds);
    if (!operand)
        return false;
    text = set->sigil + operand->GetName();
    return true;
}

} // namespace

int NxEventReaction::WriteControllerCode(NxTextFileWriter& file, int pass) {
    if (!file.IsOpen())
        return 0;
    switch (pass) {
    case NxControllerPass::EventReactionFirstHalf:
        if (!NxControllerText::CheckItemName(m_strName, "event/reaction"))
            return 0;
        return file.Write(NxFormat("%d E/R %%~%s\n", static_cast<int>(m_bySecurity), m_strName.c_str())) ? 1
                                                                                                         : 0;
    case NxControllerPass::Declarations:
        if (!NxControllerText::CheckItemName(m_strName, "event/reaction"))
            return 0;
        return WriteDefinition(file) ? 1 : 0;
    case NxControllerPass::ArrayEntries:
        if (!NxControllerText::CheckItemName(m_strName, "event/reaction"))
            return 0;
        return file.Write(NxFormat(" %%~%s ,\n", m_strName.c_str())) ? 1 : 0;
    default:
        return 1;
    }
}

bool NxEventReaction::WriteDefinition(NxTextFileWriter& file) const {
    // The unit word; the unit's kind chooses the definitions' family.
    int pair = NxDefinitionLists::NoPair;
    {
        std::unique_ptr<NxLumenItem> unit =
            NxItemAccess::FindStrategyItem(m_IdOfIoUnit, NxItemAccess::AllUnits());
        if (!unit)
            return false;
        if (!file.Write(NxFormat("%%%s ", unit->GetName().c_str())))
            return false;
        pair = NxDefinitionLists::PairOfUnitKind(unit->GetTypeMask().GetWord(2));
    }
    NxDefinitionLists* lists = NxItemAccess::Definitions();
    if (!lists)
        return false;

    // The event: its number and flags, then its operand and values.
    const NxEventDefinition* event = lists->FindEventDefinition(pair, m_IdOfEventDefinition);
    if (!event)
        return false;
    const unsigned flags = (m_bScanOnRun ? kScanOnRunFlag : 0) | (m_bInterruptOnEvent ? kInterruptFlag : 0);
    if (!file.Write(NxFormat("%d %u\n", event->GetCode(), flags)))
        return false;
    std::string operand;
    std::string value;
    if (!FormatOperand(event->GetOperandTypeMask(), NxOperandKinds::Order::eventCode, m_IdOfEventOperand,
                       operand) ||
        !FormatValue(event->GetValueType(), m_dwEventValue, value))
        return false;
    const std::string valueType =
        event->HasValueType() ? NxFormat("%d", m_nEventValueType + kValueTypeSelectionBase) : "0";
    if (!file.Write(NxFormat("%s %s %s \n", operand.c_str(), value.c_str(), valueType.c_str())))
        return false;

    // The reaction: its number, operand and two values.
    const NxReactionDefinition* reaction = lists->FindReactionDefinition(pair, m_IdOfReactionDefinition);
    if (!reaction)
        return false;
    std::string value2;
    if (!FormatOperand(reaction->GetOperandTypeMask(), NxOperandKinds::Order::reactionCode,
                       m_IdOfReactionOperand, operand))
        return false;
    if (reaction->HasValueType())
        value = NxFormat("%d", m_nReactionValueType + kValueTypeSelectionBase);
    else if (!FormatValue(reaction->GetValueType(), m_dwReactionValue, value))
        return false;
    if (!FormatValue(reaction->GetValue2Type(), m_dwReactionValue2, value2))
        return false;
    if (!file.Write(
            NxFormat("%d %s %s %s \n", reaction->GetCode(), operand.c_str(), value.c_str(), value2.c_str())))
        return false;

    // The closing line: position, group and the item.
    if (!file.Write(NxFormat("%d %s %%~%s EventReaction\n", static_cast<int>(m_byNumber),
                             GetGroupWord().c_str(), m_strName.c_str())))
        return false;
    // The item itself must be stored.
    return NxItemAccess::FindStrategyItem(m_Id, AllEventReactions()) != nullptr;
}

NxLumenString NxEventReaction::GetGroupWord() const {
    NxDataDude* database = NxItemAccess::Database();
    if (!database)
        return "0";
    const NxTypeMask groups = NxEventReactionGroup::GroupKind();
    std::unique_ptr<NxLumenItem> item;
    database->GetFirstItem(item, groups, NxScopeStrategy, -1, /*typeTest=*/0);
    for (; item; database->GetNextItem(item, groups, NxScopeStrategy, -1, /*typeTest=*/0)) {
        const auto* group = dynamic_cast<const NxEventReactionGroup*>(item.get());
        if (group && group->Holds(m_IdOfIoUnit, m_byNumber))
            return ")" + group->GetName();
    }
    return "0";
}
