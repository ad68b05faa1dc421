// Archive form of instructions: golden bytes, the renumbering of two commands on load, copies.

#include "core/NxGoldenBytes.h"
#include "core/NxInstructionObjectList.h"
#include "core/NxXmlDump.h"
#include "instructions/NxAction.h"
#include "instructions/NxCondition.h"
#include "instructions/NxInstruction.h"
#include "platform/archive/NxArchive.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Puts the bits into the fourth of the five mask words and leaves the others zero, which matches
// Mask(0, 0, 0, bits, 0) in the golden bytes.
NxTypeMask W3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}

// The list takes ownership of the new operand. Operands are stored in the order of these calls,
// which the golden bytes depend on.
void AddOperand(NxInstruction& instruction, const NxTypeMask& mask, int id, int isGlobal) {
    instruction.GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(mask, id, isGlobal));
}

// Copies the ids in list order, so a test can compare the whole operand list, its length included,
// with one expected vector.
std::vector<int> OperandIds(const NxInstruction& instruction) {
    std::vector<int> ids;
    for (size_t i = 0; i < instruction.GetOperandList().GetCount(); ++i)
        ids.push_back(instruction.GetOperandList().GetAt(i)->GetOperandId());
    return ids;
}

// A block's list: an action "Move" with a global variable and a local literal, then a
// condition with one analog point.
void FillBlockList(NxInstructionObjectList<NxInstruction>& list) {
    auto action = std::make_unique<NxAction>();
    action->SetIdOfDefinition(101);
    action->SetDescription("Fill");
    AddOperand(*action, W3(0x8), 7, /*isGlobal=*/1);
    AddOperand(*action, W3(0x1), 2, /*isGlobal=*/0);
    list.AddTail(std::move(action));
    auto condition = std::make_unique<NxCondition>();
    // A negative id and no description: the golden bytes hold -9 as a signed 32-bit number and an
    // empty string for the field that was not set.
    condition->SetIdOfDefinition(-9);
    AddOperand(*condition, NxTypeMask(0, 0x1, 0, 0, 0), 12, /*isGlobal=*/1);
    list.AddTail(std::move(condition));
}

// The same list, by hand: each class record is written once, then referred to by its index;
// base-class parts (SerializeClass) register only a class, objects a class and an object.
const NxGoldenBytes& BlockListBytes() {
    // Built on the first call and kept until the program ends, so the tests may hold references
    // into it. Classes and objects share one running index. The second operand is object 7 because
    // the mask class took 6, and NxCondition is therefore class 8. A record added in the middle
    // shifts every later index, and the ClassRef values must follow.
    static const NxGoldenBytes bytes = NxGoldenBytes()
                                           .I32(2)                       // nVersion of the instruction list
                                           .U16(2)                       // instructions
                                           .NewClass(2, "NxAction")      // class 1, object 2
                                           .NewClass(2, "NxInstruction") // class 3
                                           .I32(101)
                                           .Str("Fill")
                                           .I32(2) // nVersion of the operand list
                                           .U16(2)
                                           .NewClass(2, "NxOperandSpecifier") // class 4, object 5
                                           .NewClass(3, "NxTypeMask")         // class 6
                                           .Mask(0, 0, 0, 0x8, 0)
                                           .I32(7)
                                           .I32(1)
                                           .ClassRef(4) // object 7
                                           .ClassRef(6)
                                           .Mask(0, 0, 0, 0x1, 0)
                                           .I32(2)
                                           .I32(0)
                                           .NewClass(2, "NxCondition") // class 8, object 9
                                           .ClassRef(3)
                                           .I32(-9)
                                           .Str("")
                                           .I32(2)
                                           .U16(1)
                                           .ClassRef(4) // object 10
                                           .ClassRef(6)
                                           .Mask(0, 0x1, 0, 0, 0)
                                           .I32(12)
                                           .I32(1);
    return bytes;
}

} // namespace

// Checks the stored form byte for byte. A round trip alone would not notice a change made to both
// storing and loading, yet such a change would make existing files unreadable.
TEST(NxInstructionArchive, ActionAndConditionHaveTheirGoldenBytes) {
    NxInstructionObjectList<NxInstruction> list;
    FillBlockList(list);
    NxArchive out;
    list.Serialize(out);
    EXPECT_EQ(out.GetBuffer(), BlockListBytes().Get());
}

