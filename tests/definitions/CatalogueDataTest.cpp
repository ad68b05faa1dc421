// The shipped command catalogue, its groups and the type-mask bit names: the files load, and
// they hold what the compiler, the script compiler and the editors rely on.

#include "NxTestPaths.h"
#include "definitions/NxActionDefinition.h"
#include "definitions/NxActionGroupDefinition.h"
#include "definitions/NxConditionDefinition.h"
#include "definitions/NxConditionGroupDefinition.h"
#include "definitions/NxDefinitionList.h"
#include "definitions/NxInstructionList.h"
#include "definitions/NxTypeMaskDefinition.h"
#include "platform/system/NxDefinitionFileCheck.h"
#include "platform/text/NxNoCase.h"
#include "platform/text/NxTextFileReader.h"

#include <gtest/gtest.h>

#include <QString>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t PointerBit = 0x80000000u; // word 3
constexpr uint32_t LiteralKinds = 0x8007u;   // word 3: integer 32, float, string, integer 64
constexpr uint32_t RequiresQaAsserts = 0x1u;

QString DefPath(const char* name) {
    return QString::fromStdString(NxDefDir() + "/") + name;
}

NxFileName DefFile(const char* name) {
    return NxFileName(NxLumenString(DefPath(name).toStdString()));
}

// The script language's own words: no command may be called by one of them.
constexpr const char* kReservedScriptWords =
    "__LINE_NUM__ __LINE_STR__ __CHART_NUM__ __CHART_STR__ __BLOCK_NUM__ __BLOCK_STR__ Chr if then else "
    "elseif endif for to step next while do wend repeat until switch endswitch case break default null "
    "not or and xor bitor bitand bitxor bitnot __velkforth__ __endvelkforth__";

// Counts the definition records of a command file the way the reader meets them: ';'-ended
// records, comments (any record holding "/*") passed over, up to the END record.
int CountCommandRecords(const char* name) {
    NxTextFileReader file;
    if (!file.Open(DefPath(name)))
        return -1;
    const std::string& text = file.GetContent();
    int records = 0;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(';', start);
        const std::string record =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string letters;
        for (char c : record) {
            if (letters.size() < 10 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
                letters += c;
        }
        if (end == std::string::npos || letters == "END")
            return records;
        if (record.find("/*") == std::string::npos)
            ++records;
        start = end + 1;
    }
}

template <class T> std::vector<const NxInstructionDefinition*> AllOf(const NxInstructionList<T>& list) {
    std::vector<const NxInstructionDefinition*> all;
    for (size_t i = 0; i < list.GetCount(); ++i)
        all.push_back(list.GetAt(i));
    return all;
}

class CatalogueDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_actions.ReadFile(DefFile("actions.zel.def"), 1, 0), 1);
        ASSERT_EQ(m_conditions.ReadFile(DefFile("conds.zel.def"), 1, 0), 1);
    }

    const NxInstructionDefinition* Action(int id) { return m_actions.FindById(id); }
    const NxInstructionDefinition* Condition(int id) { return m_conditions.FindById(id); }

    std::vector<const NxInstructionDefinition*> Everything() {
        auto all = AllOf(m_actions);
        for (const NxInstructionDefinition* d : AllOf(m_conditions))
            all.push_back(d);
        return all;
    }

    NxInstructionList<NxActionDefinition> m_actions;
    NxInstructionList<NxConditionDefinition> m_conditions;
};

TEST_F(CatalogueDataTest, EveryRecordOfTheShippedFilesIsRead) {
    // A record the reader refuses fails the whole file (SetUp); one it drops would go missing.
    EXPECT_EQ(static_cast<int>(m_actions.GetCount()), CountCommandRecords("actions.zel.def"));
    EXPECT_EQ(static_cast<int>(m_conditions.GetCount()), CountCommandRecords("conds.zel.def"));
    EXPECT_GE(m_actions.GetCount() + m_conditions.GetCount(), 120u);
}

