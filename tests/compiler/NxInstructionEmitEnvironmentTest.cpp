// The application's answers to the instruction code emitter.

#include "compiler/NxInstructionEmitEnvironment.h"
#include "application/NxLumenApp.h"
#include "items/NxIntegerVariable.h"
#include "items/events/NxEventReaction.h"
#include "strategy/CStrategyDoc.h"

#include <gtest/gtest.h>

namespace {

// Puts a small application behind the global seam that the code emitter asks, and checks the
// answers through that seam. The application supplies them while it lives, looking up the open
// strategy at each question; after it is destroyed the seam still answers, from another object.
class EnvironmentApp : public NxLumenApp {
public:
    // Null until a test fills the member, which keeps ownership.
    CStrategyDoc* GetStrategyDoc() const override { return m_strategy.get(); }
    std::unique_ptr<CStrategyDoc> m_strategy;
};

TEST(InstructionEmitEnvironment, TheApplicationAnswersFromTheOpenStrategy) {
    EnvironmentApp app;
    NxInstructionEmitSeam& seam = NxGetInstructionEmitSeam();
    ASSERT_EQ(&seam, &app.GetInstructionEmitEnvironment()) << "installed while the application lives";
    EXPECT_EQ(seam.GetFeatureFlags(1, 3), 0) << "no strategy open";
    EXPECT_EQ(seam.UsesSubroutinePointers(), 0);

    app.m_strategy = std::make_unique<CStrategyDoc>();
    // The options come back whole for (1, 3) although no chart 3 has been opened.
    app.m_strategy->AddFeatureFlags(0x9);
    // This setting is what the subroutine-pointer question answers from.
    app.m_strategy->SetUseShortSubroutineNames(1);
    EXPECT_EQ(seam.GetFeatureFlags(1, 3), 0x9);
    EXPECT_EQ(seam.GetFeatureFlags(2, -5), 0) << "a subroutine that is not open has no options";
    EXPECT_EQ(seam.UsesSubroutinePointers(), 1);
    EXPECT_EQ(seam.IsSubroutineIncluded("Missing"), 0);
    EXPECT_EQ(seam.GetDocumentTitle(1, 3), "");

    NxEventReaction eventReaction;
    eventReaction.SetReactionDefinitionId(42);
    EXPECT_EQ(seam.GetReactionDefinitionId(eventReaction), 42) << "an event/reaction names its reaction";
    EXPECT_EQ(seam.GetReactionDefinitionId(NxIntegerVariable()), -1) << "any other item names none";
}

TEST(InstructionEmitEnvironment, LeavesWithTheApplication) {
    { EnvironmentApp app; }
    EXPECT_EQ(NxGetInstructionEmitSeam().GetFeatureFlags(1, 0), 0);
    // The seam must no longer be the application's object, which was destroyed at the closing
    // brace above.
    EXPECT_EQ(dynamic_cast<NxInstructionEmitEnvironment*>(&NxGetInstructionEmitSeam()), nullptr);
}

} // namespace
