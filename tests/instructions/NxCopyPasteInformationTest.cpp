// The clipboard package: its archive layout, round trips of both kinds of content, and
// packages that lack their containers or come from a damaged clipboard block.

#include "instructions/NxCopyPasteInformation.h"
#include "core/NxGoldenBytes.h"
#include "core/NxTypeMaskWords.h"
#include "fakes/NxPreparedCopyPackage.h"
#include "instructions/NxAction.h"
#include "instructions/NxClipboardPackage.h"
#include "instructions/NxCondition.h"
#include "platform/archive/NxArchive.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A chart graphic with one field of its own.
class CopyPackageTestGraphic : public NxLumenGraphic {
    NX_DECLARE_SERIAL(CopyPackageTestGraphic)
public:
    CopyPackageTestGraphic() = default;
    CopyPackageTestGraphic(const char* name, int id, int32_t color) : m_nColor(color) {
        SetName(name);
        SetId(id);
    }
    // The order is the colour, then the class record of NxLumenObject, then its fields, in both
    // directions. When loading, the schema is fetched before the first field is read. A change to
    // one branch must be made in the other as well.
    void Serialize(NxArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_nColor;
        } else {
            ar.GetObjectSchema();
            ar >> m_nColor;
        }
        ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenObject));
        NxLumenObject::Serialize(ar);
    }
    // The copy is made with the full type; copying through the base class would lose m_nColor.
    std::unique_ptr<NxLumenGraphic> Clone() const override {
        return std::make_unique<CopyPackageTestGraphic>(*this);
    }

    int32_t m_nColor = 0;
};

NX_IMPLEMENT_SERIAL(CopyPackageTestGraphic, NxLumenGraphic, 1)

NxTypeMask W0(uint32_t bits) {
    // The digit in W0, W1 and W3 is the index of the one word they set; the other four stay zero.
    // W3(0x8) is therefore the mask 0, 0, 0, 8, 0.
    return NxTypeMask(bits, 0, 0, 0, 0);
}
NxTypeMask W1(uint32_t bits) {
    return NxTypeMask(0, bits, 0, 0, 0);
}
NxTypeMask W3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}

// The clipboard block of a package: its class record, then its body.
std::vector<uint8_t> ClipboardBlock(NxCopyPasteInformation& package) {
    // The class record is written separately because Serialize writes only the body. Readers have
    // to mirror this with ReadClass before they call Serialize.
    NxArchive out;
    out.WriteClass(NX_RUNTIME_CLASS(NxCopyPasteInformation));
    package.Serialize(out);
    return out.TakeBuffer();
}

// Reads a clipboard block into a prepared package, as the paste commands do.
std::unique_ptr<NxCopyPasteInformation> Paste(const uint8_t* data, size_t size, int hasInstructions) {
    // The package must have its containers before it is read, since Serialize throws without them.
    // The flag must match the content of the block, as it decides whether an instruction list or a
    // graphic list is expected.
    auto package = PreparedCopyPackage(hasInstructions);
    NxArchive in(data, size);
    in.ReadClass(NX_RUNTIME_CLASS(NxCopyPasteInformation));
    package->Serialize(in);
    // A reader that stopped early would leave bytes behind even if the fields it did read looked
    // right.
    EXPECT_TRUE(in.AtEnd());
    return package;
}
std::unique_ptr<NxCopyPasteInformation> Paste(const std::vector<uint8_t>& block, int hasInstructions) {
    return Paste(block.data(), block.size(), hasInstructions);
}

// The caller owns the result and moves it into a list. No check ties the mask to that list, which
// lets one test below place an item where it does not belong.
std::unique_ptr<NxLumenItem> Item(const char* name, int id, const NxTypeMask& mask) {
    auto item = std::make_unique<NxLumenItem>(1);
    item->SetName(name);
    item->SetId(id);
    item->SetTypeMask(mask);
    return item;
}

// An item list as the item-list archive writes it when empty: nVersion, the mask, the next
// id, then the object-list part (nVersion, sort mode, no elements).
void EmptyItemList(NxGoldenBytes& bytes, const NxTypeMask& mask, int sortedBy) {
    // The reference to class 2 works only after the block has brought its first two class records:
    // NxCopyPasteInformation as 1 and NxTypeMask as 2. The numeric literal list has to be written
    // before this helper is used.
    bytes.I32(2).ClassRef(2);
    for (int w = 0; w < 5; ++w)
        bytes.U32(mask.GetWord(w));
    bytes.I32(0).I32(2).I32(sortedBy).U16(0);
}

} // namespace

