/*
 * Models one command call as a definition id, a description and a list of operands, each naming a
 * strategy item by id, kind mask and global flag. Most walks over the operands fetch the item
 * through FindOperandItem, which resolves the scope and hands back a copy, so a changed item has
 * to be written back with UpdateItem. For copying, AddToCopyPackage hands over the literals and
 * PasteFromCopyPackage stores them anew and renumbers the operands, while RemapOperandIds does the
 * renumbering for the other items. What depends on the command's definition goes through the
 * virtual GetDefinition, which derived classes supply.
 */
#include "instructions/NxInstruction.h"

#include "core/NxItemListsManager.h"
#include "core/NxLumenImportItem.h"
#include "core/NxLumenImportItemList.h"
#include "core/NxLumenItem.h"
#include "core/NxNumericLiteral.h"
#include "core/NxRichTextDocument.h"
#include "core/NxStringLiteralValue.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxXmlDump.h"
#include "database/CollectCopiedItem.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyDocumentSeam.h"
#include "definitions/NxInstructionDefinition.h"
#include "definitions/NxTypeMaskNames.h"
#include "instructions/NxCopyPasteInformation.h"
#include "instructions/NxLiteralStore.h"
#include "platform/archive/NxArchive.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"

#include <algorithm>
#include <array>
#include <stdexcept>

NX_IMPLEMENT_SERIAL(NxInstruction, NxObject, 2 | NxVersionableSchema)

namespace {

constexpr int kStringOperandNotFound = 2453;

// The database calls of the walks name the document, tree flag, script flag and force flag.
constexpr int kNoTree = 0;
constexpr int kSearchScripts = 1;
constexpr int kNoForce = 0;

NxTypeMask Word3(uint32_t value) {
    return NxTypeMask(0, 0, 0, value, 0);
}

// Tests for equality, not overlap: a mask that combines two literal kinds, such as 32-bit integer
// and float, is refused, because a literal to be stored needs one definite kind.
bool IsSingleNumericLiteralKind(const NxTypeMask& mask) {
    using namespace NxTypeMaskWords;
    return mask == Word3(kInteger32Literal) || mask == Word3(kInteger64Literal) ||
           mask == Word3(kFloatLiteral);
}

NxDataDude* Database() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? &app->GetDataDude() : nullptr;
}

NxStrategyDocumentSeam* StrategyDocument() {
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? app->GetStrategyDoc() : nullptr;
}

} // namespace

// The operand list exists from construction on, and the methods dereference it without a test, so
// no code may leave it null.
NxInstruction::NxInstruction() : m_pOperandList(std::make_unique<OperandList>()) {}

// The operand list is cloned, so renumbering or retyping the operands of a copy leaves the source
// instruction alone.
NxInstruction::NxInstruction(const NxInstruction& other)
    : NxObject(other), m_IdOfDefinition(other.m_IdOfDefinition),
      m_pOperandList(other.m_pOperandList->Clone()), m_strDescription(other.m_strDescription) {}

NxInstruction::~NxInstruction() = default;

NxInstruction& NxInstruction::operator=(const NxInstruction& other) {
    if (this == &other)
        return *this;
    m_IdOfDefinition = other.m_IdOfDefinition;
    m_strDescription = other.m_strDescription;
    m_pOperandList = other.m_pOperandList->Clone();
    return *this;
}

void NxInstruction::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_IdOfDefinition;
        ar.WriteString(m_strDescription);
        NxXmlDump::OpenObject("<NxInstruction>");
        NxXmlDump::WriteField(&m_IdOfDefinition, "m_IdOfDefinition");
        NxXmlDump::WriteText(&m_strDescription, "m_strDescription");
        // Runs between OpenObject and CloseObject, so whatever the operands add to the dump lands
        // inside this instruction's element.
        m_pOperandList->Serialize(ar);
        NxXmlDump::CloseObject("</NxInstruction>");
        return;
    }
    ar.GetObjectSchema(); // every schema holds the same fields
    ar >> m_IdOfDefinition;
    m_strDescription = ar.ReadString();
    m_pOperandList->Serialize(ar);
    // Two commands were renumbered; only their three-operand forms took the new ids.
    if (m_pOperandList->GetCount() == 3) {
        // The operand count is known only once the list has been read, so the renumbering has to
        // come last. An old id with two operands stays as it was loaded.
        if (m_IdOfDefinition == kOldThreeOperandIdA)
            m_IdOfDefinition = kNewThreeOperandIdA;
        if (m_IdOfDefinition == kOldThreeOperandIdB)
            m_IdOfDefinition = kNewThreeOperandIdB;
    }
}

