#pragma once
// The owning list of chart graphics, in drawing order: the head is the front-most graphic
// (hit first, drawn last); new graphics go to the tail (the back). It is always built
// unsorted and remembers the graphic that its last name search found and the one that the
// last hit test found; both are forgotten whenever a graphic is added or removed.
//
// The element type is a graphic class: an NxLumenObject kind with its own Clone and a Draw
// taking the device context, the zoom factor and three further drawing values.

#include "core/NxLumenObjectList.h"

template <class T> class NxLumenGraphicList : public NxLumenObjectList<T> {
    using ObjectList = NxLumenObjectList<T>;

public:
    NxLumenGraphicList() : ObjectList(ObjectList::unsorted) {}

    // The graphic that the last name search found, and the one the last hit test found (null
    // when none, or when a graphic was added or removed since).
    T* GetNameSearchResult() const { return m_pNameSearchResult; }
    T* GetHitResult() const { return m_pHitResult; }

    // nVersion (2), then the whole object-list part (which writes its own nVersion).
    void Serialize(NxArchive& ar) override {
        if (ar.IsStoring()) {
            NxListArchive::StoreVersion(ar, "<NxLumenGraphicList>");
            ObjectList::Serialize(ar);
            NxXmlDump::CloseObject("</NxLumenGraphicList>");
            return;
        }
        NxListArchive::SkipVersion(ar);
        ObjectList::Serialize(ar);
    }

    // Appends at the tail (the back).
    void Add(std::unique_ptr<T> graphic) override {
        this->AddTail(std::move(graphic));
        ForgetRememberedGraphics();
    }

    // The first graphic whose name equals the name exactly (case-sensitive), walking with the
    // cursor; remembered as the name-search result. An empty list answers null and keeps the
    // remembered result.
    T* FindByName(std::string_view name) override {
        if (this->IsEmpty())
            return nullptr;
        T* found = nullptr;
        for (T* graphic = this->GetFirst(); graphic; graphic = this->GetNext()) {
            if (ObjectList::NameOf(graphic) == name) {
                found = graphic;
                break;
            }
        }
        m_pNameSearchResult = found;
        return found;
    }

    // Also forgets the remembered graphics, which would otherwise point at deleted ones.
    void DeleteAll() override {
        ObjectList::DeleteAll();
        ForgetRememberedGraphics();
    }

    std::unique_ptr<T> RemoveByName(std::string_view name) override {
        std::unique_ptr<T> graphic = ObjectList::RemoveByName(name);
        ForgetRememberedGraphics();
        return graphic;
    }
    std::unique_ptr<T> RemoveById(int id) override {
        std::unique_ptr<T> graphic = ObjectList::RemoveById(id);
        ForgetRememberedGraphics();
        return graphic;
    }

    // A new graphic list with a copy of every graphic, in the same order, owned by the caller.
    std::unique_ptr<NxLumenGraphicList> Clone() {
        return std::unique_ptr<NxLumenGraphicList>(static_cast<NxLumenGraphicList*>(CloneList().release()));
    }

    // Draws every graphic from the tail to the head, so the head ends up on top; the arguments
    // go unchanged to each graphic's Draw.
    template <class DeviceContext>
    void DrawAll(DeviceContext dc, float zoom, int originX, int originY, int showBlockIds) {
        if (this->IsEmpty())
            return;
        for (T* graphic = this->GetLast(); graphic; graphic = this->GetPrevious())
            graphic->Draw(dc, zoom, originX, originY, showBlockIds);
    }

protected:
    std::unique_ptr<ObjectList> CloneList() override {
        auto copy = std::make_unique<NxLumenGraphicList>();
        for (T* graphic = this->GetFirst(); graphic; graphic = this->GetNext()) {
            if (std::unique_ptr<T> graphicCopy = NxCloneElement(*graphic))
                copy->AddTail(std::move(graphicCopy));
        }
        return copy;
    }

    void ForgetRememberedGraphics() {
        m_pNameSearchResult = nullptr;
        m_pHitResult = nullptr;
    }

    T* m_pNameSearchResult = nullptr;
    T* m_pHitResult = nullptr;
};
