/*
 * Implements the common state of strategy items: their stored and record forms, their reference
 * counts and their where-used report. A reference lands either in the item's own count or, for a
 * global item and a real document id, in an entry per referencing document; ChangeReference makes
 * that choice and GetReferenceCount sums both parts. Serialize reads older schemas, while the
 * record constructor and ToRecord share one fixed layout. Cross-references gather through
 * AddCrossReference until PrintCrossReference writes or discards them. MakeUniqueName and
 * GetInspectionName derive names with help from the application core.
 */
#include "core/NxLumenItem.h"

#include "core/NxAppCore.h"
#include "core/NxItemRecordHead.h"
#include "core/NxLumenObjectList.h"
#include "core/NxNameUsage.h"
#include "core/NxRecordBytes.h"
#include "core/NxRichTextDocument.h"
#include "core/NxSubroutineParameters.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"

// The loading half of Serialize chooses its fields by this number: the global flag needs a schema
// above 2, the owning document one above 3. A change to the stored fields needs a higher number
// and a branch there.
NX_IMPLEMENT_SERIAL(NxLumenItem, NxLumenObject, 4 | NxVersionableSchema)

namespace {

// The per-document entries are never sorted: new documents are appended.
constexpr int kUnsorted = 0;
// The cross-reference list grows in blocks of this many records.
constexpr size_t kXrefBlockSize = 10;

// Text ids for PrintCrossReference: 906 to 914 name value types, 2633 to 2635 head the three
// columns, and 2636 stands in for the table when there are no rows.
constexpr int kStringInteger32 = 906;
constexpr int kStringFloat = 907;
constexpr int kStringDownTimer = 909;
constexpr int kStringUpTimer = 913;
constexpr int kStringInteger64 = 914;
constexpr int kStringChartReferenced = 2633;
constexpr int kStringBlockReferenced = 2634;
constexpr int kStringInstruction = 2635;
constexpr int kStringNotReferenced = 2636;

// Report styles: the item line, the column heading and the cross-reference rows.
constexpr uint32_t kStyleItem = 1;
constexpr uint32_t kStyleHeading = 4;
constexpr uint32_t kStyleRow = 0;
// Applied to the first two columns only; the instruction text comes last in its line and gets no
// width.
constexpr uint32_t kColumnWidth = 41;

// Compares whole masks, so a mask that carries a further bit beside the literal one does not count
// as a literal. Serialize uses it to find the owner of items from files that did not store one.
bool IsLiteralKind(const NxTypeMask& mask) {
    using namespace NxTypeMaskWords;
    return mask == NxTypeMask(0, 0, 0, kInteger32Literal, 0) ||
           mask == NxTypeMask(0, 0, 0, kFloatLiteral, 0) || mask == NxTypeMask(0, 0, 0, kStringLiteral, 0);
}

// The literal kind of the same value type as a variable kind; 0 for any other mask.
uint32_t MatchingLiteralKind(const NxTypeMask& mask) {
    using namespace NxTypeMaskWords;
    static constexpr struct {
        uint32_t variable;
        uint32_t literal;
    } kPairs[] = {
        {kInteger32Variable, kInteger32Literal},
        {kInteger64Variable, kInteger64Literal},
        {kFloatVariable, kFloatLiteral},
        {kStringVariable, kStringLiteral},
    };
    // Equality, not a bit test: a mask that combines two variable kinds matches no pair and yields
    // 0.
    for (const auto& pair : kPairs)
        if (mask == NxTypeMask(0, 0, 0, pair.variable, 0))
            return pair.literal;
    return 0;
}

// Null stays null, so the copy also reports that no cross-references were added.
std::unique_ptr<std::vector<NxXrefDatum>> CopyXrefList(const std::vector<NxXrefDatum>* other) {
    if (!other)
        return nullptr;
    auto copy = std::make_unique<std::vector<NxXrefDatum>>();
    // Room for a whole block is reserved even for a short list: 3 records get room for 10, while
    // 25 records get room for 25.
    copy->reserve(std::max(kXrefBlockSize, other->size()));
    *copy = *other;
    return copy;
}

// A copy of the per-document entries; null (no list) when there are none.
std::unique_ptr<NxLumenObjectList<NxLumenObject>>
CopyDocumentReferences(NxLumenObjectList<NxLumenObject>* other) {
    // An emptied list is dropped instead of cloned; readers see no difference, because
    // GetDocumentReferences presents a null list as an empty one.
    return other && !other->IsEmpty() ? other->Clone() : nullptr;
}

} // namespace

