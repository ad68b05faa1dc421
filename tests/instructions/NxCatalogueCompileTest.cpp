// The shipped command catalogue through the instruction code emitter: every action and
// condition compiles with an item of every kind its operands allow, the catalogue's text with
// the first allowed kinds matches a reviewed file, every operand form and conversion type is
// used, and the option requirements refuse and allow their commands.

#include "NxInstructionTestSupport.h"
#include "NxTestPaths.h"
#include "fakes/NxKindMasks.h"

#include "core/NxLumenGraphic.h"
#include "core/ScriptedLoggingProgressWindow.h"
#include "definitions/NxActionDefinition.h"
#include "definitions/NxConditionDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTypeMaskDefinition.h"
#include "instructions/NxAction.h"
#include "instructions/NxCondition.h"
#include "instructions/NxInstructionEmitSeam.h"
#include "instructions/NxOperandForms.h"
#include "platform/text/NxTextFileWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

constexpr int kBlock = 9;
constexpr int kLine = 1;
// This bit lives in word 3 of a type mask. The remaining bits of that word say what the pointer
// points to, so 0x80000008 is a pointer to the 0x8 kind.
constexpr uint32_t kPointerBit = 0x80000000u;
// One bit for each option that the requirements test switches on by itself. Bit 0x10000 is left
// out because a command flagged with it is refused while that option is on.
constexpr uint32_t kAllOptions = 0x1 | 0x2 | 0x4 | 0x8;

class CatalogueSeam : public NxInstructionEmitSeam {
public:
    // The arguments are ignored, so chart and subroutine compiles see the same options. The
    // default is every option a command may need, and the requirements test overwrites m_features
    // between two compiles of one instruction.
    int32_t GetFeatureFlags(int, int) const override { return m_features; }
    std::string GetDocumentTitle(int, int) const override { return "Main"; }
    int32_t m_features = kAllOptions;
};

// Five hex words joined by colons: a mask with only 0x8 in word 3 gives "0:0:0:8:0". The text
// serves as part of the key in m_items and as the kind shown in failure traces.
std::string Describe(const NxTypeMask& mask) {
    std::ostringstream text;
    text << std::hex << mask.GetWord(0) << ":" << mask.GetWord(1) << ":" << mask.GetWord(2) << ":"
         << mask.GetWord(3) << ":" << mask.GetWord(4);
    return text.str();
}

class CatalogueCompileTest : public InstructionFixture {
protected:
    // A constructor cannot use the ASSERT macros, so a definition file that fails to load is
    // recorded by EXPECT and the test body still runs. The size check at the start of the first
    // test stops it when too few commands were loaded.
    CatalogueCompileTest() {
        NxSetInstructionEmitSeam(&m_seam);
        NxDefinitionLists& lists = m_app.GetDefinitionLists();
        const std::string def = NxDefDir();
        EXPECT_EQ(lists.m_Actions.ReadFile(NxFileName(NxLumenString(def + "/actions.zel.def")), 1, 0), 1);
        EXPECT_EQ(lists.m_Conditions.ReadFile(NxFileName(NxLumenString(def + "/conds.zel.def")), 1, 0), 1);
        EXPECT_EQ(m_kindNames.ReadFile(NxFileName(NxLumenString(def + "/bitmskid.zel.def")), 1), 1);
        // Actions go in first and conditions second, both in list order. The reviewed text is
        // compared in this order, so a reordering here changes that file.
        for (size_t i = 0; i < lists.m_Actions.GetCount(); ++i) {
            if (lists.m_Actions.GetAt(i)->GetId() != kMoveId)
                m_commands.push_back({lists.m_Actions.GetAt(i), false});
        }
        for (size_t i = 0; i < lists.m_Conditions.GetCount(); ++i) {
            if (lists.m_Conditions.GetAt(i)->GetId() != kIsGreaterId)
                m_commands.push_back({lists.m_Conditions.GetAt(i), true});
        }
        // The constructor stores the block in the chart only. A test that compiles in another
        // scope has to store its own block with the same id there first.
        NxLumenGraphic block(NxRect{0, 0, 10, 10});
        block.SetId(kBlock);
        block.SetName("Block");
        EXPECT_EQ(Database().AddGraphic(block, NxScopeChart, kChart), 1);
    }
    // The seam is a member of this fixture and was installed by address, so it is removed here,
    // before the members are destroyed.
    ~CatalogueCompileTest() override { NxSetInstructionEmitSeam(nullptr); }

