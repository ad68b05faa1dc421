/*
 * Checks the stored byte form of operand descriptions, operand specifiers and lists of them, along
 * with list traversal, cloning and the XML dump. A test builds objects, writes them through an
 * empty NxArchive and compares the buffer with bytes spelled out by NxGoldenBytes; a second
 * NxArchive built on the buffer then reads them back. The bytes are fixed separately because a
 * writer and a reader that changed together would still round-trip while data stored earlier
 * became unreadable. With an NxXmlDumpScope alive, the same WriteObject call yields XML text.
 */
#include "core/NxGoldenBytes.h"
#include "core/NxXmlDump.h"
#include "definitions/NxOperandDescription.h"
#include "definitions/NxOperandList.h"
#include "instructions/NxOperandSpecifier.h"
#include "platform/archive/NxArchive.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The caller owns the result. Passed straight to AddTail, the returned temporary moves into the
// list without a named variable.
std::unique_ptr<NxOperandDescription> Description(const NxTypeMask& mask, int conversion, const char* prompt,
                                                  const char* prefix, const char* suffix) {
    auto d = std::make_unique<NxOperandDescription>();
    d->SetTypeMask(mask);
    d->SetConversionType(conversion);
    d->SetPrompt(prompt);
    d->SetForthPrefix(prefix);
    d->SetForthSuffix(suffix);
    return d;
}

} // namespace