void NxInstruction::SerializeWithoutOwnPart(NxArchive& ar, std::string_view openTag,
                                            std::string_view closeTag) {
    if (ar.IsStoring()) {
        NxXmlDump::OpenObject(openTag);
    } else {
        // Fetches the derived class's schema before SerializeClass deals with the base class
        // record; NxInstruction::Serialize then fetches a schema for its own part.
        const uint32_t nVersion = ar.GetObjectSchema(); // schema 2 is the only one
        NxXmlDump::WriteField(&nVersion, "nVersion");
    }
    ar.SerializeClass(NX_RUNTIME_CLASS(NxInstruction));
    // The class name is needed: a plain Serialize(ar) would dispatch to the derived override and,
    // when that override is the caller, recurse without end.
    NxInstruction::Serialize(ar);
    if (ar.IsStoring())
        NxXmlDump::CloseObject(closeTag);
}

std::unique_ptr<NxInstruction> NxInstruction::Clone() const {
    return std::make_unique<NxInstruction>(*this);
}

int NxInstruction::IsAvailable() const {
    return 1;
}

// With this default GetCommandName is empty, IsCalledByName gives 0, MatchesDefinition is false
// and AddCrossReferences does nothing. A derived class has to override it for these to work.
NxInstructionDefinition* NxInstruction::GetDefinition() const {
    return nullptr;
}

// Combines the answers of the operands' items bit by bit, so the order and repetition of operands
// do not matter. An operand whose item is not found adds nothing, and no operands give 0.
int NxInstruction::GetRequiredFeatures(int scopeKind, int scopeId) const {
    int features = 0;
    for (size_t i = 0; i < m_pOperandList->GetCount(); ++i) {
        if (std::unique_ptr<NxLumenItem> item =
                FindOperandItem(*m_pOperandList->GetAt(i), scopeKind, scopeId))
            features |= item->QueryOwningUnit(scopeKind, scopeId);
    }
    return features;
}

NxLumenString NxInstruction::GetCommandName() const {
    const NxInstructionDefinition* definition = GetDefinition();
    return definition ? definition->GetName() : NxLumenString();
}

int NxInstruction::IsCalledByName() const {
    const NxInstructionDefinition* definition = GetDefinition();
    // Groups as (definition && origin matches) ? 1 : 0, so a missing definition gives 0 and is not
    // dereferenced.
    return definition && definition->GetOrigin() == NxInstructionDefinition::FromSubroutineFile ? 1 : 0;
}

void NxInstruction::WriteListing(NxRichTextDocument&, int, int) const {}

std::unique_ptr<NxLumenItem> NxInstruction::GetOperandItem(uint16_t index, int scopeKind, int scopeId) const {
    if (index >= m_pOperandList->GetCount())
        return nullptr;
    return FindOperandItem(*m_pOperandList->GetAt(index), scopeKind, scopeId);
}

NxLumenString NxInstruction::GetOperandName(int index, int scopeKind, int scopeId) const {
    // The cast turns a negative index such as -1 into 65535, which the range test in
    // GetOperandItem then refuses for any list of ordinary length, giving an empty name.
    std::unique_ptr<NxLumenItem> item = GetOperandItem(static_cast<uint16_t>(index), scopeKind, scopeId);
    return item ? item->GetName() : NxLumenString();
}

bool NxInstruction::MatchesDefinition() const {
    const NxInstructionDefinition* definition = GetDefinition();
    if (!definition)
        return false;
    const auto& descriptions = definition->GetOperands();
    // Equal counts are required first because the loop uses one index for both lists. Two empty
    // lists match.
    if (descriptions.GetCount() != m_pOperandList->GetCount())
        return false;
    for (size_t i = 0; i < m_pOperandList->GetCount(); ++i) {
        // One shared kind is enough: an operand that is a numeric variable fits a description that
        // accepts variables or literals.
        if (!m_pOperandList->GetAt(i)->GetTypeMask().Intersects(descriptions.GetAt(i)->GetTypeMask()))
            return false;
    }
    return true;
}

