// The tree's variables exchange commands: the path from the file dialog, the file written by
// the model and the items it cannot write named to the user; the file read, its items in the
// tree and one report for the imports while it stays open.

#include "core/NxPlainTextReport.h"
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

// A folder that does not exist stands for any the user cannot write (the tests may run with
// every right).
TEST(StrategyTreeExchange, ExportThatWritesNothingSaysSo) {
    TreeTestApp app;
    auto& files = app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
    auto& messages = static_cast<ScriptedMessageService&>(app.GetMessageService());
    app.Store(*Named(std::make_unique<NxIntegerVariable>(), "Tank", 1));
    NxStrategyTreeControl tree{app.Document()};

    QTemporaryDir folder;
    const std::string path = folder.filePath("missing/vars.csv").toStdString();
    files.QueueSaveAnswer(path);
    tree.OnExportVariables();
    ASSERT_EQ(messages.Count(), 1u);
    const std::string text = messages.Last().text;
    EXPECT_EQ(text.rfind("The variables were not exported.\n\n", 0), 0u) << text;
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

TEST(StrategyTreeExchange, ImportReadsTheChosenFileIntoTheTreeAndOneReport) {
    DialogTestApp();
    TreeTestApp app;
    auto& files = app.SetFileDialogService(std::make_unique<ScriptedFileDialogService>());
    NxStrategyTreeControl tree{app.Document()};
    app.Document().SetStrategyTree(&tree);
    ASSERT_TRUE(tree.BuildRootAndTopFolders());
    QTemporaryDir folder;
    const QString path = folder.filePath("vars.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("INT32_VAR, Tank, \"level\", ON_RUN, 5\r\n");
    file.close();

    files.QueueOpenAnswer({path.toStdString()});
    tree.OnImportVariables();
    EXPECT_EQ(files.Requests().back().title, "Import Strategy Variables from a File");
    const NxLumenItem* tank = app.GetDataDude().FindNameInScope("Tank", NxScopeStrategy, -1);
    ASSERT_TRUE(tank);
    EXPECT_NE(tank->GetTreeItem(), 0) << "the database inserts the node";
    ASSERT_EQ(app.GetReportDocuments().size(), 1u);
    const auto& report = dynamic_cast<const NxPlainTextReport&>(*app.GetReportDocuments().front());
    EXPECT_TRUE(report.IsShown());
    EXPECT_NE(report.GetText().find("Tank: Added"), std::string::npos);
    EXPECT_NE(report.GetText().find("Number Added: 1\nNumber Modified: 0"), std::string::npos);

    // The popup's entry reaches the same command.
    files.QueueOpenAnswer({path.toStdString()});
    EXPECT_TRUE(tree.OnVariablesExchangeCommand(NxCommandId::kImportVariablesCsv));
    ASSERT_EQ(app.GetReportDocuments().size(), 1u) << "the open report collects the next import";
    EXPECT_NE(report.GetText().find("Tank: Matched"), std::string::npos);

    files.QueueOpenAnswer({}); // cancelled: no report line
    const std::string before = report.GetText();
    tree.OnImportVariables();
    EXPECT_EQ(report.GetText(), before);
    app.Document().SetStrategyTree(nullptr);
}

} // namespace