NxLumenItem::NxLumenItem(int isGlobal) : m_bIsGlobal(isGlobal) {}

// Both lists are deep copies, so later counting or printing on one item leaves the other's entries
// and cross-references alone.
NxLumenItem::NxLumenItem(const NxLumenItem& other)
    : NxLumenObject(other), m_pXrefList(CopyXrefList(other.m_pXrefList.get())),
      m_pDocumentRefs(CopyDocumentReferences(other.m_pDocumentRefs.get())),
      m_strDescription(other.m_strDescription), m_TypeMask(other.m_TypeMask),
      m_bySecurity(other.m_bySecurity), m_bIsGlobal(other.m_bIsGlobal),
      m_IdOfOwningDocument(other.m_IdOfOwningDocument) {}

// The record has no owning document and no per-document entries, so the owner stays -1 and the
// whole count read by the base part becomes the own count. The five mask words lie 4 bytes apart.
NxLumenItem::NxLumenItem(std::span<const uint8_t> record)
    : NxLumenObject(record),
      m_strDescription(NxRecordBytes::GetText(record, NxItemRecordHead::kDescriptionOffset,
                                              NxItemRecordHead::kMaxDescriptionLength)),
      m_TypeMask(NxRecordBytes::GetUInt32(record, NxItemRecordHead::kTypeMaskOffset),
                 NxRecordBytes::GetUInt32(record, NxItemRecordHead::kTypeMaskOffset + 4),
                 NxRecordBytes::GetUInt32(record, NxItemRecordHead::kTypeMaskOffset + 8),
                 NxRecordBytes::GetUInt32(record, NxItemRecordHead::kTypeMaskOffset + 12),
                 NxRecordBytes::GetUInt32(record, NxItemRecordHead::kTypeMaskOffset + 16)),
      m_bySecurity(NxRecordBytes::GetUInt8(record, NxItemRecordHead::kSecurityOffset)),
      m_bIsGlobal(NxRecordBytes::GetInt32(record, NxItemRecordHead::kGlobalOffset)) {}

// Defined here because the header sees only a forward declaration of the list class, and
// destroying the unique_ptr to it needs the complete type.
NxLumenItem::~NxLumenItem() = default;

NxLumenItem& NxLumenItem::operator=(const NxLumenItem& other) {
    if (this == &other)
        return *this;
    NxLumenObject::operator=(other);
    m_strDescription = other.m_strDescription;
    m_TypeMask = other.m_TypeMask;
    m_bySecurity = other.m_bySecurity;
    m_bIsGlobal = other.m_bIsGlobal;
    m_IdOfOwningDocument = other.m_IdOfOwningDocument;
    // The copy is complete before the old list is released. References obtained earlier from
    // GetDocumentReferences on this item may dangle after this.
    m_pDocumentRefs = CopyDocumentReferences(other.m_pDocumentRefs.get());
    m_pXrefList = CopyXrefList(other.m_pXrefList.get());
    return *this;
}

// Storing and loading must keep the same field order: description, security, global flag, mask,
// owning document, then the base part. The XML dump is written only while storing, and its open
// and close calls must stay paired around the base part.
void NxLumenItem::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strDescription << m_bySecurity << m_bIsGlobal;
        NxXmlDump::OpenObject("<NxLumenItem>");
        NxXmlDump::WriteText(&m_strDescription, "m_strDescription");
        NxXmlDump::WriteField(&m_bySecurity, "m_bySecurity");
        NxXmlDump::WriteField(&m_bIsGlobal, "m_bIsGlobal");
        ar.SerializeClass(NX_RUNTIME_CLASS(NxTypeMask));
        m_TypeMask.Serialize(ar);
        ar << m_IdOfOwningDocument;
        NxXmlDump::WriteField(&m_IdOfOwningDocument, "m_IdOfOwningDocument");
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenObject));
        NxLumenObject::Serialize(ar);
        NxXmlDump::CloseObject("</NxLumenItem>");
        return;
    }

    // Kept in a local because the owner test comes only after the mask, with a class record of its
    // own, has been read.
    const uint32_t schema = ar.GetObjectSchema();
    std::string description;
    ar >> description >> m_bySecurity;
    m_strDescription = std::move(description);
    // Items stored before the global flag existed keep the constructor's value.
    if (schema > 2)
        ar >> m_bIsGlobal;
    ar.SerializeClass(NX_RUNTIME_CLASS(NxTypeMask));
    m_TypeMask.Serialize(ar);

    NxArchiveDocument* document = ar.GetDocument();
    // With schema 3, an integer 32 literal read with chart 12 gets owner 12, while a variable gets
    // -1. A literal read without a chart document keeps the owner it had, unless the subroutine
    // rule below sets it.
    if (schema > 3) {
        ar >> m_IdOfOwningDocument;
    } else if (IsLiteralKind(m_TypeMask)) {
        // Older files did not store the owner; a literal belongs to the chart it is read with.
        if (document && document->GetArchiveDocumentKind() == NxArchiveDocument::Kind::Chart)
            m_IdOfOwningDocument = document->GetFlowchartId();
    } else {
        m_IdOfOwningDocument = -1;
    }
    // Whatever was stored, an item read with a subroutine belongs to that subroutine.
    if (document && document->GetArchiveDocumentKind() == NxArchiveDocument::Kind::Subroutine)
        m_IdOfOwningDocument = document->GetFlowchartId();

    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenObject));
    NxLumenObject::Serialize(ar);
}

