#pragma once
// One published view of a 32-bit or 64-bit integer variable or of a float, integer or string
// table: the whole value, the value as a boolean, one bit, a range of a table, one element or
// one bit of an element, under a public tag name of its own. Not a strategy item: the
// strategy document keeps all of them in one list (NxPublicAccessRepresentationList).
//
// Tag-database record: 48 bytes, twelve little-endian int32 fields:
//   0 number, 4..20 the owner's five mask words, 24 owner id, 28 write capability,
//   32 view, 36 bit position, 40 start index, 44 end index.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "platform/archive/NxObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class NxPublicAccessRepresentation : public NxObject {
    NX_DECLARE_SERIAL(NxPublicAccessRepresentation)
public:
    static constexpr size_t kRecordSize = 48;

    // The views (m_dwRepresentAsSetting). For integer variables 0 is the whole value, 1 the
    // value as a boolean (a 64-bit variable treats it as 0) and 2 one bit; for tables 0 all
    // elements, 1 a range, 2 one element, 3 one bit of one element.
    enum : uint32_t { viewWhole = 0, viewBoolean = 1, viewBit = 2 };
    enum : uint32_t { viewAllElements = 0, viewRange = 1, viewElement = 2, viewElementBit = 3 };

    // Number -1, empty mask, owner -1, the other fields 0.
    NxPublicAccessRepresentation();
    NxPublicAccessRepresentation(const NxPublicAccessRepresentation& other);
    // From a 48-byte record; std::out_of_range for a shorter one.
    explicit NxPublicAccessRepresentation(std::span<const uint8_t> record);
    ~NxPublicAccessRepresentation() override;

    // Assigns all eight fields.
    void CopyFrom(const NxPublicAccessRepresentation& other);
    NxPublicAccessRepresentation& operator=(const NxPublicAccessRepresentation& other) {
        CopyFrom(other);
        return *this;
    }
    virtual std::unique_ptr<NxPublicAccessRepresentation> Clone() const;

    void Serialize(NxArchive& ar) override;
    // Fills a record of at least 48 bytes.
    void ToRecord(std::span<uint8_t> record) const;

    // All eight fields equal (the mask word by word).
    bool IsEqual(const NxPublicAccessRepresentation& other) const;
    bool IsNotEqual(const NxPublicAccessRepresentation& other) const { return !IsEqual(other); }

    // The representation's columns of a variables CSV export line (appended to out).
    void FormatExportFields(NxLumenString& out) const;

    // A number of 1 or more; 0 and the default -1 both mean "not yet numbered".
    bool IsNumbered() const { return m_nRepresentationNumber > 0; }
    // True when the owner mask names one of the integer variable kinds.
    bool HasIntegerVariableOwner() const;
    // True when the owner mask names one of the table kinds.
    bool HasTableOwner() const;

    int32_t m_nRepresentationNumber = -1;
    NxTypeMask m_OwnerTypeMask;
    int32_t m_IdOfOwner = -1;
    int32_t m_bWriteCapability = 0;
    uint32_t m_dwRepresentAsSetting = 0;
    uint32_t m_dwBitPosition = 0;
    uint32_t m_dwStartIndex = 0;
    uint32_t m_dwEndIndex = 0;
};