// Adds or removes one reference per operand, not per item. An item named by two operands is
// fetched, changed and written back twice, so each UpdateItem must come before the next fetch or
// the first change would be lost.
void NxInstruction::UpdateReferenceCounts(int scopeKind, int scopeId, int add) const {
    NxDataDude* database = Database();
    if (!database)
        return;
    for (size_t i = 0; i < m_pOperandList->GetCount(); ++i) {
        int effectiveKind = 0;
        int effectiveId = 0;
        std::unique_ptr<NxLumenItem> item =
            FindOperandItem(*m_pOperandList->GetAt(i), scopeKind, scopeId, &effectiveKind, &effectiveId);
        if (!item)
            continue;
        if (effectiveKind == NxScopeSubroutine) {
            // A subroutine's own items count references without documents.
            if (add)
                item->IncrementRefCount();
            else
                item->DecrementRefCount();
        } else {
            // Uses scopeId and not effectiveId, which is -1 for a global operand. With scopeId 12,
            // a global variable records the reference under 12 but is written back below to the
            // strategy scope with id -1.
            if (add)
                item->AddReference(scopeId);
            else
                item->RemoveReference(scopeId);
            // The document can be null while the database is there; the reference is still updated
            // then, only the chart is not marked as changed.
            if (NxStrategyDocumentSeam* document = StrategyDocument())
                document->AddChangedChart(scopeId);
        }
        // The item is a copy, so the new count takes effect only here. It goes back to the scope
        // FindOperandItem really searched, which may differ from the caller's.
        database->UpdateItem(*item, nullptr, kNoTree, effectiveKind, effectiveId, kSearchScripts, kNoForce);
    }
}

void NxInstruction::CollectReferencedItems(NxItemListsManager& manager, int scopeKind, int scopeId) const {
    for (size_t i = 0; i < m_pOperandList->GetCount(); ++i) {
        std::unique_ptr<NxLumenItem> item = FindOperandItem(*m_pOperandList->GetAt(i), scopeKind, scopeId);
        if (item)
            CollectCopiedItem(item, manager); // a copy it did not keep is deleted here
    }
}

// Handles literals only; operands of other kinds pass both tests by, and their items are gathered
// by CollectReferencedItems. The literals keep the ids the operands carry, which is what
// PasteFromCopyPackage later searches by.
void NxInstruction::AddToCopyPackage(NxCopyPasteInformation& package, int scopeKind, int scopeId) const {
    using namespace NxTypeMaskWords;
    for (size_t i = 0; i < m_pOperandList->GetCount(); ++i) {
        const NxOperandSpecifier& operand = *m_pOperandList->GetAt(i);
        std::unique_ptr<NxLumenItem> item = FindOperandItem(operand, scopeKind, scopeId);
        if (!item)
            continue;
        // The database's copy is already a clone of the stored literal: the package takes it.
        if (operand.GetTypeMask().Intersects(Word3(kNumericLiterals))) {
            // Checked only when there is a literal to add, so an instruction without literals
            // accepts a package that lacks both literal lists.
            if (!package.m_pNumericLiterals)
                throw std::logic_error("the copy package has no numeric literal list");
            // The numeric literal lists of the database hold numeric literals only.
            if (NxDynamicDowncast<NxNumericLiteral>(item.get()))
                package.m_pNumericLiterals->Add(
                    std::unique_ptr<NxNumericLiteral>(static_cast<NxNumericLiteral*>(item.release())));
        } else if (operand.GetTypeMask().Intersects(Word3(kStringLiterals))) {
            if (!package.m_pStringLiterals)
                throw std::logic_error("the copy package has no string literal list");
            package.m_pStringLiterals->Add(std::move(item));
        }
    }
}

// Gives each literal operand a newly stored literal in the target scope. For example, an operand
// with id 7 finds literal 7 in the package; if the store returns 31, the operand ends with id 31.
// The result is 0 without a database or when a store failed; a literal absent from the package
// does not count as a failure.
int NxInstruction::PasteFromCopyPackage(int scopeKind, int scopeId, const NxCopyPasteInformation& package) {
    using namespace NxTypeMaskWords;
    NxDataDude* database = Database();
    if (!database)
        return 0;
    int pasted = 1;
    for (size_t i = 0; i < m_pOperandList->GetCount(); ++i) {
        NxOperandSpecifier& operand = *m_pOperandList->GetAt(i);
        const NxTypeMask mask = operand.GetTypeMask();
        const bool numeric = IsSingleNumericLiteralKind(mask);
        const bool text = mask == Word3(kStringLiteral);
        if (!numeric && !text)
            continue;

        // The package's literal of the operand's id; without one the operand stays as it is.
        std::unique_ptr<NxLumenItem> literal;
        if (numeric) {
            NxNumericLiteral* source = package.m_pNumericLiterals
                                           ? package.m_pNumericLiterals->FindById(operand.GetOperandId())
                                           : nullptr;
            if (!source)
                continue;
            // A new literal is built from the value because the package is const and keeps its
            // own, so one package can be pasted several times.
            literal = std::make_unique<NxNumericLiteral>(0);
            // A numeric literal's name is its value text.
            literal->SetName(source->GetName());
        } else {
            NxLumenItem* source = package.m_pStringLiterals
                                      ? package.m_pStringLiterals->FindById(operand.GetOperandId())
                                      : nullptr;
            const NxStringLiteralValue* sourceValue = source ? NxStringLiteralValue::Of(*source) : nullptr;
            if (!sourceValue)
                continue;
            literal = NxStringLiteralValue::Create(0);
            NxStringLiteralValue* value = literal ? NxStringLiteralValue::Of(*literal) : nullptr;
            if (!value)
                throw std::logic_error("no string literal class is installed");
            value->SetValue(sourceValue->GetValue());
        }

        const int newId = NxStoreLiteral(*literal, mask, scopeKind, scopeId);
        // A failed store does not stop the loop: this operand keeps the id from the package, the
        // remaining ones are still pasted, and the caller learns of it through the result.
        if (newId == -1) {
            pasted = 0;
            continue;
        }
        operand.SetOperandId(newId);
    }
    return pasted;
}