TEST(NxCopyPasteInformation, ANewPackageComesFromNoSourceAndHoldsNothing) {
    NxCopyPasteInformation package;
    // These are the values a package has before anything is copied into it, with the instruction
    // content chosen by default.
    EXPECT_EQ(package.m_bHasInstructions, 1);
    EXPECT_EQ(package.m_nBlockKind, 0);
    EXPECT_EQ(package.m_nSourceKind, 1);
    EXPECT_EQ(package.m_IdOfSource, -1);
    EXPECT_EQ(package.m_strSourcePath, "");
    // No container is created by the constructor. Whoever reads or writes a package has to supply
    // them first, as PreparedCopyPackage does.
    EXPECT_FALSE(package.m_pInstructions || package.m_pGraphics || package.m_pNumericLiterals ||
                 package.m_pStringLiterals || package.m_pItemLists);
}

TEST(NxCopyPasteInformation, AnEmptyPackageStillWritesEveryList) {
    auto package = PreparedCopyPackage(1);
    package->m_strSourcePath = "C:\\Plant\\Tank.zst";
    package->m_nBlockKind = 1;
    package->m_nSourceKind = 2;
    package->m_IdOfSource = -7;

    // The bytes are put together by hand and not through the package, so a change made to both the
    // writer and the reader is still noticed here.
    NxGoldenBytes expected;
    expected
        .NewClass(3, "NxCopyPasteInformation") // class 1
        .Str("C:\\Plant\\Tank.zst")
        .I32(1)
        .I32(2)
        .I32(-7)
        .I32(2) // the instruction list: nVersion, no instructions
        .U16(0);
    // The numeric literal list brings the first NxTypeMask class record (class 2).
    expected.I32(2).NewClass(3, "NxTypeMask").Mask(0, 0, 0, 0, 0).I32(0).I32(2).I32(0).U16(0);
    EmptyItemList(expected, NxTypeMask(), 0); // string literals
    // The manager's lists, in this order; the serial channels are left out.
    const NxTypeMask managerLists[] = {
        NxTypeMask(0, 0, 0xFFFF733F, 0, 7),
        W3(0x6038),
        W3(0x10700),
        W3(0x40),
        W3(0x800),
        W0(0xF00F03FF),
        W1(0x30000003),
        W1(0x204),
        W1(0x78),
        W3(0x8003),
        W3(0x4),
        W1(0x80),
        W1(0x100),
        W3(0x80000000),
        W3(0x1000),
        W3(0x40000),
    };
    // The manager's lists are written with sort mode 1, the two literal lists above with 0.
    for (const NxTypeMask& mask : managerLists)
        EmptyItemList(expected, mask, 1);

    EXPECT_EQ(ClipboardBlock(*package), expected.Get());

    // Reading starts from the hand-made bytes, so the reader is tested against the layout itself
    // and not against whatever the writer produced.
    std::unique_ptr<NxCopyPasteInformation> pasted = Paste(expected.Get(), 1);
    EXPECT_EQ(pasted->m_strSourcePath, "C:\\Plant\\Tank.zst");
    EXPECT_EQ(pasted->m_nBlockKind, 1);
    EXPECT_EQ(pasted->m_nSourceKind, 2);
    EXPECT_EQ(pasted->m_IdOfSource, -7);
    EXPECT_TRUE(pasted->m_pInstructions->IsEmpty());
}

// The archive relies on position: mask i must lead to list i of the manager. If a list were moved
// or its kinds overlapped an earlier one, the search would give another list and the items would
// change places on paste.
TEST(NxCopyPasteInformation, EachArchivedListIsTheManagersListOfItsPlace) {
    NxItemListsManager lists(2);
    const auto& masks = NxCopyPasteInformation::ArchivedListMasks();
    for (size_t i = 0; i < masks.size(); ++i)
        EXPECT_EQ(lists.FindListForType(masks[i]), lists.GetAt(static_cast<int>(i)))
            << "archived list " << i + 1;
}