    // The definition pointer is borrowed from the application's definition lists, so those lists
    // must stay as they are while m_commands is in use.
    struct Command {
        const NxInstructionDefinition* definition;
        bool isCondition;
    };

    // The item of that kind, stored on first use: literals in the chart, everything else in
    // the strategy. A pointer kind is a pointer to an integer 32 variable unless it says what
    // it points to.
    struct Item {
        // The mask can differ from the kind that was asked for, since a bare pointer kind is
        // completed first. Operands are therefore built from this mask and not from the request.
        // The global flag becomes the last argument of Operand: 1 for an item of the strategy, 0
        // for one of the chart or subroutine.
        int id;
        NxTypeMask mask;
        bool global;
    };
    Item ItemOf(NxTypeMask kind) {
        // A bare 0x80000000 becomes 0x80000008. This happens before the key is built, so the bare
        // pointer and the explicit pointer to an integer 32 share one stored item.
        if (kind == W3(kPointerBit))
            kind = W3(kPointerBit | 0x8);
        // The scope kind is part of the key because the same type kind needs a separate item in
        // the chart and in the subroutine. The scope id is not, so one fixture can serve only one
        // chart and one subroutine.
        const std::string key = std::to_string(m_scopeKind) + " " + Describe(kind);
        auto found = m_items.find(key);
        if (found != m_items.end())
            return found->second;
        // Ids count up from 1000 and are not reused, which keeps them clear of the negative ids
        // that the subroutine test gives its parameters.
        const int id = m_nextId++;
        const uint32_t w3 = kind.GetWord(3);
        Item item{id, kind, true};
        if (m_scopeKind == NxScopeSubroutine) {
            // A subroutine's own items.
            item.global = false;
            // Word 3 is compared as a whole, not bit by bit, so a pointer to one of these kinds,
            // such as 0x80000001, is not taken for a literal and goes to StoreItem. The literal
            // text follows the kind: 0x2 gets "2.5", 0x1 gets "0x1F" and 0x8000 gets "7".
            if (w3 == 0x1 || w3 == 0x2 || w3 == 0x8000)
                StoreNumericLiteral(w3 == 0x2   ? "2.5"
                                    : w3 == 0x1 ? "0x1F"
                                                : "7",
                                    id, kind, m_scopeKind, m_scopeId);
            else if (w3 == 0x4)
                StoreStringLiteral("text", id, m_scopeKind, m_scopeId);
            else
                StoreItem(ItemName(kind).c_str(), id, kind, m_scopeKind, m_scopeId);
        } else if (w3 == 0x1 || w3 == 0x2 || w3 == 0x8000) {
            StoreNumericLiteral(w3 == 0x2 ? "2.5" : w3 == 0x1 ? "0x1F" : "7", id, kind, NxScopeChart, kChart);
            // Literals are stored in the chart, so the operand must carry 0 in its last argument;
            // the initial value true holds only for the strategy items below.
            item.global = false;
        } else if (w3 == 0x4) {
            StoreStringLiteral("text", id, NxScopeChart, kChart);
            item.global = false;
        } else {
            StoreItem(ItemName(kind).c_str(), id, kind, NxScopeStrategy, -1);
        }
        m_items.emplace(key, item);
        return item;
    }