TEST_F(CatalogueDataTest, RecordFieldsStayWithinTheReadersLimits) {
    // The reader cuts longer texts without a word (name 199 characters, words 150, prompts,
    // prefixes and suffixes 25); the catalogue writer reads its files back to catch a cut.
    const uint32_t validKinds[5] = {0xF00F03FF, 0x300077FF, 0xFFFF733F, 0x8005FF7F, 0x7};
    for (const NxInstructionDefinition* d : Everything()) {
        SCOPED_TRACE(testing::Message() << d->GetName() << " (" << d->GetId() << ")");
        EXPECT_LE(d->GetName().size(), 199u);
        for (const NxLumenString* word : {&d->GetForthWord0(), &d->GetForthWord1(), &d->GetForthWord2()})
            EXPECT_LE(word->size(), 150u);
        EXPECT_LE(d->GetScriptName().size(), 199u);
        for (size_t i = 0; i < d->GetOperands().GetCount(); ++i) {
            const NxOperandDescription* op = d->GetOperands().GetAt(i);
            EXPECT_LE(op->GetPrompt().size(), 25u) << "operand " << i;
            EXPECT_LE(op->GetForthPrefix().size(), 25u) << "operand " << i;
            EXPECT_LE(op->GetForthSuffix().size(), 25u) << "operand " << i;
            for (int w = 0; w < 5; ++w)
                EXPECT_EQ(op->GetTypeMask().GetWord(w) & ~validKinds[w], 0u)
                    << "operand " << i << " word " << w;
        }
    }
}

TEST_F(CatalogueDataTest, IdsAndNamesAreUniqueInEachList) {
    for (const auto& list : {AllOf(m_actions), AllOf(m_conditions)}) {
        std::set<int> ids;
        std::set<std::string> names;
        for (const NxInstructionDefinition* d : list) {
            EXPECT_TRUE(ids.insert(d->GetId()).second) << "id " << d->GetId() << " twice";
            EXPECT_TRUE(names.insert(NxToLowerAscii(d->GetName())).second) << d->GetName() << " twice";
        }
    }
}

// The commands other parts of the program know by id, with the operand counts and word
// positions their special handling assumes.
struct NamedCommand {
    bool isCondition;
    int id;
    int operandCount;
    int wordPosition;
};

TEST_F(CatalogueDataTest, CommandsKnownByIdHaveTheirShape) {
    const NamedCommand cases[] = {
        {false, 4, 3, 3},   {false, 159, 0, 0}, {false, 377, 1, 1}, {false, 465, 2, 1}, {false, 467, 3, 2},
        {false, 492, 2, 2}, {false, 493, 2, 1}, {false, 531, 2, 1}, {false, 560, 3, 2}, {false, 561, 2, 2},
        {false, 649, 4, 4}, {false, 650, 3, 2}, {false, 677, 2, 2}, {false, 678, 2, 2}, {false, 681, 3, 3},
        {false, 682, 3, 3}, {false, 707, 2, 2}, {false, 708, 2, 2}, {false, 709, 2, 2}, {false, 710, 1, 1},
        {false, 719, 1, 1}, {false, 720, 2, 2}, {true, 26, 0, 0},   {true, 27, 0, 0},   {true, 100, 1, 0},
        {true, 115, 0, 0},  {true, 118, 1, 1},  {true, 119, 2, 2},  {true, 120, 1, 1},  {true, 645, 2, 2},
        {true, 646, 2, 2},
    };
    for (const NamedCommand& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.isCondition ? "condition " : "action ") << c.id);
        const NxInstructionDefinition* d = c.isCondition ? Condition(c.id) : Action(c.id);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetOperandCount(), c.operandCount);
        EXPECT_EQ(d->GetOperands().GetCount(), static_cast<size_t>(c.operandCount));
        EXPECT_EQ(d->GetWordPosition(), c.wordPosition);
    }
}

TEST_F(CatalogueDataTest, ThreeOperandFormsExtendTheOlderTwoOperandForms) {
    // Instructions saved with id 677 or 678 and three operands load as 681 and 682: the new
    // forms keep the old first and last operand and add one between them.
    for (auto [oldId, newId] : {std::pair{677, 681}, std::pair{678, 682}}) {
        SCOPED_TRACE(newId);
        const NxInstructionDefinition* older = Action(oldId);
        const NxInstructionDefinition* newer = Action(newId);
        ASSERT_NE(older, nullptr);
        ASSERT_NE(newer, nullptr);
        EXPECT_TRUE(older->GetOperands().GetAt(0)->GetTypeMask() ==
                    newer->GetOperands().GetAt(0)->GetTypeMask());
        EXPECT_TRUE(older->GetOperands().GetAt(1)->GetTypeMask() ==
                    newer->GetOperands().GetAt(2)->GetTypeMask());
        EXPECT_EQ(older->GetGroup(), newer->GetGroup());
    }
}