TEST(NxCopyPasteInformation, AGraphicsPackageRoundTripsWithAllItsLists) {
    auto package = PreparedCopyPackage(0);
    package->m_strSourcePath = "C:\\Plant\\Tank.zst";
    package->m_IdOfSource = 4;
    package->m_pGraphics->Add(std::make_unique<CopyPackageTestGraphic>("Block 2", 2, 0xFF));
    package->m_pGraphics->Add(std::make_unique<CopyPackageTestGraphic>("Block 1", 1, 0xFF00));
    // The "2.5" literal and the string literal with an empty name show that the literal lists
    // travel in a graphics package as well.
    auto literal = std::make_unique<NxNumericLiteral>(0);
    literal->SetName("2.5");
    literal->SetId(9);
    literal->SetTypeMask(W3(0x2));
    package->m_pNumericLiterals->Add(std::move(literal));
    package->m_pStringLiterals->Add(Item("", 11, W3(0x4)));
    // One item in each of the sixteen archived lists, and one serial channel.
    const auto& masks = NxCopyPasteInformation::ArchivedListMasks();
    // Each item carries the complete mask of its list and the id 100 + i, so list 3 must come back
    // with item 103. An item that ended up in a neighbouring list is noticed by its id and by its
    // mask.
    for (size_t i = 0; i < masks.size(); ++i) {
        const std::string name = "Item" + std::to_string(i);
        package->m_pItemLists->FindListForType(masks[i])->Add(
            Item(name.c_str(), 100 + static_cast<int>(i), masks[i]));
    }
    package->m_pItemLists->GetAt(16)->Add(Item("Port", 200, W1(0x400)));

    const std::vector<uint8_t> block = ClipboardBlock(*package);
    std::unique_ptr<NxCopyPasteInformation> pasted = Paste(block, 0);

    EXPECT_EQ(pasted->m_strSourcePath, "C:\\Plant\\Tank.zst");
    EXPECT_EQ(pasted->m_nBlockKind, 0);
    EXPECT_EQ(pasted->m_nSourceKind, 1);
    EXPECT_EQ(pasted->m_IdOfSource, 4);
    ASSERT_EQ(pasted->m_pGraphics->GetCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // The original is known to be this class because the test added it. The copy was created
        // by the archive from a class record, so its type is checked at run time.
        const auto* original = static_cast<CopyPackageTestGraphic*>(package->m_pGraphics->GetAt(i));
        const auto* copy = NxDynamicDowncast<CopyPackageTestGraphic>(pasted->m_pGraphics->GetAt(i));
        ASSERT_TRUE(copy);
        // The graphics were added as 2 and then 1, and are compared by position, so a reader that
        // sorted them would fail.
        EXPECT_EQ(copy->GetName(), original->GetName());
        EXPECT_EQ(copy->GetId(), original->GetId());
        EXPECT_EQ(copy->m_nColor, original->m_nColor);
    }
    ASSERT_EQ(pasted->m_pNumericLiterals->GetCount(), 1u);
    EXPECT_EQ(pasted->m_pNumericLiterals->GetAt(0)->GetName(), "2.5");
    EXPECT_EQ(pasted->m_pNumericLiterals->GetAt(0)->GetTypeMask(), W3(0x2));
    ASSERT_EQ(pasted->m_pStringLiterals->GetCount(), 1u);
    EXPECT_EQ(pasted->m_pStringLiterals->GetAt(0)->GetId(), 11);
    for (size_t i = 0; i < masks.size(); ++i) {
        const NxItemListsManager::ItemList& list = *pasted->m_pItemLists->GetAt(static_cast<int>(i));
        ASSERT_EQ(list.GetCount(), 1u) << "list " << i;
        EXPECT_EQ(list.GetAt(0)->GetId(), 100 + static_cast<int>(i));
        EXPECT_EQ(list.GetAt(0)->GetTypeMask(), masks[i]);
    }
    // The seventeenth list, index 16, holds the serial channels and lies outside the sixteen
    // archived masks, so the item put there must not arrive.
    EXPECT_TRUE(pasted->m_pItemLists->GetAt(16)->IsEmpty()) << "serial channels do not travel";

    // The serial channel added nothing to the block.
    package->m_pItemLists->GetAt(16)->DeleteAll();
    // Writing the package again without the port gives the same bytes, which proves that the port
    // left no trace in the first block, not even a count.
    EXPECT_EQ(ClipboardBlock(*package), block);
}