// Must mirror the record constructor. The owning document and the per-document entries are not
// written, so an item rebuilt from the record has neither.
void NxLumenItem::ToRecord(std::span<uint8_t> record) const {
    NxLumenObject::ToRecord(record);
    NxRecordBytes::PutText(record, NxItemRecordHead::kDescriptionOffset,
                           NxItemRecordHead::kDescriptionFieldSize, m_strDescription);
    // Word 3, for example, goes to the mask offset plus 12, where the constructor reads its fourth
    // mask argument.
    for (int i = 0; i < NxTypeMask::kWordCount; ++i)
        NxRecordBytes::PutUInt32(record, NxItemRecordHead::kTypeMaskOffset + 4 * i, m_TypeMask.GetWord(i));
    NxRecordBytes::PutUInt8(record, NxItemRecordHead::kSecurityOffset, m_bySecurity);
    NxRecordBytes::PutInt32(record, NxItemRecordHead::kGlobalOffset, m_bIsGlobal);
}

int NxLumenItem::WriteControllerCode(NxTextFileWriter&, int) {
    return 1;
}

NxInstructionDefinition* NxLumenItem::GetInstructionDefinition() {
    return nullptr;
}

// Either way the item ends up without a cross-reference list, so a second print needs the
// references gathered again.
int NxLumenItem::PrintCrossReference(NxRichTextDocument& report, int abandon) {
    if (abandon) {
        if (m_pXrefList)
            for (size_t i = 0; i < m_pXrefList->size(); ++i)
                report.AppendNewLine();
        m_pXrefList.reset();
        return 1;
    }

    report.AppendString(m_strName, kStyleItem);

    // The first kind present names the value type; integer 32 wins over the others.
    using namespace NxTypeMaskWords;
    static constexpr struct {
        uint32_t bit;
        int textId;
    } kKindTexts[] = {
        {kInteger32Variable, kStringInteger32}, {kInteger64Variable, kStringInteger64},
        {kFloatVariable, kStringFloat},         {kDownTimerVariable, kStringDownTimer},
        {kUpTimerVariable, kStringUpTimer},     {kInteger32Table, kStringInteger32},
        {kInteger64Table, kStringInteger64},    {kFloatTable, kStringFloat},
    };
    // Word 3 holds the variable and table bits tested here. A table shares the text of its value
    // type, and a mask with none of these bits prints the name without a suffix.
    const uint32_t w3 = m_TypeMask.GetWord(3);
    for (const auto& kind : kKindTexts) {
        if (w3 & kind.bit) {
            report.AppendText(" - ", kStyleItem);
            report.AppendString(NxStrings::Get(kind.textId), kStyleItem);
            break;
        }
    }

    // This depends on the gathered cross-references, not on the reference counts: an item with a
    // nonzero count but no gathered records is also listed as not referenced.
    if (!m_pXrefList || m_pXrefList->empty()) {
        report.AppendString(NxStrings::Get(kStringNotReferenced));
        report.AppendNewLine();
        m_pXrefList.reset();
        return 1;
    }

    report.AppendText("\r\n", kStyleHeading);
    report.AppendString(NxStrings::Get(kStringChartReferenced), kStyleHeading, kColumnWidth);
    report.AppendString(NxStrings::Get(kStringBlockReferenced), kStyleHeading, kColumnWidth);
    report.AppendString(NxStrings::Get(kStringInstruction), kStyleHeading);
    report.AppendText("\r\n", kStyleHeading);
    for (const NxXrefDatum& xref : *m_pXrefList) {
        report.AppendString(xref.GetFirstText(), kStyleRow, kColumnWidth);
        report.AppendString(xref.GetSecondText(), kStyleRow, kColumnWidth);
        report.AppendString(xref.GetThirdText(), kStyleRow);
        report.AppendText("\r\n", kStyleRow);
    }
    // Printing consumes the cross-references.
    m_pXrefList.reset();
    return 1;
}