TEST_F(CatalogueDataTest, MoveToPointerTakesAnObjectAndAPointer) {
    const NxInstructionDefinition* d = Action(465);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetOperands().GetAt(1)->GetTypeMask().GetWord(3), PointerBit);
    // Pointers themselves may be moved to a pointer.
    EXPECT_NE(d->GetOperands().GetAt(0)->GetTypeMask().GetWord(3) & PointerBit, 0u);
}

TEST_F(CatalogueDataTest, UnitAsBinaryValueReadsTheUnitAndStoresAnInteger) {
    // The code emitter reads the mixed 32-channel unit kind (third word 0x10000000) of this
    // command as a 32-bit unit; the command must accept it.
    const NxInstructionDefinition* d = Action(531);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d->GetOperands().GetAt(0)->GetTypeMask().GetWord(2) & 0x10000000u, 0u);
    EXPECT_EQ(d->GetOperands().GetAt(0)->GetConversionType(), 2);
    EXPECT_EQ(d->GetOperands().GetAt(1)->GetConversionType(), 5);
}

TEST_F(CatalogueDataTest, CommentBlockMarkersToggleABlockComment) {
    // The chart compiler closes an open comment block with a line holding two backslashes, so
    // the markers must write the same toggle.
    EXPECT_EQ(Action(159)->GetForthWord0(), "\\\\");
    EXPECT_EQ(Condition(27)->GetForthWord0(), "\\\\");
}

TEST_F(CatalogueDataTest, QaAssertCommandsRequireTheQaOption) {
    for (int id : {707, 708, 709, 710, 719, 720})
        EXPECT_EQ(Action(id)->GetFlags() & RequiresQaAsserts, RequiresQaAsserts) << "action " << id;
    for (int id : {118, 119, 120})
        EXPECT_EQ(Condition(id)->GetFlags() & RequiresQaAsserts, RequiresQaAsserts) << "condition " << id;
}

TEST_F(CatalogueDataTest, ScriptNamesAreUniqueUsableAndNotReserved) {
    std::set<std::string> reserved;
    std::istringstream words(kReservedScriptWords);
    for (std::string word; words >> word;)
        reserved.insert(NxToLowerAscii(word));
    ASSERT_EQ(reserved.size(), 37u);
    std::map<std::string, int> seen;
    for (const auto& [list, isCondition] :
         {std::pair{AllOf(m_actions), false}, std::pair{AllOf(m_conditions), true}}) {
        for (const NxInstructionDefinition* d : list) {
            const std::string script = d->GetScriptName();
            if (script.size() <= 1)
                continue; // not offered to scripts
            SCOPED_TRACE(script);
            const std::string key = NxToLowerAscii(script);
            EXPECT_EQ(reserved.count(key), 0u);
            EXPECT_TRUE(seen.emplace(key, d->GetId()).second) << "also used by id " << seen[key];
            // A condition's truth value counts as one more result. The script compiler calls
            // a command only as a procedure (count == position) or a function (one more).
            const int count = d->GetOperandCount() + (isCondition ? 1 : 0);
            const int position = d->GetWordPosition();
            EXPECT_TRUE(count == position || count == position + 1);
            EXPECT_LE(count, 13);
            for (char c : script)
                EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '_');
        }
    }
    EXPECT_GT(seen.size(), 100u);
}