TEST(NxCopyPasteInformation, AnInstructionPackageRoundTrips) {
    auto package = PreparedCopyPackage(1);
    package->m_nBlockKind = NxCopyPasteInformation::conditionBlock;
    package->m_nSourceKind = NxCopyPasteInformation::fromSubroutine;
    package->m_IdOfSource = -3;
    // The first condition has a description and two operands, the second has neither. If the
    // reader took a byte too many or too few from the first, the second would come back wrong.
    auto first = std::make_unique<NxCondition>();
    first->SetIdOfDefinition(201);
    first->SetDescription("Full?");
    first->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(W3(0x8), 7, 1));
    first->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(W3(0x1), 9, 0));
    package->m_pInstructions->AddTail(std::move(first));
    auto second = std::make_unique<NxCondition>();
    second->SetIdOfDefinition(202);
    package->m_pInstructions->AddTail(std::move(second));
    package->m_pItemLists->FindListForType(W3(0x8))->Add(Item("Level", 7, W3(0x8)));

    std::unique_ptr<NxCopyPasteInformation> pasted = Paste(ClipboardBlock(*package), 1);
    // The block kind and source kind were set by name and are compared with the plain numbers 1
    // and 2, because these numbers are what the block stores. Renumbering the enumerators would
    // break exchange with existing blocks and fails here.
    EXPECT_EQ(pasted->m_nBlockKind, 1);
    EXPECT_EQ(pasted->m_nSourceKind, 2);
    EXPECT_EQ(pasted->m_IdOfSource, -3);
    ASSERT_EQ(pasted->m_pInstructions->GetCount(), 2u);
    const NxInstruction& read = *pasted->m_pInstructions->GetAt(0);
    // The list holds instructions of either kind, so the exact class must be restored from the
    // archive.
    EXPECT_TRUE(read.IsExactly(NX_RUNTIME_CLASS(NxCondition)));
    EXPECT_EQ(read.GetIdOfDefinition(), 201);
    EXPECT_EQ(read.GetDescription(), "Full?");
    ASSERT_EQ(read.GetOperandCount(), 2);
    EXPECT_EQ(*read.GetOperandList().GetAt(1), NxOperandSpecifier(W3(0x1), 9, 0));
    EXPECT_EQ(pasted->m_pInstructions->GetAt(1)->GetIdOfDefinition(), 202);
    ASSERT_EQ(pasted->m_pItemLists->FindListForType(W3(0x8))->GetCount(), 1u);
    EXPECT_EQ(pasted->m_pItemLists->FindListForType(W3(0x8))->GetAt(0)->GetName(), "Level");
}

TEST(NxCopyPasteInformation, APackageWithoutItsContainersFailsCleanly) {
    // Each row takes one container away from a prepared package. The flag selects the content,
    // because a missing graphic list matters only to a graphics package and a missing instruction
    // list only to an instruction package.
    struct Case {
        const char* missing;
        int hasInstructions;
        std::function<void(NxCopyPasteInformation&)> remove;
    };
    const Case cases[] = {
        {"instruction list", 1, [](NxCopyPasteInformation& p) { p.m_pInstructions.reset(); }},
        {"graphic list", 0, [](NxCopyPasteInformation& p) { p.m_pGraphics.reset(); }},
        {"numeric literals", 1, [](NxCopyPasteInformation& p) { p.m_pNumericLiterals.reset(); }},
        {"string literals", 0, [](NxCopyPasteInformation& p) { p.m_pStringLiterals.reset(); }},
        {"item lists", 1, [](NxCopyPasteInformation& p) { p.m_pItemLists.reset(); }},
        {"a manager of another configuration", 1,
         [](NxCopyPasteInformation& p) { p.m_pItemLists = std::make_unique<NxItemListsManager>(0); }},
    };
    const std::vector<uint8_t> block = ClipboardBlock(*PreparedCopyPackage(1));
    for (const Case& c : cases) {
        auto package = PreparedCopyPackage(c.hasInstructions);
        c.remove(*package);
        NxArchive out;
        EXPECT_THROW(package->Serialize(out), NxArchiveException) << c.missing;
        // The containers are checked before the first byte goes out. A failed copy leaves an empty
        // buffer and not half a block.
        EXPECT_TRUE(out.GetBuffer().empty()) << c.missing;

        // The same incomplete package is then used for reading, which must fail with the same
        // exception type instead of following a null pointer.
        NxArchive in(block);
        in.ReadClass(NX_RUNTIME_CLASS(NxCopyPasteInformation));
        EXPECT_THROW(package->Serialize(in), NxArchiveException) << c.missing;
    }

    // A package the archive makes by its class has no containers either.
    NxArchive in(block);
    // ReadObject creates the package through its default constructor, which makes no containers,
    // so reading the body throws. The unique_ptr would take ownership if an object were returned
    // after all.
    EXPECT_THROW(std::unique_ptr<NxObject>(in.ReadObject()), NxArchiveException);
}