NxInspectionWindow* NxLumenItem::Inspect() {
    return nullptr;
}

int NxLumenItem::RemoveReference(int documentId) {
    return ChangeReference(documentId, -1);
}

// Builds exactly this class, so a derived class has to override it or its copies lose the derived
// part.
std::unique_ptr<NxLumenItem> NxLumenItem::Clone() const {
    return std::make_unique<NxLumenItem>(*this);
}

int NxLumenItem::QueryOwningUnit(int, int) {
    return 0;
}

// An own count of 2 with document entries of 3 and 1 gives 6. GetRefCount, by contrast, returns
// only the own 2.
int NxLumenItem::GetReferenceCount() const {
    int total = m_nRefCount;
    const NxLumenObjectList<NxLumenObject>& entries = GetDocumentReferences();
    for (size_t i = 0; i < entries.GetCount(); ++i)
        total += entries.GetAt(i)->GetRefCount();
    return total;
}

int NxLumenItem::GetWatchTypes(std::vector<NxWatchType>&) {
    return 0;
}

int NxLumenItem::AddReference(int documentId) {
    return ChangeReference(documentId, +1);
}

void NxLumenItem::CheckOwningUnit(int) {}

// Two calls of AddReference(7) on a global item leave the own count alone and give document 7 an
// entry with count 2. On a local item, or with id -1, the own count rises by 2 instead. Counts are
// not held at zero: removing a reference from a document without an entry creates one with count
// -1.
int NxLumenItem::ChangeReference(int documentId, int delta) {
    if (documentId == -1 || !m_bIsGlobal) {
        m_nRefCount += delta;
        return GetReferenceCount();
    }
    NxLumenObject* entry = FindDocumentEntry(documentId);
    if (!entry) {
        auto created = std::make_unique<NxLumenObject>();
        created->SetId(documentId);
        // The raw pointer stays usable after the move below, since the list then owns the same
        // object.
        entry = created.get();
        if (!m_pDocumentRefs)
            m_pDocumentRefs = std::make_unique<NxLumenObjectList<NxLumenObject>>(kUnsorted);
        m_pDocumentRefs->Add(std::move(created));
    }
    // Only the sign of delta matters for an entry, which moves by one per call; the own count
    // above takes delta itself.
    if (delta > 0)
        entry->IncrementRefCount();
    else
        entry->DecrementRefCount();
    return GetReferenceCount();
}

// The reference reflects the list of this moment: the shared empty list does not fill up when the
// item later gets its first entry.
const NxLumenObjectList<NxLumenObject>& NxLumenItem::GetDocumentReferences() const {
    // Read-only and never changed: safe to share between threads.
    static const NxLumenObjectList<NxLumenObject> kNone(kUnsorted);
    return m_pDocumentRefs ? *m_pDocumentRefs : kNone;
}

NxLumenObject* NxLumenItem::FindDocumentEntry(int documentId) const {
    return m_pDocumentRefs ? m_pDocumentRefs->FindById(documentId) : nullptr;
}

// Only this setter enforces the rule. Construction, loading and assignment write the id directly,
// so a new local item does hold -1 until it is given a document.
int NxLumenItem::SetOwningDocumentId(int documentId) {
    if (documentId == -1 && !m_bIsGlobal)
        return 0;
    m_IdOfOwningDocument = documentId;
    return 1;
}

// Folds the document's entry into the own count and returns that own count, not the total. The
// entry stays: with an own count of 1 and an entry of 3, the own count becomes 4 and the total 7
// until the entry is removed.
int NxLumenItem::AddDocumentRefCount(int documentId) {
    if (const NxLumenObject* entry = FindDocumentEntry(documentId))
        m_nRefCount += entry->GetRefCount();
    return m_nRefCount;
}

// Needs the entry to be still present; after RemoveDocumentReferences for the same document it
// finds nothing and changes nothing.
int NxLumenItem::SubtractDocumentRefCount(int documentId) {
    if (const NxLumenObject* entry = FindDocumentEntry(documentId))
        m_nRefCount -= entry->GetRefCount();
    return m_nRefCount;
}

// The own count is left alone. With -1 the list is emptied but kept for later entries.
void NxLumenItem::RemoveDocumentReferences(int documentId) {
    if (!m_pDocumentRefs)
        return;
    if (documentId == -1) {
        m_pDocumentRefs->DeleteAll();
        return;
    }
    m_pDocumentRefs->RemoveById(documentId);
}