TEST(NxInstructionArchive, GoldenBytesLoadIntoTheRightClassesAndFields) {
    // An archive built from bytes loads, while a default one stores. The same Serialize call
    // handles both directions.
    NxArchive in(BlockListBytes().Get());
    NxInstructionObjectList<NxInstruction> list;
    list.Serialize(in);
    // A reader that left trailing bytes unread could still produce the right fields, so the end of
    // the data is checked as well.
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(list.GetCount(), 2u);

    const NxInstruction& action = *list.GetAt(0);
    EXPECT_TRUE(action.IsExactly(NX_RUNTIME_CLASS(NxAction)));
    EXPECT_EQ(action.GetIdOfDefinition(), 101);
    EXPECT_EQ(action.GetDescription(), "Fill");
    ASSERT_EQ(action.GetOperandCount(), 2);
    // The second operand is the one whose classes are given by index, so its fields also prove
    // that the back references were resolved.
    const NxOperandSpecifier& literal = *action.GetOperandList().GetAt(1);
    EXPECT_EQ(literal.GetTypeMask(), W3(0x1));
    EXPECT_EQ(literal.GetOperandId(), 2);
    EXPECT_EQ(literal.IsGlobal(), 0);

    const NxInstruction& condition = *list.GetAt(1);
    EXPECT_TRUE(condition.IsExactly(NX_RUNTIME_CLASS(NxCondition)));
    EXPECT_EQ(condition.GetIdOfDefinition(), -9);
    EXPECT_EQ(condition.GetDescription(), "");
    EXPECT_EQ(OperandIds(condition), std::vector<int>{12});
    EXPECT_EQ(condition.GetOperandList().GetAt(0)->IsGlobal(), 1);
}

// Ids 677 and 678 become 681 and 682 on load, for actions and conditions alike, if there are
// exactly three operands. The id comes before the operands in the stream, so the change can be
// decided no earlier than when their count is known.
TEST(NxInstructionArchive, RenumberedCommandsTakeTheirNewIdsOnlyWithThreeOperands) {
    struct Case {
        bool action;
        int storedId;
        int operands;
        int loadedId;
    };
    // Counts of 0, 2 and 4 leave the old ids alone. The neighbours 676 and 679 and the new id 681
    // keep their values even with three operands, so an id that has already been renumbered is not
    // moved again.
    const Case cases[] = {
        {true, 677, 3, 681}, {true, 678, 3, 682}, {false, 677, 3, 681}, {false, 678, 3, 682},
        {true, 677, 2, 677}, {true, 678, 2, 678}, {true, 677, 4, 677},  {false, 678, 0, 678},
        {true, 681, 3, 681}, {true, 679, 3, 679}, {true, 676, 3, 676},
    };
    for (const Case& c : cases) {
        // Written by hand: an object of the class, then its NxInstruction part.
        NxGoldenBytes bytes;
        bytes.NewClass(2, c.action ? "NxAction" : "NxCondition")
            .NewClass(2, "NxInstruction")
            .I32(c.storedId)
            .Str("")
            .I32(2)
            .U16(static_cast<uint16_t>(c.operands));
        for (int i = 0; i < c.operands; ++i) {
            // The first operand introduces its classes and later ones refer to them. The object's
            // class is 1, the object 2, NxInstruction 3, the operand class 4, the first operand 5
            // and the mask class 6, hence the references 4 and 6.
            if (i == 0)
                bytes.NewClass(2, "NxOperandSpecifier").NewClass(3, "NxTypeMask");
            else
                bytes.ClassRef(4).ClassRef(6);
            bytes.Mask(0, 0, 0, 0x8, 0).I32(i).I32(1);
        }
        NxArchive in(bytes.Get());
        // The archive hands over a new object, and the unique_ptr frees it at the end of each
        // case.
        std::unique_ptr<NxInstruction> loaded(in.ReadObjectAs<NxInstruction>());
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(loaded->GetIdOfDefinition(), c.loadedId)
            << (c.action ? "action " : "condition ") << c.storedId << " with " << c.operands << " operands";
        EXPECT_EQ(loaded->GetOperandCount(), c.operands);
    }
}

TEST(NxInstructionArchive, StoringKeepsTheOldIdsInMemory) {
    NxAction action;
    action.SetIdOfDefinition(677);
    // After this loop the action meets the condition for renumbering, with id 677 and three
    // operands. Neither adding operands nor storing may change it in memory; the new id appears in
    // the object read back.
    for (int i = 0; i < 3; ++i)
        AddOperand(action, W3(0x8), i, /*isGlobal=*/1);
    NxArchive out;
    out.WriteObject(&action);
    EXPECT_EQ(action.GetIdOfDefinition(), 677);

    NxArchive in(out.GetBuffer());
    std::unique_ptr<NxInstruction> loaded(in.ReadObjectAs<NxInstruction>());
    EXPECT_EQ(loaded->GetIdOfDefinition(), 681);
}