TEST(NxCopyPasteInformation, ADamagedClipboardBlockFailsCleanly) {
    auto package = PreparedCopyPackage(1);
    package->m_strSourcePath = "C:\\Plant\\Tank.zst";
    // The package gets an instruction with an operand, a literal and a variable, so that the cuts
    // and damaged bytes below also fall inside elements and not only in list headers.
    auto action = std::make_unique<NxAction>();
    action->SetIdOfDefinition(101);
    action->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(W3(0x8), 7, 1));
    package->m_pInstructions->AddTail(std::move(action));
    auto literal = std::make_unique<NxNumericLiteral>(0);
    literal->SetName("1");
    literal->SetId(3);
    literal->SetTypeMask(W3(0x1));
    package->m_pNumericLiterals->Add(std::move(literal));
    package->m_pItemLists->FindListForType(W3(0x8))->Add(Item("Level", 7, W3(0x8)));
    const std::vector<uint8_t> block = ClipboardBlock(*package);

    // Every length from 0 to one byte short of the block is tried. Short cuts already fail in the
    // class record, so ReadClass belongs inside the expected throw as well.
    for (size_t cut = 0; cut < block.size(); ++cut) {
        // A new target each time, because a read that fails midway may leave the package partly
        // filled.
        auto target = PreparedCopyPackage(1);
        NxArchive in(block.data(), cut);
        EXPECT_THROW(
            {
                in.ReadClass(NX_RUNTIME_CLASS(NxCopyPasteInformation));
                target->Serialize(in);
            },
            NxArchiveException)
            << "cut at " << cut << " of " << block.size();
    }

    // Every single damaged byte either loads or fails with an archive error, never worse.
    for (size_t at = 0; at < block.size(); ++at) {
        // A byte that already has the chosen value leaves the block intact, and other changes may
        // still give a readable package. Loading without an exception is therefore accepted.
        for (uint8_t value : {uint8_t(0x00), uint8_t(0x7F), uint8_t(0xFF)}) {
            std::vector<uint8_t> damaged = block;
            damaged[at] = value;
            auto target = PreparedCopyPackage(1);
            NxArchive in(damaged);
            // Only the archive exception is swallowed. Any other exception leaves the test body
            // and is reported as a failure.
            try {
                in.ReadClass(NX_RUNTIME_CLASS(NxCopyPasteInformation));
                target->Serialize(in);
            } catch (const NxArchiveException&) {
            }
        }
    }
}

