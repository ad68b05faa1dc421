// Calls of included subroutines seen from the other side: a script that calls one is in the
// usage lists that keep the subroutine from being removed, and a call whose definition is
// missing tells an included subroutine from one that is not, by the subroutine's name.

#include "IncludesTestSupport.h"

#include "charts/NxScriptBlock.h"
#include "core/ScriptedLoggingProgressWindow.h"
#include "instructions/NxSubroutineAction.h"
#include "platform/text/NxTextFileWriter.h"

#include <gtest/gtest.h>

namespace {

using namespace includes_test;
using II = NxIncludedInstructions;

class SubroutineCallsTest : public ::testing::Test, public IncludesFixture {
protected:
    SubroutineCallsTest() {
        m_drain = WriteSubroutine(Path("Drain.isb"), {});
        EXPECT_EQ(II::LoadInstructionFile(0, -1, m_drain), 1);
    }
    CChartDoc* OpenChart(int id) {
        auto document = std::make_unique<CChartDoc>(id);
        return static_cast<CChartDoc*>(app.GetChartTemplate()->AddDocument(std::move(document)));
    }
    std::string LastText() { return app.messages.Count() ? app.messages.Last().text : std::string(); }

    NxFileName m_drain;
};

TEST_F(SubroutineCallsTest, AScriptCallingAnIncludedSubroutineKeepsItFromBeingRemoved) {
    CChartDoc* chart = OpenChart(3);
    NxScriptBlock script;
    script.SetOwnerKind(NxScriptBlock::ownerChart);
    script.SetOwnerId(3);
    script.SetCode("Drain();\r\nx = 1; Drain();");

    script.UpdateRefCounts(/*add=*/1, nullptr);

    const NxLumenObject* used = chart->GetUsedSubroutines().FindByName("Drain");
    ASSERT_NE(used, nullptr) << "the chart's usage list knows the call";
    EXPECT_EQ(used->GetRefCount(), 2);
    EXPECT_EQ(app.strategy.GetIncludedSubroutines().FindByName("Drain")->GetReferenceCount(), 2);
    EXPECT_EQ(II::RemoveInstructionFile(0, -1, m_drain, /*force=*/0), 0);
    EXPECT_EQ(LastText(),
              "This subroutine file cannot be removed.\nInstructions defined in the file are currently "
              "in use.  \n\nDrain");

    script.UpdateRefCounts(/*add=*/0, nullptr);

    EXPECT_EQ(chart->GetUsedSubroutines().FindByName("Drain"), nullptr);
    EXPECT_EQ(II::RemoveInstructionFile(0, -1, m_drain, /*force=*/0), 1);
}

TEST_F(SubroutineCallsTest, AMissingCallDefinitionTellsAnIncludedSubroutineByItsName) {
    ASSERT_EQ(app.strategy.GetIncludedSubroutines().GetAt(0)->GetFileName(), m_drain);
    ScriptedLoggingProgressWindow log;
    for (const char* name : {"Drain", "DRAIN", "Drain.isb", "Other"}) {
        NxSubroutineAction call;
        call.SetExternalInstructionName(name);
        call.SetIdOfDefinition(-50); // no definition has it
        std::string text;
        NxTextFileWriter file(&text);
        EXPECT_EQ(call.Compile(file, 1, 3, /*blockId=*/7, /*lineNumber=*/2, &log), 0) << name;
    }
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < lines.size(); ++i) {
        const char* expected =
            i < 2 ? "IDS_INSTRCTN_CANT_FIND_SUB2_INSTRUCTION." : "IDS_INSTRCTN_CANT_FIND_SUB1_INSTRUCTION.";
        EXPECT_NE(lines[i].find(expected), std::string::npos) << lines[i];
    }
}

} // namespace
