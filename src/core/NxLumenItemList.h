#pragma once
// The owning list of strategy items of some kinds: an NxLumenObjectList that knows the kinds it
// accepts (its type mask), the next id to hand out for its items and the strategy-tree folder
// node that shows its kind. The strategy database keeps one per kind in each scope
// (NxItemListsManager).

#include "core/NxLumenItem.h"
#include "core/NxLumenObjectList.h"
#include "core/NxTypeMaskWords.h"

class NxRichTextDocument;
class ProgressWindow;

template <class T> class NxLumenItemList : public NxLumenObjectList<T> {
    using ObjectList = NxLumenObjectList<T>;

public:
    NxLumenItemList(NxTypeMask mask, int sortedBy) : ObjectList(sortedBy), m_TypeMask(mask) {}
    NxLumenItemList(NxTypeMask mask, int sortedBy, int nextId, NxTreeHandle treeFolder)
        : ObjectList(sortedBy), m_TypeMask(mask), m_NextId(nextId), m_hTreeFolder(treeFolder) {}

    NxTypeMask GetTypeMask() const { return m_TypeMask; }
    // The next id to hand out; the strategy database returns it and advances it by one.
    int GetNextId() const { return m_NextId; }
    void SetNextId(int nextId) { m_NextId = nextId; }
    // The workspace-tree folder node of the list's kind; kept and copied, never stored.
    NxTreeHandle GetTreeFolder() const { return m_hTreeFolder; }
    void SetTreeFolder(NxTreeHandle folder) { m_hTreeFolder = folder; }

    // Unlinks the item at the index and hands it over.
    std::unique_ptr<T> TakeItemAt(size_t index) { return this->TakeAt(index); }

    // 1 when the list's mask and the mask share a bit in any word, else 0.
    int IsForType(const NxTypeMask& mask) const { return m_TypeMask.Intersects(mask) ? 1 : 0; }

    // In an item list, resetting the counts is resetting each item's references.
    void ResetRefCounts() override { ResetReferences(); }
    void ResetReferences() {
        for (T* item = this->GetFirst(); item; item = this->GetNext())
            item->ResetReferences();
    }
    virtual void PrepareReferenceCounts() {
        for (T* item = this->GetFirst(); item; item = this->GetNext())
            item->PrepareReferenceCount();
    }
    // Every item drops the references counted for the document (-1: for every document).
    void RemoveDocumentReferencesOfAll(int documentId) {
        for (size_t i = 0; i < this->GetCount(); ++i)
            this->GetAt(i)->RemoveDocumentReferences(documentId);
    }

    // Writes the list's part of the cross-reference listing: its heading, every item's
    // where-used block (literals left out) and the line breaks around them; nothing for an
    // empty list. With a progress window: the heading's status text, one step, and the user's
    // cancel handed to the items. 0 when an item's block failed, else 1. Defined for item lists
    // of NxLumenItem (NxItemListings.cpp).
    int PrintCrossReference(NxRichTextDocument& report, ProgressWindow* progress);

    // A new item list with the same mask, sort mode, next id and folder and a copy of every
    // item, owned by the caller.
    std::unique_ptr<NxLumenItemList> Clone() {
        return std::unique_ptr<NxLumenItemList>(static_cast<NxLumenItemList*>(CloneList().release()));
    }

    // nVersion (2), the NxTypeMask class record and the mask, m_NextId, then the object-list
    // part. A loaded mask is widened to the kinds added since older versions wrote it.
    void Serialize(NxArchive& ar) override {
        if (ar.IsStoring()) {
            NxListArchive::StoreVersion(ar, "<NxLumenItemList>");
            ar.SerializeClass(NX_RUNTIME_CLASS(NxTypeMask));
            m_TypeMask.Serialize(ar);
            ar << m_NextId;
            NxXmlDump::WriteField(&m_NextId, "m_NextId");
            ObjectList::Serialize(ar);
            NxXmlDump::CloseObject("</NxLumenItemList>");
            return;
        }
        NxListArchive::SkipVersion(ar);
        ar.SerializeClass(NX_RUNTIME_CLASS(NxTypeMask));
        m_TypeMask.Serialize(ar);
        UpgradeLoadedMask();
        ar >> m_NextId;
        ObjectList::Serialize(ar);
    }

protected:
    std::unique_ptr<ObjectList> CloneList() override {
        auto copy =
            std::make_unique<NxLumenItemList>(m_TypeMask, this->GetSortedBy(), m_NextId, m_hTreeFolder);
        for (T* item = this->GetFirst(); item; item = this->GetNext()) {
            if (std::unique_ptr<T> itemCopy = NxCloneElement(*item))
                copy->Add(std::move(itemCopy));
        }
        return copy;
    }

private:
    // Lists stored by older versions accept the kinds added later: every I/O unit kind, the up
    // timer among the numeric variables, the integer 64 literal among the numeric literals.
    void UpgradeLoadedMask() {
        using namespace NxTypeMaskWords;
        const NxTypeMask allUnits(0, 0, kAllUnitsLow, 0, kAllUnitsHigh);
        if (m_TypeMask.Intersects(allUnits))
            m_TypeMask |= allUnits;
        if (m_TypeMask.Intersects(NxTypeMask(0, 0, 0, kNumericVariables, 0)))
            m_TypeMask |= NxTypeMask(0, 0, 0, kUpTimerVariable, 0);
        if (m_TypeMask.Intersects(NxTypeMask(0, 0, 0, kNumericLiterals, 0)))
            m_TypeMask |= NxTypeMask(0, 0, 0, kInteger64Literal, 0);
    }

    NxTypeMask m_TypeMask;
    int32_t m_NextId = 0;
    NxTreeHandle m_hTreeFolder = 0;
};
