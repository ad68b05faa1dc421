/*
 * Gives the chart tests a GUI application for their whole run and the shared test application its
 * recording parts. The environment is registered while globals are initialised, before the first
 * test starts. The test application installs fake hooks and messages and logs usage-list calls as
 * text for tests to compare.
 */
#include "ChartsTestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

namespace {

// Text drawn on images needs the fonts of a GUI application (the offscreen platform).
class GuiEnvironment : public ::testing::Environment {
public:
    // The arguments are static because QGuiApplication keeps referring to argc and argv for as
    // long as it lives.
    void SetUp() override {
        static int argc = 1;
        static char name[] = "test_charts";
        static char* argv[] = {name, nullptr};
        // Qt allows one application object at a time; if there is one already, m_app stays empty
        // and TearDown has nothing to destroy.
        if (!QGuiApplication::instance())
            m_app = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QGuiApplication> m_app;
};

// GoogleTest takes ownership of the environment and deletes it, so nothing here does.
[[maybe_unused]] ::testing::Environment* const g_gui =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

} // namespace

ChartsApp::ChartsApp() {
    // The application owns both fakes; the plain pointers let tests script and inspect them.
    hooks = &GetUiHooks().SetCharts(std::make_unique<NxFakeChartUiHooks>());
    messages = &SetMessageService(std::make_unique<ScriptedMessageService>());
}

int ChartsApp::AddInstructionReference(int ownerKind, int documentId, const NxInstruction& instruction,
                                       int addReference) {
    // Owner kind 1, document 3, definition 5 and flag 1 are logged as "add 1/3 call 5 flag 1".
    usage.push_back("add " + std::to_string(ownerKind) + "/" + std::to_string(documentId) + " call " +
                    std::to_string(instruction.GetIdOfDefinition()) + " flag " +
                    std::to_string(addReference));
    return 1;
}

void ChartsApp::RemoveInstructionReference(int ownerKind, int documentId, const NxInstruction& instruction) {
    usage.push_back("remove " + std::to_string(ownerKind) + "/" + std::to_string(documentId) + " call " +
                    std::to_string(instruction.GetIdOfDefinition()));
}

NxConnection MakeConnection(int id, int sourceKind, int sourceBlock, int destinationBlock,
                            std::initializer_list<NxPoint> points) {
    NxConnection connection;
    connection.SetId(id);
    connection.SetSourceKind(sourceKind);
    connection.SetSourceBlockId(sourceBlock);
    connection.SetDestinationBlockId(destinationBlock);
    // Block id 0 counts as a destination; a negative id leaves the connection's end without a
    // block.
    connection.SetDestinationKind(destinationBlock >= 0 ? 1 : 0);
    for (NxPoint p : points)
        connection.AddVertex(p.x, p.y);
    return connection;
}
