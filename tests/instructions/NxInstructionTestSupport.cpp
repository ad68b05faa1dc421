/*
 * Builds the small strategy database the instruction tests run on and the helpers that fill and
 * query it. The fixture's constructor registers one action, one condition and the type names, then
 * opens the strategy, chart and subroutine scopes that later calls address by kind and id. The
 * typed store helpers build an item on the stack and hand it to Store, which adds a clone to the
 * database; Find reads items back out. The string literal factory is shared state outside the
 * fixture, set on construction and cleared on destruction.
 */
#include "NxInstructionTestSupport.h"

#include "core/NxItemListsManager.h"
#include "core/NxNumericLiteral.h"
#include "database/NxItemCopyTable.h"
#include "definitions/NxDefinitionLists.h"
#include "platform/archive/NxArchive.h"

NX_IMPLEMENT_SERIAL(InstructionTestItem, NxLumenItem, 1)
NX_IMPLEMENT_SERIAL(InstructionTestStringLiteral, NxLumenItem, 2 | NxVersionableSchema)

// Update rows, so the database can write edited copies of the test classes back in place.
NX_REGISTER_ITEM_COPY(3, W3(0x4), InstructionTestStringLiteral);
NX_REGISTER_ITEM_COPY(4, W3(0x8), InstructionTestItem);
NX_REGISTER_ITEM_COPY(8, W3(0x40), InstructionTestItem);
NX_REGISTER_ITEM_COPY(18, W1(0x3), InstructionTestItem);
NX_REGISTER_ITEM_COPY(24, W0(0xF0000000), InstructionTestItem);

// W0, W1 and W3 fill the first, second and fourth of the mask's five words and leave the others
// zero. Masks from different helpers combine with |, as the "To" operand below does.
NxTypeMask W0(uint32_t bits) {
    return NxTypeMask(bits, 0, 0, 0, 0);
}
NxTypeMask W1(uint32_t bits) {
    return NxTypeMask(0, bits, 0, 0, 0);
}
NxTypeMask W3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}

InstructionTestItem::InstructionTestItem(const NxLumenString& name, int id, const NxTypeMask& mask,
                                         int isGlobal)
    : NxLumenItem(isGlobal) {
    SetName(name);
    SetId(id);
    SetTypeMask(mask);
}

// The feature bits are not archived here. They travel with Clone, which copy-constructs the whole
// item.
void InstructionTestItem::Serialize(NxArchive& ar) {
    if (ar.IsLoading())
        ar.GetObjectSchema();
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
    NxLumenItem::Serialize(ar);
}

// The value is written before the item part. Storing and loading share these calls, so the order
// stays the same in both directions.
void InstructionTestStringLiteral::Serialize(NxArchive& ar) {
    if (ar.IsLoading())
        ar.GetObjectSchema();
    ar.SerializeClass(NX_RUNTIME_CLASS(NxVintraString));
    m_Value.Serialize(ar);
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
    NxLumenItem::Serialize(ar);
}

namespace {

std::unique_ptr<NxOperandDescription> Prompt(const NxTypeMask& mask, const char* prompt) {
    auto description = std::make_unique<NxOperandDescription>();
    description->SetTypeMask(mask);
    description->SetPrompt(prompt);
    return description;
}

// Serves actions and conditions alike. Operands must be appended before the result is moved into a
// definition list, because the caller's pointer is null afterwards.
template <class Definition> std::unique_ptr<Definition> Command(int id, const char* name) {
    auto definition = std::make_unique<Definition>();
    definition->SetId(id);
    definition->SetName(name);
    return definition;
}

} // namespace