// The source must be another item, because this item's entries are deleted before the source's are
// read.
void NxLumenItem::CopyReferencesFrom(const NxLumenItem& source) {
    RemoveDocumentReferences(-1);
    // Has to precede the loop: when this item is local, the replayed references land in the own
    // count, and setting it afterwards would wipe them out.
    SetRefCount(source.GetRefCount());
    const NxLumenObjectList<NxLumenObject>& entries = source.GetDocumentReferences();
    for (size_t i = 0; i < entries.GetCount(); ++i) {
        const NxLumenObject* entry = entries.GetAt(i);
        // Replaying through the virtual calls applies this item's own counting rule. From an own
        // count of 2 and an entry of 3 for document 7, a global item gets the same split, a local
        // one an own count of 5. Negative entries are replayed as removals, and entries at 0 are
        // not recreated.
        for (int n = entry->GetRefCount(); n > 0; --n)
            AddReference(entry->GetId());
        for (int n = entry->GetRefCount(); n < 0; ++n)
            RemoveReference(entry->GetId());
    }
}

void NxLumenItem::ResetReferences() {
    // Taken first, since the total includes the entries deleted next.
    m_nPreviousRefCount = GetReferenceCount();
    if (m_pDocumentRefs)
        m_pDocumentRefs->DeleteAll();
    SetRefCount(0);
}

void NxLumenItem::PrepareReferenceCount() {}

// Records keep the order of the calls, which is also the order of the printed rows; repeated ones
// are not merged.
void NxLumenItem::AddCrossReference(NxLumenString chart, NxLumenString block, NxLumenString instruction) {
    if (!m_pXrefList) {
        m_pXrefList = std::make_unique<std::vector<NxXrefDatum>>();
        m_pXrefList->reserve(kXrefBlockSize);
    }
    m_pXrefList->emplace_back(std::move(chart), std::move(block), std::move(instruction));
}

// An item named Tank tries Tank_0, Tank_1 and so on until one is free. Without an application core
// or name usage there is no check, and the first candidate short enough is returned.
NxLumenString NxLumenItem::MakeUniqueName(int scopeKind, int scopeId) const {
    NxLumenString base = m_strName.empty() ? NxLumenString("VelkControlItem") : m_strName;
    NxNameUsage* usage = NxGetAppCore() ? NxGetAppCore()->GetNameUsage() : nullptr;
    for (int n = 0;; ++n) {
        NxLumenString candidate(NxFormat("%s_%d", base.c_str(), n));
        // With a base of 49 characters, the suffix _0 makes 51, so the base loses one character
        // and the next try, with _1, has exactly 50. The item's own name is untouched, as the base
        // is a copy.
        if (candidate.size() > static_cast<size_t>(kMaxNameLength)) {
            if (base.size() <= 1)
                return NxLumenString();
            // The counter keeps counting while the base gets shorter.
            base.pop_back();
            continue;
        }
        // A name another kind holds is taken too: the controller file declares every item of
        // the strategy in one name space.
        if (!usage || !usage->IsNameUsedInScope(candidate, scopeKind, scopeId))
            return candidate;
    }
}

NxLumenString NxLumenItem::GetInspectionName() const {
    const NxAppCore* app = NxGetAppCore();
    // Only items with a negative id in debug mode go on to the parameter lookup.
    if (m_Id >= 0 || !app || app->GetMode() != NxAppCore::modeDebug)
        return m_strName;
    const NxSubroutineParameters* parameters = app->FindSubroutineParameters(m_IdOfOwningDocument);
    if (!parameters)
        return m_strName;
    // A subroutine parameter passed as a literal of its own value type shows its plain name;
    // every other parameter is told apart by a trailing blank.
    if (const uint32_t literal = MatchingLiteralKind(m_TypeMask)) {
        const int count = parameters->GetParameterCount();
        // Ids run backwards from the end of the parameter list: with 4 parameters, id -2 gives
        // index 3 and id -5 gives index 0. Id -1 gives 4, which is out of range and shows the
        // plain name.
        const int index = count + m_Id + 1;
        if (index < 0 || index >= count)
            return m_strName;
        if (parameters->GetParameterMask(index) == NxTypeMask(0, 0, 0, literal, 0))
            return m_strName;
    }
    // Kinds without a matching literal, such as timers and tables, come straight here without the
    // index check.
    return NxLumenString(m_strName + " ");
}