TEST(NxCopyPasteInformation, ABlockOfTheOtherKindOrClassIsRefused) {
    // A block written as a graphics package read as an instruction package: its graphic-list
    // word pair is read as an instruction list and the rest no longer fits.
    auto graphics = PreparedCopyPackage(0);
    // One graphic is enough: the count 1 is followed by an object whose class is no instruction.
    graphics->m_pGraphics->Add(std::make_unique<CopyPackageTestGraphic>("Block 1", 1, 0));
    const std::vector<uint8_t> block = ClipboardBlock(*graphics);
    auto target = PreparedCopyPackage(1);
    NxArchive in(block);
    in.ReadClass(NX_RUNTIME_CLASS(NxCopyPasteInformation));
    EXPECT_THROW(target->Serialize(in), NxArchiveException);

    // A graphic in the numeric literal list is of the wrong class.
    auto wrong = PreparedCopyPackage(1);
    NxArchive out;
    // The block is written field by field, because a package's own list could not be given an
    // element of this class. It runs through the path, the two kinds, the source id and an empty
    // instruction list up to the numeric literals.
    out.WriteClass(NX_RUNTIME_CLASS(NxCopyPasteInformation));
    out.WriteString("");
    out << int32_t(0) << int32_t(1) << int32_t(-1) << int32_t(2);
    out.WriteCount(0);
    // This is the head of the numeric literal list in the layout of EmptyItemList, with the class
    // record written in full because it is the first NxTypeMask. It ends with a count of 1 instead
    // of 0, and the graphic follows.
    out << int32_t(2);
    out.SerializeClass(NX_RUNTIME_CLASS(NxTypeMask));
    NxTypeMask().Serialize(out);
    out << int32_t(0) << int32_t(2) << int32_t(0);
    out.WriteCount(1);
    const CopyPackageTestGraphic graphic("Block 1", 1, 0);
    out.WriteObject(&graphic);
    NxArchive wrongIn(out.GetBuffer());
    wrongIn.ReadClass(NX_RUNTIME_CLASS(NxCopyPasteInformation));
    try {
        wrong->Serialize(wrongIn);
        FAIL() << "a graphic was read as a numeric literal";
    } catch (const NxArchiveException& e) {
        // The cause has to be checked because the block ends right after the graphic. A reader
        // that accepted the graphic would run out of data and throw the same exception type for
        // another reason.
        EXPECT_EQ(e.GetCause(), NxArchiveException::badClass);
    }

    // A block that starts with another class record.
    NxArchive other;
    // The refusal comes from the class record alone; no body follows it.
    other.WriteClass(NX_RUNTIME_CLASS(NxAction));
    NxArchive otherIn(other.GetBuffer());
    EXPECT_THROW(otherIn.ReadClass(NX_RUNTIME_CLASS(NxCopyPasteInformation)), NxArchiveException);
}

namespace {

// An empty instruction package whose sixteen archived lists carry the given kinds.
std::vector<uint8_t> BlockWithListKinds(const std::array<NxTypeMask, 16>& kinds) {
    // The layout is that of the empty package checked earlier, with default values in the header.
    // Writing the masks by hand allows kinds that a real manager would not give its lists.
    NxGoldenBytes bytes;
    bytes.NewClass(3, "NxCopyPasteInformation").Str("").I32(0).I32(1).I32(-1).I32(2).U16(0);
    bytes.I32(2).NewClass(3, "NxTypeMask").Mask(0, 0, 0, 0, 0).I32(0).I32(2).I32(0).U16(0);
    EmptyItemList(bytes, NxTypeMask(), 0);
    for (const NxTypeMask& mask : kinds)
        EmptyItemList(bytes, mask, 1);
    return bytes.Get();
}

} // namespace