    // An item is named after its kind ("Float_Variable", "Pointer_to_Chart").
    std::string ItemName(const NxTypeMask& kind) {
        // The pointer bit is taken off before the search, so 0x80000008 is looked up as 0x8 and
        // its name is put after "Pointer to ". The first definition with exactly that mask wins; a
        // kind without a definition adds nothing to the name.
        NxTypeMask target = kind;
        std::string name;
        if (kind.GetWord(3) & kPointerBit) {
            target.SetWord(3, kind.GetWord(3) & ~kPointerBit);
            name = "Pointer to ";
        }
        for (size_t i = 0; i < m_kindNames.GetCount(); ++i) {
            if (m_kindNames.GetAt(i)->GetTypeMask() == target) {
                name += m_kindNames.GetAt(i)->GetName();
                break;
            }
        }
        // Whatever is not an ASCII letter or digit, spaces included, becomes an underscore, so the
        // stored name is a single word in the emitted text.
        for (char& c : name)
            c = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '_';
        return name;
    }

    // The instruction of the command with the given kind for each operand.
    std::unique_ptr<NxInstruction> Make(const Command& command, const std::vector<NxTypeMask>& kinds,
                                        const std::vector<int>& parameters = {}) {
        // The class is chosen here, while the operands below are built the same way for both.
        std::unique_ptr<NxInstruction> instruction;
        if (command.isCondition)
            instruction = std::make_unique<NxCondition>();
        else
            instruction = std::make_unique<NxAction>();
        instruction->SetIdOfDefinition(command.definition->GetId());
        for (size_t i = 0; i < kinds.size(); ++i) {
            // The parameter list may be shorter than the kinds, and is empty by default; both a
            // missing entry and a 0 mean "use an ordinary item". Any other id replaces the operand
            // with an integer 32 variable local to the subroutine, whatever kind was asked for.
            if (i < parameters.size() && parameters[i] != 0) {
                instruction->GetOperandList().AddTail(Operand(W3(0x8), parameters[i], 0));
                continue;
            }
            // ItemOf stores the item if it is new, so by the time the instruction is returned
            // everything its operands refer to is in the database.
            const Item item = ItemOf(kinds[i]);
            instruction->GetOperandList().AddTail(Operand(item.mask, item.id, item.global ? 1 : 0));
        }
        return instruction;
    }

    // The first allowed kind of every operand; operand 1 of "Move to Pointer" points to what
    // operand 0 is.
    std::vector<NxTypeMask> FirstKinds(const Command& command) {
        // Each operand must allow at least one kind, because front() on an empty list is
        // undefined. A command without operands gives an empty list, which Make accepts.
        std::vector<NxTypeMask> kinds;
        const auto& operands = command.definition->GetOperands();
        for (size_t i = 0; i < operands.GetCount(); ++i)
            kinds.push_back(KindsOf(operands.GetAt(i)->GetTypeMask()).front());
        return kinds;
    }
    // If operand 0 is 0x8, operand 1 becomes 0x80000008. The call overwrites kinds[1], so it has
    // to come after a test has chosen its kinds, and varying operand 1 of this command has no
    // effect. The mask is taken from ItemOf so that a completed pointer kind is used.
    void PairPointer(const Command& command, std::vector<NxTypeMask>& kinds) {
        if (!command.isCondition && command.definition->GetId() == 465)
            kinds[1] = ItemOf(kinds[0]).mask | W3(kPointerBit);
    }

    // Gives back the emitter's result, which the tests expect to be 1 for a compiled command and 0
    // for a refused one. The text is cleared first, so callers can reuse one string for several
    // compiles.
    int Compile(const NxInstruction& instruction, std::string& text) {
        std::string bytes;
        NxTextFileWriter file(&bytes);
        const int result = instruction.Compile(file, m_scopeKind, m_scopeId, kBlock, kLine, m_log.get());
        text.clear();
        // Only a carriage return directly before a line feed is dropped: "A\r\nB" becomes "A\nB",
        // while a lone carriage return stays and shows up in the comparison.
        for (size_t i = 0; i < bytes.size(); ++i)
            if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
                text += bytes[i];
        return result;
    }

