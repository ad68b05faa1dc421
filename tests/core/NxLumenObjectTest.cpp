/*
 * Checks NxLumenObject in memory and in its two stored forms, a fixed-layout record and an archive
 * stream. The two layout tests fill objects through their setters, store them, compare the result
 * with bytes built by NxGoldenBytes, and read it back into new objects. Both forms carry the name,
 * the id and the reference count, in that order, but not the tree item. Input that ends too early
 * must throw, with a different exception type for each form.
 */
#include "core/NxLumenObject.h"
#include "NxGoldenBytes.h"
#include "core/NxItemRecordHead.h"
#include "platform/archive/NxArchive.h"

#include <gtest/gtest.h>

TEST(NxLumenObject, DefaultsCopyAndCounts) {
    NxLumenObject object;
    EXPECT_EQ(object.GetName(), "");
    EXPECT_EQ(object.GetId(), -1);
    EXPECT_EQ(object.GetRefCount(), 0);
    EXPECT_EQ(object.GetTreeItem(), 0u);

    const NxTreeHandle node = 0x8000'0001; // as wide as the record keeps it
    object.SetName("Tank");
    object.SetId(4);
    object.SetTreeItem(node);
    EXPECT_EQ(object.IncrementRefCount(), 1);
    EXPECT_EQ(object.IncrementRefCount(), 2);
    EXPECT_EQ(object.DecrementRefCount(), 1);

    const auto copy = object.Clone();
    EXPECT_EQ(copy->GetRuntimeClass(), NX_RUNTIME_CLASS(NxLumenObject));
    EXPECT_EQ(copy->GetName(), "Tank");
    EXPECT_EQ(copy->GetId(), 4);
    EXPECT_EQ(copy->GetRefCount(), 1);
    EXPECT_EQ(copy->GetTreeItem(), node);

    NxLumenObject assigned;
    assigned = object;
    EXPECT_EQ(assigned.GetName(), "Tank");
    EXPECT_EQ(assigned.GetTreeItem(), node);
}

TEST(NxLumenObject, RecordHoldsNameIdAndCount) {
    NxLumenObject object;
    object.SetName("Pump");
    object.SetId(12);
    object.SetRefCount(-2);
    NxItemRecordHead::Bytes record{};
    object.ToRecord(record);

    NxItemRecordHead::Bytes expected{};
    const auto head = NxGoldenBytes().Raw("Pump").U8(0);
    std::copy(head.Get().begin(), head.Get().end(), expected.begin());
    const auto counts = NxGoldenBytes().I32(12).I32(-2);
    // The name field takes 51 bytes, fifty characters and a NUL, so the id starts at offset 51 and
    // the count at 55, with no padding between them.
    std::copy(counts.Get().begin(), counts.Get().end(), expected.begin() + 51);
    EXPECT_EQ(record, expected);

    const NxLumenObject read{std::span<const uint8_t>(record)};
    EXPECT_EQ(read.GetName(), "Pump");
    EXPECT_EQ(read.GetId(), 12);
    EXPECT_EQ(read.GetRefCount(), -2);
    EXPECT_EQ(read.GetTreeItem(), 0u);
}

TEST(NxLumenObject, RecordNamesAreCutToFiftyCharacters) {
    NxLumenObject object;
    object.SetName(std::string(60, 'N'));
    NxItemRecordHead::Bytes record;
    // The non-zero fill proves that the NUL at index 50 is written by ToRecord and was not there
    // before.
    record.fill(0xEE);
    object.ToRecord(record);
    EXPECT_EQ(record[49], 'N');
    EXPECT_EQ(record[50], 0) << "the NUL always fits";

    // A name field without a NUL is read as its first fifty bytes.
    std::fill(record.begin(), record.begin() + 51, 'x');
    EXPECT_EQ(NxLumenObject(std::span<const uint8_t>(record)).GetName(), std::string(50, 'x'));
}

TEST(NxLumenObject, ShortRecordsAreRefused) {
    // The count is the last field and ends at 51 + 4 + 4 = 59, so 58 bytes is one short for
    // reading and writing alike.
    std::array<uint8_t, 58> shortRecord{};
    EXPECT_THROW(NxLumenObject{std::span<const uint8_t>(shortRecord)}, std::out_of_range);
    NxLumenObject object;
    EXPECT_THROW(object.ToRecord(shortRecord), std::out_of_range);
}

TEST(NxLumenObject, ArchiveGoldenBytesAndBackReference) {
    NxLumenObject first;
    first.SetName("Pump");
    first.SetId(12);
    first.SetRefCount(3);
    NxLumenObject second;
    second.SetName("");
    second.SetId(-1);

    NxArchive out;
    out.WriteObject(&first);
    out.WriteObject(&second);
    out.WriteObject(&first);
    // Classes and objects share one index sequence: the class takes 1, the first object 2 and the
    // second 3, so writing the first object again yields just its index.
    const auto expected = NxGoldenBytes()
                              .NewClass(2, "NxLumenObject") // class 1, object 2
                              .Str("Pump")
                              .I32(12)
                              .I32(3)
                              .ClassRef(1) // object 3
                              .Str("")
                              .I32(-1)
                              .I32(0)
                              .U16(2); // the first object again
    EXPECT_EQ(out.GetBuffer(), expected.Get());

    NxArchive in(out.GetBuffer());
    std::unique_ptr<NxLumenObject> a(in.ReadObjectAs<NxLumenObject>());
    std::unique_ptr<NxLumenObject> b(in.ReadObjectAs<NxLumenObject>());
    // The back reference resolves to the object already read, so this pointer stays raw; a second
    // unique_ptr would delete it twice.
    EXPECT_EQ(in.ReadObjectAs<NxLumenObject>(), a.get());
    EXPECT_EQ(a->GetName(), "Pump");
    EXPECT_EQ(a->GetId(), 12);
    EXPECT_EQ(a->GetRefCount(), 3);
    EXPECT_EQ(b->GetId(), -1);
    EXPECT_TRUE(in.AtEnd());
}

TEST(NxLumenObject, EveryStoredSchemaReadsTheSameFields) {
    // The field bytes are identical for each schema number, so the number must not change how they
    // are read.
    for (uint16_t schema : {1, 2, 5}) {
        const auto bytes = NxGoldenBytes().NewClass(schema, "NxLumenObject").Str("Old").I32(7).I32(1);
        NxArchive in(bytes.Get());
        std::unique_ptr<NxLumenObject> read(in.ReadObjectAs<NxLumenObject>());
        EXPECT_EQ(read->GetName(), "Old");
        EXPECT_EQ(read->GetId(), 7);
    }
}

TEST(NxLumenObject, TruncatedArchivesRaiseArchiveErrors) {
    const auto bytes = NxGoldenBytes().NewClass(2, "NxLumenObject").Str("Pump").I32(12).I32(3).Get();
    for (size_t length = 0; length < bytes.size(); ++length) {
        NxArchive in(
            std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
        // Each proper prefix must fail, the empty one included. The delete frees the object if a
        // read unexpectedly succeeds.
        EXPECT_THROW(delete in.ReadObjectAs<NxLumenObject>(), NxArchiveException) << length;
    }
}