TEST(NxOperandArchive, ListOfDescriptionsHasItsGoldenBytes) {
    NxOperandList<NxOperandDescription> list;
    list.AddTail(Description(NxTypeMask(0, 0, 0, 0x8, 0), 1, "From", "", ""));
    list.AddTail(Description(NxTypeMask(0, 0x1, 0x3, 0, 0x2), 2, "To", "@", "!"));

    NxArchive out;
    list.Serialize(out);
    // Classes and objects draw their numbers from one sequence: the first description uses 1 for
    // its class and 2 for itself, and the mask's class takes 3. The second element therefore
    // refers to its classes as 1 and 3 instead of repeating schema and name.
    const auto expected = NxGoldenBytes()
                              .I32(2)                              // nVersion
                              .U16(2)                              // element count
                              .NewClass(3, "NxOperandDescription") // class 1, object 2
                              .NewClass(3, "NxTypeMask")           // class 3
                              .Mask(0, 0, 0, 0x8, 0)
                              .I32(1)
                              .Str("From")
                              .Str("")
                              .Str("")
                              .ClassRef(1) // object 4
                              .ClassRef(3)
                              .Mask(0, 0x1, 0x3, 0, 0x2)
                              .I32(2)
                              .Str("To")
                              .Str("@")
                              .Str("!");
    EXPECT_EQ(out.GetBuffer(), expected.Get());

    NxArchive in(out.GetBuffer());
    NxOperandList<NxOperandDescription> read;
    read.Serialize(in);
    // Catches a reader that takes fewer bytes than the writer produced, which equal fields alone
    // would not show.
    EXPECT_TRUE(in.AtEnd());
    // Must be an ASSERT: the loop dereferences two elements of the list just read.
    ASSERT_EQ(read.GetCount(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(*read.GetAt(i), *list.GetAt(i));
}

TEST(NxOperandArchive, SchemaTwoDescriptionHasNoPrefixOrSuffix) {
    // Built by hand because the writer emits schema 3. The stream ends after the prompt, so the
    // reader has to choose its fields by the schema number and leave both affixes empty.
    const auto bytes = NxGoldenBytes()
                           .NewClass(2, "NxOperandDescription")
                           .NewClass(3, "NxTypeMask")
                           .Mask(0, 0, 0, 0x10, 0)
                           .I32(4)
                           .Str("Value");
    NxArchive in(bytes.Get());
    std::unique_ptr<NxOperandDescription> d(in.ReadObjectAs<NxOperandDescription>());
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(d->GetTypeMask(), NxTypeMask(0, 0, 0, 0x10, 0));
    EXPECT_EQ(d->GetConversionType(), 4);
    EXPECT_EQ(d->GetPrompt(), "Value");
    EXPECT_EQ(d->GetForthPrefix(), "");
    EXPECT_EQ(d->GetForthSuffix(), "");
}

TEST(NxOperandArchive, SpecifierStoresMaskIdAndScope) {
    // The id 17 and the scope 1 differ, so swapping the two stored integers would change the
    // bytes.
    const NxOperandSpecifier specifier(NxTypeMask(0, 0, 0, 0x8, 0), 17, /*isGlobal=*/1);
    NxArchive out;
    out.WriteObject(&specifier);
    const auto expected = NxGoldenBytes()
                              .NewClass(2, "NxOperandSpecifier")
                              .NewClass(3, "NxTypeMask")
                              .Mask(0, 0, 0, 0x8, 0)
                              .I32(17)
                              .I32(1);
    EXPECT_EQ(out.GetBuffer(), expected.Get());

    NxArchive in(out.GetBuffer());
    std::unique_ptr<NxOperandSpecifier> read(in.ReadObjectAs<NxOperandSpecifier>());
    EXPECT_EQ(read->GetTypeMask(), specifier.GetTypeMask());
    EXPECT_EQ(read->GetOperandId(), 17);
    EXPECT_EQ(read->IsGlobal(), 1);
}

TEST(NxOperandArchive, SpecifiersDifferingOnlyInScopeAreEqual) {
    const NxOperandSpecifier global(NxTypeMask(0, 0, 0, 0x8, 0), 3, /*isGlobal=*/1);
    const NxOperandSpecifier local(NxTypeMask(0, 0, 0, 0x8, 0), 3, /*isGlobal=*/0);
    // Scope is stored in the archive but takes no part in equality, so both operators are checked
    // to agree on that.
    EXPECT_TRUE(global == local);
    EXPECT_FALSE(global != local);
    // One compared field changes at a time, the id from 3 to 4 and then the mask bit from 0x8 to
    // 0x10, with the scope kept at 1.
    EXPECT_NE(global, NxOperandSpecifier(NxTypeMask(0, 0, 0, 0x8, 0), 4, 1));
    EXPECT_NE(global, NxOperandSpecifier(NxTypeMask(0, 0, 0, 0x10, 0), 3, 1));
}

TEST(NxOperandArchive, ListWalksAndClones) {
    NxOperandList<NxOperandSpecifier> list;
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.GetLast(), nullptr);
    for (int id = 1; id <= 3; ++id)
        list.AddTail(std::make_unique<NxOperandSpecifier>(NxTypeMask(), id, 0));

    std::vector<int> forward, backward;
    // GetNext takes no position, so the list itself remembers where the walk stands; two nested
    // walks over one list would disturb each other.
    for (NxOperandSpecifier* s = list.GetFirst(); s; s = list.GetNext())
        forward.push_back(s->GetOperandId());
    for (NxOperandSpecifier* s = list.GetLast(); s; s = list.GetPrevious())
        backward.push_back(s->GetOperandId());
    EXPECT_EQ(forward, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(backward, (std::vector<int>{3, 2, 1}));

    std::unique_ptr<NxOperandList<NxOperandSpecifier>> copy = list.Clone();
    ASSERT_EQ(copy->GetCount(), 3u);
    // A different address with an equal value shows a deep copy, which is why the copy keeps its
    // three elements after DeleteAll empties the source.
    EXPECT_NE(copy->GetAt(0), list.GetAt(0));
    EXPECT_EQ(*copy->GetAt(2), *list.GetAt(2));
    list.DeleteAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(copy->GetCount(), 3u);
}

TEST(NxOperandArchive, XmlDumpOfADescription) {
    const auto d = Description(NxTypeMask(0, 0, 0, 0x8, 0), 1, "From", "<", "");
    std::ostringstream dump;
    {
        // Declared before the archive, so it is alive for the whole write and is destroyed after
        // it, before the text is compared.
        NxXmlDumpScope scope(dump);
        NxArchive out;
        out.WriteObject(d.get());
    }
    // The prefix "<" appears unescaped, and the empty suffix still gets a line of its own holding
    // two tabs.
    EXPECT_EQ(dump.str(), "<NxOperandDescription>\n"
                          "\t<NxTypeMask>\n"
                          "\t\t<Mask>\n"
                          "\t\t\t0x00000000 0x00000000 0x00000000 0x00000008 0x00000000\n"
                          "\t\t</Mask>\n"
                          "\t</NxTypeMask>\n"
                          "\t<m_byForthConversiontype>1</m_byForthConversiontype>\n"
                          "\t<m_strPrompt>\n"
                          "\t\tFrom\n"
                          "\t</m_strPrompt>\n"
                          "\t<m_strForthPrefix>\n"
                          "\t\t<\n"
                          "\t</m_strForthPrefix>\n"
                          "\t<m_strForthSuffix>\n"
                          "\t\t\n"
                          "\t</m_strForthSuffix>\n"
                          "</NxOperandDescription>\n");
}
