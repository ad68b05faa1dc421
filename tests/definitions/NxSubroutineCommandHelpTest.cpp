/*
 * Pins the exact text the subroutine help formatter builds, once through the call that posts it to
 * the message service and once through the call that returns it. The fixture installs a scripted
 * message service and registers two type definitions first, because parameter masks are turned
 * into names through the registered definitions.
 */
#include "definitions/NxSubroutineCommandHelp.h"

#include "application/NxLumenApp.h"
#include "definitions/NxDefinitionList.h"
#include "definitions/NxTypeMaskDefinition.h"
#include "fakes/ScriptedMessageService.h"

#include <gtest/gtest.h>

namespace {

class NxSubroutineCommandHelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The app takes ownership of the service. The raw pointer only reads back what was posted,
        // so it is good as long as m_app holds that service.
        m_messages = &m_app.SetMessageService(std::make_unique<ScriptedMessageService>());
        auto& definitions = m_app.GetTypeMaskDefinitions();
        definitions.Add(
            std::make_unique<NxTypeMaskDefinition>("Integer 32 Variable", 0, NxTypeMask(0, 0, 0, 0x8, 0)));
        definitions.Add(
            std::make_unique<NxTypeMaskDefinition>("String Variable", 0, NxTypeMask(0, 0, 0, 0x40, 0)));
    }
    NxLumenApp m_app;
    ScriptedMessageService* m_messages = nullptr;
};

TEST_F(NxSubroutineCommandHelpTest, StatusResultAndTwoParameters) {
    NxSubroutineHelpEntry entry;
    entry.name = "Fill Tank";
    entry.scriptName = "FillTank";
    // One operand more than there are parameters: the extra one is the status result, which puts
    // "Status = " into the example call.
    entry.operandCount = 3;
    entry.parameterCount = 2;
    // The first parameter also takes a literal.
    entry.parameters = {{" Level ", NxTypeMask(0, 0, 0, 0x9, 0)}, {"Message", NxTypeMask(0, 0, 0, 0x40, 0)}};
    // Mask 0x9 holds the registered 0x8 bit plus another bit, so its name gets ", etc."; 0x40
    // matches its definition exactly. The blanks around " Level " are gone from both places it is
    // printed.
    EXPECT_EQ(FormatSubroutineCommandHelp(entry), 1);
    ASSERT_EQ(m_messages->Messages().size(), 1u);
    EXPECT_EQ(m_messages->Messages()[0].text, "Subroutine Name:\t\tFill Tank\n\r"
                                              "Sub's VelkScript Name:\tFillTank\n\r\n\r"
                                              "Parameter #1:  Level\t(Integer 32 Variable, etc.)\n\r"
                                              "Parameter #2:  Message\t(String Variable)\n\r"
                                              "\n\rExample:\n\r"
                                              "  Status = FillTank (Level, Message);\n");
}

TEST_F(NxSubroutineCommandHelpTest, NoParametersGiveNoParameterLine) {
    NxSubroutineHelpEntry entry;
    entry.name = "Reset";
    entry.scriptName = "Reset";
    EXPECT_EQ(FormatSubroutineCommandHelpText(entry), "Subroutine Name:\t\tReset\n\r"
                                                      "Sub's VelkScript Name:\tReset\n\r\n\r"
                                                      "\n\rExample:\n\rReset ();\n");
}

} // namespace
