/*
 * Holds a strategy's public-access representations in order and owns them from AddTail until
 * RemoveAt hands one back or the list is destroyed. Loading and copying both go through AddTail,
 * so its null check covers them too. Two queries pick out the representations of one owner, and a
 * free function finds the list of the open strategy document.
 */
#include "items/NxPublicAccessRepresentationList.h"

#include "core/NxListArchive.h"
#include "database/NxAppDatabase.h"
#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"
#include "database/NxStrategyDocumentSeam.h"
#include "items/NxPublicAccessDocumentSeam.h"

#include <stdexcept>

NxPublicAccessRepresentationList::~NxPublicAccessRepresentationList() {
    DeleteElements();
}

void NxPublicAccessRepresentationList::AddTail(std::unique_ptr<NxPublicAccessRepresentation> representation) {
    // The loops in this class dereference elements without testing them, so a null must never get
    // in.
    if (!representation)
        throw std::invalid_argument("a list cannot hold a null representation");
    AppendOwned(std::move(representation));
}

std::unique_ptr<NxPublicAccessRepresentation> NxPublicAccessRepresentationList::RemoveAt(size_t index) {
    return TakeOwned(index);
}

std::unique_ptr<NxPublicAccessRepresentationList> NxPublicAccessRepresentationList::Copy() const {
    auto copy = std::make_unique<NxPublicAccessRepresentationList>();
    // Each element is cloned, so the copy shares nothing with this list and keeps its order.
    for (const NxPublicAccessRepresentation* representation : Elements())
        copy->AddTail(representation->Clone());
    return copy;
}

void NxPublicAccessRepresentationList::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        const int32_t version = kVersion;
        ar << version;
        NxXmlDump::OpenObject("<NxPublicAccessRepresentationList>");
        NxXmlDump::WriteField(&version, "nVersion");
        NxListArchive::StoreElements(ar, Elements());
        NxXmlDump::CloseObject("</NxPublicAccessRepresentationList>");
        return;
    }

    int32_t version = 0;
    // The version has to be read to get past it in the stream; loading does not depend on its
    // value.
    ar >> version;
    NxListArchive::LoadElements<NxPublicAccessRepresentation>(
        ar, [this](std::unique_ptr<NxPublicAccessRepresentation> representation) {
            // Loaded elements are appended behind any the list already holds.
            AddTail(std::move(representation));
        });
}

// Matches the id and mask word 3 alone, the word with the integer variable and table kinds, while
// VisitOwnedBy compares the whole mask.
void NxPublicAccessRepresentationList::FormatOwnerExportFields(NxLumenString& out, int ownerId,
                                                               const NxTypeMask& ownerMask) const {
    for (const NxPublicAccessRepresentation* representation : Elements()) {
        if (representation->m_IdOfOwner == ownerId &&
            representation->m_OwnerTypeMask.GetWord(3) == ownerMask.GetWord(3))
            representation->FormatExportFields(out);
    }
}

// Stops and returns 0 as soon as visit returns 0. The result is 1 when all matches were visited,
// and also when there were none.
int NxPublicAccessRepresentationList::VisitOwnedBy(
    int ownerId, const NxTypeMask& ownerMask,
    const std::function<int(const NxPublicAccessRepresentation&)>& visit) const {
    for (const NxPublicAccessRepresentation* representation : Elements()) {
        if (representation->m_IdOfOwner == ownerId && representation->m_OwnerTypeMask == ownerMask &&
            !visit(*representation))
            return 0;
    }
    return 1;
}

NxPublicAccessRepresentationList* NxGetStrategyPublicAccessList() {
    const NxAppDatabase* app = NxGetAppDatabase();
    // The strategy document keeps the list beside what the database asks of it.
    const auto* document = dynamic_cast<const NxPublicAccessDocumentSeam*>(app ? app->GetStrategyDoc() : nullptr);
    // A cast of null gives null, so a missing application database, no strategy document and a
    // document without this interface all end in a null result. Callers must also expect null from
    // a strategy that has no list.
    return document ? document->GetPublicAccessList() : nullptr;
}