InstructionFixture::InstructionFixture() {
    NxDefinitionLists& lists = m_app.GetDefinitionLists();
    // The union is 0x1B in the fourth word. A kind such as 0x40 shares no bit with it, so it fits
    // neither command's operands.
    const NxTypeMask numbers = W3(0x8 | 0x10 | 0x1 | 0x2);

    auto move = Command<NxActionDefinition>(kMoveId, "Move");
    move->GetOperands().AddTail(Prompt(numbers, "From"));
    move->GetOperands().AddTail(Prompt(numbers | W1(0x3), "To"));
    lists.m_Actions.Add(std::move(move));

    auto greater = Command<NxConditionDefinition>(kIsGreaterId, "Greater?");
    greater->GetOperands().AddTail(Prompt(numbers, "Is"));
    greater->GetOperands().AddTail(Prompt(numbers, "Greater Than"));
    lists.m_Conditions.Add(std::move(greater));

    // These names appear in the golden texts: an operand of kind 0x8 that cannot be found is
    // reported as "Integer 32 Variable".
    lists.m_TypeMasks.Add(std::make_unique<NxTypeMaskDefinition>("Integer 32 Literal", 0, W3(0x1)));
    lists.m_TypeMasks.Add(std::make_unique<NxTypeMaskDefinition>("Float Literal", 0, W3(0x2)));
    lists.m_TypeMasks.Add(std::make_unique<NxTypeMaskDefinition>("String Literal", 0, W3(0x4)));
    lists.m_TypeMasks.Add(std::make_unique<NxTypeMaskDefinition>("Integer 32 Variable", 0, W3(0x8)));
    lists.m_TypeMasks.Add(std::make_unique<NxTypeMaskDefinition>("Analog Input", 0, W1(0x1)));

    NxDataDude& database = Database();
    database.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    database.AddScope("Chart", NxScopeChart, kChart, nullptr);
    database.AddScope("Subroutine", NxScopeSubroutine, kSubroutine, nullptr);

    NxStringLiteralValue::SetFactory(&InstructionTestStringLiteral::Make);
}

InstructionFixture::~InstructionFixture() {
    // The factory outlives the fixture, so it is reset here to keep one test's setting from
    // reaching the next.
    NxStringLiteralValue::SetFactory(nullptr);
}

// Returns the id even when the add fails, since EXPECT_EQ records the failure and carries on.
int InstructionFixture::Store(const NxLumenItem& item, int kind, int scopeId) {
    std::unique_ptr<NxLumenItem> copy = item.Clone();
    EXPECT_EQ(Database().AddItem(*copy, nullptr, 0, kind, scopeId, 0), 1) << "no list for " << item.GetName();
    return item.GetId();
}

int InstructionFixture::StoreItem(const char* name, int id, const NxTypeMask& mask, int kind, int scopeId,
                                  int features) {
    // The global flag follows from the scope: 1 in the strategy, 0 in a chart or subroutine.
    InstructionTestItem item(name, id, mask, kind == NxScopeStrategy ? 1 : 0);
    item.m_nFeatures = features;
    return Store(item, kind, scopeId);
}

int InstructionFixture::StoreNumericLiteral(const char* text, int id, const NxTypeMask& mask, int kind,
                                            int scopeId) {
    NxNumericLiteral literal(/*isGlobal=*/0);
    literal.SetName(text);
    literal.SetId(id);
    literal.SetTypeMask(mask);
    return Store(literal, kind, scopeId);
}

int InstructionFixture::StoreStringLiteral(const std::string& value, int id, int kind, int scopeId) {
    InstructionTestStringLiteral literal(/*isGlobal=*/0);
    literal.SetId(id);
    literal.SetTypeMask(W3(0x4));
    // Passing data and size keeps zero bytes inside the value. The length has to fit 16 bits, so
    // at most 65535 bytes.
    literal.SetValue(NxVintraString(value.data(), static_cast<uint16_t>(value.size())));
    return Store(literal, kind, scopeId);
}

std::unique_ptr<NxLumenItem> InstructionFixture::Find(int id, const NxTypeMask& mask, int kind, int scopeId) {
    std::unique_ptr<NxLumenItem> item;
    Database().FindItemById(item, id, mask, kind, scopeId);
    return item;
}

std::unique_ptr<NxOperandSpecifier> InstructionFixture::Operand(const NxTypeMask& mask, int id,
                                                                int isGlobal) {
    return std::make_unique<NxOperandSpecifier>(mask, id, isGlobal);
}