TEST_F(CatalogueDataTest, EveryDefinitionCanBeEmitted) {
    for (const NxInstructionDefinition* d : Everything()) {
        SCOPED_TRACE(testing::Message() << d->GetName() << " (" << d->GetId() << ")");
        const int count = d->GetOperandCount();
        EXPECT_LE(d->GetWordPosition(), count) << "the command word would never be written";
        EXPECT_LT(d->GetSelectorOperand(), count);
        EXPECT_GE(d->GetSelectorOperand(), -1);
        for (size_t i = 0; i < d->GetOperands().GetCount(); ++i) {
            const NxOperandDescription* op = d->GetOperands().GetAt(i);
            const NxTypeMask& kinds = op->GetTypeMask();
            const int conversion = op->GetConversionType();
            EXPECT_TRUE(kinds.IsNonEmpty()) << "operand " << i << " accepts nothing";
            EXPECT_FALSE(op->GetPrompt().empty());
            EXPECT_TRUE((conversion >= 0 && conversion <= 13) ||
                        (conversion >= 100 && conversion - 100 < count))
                << "operand " << i << " conversion " << conversion;
            const bool stores =
                conversion == 4 || conversion == 5 || conversion == 6 || conversion == 10 || conversion == 11;
            if (stores) {
                EXPECT_EQ(kinds.GetWord(3) & LiteralKinds, 0u) << "operand " << i << " stores into a literal";
            }
            if (conversion == 13) {
                EXPECT_NE(kinds.GetWord(3) & PointerBit, 0u) << "operand " << i << " sets a pointer";
            }
            // The timer table kind has no operand form in the code emitter.
            EXPECT_EQ(kinds.GetWord(3) & 0x400u, 0u) << "operand " << i;
        }
    }
}

TEST_F(CatalogueDataTest, EveryCommandBelongsToAShippedGroup) {
    NxDefinitionList<NxActionGroupDefinition> actionGroups;
    NxDefinitionList<NxConditionGroupDefinition> conditionGroups;
    ASSERT_EQ(actionGroups.ReadFile(DefFile("agroups.zel.def"), 0), 1);
    ASSERT_EQ(conditionGroups.ReadFile(DefFile("cgroups.zel.def"), 0), 1);
    for (const NxInstructionDefinition* d : AllOf(m_actions))
        EXPECT_NE(actionGroups.FindById(d->GetGroup()), nullptr) << d->GetName();
    for (const NxInstructionDefinition* d : AllOf(m_conditions))
        EXPECT_NE(conditionGroups.FindById(d->GetGroup()), nullptr) << d->GetName();
    // Subroutine calls are listed under group 99 unless the subroutine names another.
    EXPECT_NE(actionGroups.FindById(99), nullptr);
    // Every other group lists commands of its own.
    std::set<int> used;
    for (const NxInstructionDefinition* d : Everything())
        used.insert(d->GetGroup());
    for (size_t i = 0; i < actionGroups.GetCount(); ++i) {
        if (actionGroups.GetAt(i)->GetId() != 99) {
            EXPECT_EQ(used.count(actionGroups.GetAt(i)->GetId()), 1u) << actionGroups.GetAt(i)->GetName();
        }
    }
    for (size_t i = 0; i < conditionGroups.GetCount(); ++i)
        EXPECT_EQ(used.count(conditionGroups.GetAt(i)->GetId()), 1u) << conditionGroups.GetAt(i)->GetName();
    // Instruction extension files tell actions from conditions by group: actions up to 99,
    // conditions 100 to 199; the shipped groups keep to the same ranges.
    for (size_t i = 0; i < actionGroups.GetCount(); ++i)
        EXPECT_LE(actionGroups.GetAt(i)->GetId(), 99);
    for (size_t i = 0; i < conditionGroups.GetCount(); ++i) {
        EXPECT_GE(conditionGroups.GetAt(i)->GetId(), 100);
        EXPECT_LE(conditionGroups.GetAt(i)->GetId(), 199);
    }
}

class TypeMaskNamesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_names.ReadFile(DefFile("bitmskid.zel.def"), 1), 1); }

    // The definition a mask is named after: the first one it meets.
    const NxTypeMaskDefinition* FirstMet(const NxTypeMask& mask) const {
        for (size_t i = 0; i < m_names.GetCount(); ++i) {
            if (m_names.GetAt(i)->GetTypeMask().Intersects(mask))
                return m_names.GetAt(i);
        }
        return nullptr;
    }

    NxDefinitionList<NxTypeMaskDefinition> m_names;
};

