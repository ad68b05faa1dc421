#pragma once
// The owning list of model objects: every collection of strategy objects, definitions and
// graphics is one (or derives from one). It owns its elements, keeps its own walking cursor
// and a sort rule given at construction:
//   1 (sortedByName): in order of name compared without regard to case (NxCompareNoCase);
//   2 (sortedById):   in order of id;
//   any other value:  unsorted, elements are appended at the tail.
// A new element goes before every element that compares equal to it. Nothing prevents
// duplicates; callers check names and ids first.
//
// Lookups. The chain is a vector in list order. A sorted list answers its own key by binary
// search over that order, which gives exactly what a walk from the head with its early stop
// gives (the first element that does not compare less). Names (in every list) and ids (unless
// the list is id-sorted) are also found through hash indexes kept beside the chain once the
// list has a few dozen elements, the first match in list order winning; small lists walk or
// search. A list loaded from an archive keeps the stored order even when it is not in its
// sort order; such a list walks for its own key too, so every result stays the one of a walk
// from the head.
//
// An element's name and id are its keys: change them while the element is out of the list
// (remove it, change it, add it again). A key changed in place is not found under its new
// value by a list that indexes it, and it may leave a sorted list out of order.
//
// The cursor. The walking operations (GetFirst, GetNext, GetPrevious, GetLast, SetCursorTo,
// GetFirstOfType, GetNextOfType) and the operations that walk internally (Add in a sorted
// list, ResetRefCounts, Clone, ContainsName, RemoveByName, RemoveById) move the one cursor of
// the list, so only one walk may be under way at a time. FindByName and FindById leave it
// alone and may be called inside a walk. After a removal the cursor is cleared: a walk that
// removed an element starts again with GetFirst or SetCursorTo.
//
// Everything that does not depend on the element type lives in NxLumenObjectListBase and is
// compiled once; this template only casts and adds what needs the element class (its archive
// class, its copy, its reference count and type mask).

#include "core/NxListArchive.h"
#include "core/NxLumenObject.h"
#include "core/NxLumenObjectListBase.h"
#include "core/NxLumenObjectListFwd.h"
#include "core/NxOwningList.h"
#include "core/NxTreeNodeDeleter.h"
#include "core/NxTypeMask.h"
#include "core/NxXmlDump.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <type_traits>

// The class that declares a const member function without arguments.
template <class M> struct NxDeclaringClassOf;
template <class R, class C> struct NxDeclaringClassOf<R (C::*)() const> { using type = C; };
template <class M> using NxDeclaringClass = typename NxDeclaringClassOf<M>::type;