    // Gives for example "action 465 Move to Pointer". The word in front is needed because actions
    // and conditions are numbered in separate lists. The same text heads each command in the
    // reviewed file.
    static std::string Name(const Command& command) {
        return std::string(command.isCondition ? "condition " : "action ") +
               std::to_string(command.definition->GetId()) + " " + command.definition->GetName();
    }

    // ItemOf and Compile both read this pair, so a test that changes scope must set both before it
    // makes its first instruction; otherwise the items would be stored in the chart.
    int m_scopeKind = NxScopeChart;
    int m_scopeId = kChart;
    CatalogueSeam m_seam;
    // The tests put a new window here after a compile whose lines they checked, so that each check
    // sees the lines of one compile only.
    std::unique_ptr<ScriptedLoggingProgressWindow> m_log = std::make_unique<ScriptedLoggingProgressWindow>();
    std::vector<Command> m_commands;
    std::map<std::string, Item> m_items;
    NxDefinitionList<NxTypeMaskDefinition> m_kindNames;
    int m_nextId = 1000;
};

TEST_F(CatalogueCompileTest, EveryCommandCompilesWithEveryKindItsOperandsAllow) {
    // Without a lower bound a catalogue that loaded empty would pass, since the loops below would
    // have nothing to check.
    ASSERT_GE(m_commands.size(), 280u);
    int compiled = 0;
    for (const Command& command : m_commands) {
        const auto& operands = command.definition->GetOperands();
        // The first kinds alone, then each operand through all of its kinds.
        std::vector<std::vector<NxTypeMask>> cases{FirstKinds(command)};
        // One operand varies at a time while the others keep their first kind. Two operands with 3
        // and 4 kinds give 1 + 3 + 4 = 8 cases instead of the 12 of a full product.
        for (size_t i = 0; i < operands.GetCount(); ++i) {
            for (const NxTypeMask& kind : KindsOf(operands.GetAt(i)->GetTypeMask())) {
                std::vector<NxTypeMask> kinds = FirstKinds(command);
                kinds[i] = kind;
                cases.push_back(kinds);
            }
        }
        for (std::vector<NxTypeMask>& kinds : cases) {
            PairPointer(command, kinds);
            std::string which;
            for (const NxTypeMask& kind : kinds)
                which += " " + Describe(kind);
            SCOPED_TRACE(Name(command) + " with" + which);
            std::string text;
            EXPECT_EQ(Compile(*Make(command, kinds), text), 1);
            EXPECT_EQ(m_log->Lines(), std::vector<std::string>{});
            m_log = std::make_unique<ScriptedLoggingProgressWindow>();
            ++compiled;
        }
    }
    EXPECT_GT(compiled, 2000);
}

// The subroutine's parameters: 0 (id -3) by reference, 1 (id -2) by value.
class TwoParameters : public NxSubroutineParameters {
public:
    int GetParameterCount() const override { return 2; }
    // The masks tell the two ways of passing apart: a variable kind (0x8) for the first parameter,
    // a literal kind (0x1) for the second.
    NxTypeMask GetParameterMask(int index) const override { return index == 0 ? W3(0x8) : W3(0x1); }
};