TEST_F(TypeMaskNamesTest, EveryKindBitHasOneName) {
    const uint32_t kindBits[5] = {0xF00F03FF, 0x300007FF, 0xFFFF733F, 0x8005FF7F, 0x7};
    std::set<std::pair<int, uint32_t>> named;
    for (size_t i = 0; i < m_names.GetCount(); ++i) {
        const NxTypeMask& mask = m_names.GetAt(i)->GetTypeMask();
        int words = 0;
        for (int w = 0; w < 5; ++w) {
            const uint32_t bits = mask.GetWord(w);
            if (bits == 0)
                continue;
            ++words;
            EXPECT_EQ(bits & (bits - 1), 0u) << m_names.GetAt(i)->GetName() << " names more than one bit";
            EXPECT_TRUE(named.emplace(w, bits).second) << m_names.GetAt(i)->GetName() << " repeats a bit";
        }
        EXPECT_EQ(words, 1) << m_names.GetAt(i)->GetName();
    }
    for (int w = 0; w < 5; ++w) {
        for (int n = 0; n < 32; ++n) {
            const uint32_t bit = 1u << n;
            if (kindBits[w] & bit) {
                EXPECT_EQ(named.count({w, bit}), 1u) << "word " << w << " bit 0x" << std::hex << bit;
            }
        }
    }
}

TEST_F(TypeMaskNamesTest, MasksAreNamedAfterTheRightKind) {
    struct Case {
        NxTypeMask mask;
        const char* name;
    };
    const Case cases[] = {
        // The record of the integer 32 variable starts with the fields 8 and 3.
        {NxTypeMask(0, 0, 0, 0x8, 0), "Integer 32 Variable"},
        // A pointer is named after what it points to ("Pointer to " is put in front).
        {NxTypeMask(0, 0, 0, 0x80000008, 0), "Integer 32 Variable"},
        {NxTypeMask(0, 0, 0, 0x80000000, 0), "Pointer Variable"},
        // A digital input with a feature is named after the feature.
        {NxTypeMask(0x1, 0, 0, 0, 0), "Counter"},
        {NxTypeMask(0x40000000, 0, 0, 0, 0), "Digital Input"},
        {NxTypeMask(0, 0x100, 0, 0, 0), "Chart"},
    };
    for (const Case& c : cases) {
        const NxTypeMaskDefinition* d = FirstMet(c.mask);
        ASSERT_NE(d, nullptr) << c.name;
        EXPECT_EQ(d->GetName(), c.name);
    }
}

TEST_F(TypeMaskNamesTest, EveryOperandKindHasANameToOfferInTheTypeList) {
    NxInstructionList<NxActionDefinition> actions;
    NxInstructionList<NxConditionDefinition> conditions;
    ASSERT_EQ(actions.ReadFile(DefFile("actions.zel.def"), 1, 0), 1);
    ASSERT_EQ(conditions.ReadFile(DefFile("conds.zel.def"), 1, 0), 1);
    auto all = AllOf(actions);
    for (const NxInstructionDefinition* d : AllOf(conditions))
        all.push_back(d);
    for (const NxInstructionDefinition* d : all) {
        for (size_t i = 0; i < d->GetOperands().GetCount(); ++i) {
            const NxTypeMask& kinds = d->GetOperands().GetAt(i)->GetTypeMask();
            for (int w = 0; w < 5; ++w) {
                for (int n = 0; n < 32; ++n) {
                    const uint32_t bit = 1u << n;
                    if (!(kinds.GetWord(w) & bit))
                        continue;
                    uint32_t words[5] = {};
                    words[w] = bit;
                    EXPECT_NE(FirstMet(NxTypeMask(words[0], words[1], words[2], words[3], words[4])), nullptr)
                        << d->GetName() << " operand " << i << " word " << w << " bit 0x" << std::hex << bit;
                }
            }
        }
    }
}

TEST_F(TypeMaskNamesTest, NoNameSortsBeforeAllValidTypes) {
    // The operand type lists are sorted and keep "All Valid Types" as their first entry.
    for (size_t i = 0; i < m_names.GetCount(); ++i)
        EXPECT_GT(NxCompareNoCase(m_names.GetAt(i)->GetName(), "All Valid Types"), 0)
            << m_names.GetAt(i)->GetName();
}

TEST(CatalogueCheckWordTest, ShippedCatalogueFilesVerify) {
    for (const char* name : {"bitmskid.zel.def", "actions.zel.def", "conds.zel.def"}) {
        SCOPED_TRACE(name);
        NxTextFileReader file;
        ASSERT_TRUE(file.Open(DefPath(name)));
        uint32_t stored = 0;
        ASSERT_TRUE(file.ScanHex(stored));
        EXPECT_EQ(stored, ComputeDefinitionFileCheck(DefPath(name)));
    }
}

} // namespace
