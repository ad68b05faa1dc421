#pragma once
// What the items ask of the open strategy document about public access: its list of
// public-access representations. The strategy document implements it.

#include <memory>

class NxPublicAccessRepresentationList;

class NxPublicAccessDocumentSeam {
public:
    virtual ~NxPublicAccessDocumentSeam() = default;

    // The strategy's public-access representations in the order added; null while the
    // strategy has none (the list may be absent).
    virtual NxPublicAccessRepresentationList* GetPublicAccessList() const = 0;
    // Replaces the list (null: the strategy has none).
    virtual void SetPublicAccessList(std::unique_ptr<NxPublicAccessRepresentationList> list) = 0;
};
