// The tree's variables export command: the path from the file dialog, the file written by the
// model, and the items it cannot write named to the user.

#include "fakes/ScriptedFileDialogService.h"
#include "fakes/ScriptedMessageService.h"
#include "items/NxIntegerVariable.h"
#include "ui/tree/NxStrategyTreeControl.h"
#include "ui/tree/StrategyTreeTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace tree_test;

TEST(StrategyTreeExchange, ExportWritesTheChosenFileAndNamesWhatItLeftOut) {
    TreeTestApp app;
    auto& files = app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
    auto& messages = static_cast<ScriptedMessageService&>(app.GetMessageService());
    app.Store(*Named(std::make_unique<NxIntegerVariable>(), "Tank", 1));
    auto quoted = Named(std::make_unique<NxIntegerVariable>(), "Odd", 2);
    quoted->SetDescription("a \"b\"");
    app.Store(*quoted);
    NxStrategyTreeControl tree{app.Document()};

    QTemporaryDir folder;
    const std::string path = folder.filePath("vars.csv").toStdString();
    files.QueueSaveAnswer(path);
    tree.OnExportVariables();
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("INT32_VAR, Tank, "));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Last().text.find("\n    Odd"), std::string::npos);

    files.QueueSaveAnswer(""); // cancelled: nothing happens
    tree.OnExportVariables();
    EXPECT_EQ(messages.Count(), 1u);
}

} // namespace
