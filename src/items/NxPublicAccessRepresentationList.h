#pragma once
// The strategy's public-access representations in the order they were added. The list owns
// its elements and walks them with its own cursor (GetFirst / GetNext).
//
// Archive form: int32 version 1, then the element count and each element as an archived
// object with its class tag.

#include "core/NxOwningList.h"
#include "items/NxPublicAccessRepresentation.h"

#include <cstdint>
#include <functional>
#include <memory>

class NxArchive;

class NxPublicAccessRepresentationList : public NxOwningList<NxPublicAccessRepresentation> {
public:
    static constexpr int32_t kVersion = 1;

    NxPublicAccessRepresentationList() = default;
    ~NxPublicAccessRepresentationList() override;

    void AddTail(std::unique_ptr<NxPublicAccessRepresentation> representation);
    // Unlinks the element at index and hands it over.
    std::unique_ptr<NxPublicAccessRepresentation> RemoveAt(size_t index);
    // Deletes every element and empties the list.
    void DeleteAll() { DeleteElements(); }
    // A new list with a clone of every element, in order.
    std::unique_ptr<NxPublicAccessRepresentationList> Copy() const;

    // A load appends the stored elements; on an archive error the ones read so far stay.
    void Serialize(NxArchive& ar);

    // Appends the export columns of every representation whose owner id is ownerId and whose
    // owner mask has the same fourth word as ownerMask, in list order.
    void FormatOwnerExportFields(NxLumenString& out, int ownerId, const NxTypeMask& ownerMask) const;
    // Calls visit for every representation whose owner id is ownerId and whose owner mask
    // equals ownerMask, in list order. Stops at the first visit that answers 0 and answers 0;
    // else 1.
    int VisitOwnedBy(int ownerId, const NxTypeMask& ownerMask,
                     const std::function<int(const NxPublicAccessRepresentation&)>& visit) const;

    // The one int field of the list; 0 by default, not archived.
    int32_t GetTag() const { return m_nTag; }
    void SetTag(int32_t tag) { m_nTag = tag; }

private:
    int32_t m_nTag = 0;
};

// The open strategy document's representation list, or null (no application, no strategy
// document, or a strategy without one).
NxPublicAccessRepresentationList* NxGetStrategyPublicAccessList();
