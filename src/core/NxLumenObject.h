#pragma once
// The root of the strategy model: every named thing that the strategy database, the
// definition lists and the charts hold is one. It carries a name, an id (-1 while the object
// has none) and a reference count.

#include "core/NxLumenString.h"
#include "core/NxTreeHandle.h"
#include "platform/archive/NxObject.h"

#include <cstdint>
#include <memory>
#include <span>

class NxLumenObject : public NxObject {
    NX_DECLARE_SERIAL(NxLumenObject)
public:
    NxLumenObject();
    // Copies name, id, count and tree handle (not the previous count).
    NxLumenObject(const NxLumenObject& other);
    // From a tag-database record starting with NxItemRecordHead (at least 212 bytes): name,
    // id and count; the tree handle is 0.
    explicit NxLumenObject(std::span<const uint8_t> record);
    ~NxLumenObject() override;

    // Copies name, id, count and tree handle, not the previous count. Not virtual: derived
    // classes assign through their own typed operator=.
    NxLumenObject& operator=(const NxLumenObject& other);

    void Serialize(NxArchive& ar) override;

    virtual int DecrementRefCount();
    // A plain NxLumenObject with the same name, id, count and tree handle, also when called on
    // a derived object (an item copies itself with NxLumenItem::Clone, which hides this one).
    std::unique_ptr<NxLumenObject> Clone() const;
    virtual int GetRefCount() const;
    virtual int IncrementRefCount();
    virtual void SetRefCount(int count);
    // Writes name, id and count into a zero-filled record of at least 212 bytes.
    virtual void ToRecord(std::span<uint8_t> record) const;

    int GetId() const { return m_Id; }
    void SetId(int id) { m_Id = id; }
    NxLumenString GetName() const { return m_strName; }
    // The name without a copy, for comparisons in hot paths; valid until the name changes.
    const NxLumenString& GetNameRef() const { return m_strName; }
    void SetName(NxLumenString name) { m_strName = std::move(name); }
    NxTreeHandle GetTreeItem() const { return m_hTreeItem; }
    void SetTreeItem(NxTreeHandle handle) { m_hTreeItem = handle; }
    int GetPreviousRefCount() const { return m_nPreviousRefCount; }

protected:
    NxLumenString m_strName;
    int32_t m_Id = -1;
    int32_t m_nRefCount = 0;
    // The total count that NxLumenItem::ResetReferences kept before clearing; not stored, not copied.
    int32_t m_nPreviousRefCount = 0;
    NxTreeHandle m_hTreeItem = 0;
};
