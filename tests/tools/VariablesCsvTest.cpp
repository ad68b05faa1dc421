// The variables CSV export: the line of every kind, the categories' order, the representations'
// groups, and a description that cannot be written.

#include "VariablesCsvFixture.h"

#include "NxTestPaths.h"
#include "tools/variables/NxVariablesCsv.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using variables_csv_test::VariablesCsvTest;

TEST_F(VariablesCsvTest, ExportWritesEveryKindInCategoryOrder) {
    StoreEveryKind();
    Store(std::make_unique<NxIntegerVariable>(), "Quoted", "Say \"hi\"");

    QTemporaryDir folder;
    const QString path = folder.filePath("vars.csv");
    const NxVariablesExport result = ExportVariables(path);
    ASSERT_TRUE(result.written);
    EXPECT_EQ(result.skipped, (std::vector<NxLumenString>{"Quoted"})) << "its line would not read back";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QFile golden(QString::fromStdString(NxTestDataDir() + "/variables/export-every-kind.csv"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const std::string written = file.readAll().toStdString();
    EXPECT_EQ(written, golden.readAll().toStdString());
    EXPECT_EQ(written.find("Quoted"), std::string::npos);
}

} // namespace