template <class T> class NxLumenObjectList : public NxOwningList<T, NxLumenObjectListBase> {
    using Typed = NxOwningList<T, NxLumenObjectListBase>;

public:
    using Typed::npos;

    explicit NxLumenObjectList(int sortedBy = NxLumenObjectListBase::unsorted)
        : Typed(&NameKeyOf, &IdKeyOf, sortedBy) {}

    // nVersion (2), the sort mode, then the element count and each element as an archived
    // object. A load replaces the sort mode by the stored one and appends the elements at the
    // tail in stored order; on an archive error the elements read so far stay in the list.
    virtual void Serialize(NxArchive& ar) {
        if (ar.IsStoring()) {
            NxListArchive::StoreVersion(ar, "<NxLumenObjectList>");
            ar << this->m_nSortedBy;
            NxXmlDump::WriteElement(&this->m_nSortedBy, "m_nSortedBy");
            StoreElements(ar);
            NxXmlDump::CloseObject("</NxLumenObjectList>");
            return;
        }
        NxListArchive::SkipVersion(ar);
        int32_t sortedBy = 0;
        ar >> sortedBy;
        this->SetSortMode(sortedBy);
        LoadElements(ar);
    }

    // Takes the element over and inserts it where the sort mode puts it. A sorted insert
    // leaves the cursor on the element after the new one (null when the new one is last or
    // next to last), where a walk from the head looking for the place would have left it.
    virtual void Add(std::unique_ptr<T> element) {
        if (!element)
            throw std::invalid_argument("a list cannot hold a null element");
        this->AddElement(element.release());
    }

    // Add, unless an element has the element's name without regard to case (the one FindByName
    // finds): then that element is answered and the element stays with the caller. Null when
    // the element was added. One search serves the test and the insertion.
    T* AddUnlessNameTaken(std::unique_ptr<T>& element) {
        if (!element)
            throw std::invalid_argument("a list cannot hold a null element");
        if (T* holder = this->Cast(this->AddElementUnlessNameTaken(element.get())))
            return holder;
        element.release();
        return nullptr;
    }

    // The 0-based index of the node holding exactly that element (a live object, in this list
    // or not); npos when the list does not hold it. Leaves the cursor alone.
    size_t IndexOfElement(const T* element) const { return this->IndexOf(element); }

    // Sets every element's reference count to 0.
    virtual void ResetRefCounts() {
        for (T* element = this->GetFirst(); element; element = this->GetNext())
            element->SetRefCount(0);
    }

    // A new list of copies of the elements, owned by the caller. The copies are added through
    // the new list's Add, so a sorted copy puts elements with equal keys in reverse order.
    // Elements that make no copy are left out.
    std::unique_ptr<NxLumenObjectList> Clone() { return CloneList(); }

    // The first element whose name equals the name without regard to case, or null.
    virtual T* FindByName(std::string_view name) { return this->Cast(this->FindElementByName(name)); }

    // Unlinks the first element whose name equals the name exactly (case-sensitive) and hands
    // it over; null when there is none.
    virtual std::unique_ptr<T> RemoveByName(std::string_view name) {
        return std::unique_ptr<T>(this->Cast(this->RemoveElementByName(name)));
    }

    // Unlinks the first element with the id and hands it over; null when there is none.
    virtual std::unique_ptr<T> RemoveById(int id) {
        return std::unique_ptr<T>(this->Cast(this->RemoveElementById(id)));
    }

    // The first element with the id, or null. With pos given: the element's 0-based index;
    // -1 when an id-sorted list holds a greater id before any equal one; otherwise, when
    // nothing matches, the index of the last element (0 for an empty list).
    T* FindById(int id, int* pos = nullptr) {
        // The common question (the element, no position) on a list whose ids are filed densely:
        // one array entry and the candidate's id, inline. A candidate whose id changed in place
        // goes to the search, which drops the stale index and walks.
        void* candidate = nullptr;
        if (!pos && this->DenseIdCandidate(id, candidate) && (!candidate || IdKeyOf(candidate) == id))
            return this->Cast(candidate);
        return this->Cast(this->FindElementById(id, pos));
    }

    // Starts a backward walk: the tail, leaving the cursor on the element before it.
    T* GetLast() { return this->WalkLast(); }
    // The element at the cursor, moving the cursor one element towards the head. After a
    // forward step this is the element after the one last returned.
    T* GetPrevious() { return this->WalkPrevious(); }

    // Places the cursor on the first node holding exactly that element (null when absent),
    // then step 0 performs GetNext, step 1 GetPrevious, any other value nothing. The element
    // must be a live object, in this list or not: a list in its sort order finds it by its key.
    void SetCursorTo(const T* element, int step) { this->SetCursorToElement(element, step); }

    // Places the cursor on the first element with the id, then steps as SetCursorTo does. No
    // element with the id: no cursor.
    void SetCursorToId(int id, int step) {
        T* element = FindById(id);
        if (!element) {
            this->ClearCursor();
            return;
        }
        SetCursorTo(element, step);
    }

    // GetFirst and GetNext; with the filter on, elements whose type mask is not equal to the
    // mask are skipped.
    T* GetFirstOfType(int filter, NxTypeMask mask) requires requires(const T& e) { e.GetTypeMask(); }
    { return SkipOtherTypes(this->GetFirst(), filter, mask, &NxLumenObjectList::GetNext); }
    T* GetNextOfType(int filter, NxTypeMask mask) requires requires(const T& e) { e.GetTypeMask(); }
    { return SkipOtherTypes(this->GetNext(), filter, mask, &NxLumenObjectList::GetNext); }
    // The same walk backwards: GetLast and GetPrevious with the filter.
    T* GetLastOfType(int filter, NxTypeMask mask) requires requires(const T& e) { e.GetTypeMask(); }
    { return SkipOtherTypes(GetLast(), filter, mask, &NxLumenObjectList::GetPrevious); }
    T* GetPreviousOfType(int filter, NxTypeMask mask) requires requires(const T& e) { e.GetTypeMask(); }
    { return SkipOtherTypes(GetPrevious(), filter, mask, &NxLumenObjectList::GetPrevious); }
    // The number of elements; with the filter on, of those whose type mask equals the mask.
    // Leaves the cursor alone.
    int CountOfType(int filter, NxTypeMask mask) const requires requires(const T& e) { e.GetTypeMask(); }
    {
        if (!filter)
            return static_cast<int>(this->GetCount());
        int count = 0;
        for (const T* element : this->Elements())
            count += element->GetTypeMask() == mask ? 1 : 0;
        return count;
    }

    // RemoveById; then, with deleteNode nonzero, asks the workspace pane to delete the removed
    // element's tree node when the pane has its tree control and the element has a node.
    std::unique_ptr<T> RemoveByIdAndTreeItem(int id, NxTreeNodeDeleter* pane, int deleteNode) {
        std::unique_ptr<T> element = RemoveById(id);
        if (deleteNode && pane && pane->HasTreeControl() && element && element->GetTreeItem())
            pane->DeleteTreeNode(element->GetTreeItem());
        return element;
    }
    // RemoveByName; then, with deleteNode nonzero, deletes the removed element's tree node as
    // RemoveByIdAndTreeItem does and, when a node was deleted, calls updateViews (the document
    // redraws its views).
    template <class UpdateViews>
    std::unique_ptr<T> RemoveByNameAndTreeItem(std::string_view name, NxTreeNodeDeleter* pane, int deleteNode,
                                               UpdateViews updateViews) {
        std::unique_ptr<T> element = RemoveByName(name);
        if (deleteNode && pane && pane->HasTreeControl() && element && element->GetTreeItem()) {
            pane->DeleteTreeNode(element->GetTreeItem());
            updateViews();
        }
        return element;
    }

protected:
    // The element's name as the list keys it, without a copy. An element class that keys by a
    // name of its own hides GetName, and must hide GetNameRef with it.
    static std::string_view NameOf(const T* element) {
        static_assert(std::is_same_v<NxDeclaringClass<decltype(&T::GetName)>,
                                     NxDeclaringClass<decltype(&T::GetNameRef)>>,
                      "GetName and GetNameRef must come from the same class");
        return element->GetNameRef();
    }

    virtual std::unique_ptr<NxLumenObjectList> CloneList() {
        auto copy = std::make_unique<NxLumenObjectList>(this->m_nSortedBy);
        for (T* element = this->GetFirst(); element; element = this->GetNext()) {
            if (std::unique_ptr<T> elementCopy = NxCloneElement(*element))
                copy->Add(std::move(elementCopy));
        }
        return copy;
    }

    // The chain operations for derived lists; they keep the lookup indexes in step.
    // Inserts before the element at index (count appends); the cursor stays on its element.
    void InsertAt(size_t index, std::unique_ptr<T> element) {
        if (!element)
            throw std::invalid_argument("a list cannot hold a null element");
        this->InsertElementAt(index, element.release());
    }
    // Appends at the tail whatever the sort mode.
    void AddTail(std::unique_ptr<T> element) { InsertAt(this->GetCount(), std::move(element)); }
    // Unlinks the element at index and hands it over.
    std::unique_ptr<T> TakeAt(size_t index) {
        return std::unique_ptr<T>(this->Cast(this->TakeElementAt(index)));
    }

    // The element part of the archive: the count, then each element as an object.
    void StoreElements(NxArchive& ar) const { NxListArchive::StoreElements(ar, this->Elements()); }
    void LoadElements(NxArchive& ar) {
        NxListArchive::LoadElements<T>(ar, [this](std::unique_ptr<T> element) {
            this->InsertElementAt(this->GetCount(), element.release());
        });
    }

private:
    static std::string_view NameKeyOf(const void* element) { return NameOf(static_cast<const T*>(element)); }
    static int IdKeyOf(const void* element) { return static_cast<const T*>(element)->GetId(); }

    T* SkipOtherTypes(T* element, int filter, const NxTypeMask& mask, T* (NxLumenObjectList::*step)()) {
        if (filter)
            while (element && element->GetTypeMask() != mask)
                element = (this->*step)();
        return element;
    }
};
