/*
 * Pins down the stored bytes and starting values of small record classes. For a numeric literal,
 * one helper builds both the expected output and the input in an older layout, so a change in
 * field order shows up in writing as well as reading. The other tests cover cloning through a base
 * class, text cleanup in a record that stores no fields, and default values.
 */
#include "NxGoldenBytes.h"
#include "core/NxLumenImportItem.h"
#include "core/NxNumericLiteral.h"
#include "core/NxXrefDatum.h"
#include "fakes/NxFakeArchiveDocument.h"
#include "platform/archive/NxArchive.h"

#include <gtest/gtest.h>

namespace {

NxGoldenBytes LiteralBytes(uint16_t itemSchema) {
    NxGoldenBytes bytes;
    bytes.NewClass(2, "NxNumericLiteral").NewClass(itemSchema, "NxLumenItem").Str(" ").U8(0);
    // Items above schema 2 carry the global flag, and those above 3 a further value of -1 after
    // the type mask; in older data these bytes are absent, so the reader must not expect them.
    if (itemSchema > 2)
        bytes.I32(1);
    bytes.NewClass(3, "NxTypeMask").Mask(0, 0, 0, 0x2, 0);
    if (itemSchema > 3)
        bytes.I32(-1);
    bytes.NewClass(2, "NxLumenObject").Str("2.5").I32(-3).I32(1);
    return bytes;
}

} // namespace

TEST(NxNumericLiteral, ArchiveGoldenBytesAndRoundTrip) {
    NxNumericLiteral literal(/*isGlobal=*/1);
    literal.SetName("2.5");
    literal.SetId(-3);
    literal.SetRefCount(1);
    literal.SetTypeMask(NxTypeMask(0, 0, 0, 0x2, 0));

    NxArchive out;
    out.WriteObject(&literal);
    // Objects are written with item schema 4, so both optional fields must be in the output.
    EXPECT_EQ(out.GetBuffer(), LiteralBytes(4).Get());

    NxArchive in(out.GetBuffer());
    std::unique_ptr<NxNumericLiteral> read(in.ReadObjectAs<NxNumericLiteral>());
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(read->GetName(), "2.5");
    EXPECT_EQ(read->GetId(), -3);
    EXPECT_EQ(read->GetRefCount(), 1);
    EXPECT_EQ(read->GetTypeMask(), literal.GetTypeMask());
    EXPECT_EQ(read->GetDescription(), " ");
    EXPECT_EQ(read->GetSecurity(), 0);
    EXPECT_EQ(read->IsGlobal(), 1);
    EXPECT_EQ(read->GetOwningDocumentId(), -1);
}

TEST(NxNumericLiteral, ArchiveCreationMakesALocalLiteral) {
    std::unique_ptr<NxNumericLiteral> created(
        static_cast<NxNumericLiteral*>(NX_RUNTIME_CLASS(NxNumericLiteral)->CreateObject()));
    EXPECT_EQ(created->IsGlobal(), 0);

    // An item part without the global flag keeps it; a chart claims the float literal.
    NxFakeArchiveDocument chart(NxArchiveDocument::Kind::Chart, 6);
    // Schema 2 has neither optional field: the flag stays at the 0 given on creation, and the
    // owner becomes 6, the number given to the chart.
    NxArchive in(LiteralBytes(2).Get());
    in.SetDocument(&chart);
    std::unique_ptr<NxNumericLiteral> read(in.ReadObjectAs<NxNumericLiteral>());
    EXPECT_EQ(read->IsGlobal(), 0);
    EXPECT_EQ(read->GetOwningDocumentId(), 6);
    EXPECT_EQ(read->GetName(), "2.5");
}

TEST(NxNumericLiteral, CloneKeepsTheClass) {
    NxNumericLiteral literal;
    literal.SetName("7");
    // Cloning through the base reference shows that the copy keeps its derived class.
    const NxLumenItem& asItem = literal;
    const auto copy = asItem.Clone();
    EXPECT_EQ(copy->GetRuntimeClass(), NX_RUNTIME_CLASS(NxNumericLiteral));
    EXPECT_EQ(copy->GetName(), "7");
    EXPECT_EQ(copy->IsGlobal(), 0);
}

TEST(NxXrefDatum, Texts) {
    const NxXrefDatum empty;
    EXPECT_EQ(empty.GetFirstText(), "");
    const NxXrefDatum datum("Powerup", "Fill\r\nTank\r\nNow", "Move");
    EXPECT_EQ(datum.GetFirstText(), "Powerup");
    // Each CRLF pair has become one blank.
    EXPECT_EQ(datum.GetSecondText(), "Fill Tank Now");
    EXPECT_EQ(datum.GetThirdText(), "Move");

    NxArchive out;
    out.WriteObject(&datum);
    EXPECT_EQ(out.GetBuffer(), NxGoldenBytes().NewClass(1, "NxXrefDatum").Get()) << "nothing of it is stored";
}

TEST(NxLumenImportItem, InitialValues) {
    const NxLumenImportItem item;
    EXPECT_EQ(item.m_strName, "");
    EXPECT_EQ(item.m_nMatchState, 0);
    EXPECT_FALSE(item.m_TypeMask.IsNonEmpty());
    EXPECT_FALSE(item.m_SecondTypeMask.IsNonEmpty());
    EXPECT_FALSE(item.m_ThirdTypeMask.IsNonEmpty());
    EXPECT_EQ(item.m_SourceId, -1);
    EXPECT_EQ(item.m_TargetId, -1);
    EXPECT_EQ(item.m_KeyId, -1);
    for (int32_t id : item.m_FurtherIds)
        EXPECT_EQ(id, -1);
}