// Each list of a package takes the kinds its archive names; kinds that do not fit the list's
// place would send items of one kind into another's list or leave a list that nothing finds,
// and the package could not be stored again. Such a package is an archive error.
TEST(NxCopyPasteInformation, AListWhoseKindsDoNotFitItsPlaceIsAnArchiveError) {
    // The regular kinds of the list at place 0, used below both in the wrong place and widened by
    // a kind that belongs to place 1.
    const NxTypeMask units(0, 0, 0xFFFF733F, 0, 7);
    struct Case {
        const char* what;
        size_t place; // 0-based
        NxTypeMask kinds;
        bool loads;
    };
    // Being part of the place's regular kinds is not enough. Place 1 regularly has 0x6038, and its
    // part 0x38 loads. Place 6 regularly has 0x30000003, yet its part 0x30000000 is refused
    // because the list can no longer be found by the kinds of its place.
    const Case cases[] = {
        {"numeric variables take the I/O unit kinds", 1, units, false},
        {"the I/O unit list also takes numeric variables", 0, units | W3(0x8), false},
        {"numeric variables with no kinds at all", 1, NxTypeMask(), false},
        {"numeric variables that became the pointer list", 1, W3(0x80000000), false},
        {"communication handles with kinds no list has", 15, W1(0x8000), false},
        {"analog points without the kinds their place is found by", 6, W1(0x30000000), false},
        {"an older, narrower numeric variable list", 1, W3(0x38), true},
        {"an older I/O unit list, widened on load", 0, NxTypeMask(0, 0, 0x1172007, 0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NxItemListsManager reference(2);
        std::array<NxTypeMask, 16> kinds;
        // All places start with the kinds of a regular manager and one is then replaced, so a
        // refusal can only come from the place that the row names.
        for (size_t i = 0; i < kinds.size(); ++i)
            kinds[i] = reference.GetAt(static_cast<int>(i))->GetTypeMask();
        kinds[c.place] = c.kinds;
        const std::vector<uint8_t> block = BlockWithListKinds(kinds);

        auto package = PreparedCopyPackage(1);
        NxArchive in(block);
        in.ReadClass(NX_RUNTIME_CLASS(NxCopyPasteInformation));
        if (!c.loads) {
            EXPECT_THROW(package->Serialize(in), NxArchiveException);
            continue;
        }
        package->Serialize(in);
        // A load that succeeds must also use up the block, and the package must be able to go
        // through the writer again, which repeats the checks on its lists.
        EXPECT_TRUE(in.AtEnd());
        // What loaded stores again.
        EXPECT_NO_THROW(ClipboardBlock(*package));
    }
}

TEST(NxCopyPasteInformation, AnItemInAListOfAnotherKindIsAnArchiveError) {
    // The variable has kind 0x8 and is put into the list for 0x40. Adding and writing both accept
    // this, so the error has to come from the reader.
    auto package = PreparedCopyPackage(1);
    package->m_pItemLists->FindListForType(W3(0x40))->Add(Item("Level", 7, W3(0x8)));
    const std::vector<uint8_t> block = ClipboardBlock(*package);
    auto target = PreparedCopyPackage(1);
    NxArchive in(block);
    in.ReadClass(NX_RUNTIME_CLASS(NxCopyPasteInformation));
    try {
        target->Serialize(in);
        ADD_FAILURE() << "the package loaded";
    } catch (const NxArchiveException& e) {
        // The message must contain the item's name in quotes, so that the user can tell which item
        // stopped the paste.
        EXPECT_NE(std::string(e.what()).find("\"Level\""), std::string::npos) << e.what();
    }
}

// The reader both clipboards and the fuzz target share: bytes that are exactly one package of
// the content asked for give the package; a cut, a byte too many, no bytes, or the other
// content give none.
TEST(NxCopyPasteInformation, TheClipboardReaderTakesExactlyOnePackageOfItsContent) {
    using NxClipboardPackage::Content;
    // The packages come from the same function that makes them for the clipboard, and each gets
    // one element so that the two contents differ in more than the list type.
    auto instructions = NxClipboardPackage::MakePackage(Content::Instructions);
    instructions->m_strSourcePath = "C:\\Plant\\Tank.zst";
    instructions->m_pInstructions->AddTail(std::make_unique<NxAction>());
    auto graphics = NxClipboardPackage::MakePackage(Content::Graphics);
    graphics->m_pGraphics->Add(std::make_unique<CopyPackageTestGraphic>("Block 1", 1, 0xFF));
    struct Case {
        const char* name;
        NxCopyPasteInformation* package;
        Content content;
        Content other;
    };
    // The rows borrow the packages; the two owners above live until the end of the test.
    for (const Case& c : {Case{"instructions", instructions.get(), Content::Instructions, Content::Graphics},
                          Case{"graphics", graphics.get(), Content::Graphics, Content::Instructions}}) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = NxClipboardPackage::WritePackage(*c.package);
        auto read = NxClipboardPackage::ReadPackage(bytes, c.content);
        ASSERT_TRUE(read);
        // Writing the package that was read must give the same bytes, which compares all archived
        // content at once.
        EXPECT_EQ(NxClipboardPackage::WritePackage(*read), bytes);
        // This includes size 0, an empty clipboard. Unlike the Paste helper above, the reader
        // reports failure by returning no package and does not throw.
        for (qsizetype size = 0; size < bytes.size(); ++size)
            EXPECT_FALSE(NxClipboardPackage::ReadPackage(bytes.left(size), c.content)) << "cut to " << size;
        // A single zero byte after a complete package is enough for a refusal, so the reader has
        // to check that it reached the end.
        EXPECT_FALSE(NxClipboardPackage::ReadPackage(bytes + '\0', c.content));
        EXPECT_FALSE(NxClipboardPackage::ReadPackage(bytes, c.other));
    }
}