TEST_F(CatalogueCompileTest, EveryCommandCompilesInASubroutineWithParametersForItsIntegers) {
    TwoParameters parameters;
    m_app.m_pParameters = &parameters;
    m_app.m_nParametersOwner = kSubroutine;
    // Both parameters are stored as integer 32 variables, also the one passed by value, because
    // Make refers to either of them through a 0x8 operand.
    StoreItem("nByReference", -3, W3(0x8), NxScopeSubroutine, kSubroutine);
    StoreItem("nByValue", -2, W3(0x8), NxScopeSubroutine, kSubroutine);
    NxLumenGraphic block(NxRect{0, 0, 10, 10});
    block.SetId(kBlock);
    block.SetName("Block");
    ASSERT_EQ(Database().AddGraphic(block, NxScopeSubroutine, kSubroutine), 1);
    m_scopeKind = NxScopeSubroutine;
    m_scopeId = kSubroutine;
    int withParameters = 0;
    for (const Command& command : m_commands) {
        std::vector<NxTypeMask> kinds = FirstKinds(command);
        PairPointer(command, kinds);
        // Every operand that takes an integer 32 variable gets a parameter.
        std::vector<int> byReference(kinds.size()), byValue(kinds.size());
        const auto& operands = command.definition->GetOperands();
        for (size_t i = 0; i < kinds.size(); ++i) {
            // The test is on the bit and not on the first kind, so an operand that allows integer
            // 32 among other kinds also gets the parameter, in place of its first kind.
            if (operands.GetAt(i)->GetTypeMask().GetWord(3) & 0x8) {
                byReference[i] = -3;
                byValue[i] = -2;
            }
        }
        for (const auto& [name, parameterIds] :
             {std::pair{"by reference", byReference}, {"by value", byValue}}) {
            SCOPED_TRACE(Name(command) + " " + name);
            std::string text;
            EXPECT_EQ(Compile(*Make(command, kinds, parameterIds), text), 1);
            EXPECT_EQ(m_log->Lines(), std::vector<std::string>{});
            m_log = std::make_unique<ScriptedLoggingProgressWindow>();
            // Commands with no such operand still have to compile, but only those that received a
            // parameter are searched for its trace and counted.
            if (parameterIds != std::vector<int>(kinds.size())) {
                // The two ways of passing leave different text: the by-value parameter appears
                // under its own name, the by-reference one as its index followed by PARAM. Finding
                // the expected one shows that the operand was really treated as a parameter.
                EXPECT_NE(text.find(name == std::string("by value") ? "nByValue" : "0 PARAM"),
                          std::string::npos)
                    << text;
                ++withParameters;
            }
        }
    }
    EXPECT_GT(withParameters, 100);
}

TEST_F(CatalogueCompileTest, CatalogueWithTheFirstAllowedKindsMatchesTheReviewedText) {
    // With ZEL_UPDATE_GOLDEN set the file is rewritten with what the emitter gives (review the diff).
    std::string all;
    for (const Command& command : m_commands) {
        std::vector<NxTypeMask> kinds = FirstKinds(command);
        PairPointer(command, kinds);
        std::string text;
        // A failing command ends the test here, before the update branch, so the reviewed file
        // cannot be rewritten with an incomplete catalogue.
        ASSERT_EQ(Compile(*Make(command, kinds), text), 1) << Name(command);
        all += "\\ " + Name(command) + "\n" + text;
    }
    const std::string path = NxTestDataDir() + "/instructions/catalogue-first-kinds.txt";
    // The variable only has to exist; its value is not looked at. In this mode nothing is compared
    // and the test passes.
    if (std::getenv("ZEL_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << all;
        return;
    }
    // Opened in binary so that line ends are not translated. The emitted text has plain line
    // feeds, and the file must have them too.
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream expected;
    expected << in.rdbuf();
    std::istringstream got(all), want(expected.str());
    std::string gotLine, wantLine;
    // Comparing line by line stops at the first difference and names its line, instead of printing
    // two whole catalogues.
    for (int line = 1; std::getline(want, wantLine); ++line) {
        ASSERT_TRUE(std::getline(got, gotLine)) << "line " << line << " missing: " << wantLine;
        ASSERT_EQ(gotLine, wantLine) << "line " << line;
    }
    // The loop ends with the reviewed text, so surplus emitted lines are caught only here.
    EXPECT_FALSE(std::getline(got, gotLine)) << "more text than reviewed: " << gotLine;
}

TEST_F(CatalogueCompileTest, EveryOperandFormAndConversionTypeIsUsed) {
    std::set<int> forms, conversions;
    for (const Command& command : m_commands) {
        const auto& operands = command.definition->GetOperands();
        for (size_t i = 0; i < operands.GetCount(); ++i) {
            const NxOperandDescription& operand = *operands.GetAt(i);
            conversions.insert(operand.GetConversionType());
            for (const NxTypeMask& kind : KindsOf(operand.GetTypeMask())) {
                // Each kind gets a fresh state, so slot 0 describes this operand alone and nothing
                // carries over from the kind before.
                NxEmitState state(1);
                NxClassifyContext context;
                context.eventReactionClass = [](const NxTypeMask&) { return int(NUM_INT32); };
                // A pointer operand takes the form of what it points to.
                const NxTypeMask mask = kind == W3(kPointerBit) ? W3(kPointerBit | 0x8) : kind;
                // Kinds that the classifier rejects add no form. For a pointer, form[0] describes
                // the target, so the pointer flag is looked at first and counted as FORM_POINTER.
                if (ClassifyOperand(state, 0, mask, operand.GetConversionType(), context))
                    forms.insert(state.pointer[0] ? FORM_POINTER : state.form[0]);
            }
        }
    }
    // The loop runs up to FORM_COUNT, so a form added before it fails this test until some operand
    // of the catalogue uses it.
    for (int form = 0; form < FORM_COUNT; ++form)
        EXPECT_EQ(forms.count(form), 1u) << "form " << form;
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 100, 101, 102, 103, 104, 105})
        EXPECT_EQ(conversions.count(type), 1u) << "conversion type " << type;
}