void NxInstruction::RemapOperandIds(int scopeKind, NxLumenImportItemList<NxLumenImportItem>& importList) {
    using namespace NxTypeMaskWords;
    for (size_t i = 0; i < m_pOperandList->GetCount(); ++i) {
        NxOperandSpecifier& operand = *m_pOperandList->GetAt(i);
        const NxTypeMask mask = operand.GetTypeMask();
        // Literals get their new ids in PasteFromCopyPackage; looking them up here could replace
        // an id already set for the target.
        if (mask.Intersects(Word3(kNumericLiterals)) || mask == Word3(kStringLiteral))
            continue;
        const NxLumenImportItem* record = importList.FindByKindAndOldId(0, mask, operand.GetOperandId());
        if (!record)
            continue;
        // Id and flag have to change together, because FindOperandItem picks the scope by the
        // flag. With a record from old id 5 to target 18, a subroutine operand becomes 18 and
        // local, a chart operand 18 and global.
        operand.SetOperandId(record->m_TargetId);
        operand.SetGlobal(scopeKind == NxScopeSubroutine ? 0 : 1);
    }
}

void NxInstruction::AddCrossReferences(NxLumenString documentTitle, NxLumenString blockName, int scopeKind,
                                       int scopeId) const {
    NxDataDude* database = Database();
    // Without a definition there is no command name to refer by.
    const NxInstructionDefinition* definition = GetDefinition();
    if (!database || !definition)
        return;
    const NxTypeMask anyLiteral = Word3(NxTypeMaskWords::kNumericLiterals | NxTypeMaskWords::kStringLiterals);
    for (size_t i = 0; i < m_pOperandList->GetCount(); ++i) {
        const NxOperandSpecifier& operand = *m_pOperandList->GetAt(i);
        if (operand.GetTypeMask().Intersects(anyLiteral))
            continue;
        // Looked up in the given scope, whatever the operand's global flag says.
        std::unique_ptr<NxLumenItem> item;
        database->FindItemById(item, operand.GetOperandId(), operand.GetTypeMask(), scopeKind, scopeId);
        if (!item)
            continue;
        item->AddCrossReference(documentTitle, blockName, definition->GetName());
        // Written to the same scope the item was read from; the cross reference would otherwise
        // vanish with the copy at the end of this pass.
        database->UpdateItem(*item, nullptr, kNoTree, scopeKind, scopeId, kSearchScripts, kNoForce);
    }
}

int NxInstruction::RetypeItemReferences(const NxLumenItem& item, NxTypeMask newMask) {
    if (IsRetypeExcluded(m_IdOfDefinition))
        return 0;
    int changed = 0;
    for (size_t i = 0; i < m_pOperandList->GetCount(); ++i) {
        NxOperandSpecifier& operand = *m_pOperandList->GetAt(i);
        // The id alone does not decide: an operand with id 5 that names a table is left alone when
        // the item is variable 5, since their kinds do not overlap.
        if (operand.GetOperandId() != item.GetId() || !operand.GetTypeMask().Intersects(item.GetTypeMask()))
            continue;
        // Replaces the whole mask, so newMask has to be the complete new kind and not just the
        // bits to add.
        operand.SetTypeMask(newMask);
        changed = 1;
    }
    return changed;
}