TEST(NxInstructionArchive, DamagedInstructionFailsWithAnArchiveError) {
    const std::vector<uint8_t>& bytes = BlockListBytes().Get();
    // Tries every length short of the full one, starting with no data at all. Each cut gets a new
    // archive and a new list, so whatever a failed load left behind cannot affect the next.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        NxArchive in(bytes.data(), cut);
        NxInstructionObjectList<NxInstruction> list;
        EXPECT_THROW(list.Serialize(in), NxArchiveException) << "cut at " << cut;
    }
    // An operand count larger than what follows is refused before anything is allocated.
    NxGoldenBytes huge;
    // The count is given in its long form, 0xFFFF in 16 bits and then 0x7FFFFFFF in 32, and the
    // data ends there.
    huge.NewClass(2, "NxAction")
        .NewClass(2, "NxInstruction")
        .I32(1)
        .Str("")
        .I32(2)
        .U16(0xFFFF)
        .U32(0x7FFFFFFF);
    NxArchive in(huge.Get());
    // Written with try and catch because the cause is checked as well as the type: badCount shows
    // that the count itself was refused, not that the data ran out later.
    try {
        std::unique_ptr<NxObject> loaded(in.ReadObject());
        FAIL() << "an impossible operand count was accepted";
    } catch (const NxArchiveException& e) {
        EXPECT_EQ(e.GetCause(), NxArchiveException::badCount);
    }
}

TEST(NxInstructionArchive, XmlDumpNestsTheInstructionInItsClassElement) {
    NxCondition condition;
    condition.SetIdOfDefinition(5);
    condition.SetDescription("Ready");
    std::ostringstream dump;
    {
        // The dump is collected while the scope is alive, so the archive must write inside this
        // block. The scope closes before the text is read.
        NxXmlDumpScope scope(dump);
        NxArchive out;
        out.WriteObject(&condition);
    }
    // The base-class part sits one level inside the element of the object's own class. An empty
    // operand list still writes its version but no count.
    EXPECT_EQ(dump.str(), "<NxCondition>\n"
                          "\t<NxInstruction>\n"
                          "\t\t<m_IdOfDefinition>5</m_IdOfDefinition>\n"
                          "\t\t<m_strDescription>\n"
                          "\t\t\tReady\n"
                          "\t\t</m_strDescription>\n"
                          "\t\t<NxOperandList>\n"
                          "\t\t\t<nVersion>2</nVersion>\n"
                          "\t\t</NxOperandList>\n"
                          "\t</NxInstruction>\n"
                          "</NxCondition>\n");
}

TEST(NxInstructionArchive, CopiesAreDeepAndKeepTheirClass) {
    NxAction action;
    action.SetIdOfDefinition(101);
    action.SetDescription("Fill");
    AddOperand(action, W3(0x8), 7, /*isGlobal=*/1);

    std::unique_ptr<NxInstruction> clone = action.Clone();
    EXPECT_TRUE(clone->IsExactly(NX_RUNTIME_CLASS(NxAction)));
    EXPECT_TRUE(NxCondition().Clone()->IsExactly(NX_RUNTIME_CLASS(NxCondition)));
    // The base class can be cloned on its own and must not turn into one of the derived classes.
    EXPECT_TRUE(NxInstruction().Clone()->IsExactly(NX_RUNTIME_CLASS(NxInstruction)));
    EXPECT_EQ(clone->GetIdOfDefinition(), 101);
    EXPECT_EQ(clone->GetDescription(), "Fill");
    ASSERT_EQ(clone->GetOperandCount(), 1);
    EXPECT_NE(clone->GetOperandList().GetAt(0), action.GetOperandList().GetAt(0));
    // Changes the original after the clone was made. The clone still holds 7, so the two share no
    // operand; the original's 8 is what the assignment below copies.
    action.GetOperandList().GetAt(0)->SetOperandId(8);
    EXPECT_EQ(OperandIds(*clone), std::vector<int>{7});

    // Assignment copies only the instruction part, whatever the classes, and replaces the
    // operands by copies.
    NxCondition condition;
    AddOperand(condition, W3(0x1), 1, /*isGlobal=*/0);
    AddOperand(condition, W3(0x1), 2, /*isGlobal=*/0);
    // An action is not a condition, so the cast selects the assignment of their common base. The
    // condition had operands 1 and 2 and ends with 8 alone, so the old ones are replaced and not
    // added to.
    static_cast<NxInstruction&>(condition) = action;
    EXPECT_TRUE(condition.IsExactly(NX_RUNTIME_CLASS(NxCondition)));
    EXPECT_EQ(condition.GetIdOfDefinition(), 101);
    EXPECT_EQ(condition.GetDescription(), "Fill");
    EXPECT_EQ(OperandIds(condition), std::vector<int>{8});

    // Assigning an instruction to itself leaves it as it is (the operands are not re-made).
    const NxOperandSpecifier* operand = condition.GetOperandList().GetAt(0);
    const NxCondition& same = condition;
    condition = same;
    EXPECT_EQ(condition.GetOperandList().GetAt(0), operand);
    EXPECT_EQ(OperandIds(condition), std::vector<int>{8});
}
