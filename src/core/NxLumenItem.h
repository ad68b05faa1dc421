#pragma once
// The base of every strategy item (variables, tables, literals, I/O units and points, PID
// loops, event/reactions, charts...): an NxLumenObject with a description, its kind mask, a
// security level, the global flag, the owning chart or subroutine document and the
// references counted per referencing document. Its virtual operations are how the rest of
// the system treats items alike.

#include "core/NxLumenObject.h"
#include "core/NxLumenObjectListFwd.h"
#include "core/NxTypeMask.h"
#include "core/NxWatchType.h"
#include "core/NxXrefDatum.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class NxInspectionWindow;
class NxInstructionDefinition;
class NxRichTextDocument;
class NxTextFileWriter;

class NxLumenItem : public NxLumenObject {
    NX_DECLARE_SERIAL(NxLumenItem)
public:
    // Longest item name; generated names have the form base "_" number.
    static constexpr int kMaxNameLength = 50;

    // A new item: description " ", empty mask, security 0, no owning document. Dynamic
    // creation by the archive passes 1.
    explicit NxLumenItem(int isGlobal = 1);
    NxLumenItem(const NxLumenItem& other);
    // From a tag-database record starting with NxItemRecordHead (at least 212 bytes).
    explicit NxLumenItem(std::span<const uint8_t> record);
    ~NxLumenItem() override;

    // Base part, description, mask, security, global flag, owning document; the per-document
    // entries and the cross-references become copies of the other's.
    NxLumenItem& operator=(const NxLumenItem& other);

    void Serialize(NxArchive& ar) override;
    // The head of the record: name, id, own count, description, mask, security, global flag.
    void ToRecord(std::span<uint8_t> record) const override;

    // Writes the item's controller declarations of one pass; the base writes nothing and returns 1.
    virtual int WriteControllerCode(NxTextFileWriter& file, int pass);
    virtual NxInstructionDefinition* GetInstructionDefinition();
    // Writes the item's where-used block into the report and consumes the cross-references;
    // with abandon nonzero only throws them away (one line break each). Returns 1.
    virtual int PrintCrossReference(NxRichTextDocument& report, int abandon);
    // Opens the item's debugger inspection window; returns it, null for the base.
    virtual NxInspectionWindow* Inspect();
    // Removes one reference held by the document (-1: not held per document); returns the total.
    virtual int RemoveReference(int documentId);
    // A new copy of the most derived class, owned by the caller.
    virtual std::unique_ptr<NxLumenItem> Clone() const;
    virtual int QueryOwningUnit(int kind, int id);
    // The id of the I/O unit the item sits on (a point, a serial channel); -1 for the others.
    virtual int GetOwningUnitId() const { return -1; }
    // The own count plus the count of every per-document entry.
    virtual int GetReferenceCount() const;
    // Appends the kinds of value a watch window can show; returns how many (0 for the base).
    virtual int GetWatchTypes(std::vector<NxWatchType>& types);
    // Adds one reference held by the document (-1: not held per document); returns the total.
    virtual int AddReference(int documentId);
    // Restores what the item depends on when it is taken back from the deleted items; the
    // flag is passed on as the tree position of what is added again. The base does nothing.
    virtual void CheckOwningUnit(int restore);

    NxLumenString GetDescription() const { return m_strDescription; }
    void SetDescription(NxLumenString description) { m_strDescription = std::move(description); }
    NxTypeMask GetTypeMask() const { return m_TypeMask; }
    void SetTypeMask(NxTypeMask mask) { m_TypeMask = mask; }
    uint8_t GetSecurity() const { return m_bySecurity; }
    void SetSecurity(uint8_t security) { m_bySecurity = security; }
    int IsGlobal() const { return m_bIsGlobal; }
    void SetGlobal(int isGlobal) { m_bIsGlobal = isGlobal; }
    int GetOwningDocumentId() const { return m_IdOfOwningDocument; }
    // Refuses -1 for a local item (returns 0, nothing changes); else stores the id and returns 1.
    int SetOwningDocumentId(int documentId);

    // Reference counts by document; the strategy database runs these over every item of a list.
    int AddDocumentRefCount(int documentId);
    int SubtractDocumentRefCount(int documentId);
    // Deletes the entry of the document; -1 deletes every entry.
    void RemoveDocumentReferences(int documentId);
    // Keeps the total in the previous count, deletes every entry and sets the own count to 0.
    void ResetReferences();
    // Takes the source's references as its own: the own count and every per-document entry
    // (an edited copy that replaces the stored item keeps what refers to the item).
    void CopyReferencesFrom(const NxLumenItem& source);
    void PrepareReferenceCount();
    // The per-document entries: each entry's id is a referencing document, its count the
    // references from there.
    const NxLumenObjectList<NxLumenObject>& GetDocumentReferences() const;

    void AddCrossReference(NxLumenString chart, NxLumenString block, NxLumenString instruction);
    // The cross-references gathered since the last print; null when none were added.
    const std::vector<NxXrefDatum>* GetCrossReferences() const { return m_pXrefList.get(); }

    // A name no item of the scope uses, of any kind: base "_" number, the base being the
    // item's name or "VelkControlItem"; empty when no candidate fits in 50 characters.
    NxLumenString MakeUniqueName(int scopeKind, int scopeId) const;
    // The name the inspection windows show: the name, or the name and one blank for a
    // subroutine parameter that is not a literal while debugging.
    NxLumenString GetInspectionName() const;

protected:
    std::unique_ptr<std::vector<NxXrefDatum>> m_pXrefList;
    // Null until the first per-document reference: most items never get one, and a strategy's
    // open makes tens of thousands of items.
    std::unique_ptr<NxLumenObjectList<NxLumenObject>> m_pDocumentRefs;
    NxLumenString m_strDescription{" "};
    NxTypeMask m_TypeMask;
    uint8_t m_bySecurity = 0;
    int32_t m_bIsGlobal = 1;
    int32_t m_IdOfOwningDocument = -1;

private:
    NxLumenObject* FindDocumentEntry(int documentId) const;
    int ChangeReference(int documentId, int delta);
};