TEST_F(CatalogueCompileTest, RequirementsRefuseTheirCommandsUntilTheStrategyHasTheOption) {
    // A row names a flag bit of the definitions, one option set that must refuse the commands
    // carrying it, one that must allow them, and the end of the message.
    struct Case {
        const char* name;
        uint32_t bit;
        int32_t refusingOptions;
        int32_t allowingOptions;
        const char* text;
    };
    // The first four rows need an option: nothing is set for the refusal, and only their own bit
    // for the success. The last row works the other way round. It refuses with 0x10000 on top of
    // all four options, so the refusal cannot come from a missing option.
    const Case cases[] = {
        {"QA asserts", 0x1, 0, 0x1, "requires the QA Asserts option"},
        {"legacy Ethernet I/O", 0x2, 0, 0x2, "requires the Legacy Ethernet I/O option"},
        {"legacy drive", 0x4, 0, 0x4, "requires the Legacy HDD option"},
        {"legacy Vintra", 0x8, 0, 0x8, "requires the Legacy Vintra option"},
        {"redundancy", 0x10000, 0x10000 | kAllOptions, kAllOptions,
         "cannot be used with the Controller Redundancy option"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int commands = 0;
        for (const Command& command : m_commands) {
            if (!(command.definition->GetFlags() & c.bit))
                continue;
            SCOPED_TRACE(Name(command));
            ++commands;
            std::vector<NxTypeMask> kinds = FirstKinds(command);
            PairPointer(command, kinds);
            const auto instruction = Make(command, kinds);
            std::string text;
            // The options are changed between two compiles of the same instruction, which shows
            // that they are read when compiling and not when the instruction is made.
            m_seam.m_features = c.refusingOptions;
            EXPECT_EQ(Compile(*instruction, text), 0);
            const std::string name = command.definition->GetName();
            // A refusal logs exactly two lines: the reason first, then the general error of the
            // caller. An extra or missing line fails the comparison.
            EXPECT_EQ(m_log->Lines(),
                      (std::vector<std::string>{
                          "    ERROR - Block #9 'Block', line 1: Command \"" + name + "\" " + c.text,
                          "    ERROR - Block #9 'Block', line 1: unknown error with \"" + name + "\"."}));
            m_log = std::make_unique<ScriptedLoggingProgressWindow>();
            m_seam.m_features = c.allowingOptions;
            EXPECT_EQ(Compile(*instruction, text), 1);
            EXPECT_EQ(m_log->GetErrorCount(), 0);
            m_log = std::make_unique<ScriptedLoggingProgressWindow>();
        }
        // A row whose bit no command carries would otherwise pass without having compiled
        // anything.
        EXPECT_GT(commands, 0) << "no command carries the bit";
    }
}

} // namespace