bool NxInstruction::IsRetypeExcluded(int32_t idOfDefinition) {
    // The size is written out and has to match the list: with a larger size the unused places
    // would be 0, and definition 0 would be excluded too. As it stands, 465 and any negative id
    // are excluded, 466 is not.
    static constexpr std::array<int32_t, 11> kKeepOperandKinds = {4,   377, 465, 492, 493, 560,
                                                                  561, 645, 646, 649, 650};
    return idOfDefinition < 0 || std::find(kKeepOperandKinds.begin(), kKeepOperandKinds.end(),
                                           idOfDefinition) != kKeepOperandKinds.end();
}

// Resolves the operand's scope and fetches its item. Called with a subroutine scope and id 4, a
// global operand is searched in the strategy with id -1, a local one in subroutine 4. The
// effective scope is reported even when null is returned, and a caller that writes the item back
// needs it.
std::unique_ptr<NxLumenItem> NxInstruction::FindOperandItem(const NxOperandSpecifier& operand, int scopeKind,
                                                            int scopeId, int* effectiveKind,
                                                            int* effectiveId) {
    const int kind = operand.IsGlobal() ? NxScopeStrategy : scopeKind;
    const int id = operand.IsGlobal() ? -1 : scopeId;
    if (effectiveKind)
        *effectiveKind = kind;
    if (effectiveId)
        *effectiveId = id;
    std::unique_ptr<NxLumenItem> item;
    if (NxDataDude* database = Database())
        database->FindItemById(item, operand.GetOperandId(), operand.GetTypeMask(), kind, id);
    return item;
}

NxLumenString NxInstruction::GetOperandPrompt(const NxInstructionDefinition* definition, size_t index) {
    // An instruction can have more operands than its definition describes (see MatchesDefinition),
    // so an index past the descriptions gives an empty prompt.
    if (!definition || index >= definition->GetOperands().GetCount())
        return NxLumenString();
    return definition->GetOperands().GetAt(index)->GetPrompt();
}

NxLumenString NxInstruction::GetOperandValueText(const NxLumenItem& item) {
    // A string literal shows its value in quotes, which sets the text "10" apart from the number
    // 10; any other item shows its name.
    const NxStringLiteralValue* literal = NxStringLiteralValue::Of(item);
    if (!literal)
        return item.GetName();
    NxLumenString value;
    literal->GetValue().ToString(value);
    return "\"" + value + "\"";
}

NxLumenString NxInstruction::GetOperandNotFoundText(const NxOperandSpecifier& operand) {
    // A pointer operand is named "Pointer to ..." its kind.
    const NxLumenString typeName = GetTypeName(operand.GetTypeMask(), 1);
    // The arguments follow the order of the string resource, which must take an integer first and
    // then a text.
    return NxFormat(NxStrings::Get(kStringOperandNotFound).c_str(), operand.GetOperandId(), typeName.c_str());
}

NxLumenString NxInstruction::GetPreviewHeading() const {
    // A description of one character counts as none. "Hi" gives "[ Hi ]" and a line break.
    if (m_strDescription.size() < 2)
        return NxLumenString();
    return "[ " + m_strDescription + " ]\n";
}

NxLumenString NxInstruction::GetPreviewPromptColumn(const NxInstructionDefinition* definition, size_t index) {
    if (!definition)
        return NxLumenString();
    // Pads the prompt on the right to 32 characters, so a prompt of 10 gets 22 blanks; a longer
    // one is not cut and pushes the value to the right. An index without a description still
    // yields the indent and 32 blanks, which keeps the values aligned.
    return kPreviewIndent + NxFormat("%-32s", GetOperandPrompt(definition, index).c_str());
}

void NxInstruction::WriteListingOperand(NxRichTextDocument& report, size_t index,
                                        const NxInstructionDefinition* definition, int ownerKind,
                                        int ownerId) const {
    // The index is not compared with the operand count here, unlike in GetOperandItem, so the
    // caller has to keep it in range.
    const NxOperandSpecifier& operand = *m_pOperandList->GetAt(index);
    const NxLumenString promptColumn =
        definition ? kListingIndent + GetOperandPrompt(definition, index) : NxLumenString(kListingIndent);
    // A found item without a definition is written as its value alone, with no prompt column.
    if (std::unique_ptr<NxLumenItem> item = FindOperandItem(operand, ownerKind, ownerId)) {
        if (definition)
            report.AppendString(promptColumn, NxRichTextDocument::plain, kPromptWidth);
        report.AppendString(GetOperandValueText(*item), NxRichTextDocument::plain);
        return;
    }
    // The prompt column is written here even without a definition, when it holds just the indent,
    // so the not-found text still starts in the value column.
    report.AppendString(promptColumn, NxRichTextDocument::plain, kPromptWidth);
    report.AppendString(GetOperandNotFoundText(operand), NxRichTextDocument::plain);
}
