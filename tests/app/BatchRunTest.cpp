// A batch run of the built program, as a script runs it: the program beside a copy of the
// definition folder, a strategy whose path holds a blank, the exit code and the results file.

#include "NxTestPaths.h"
#include "strategy/StrategyLifecycleTestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <fstream>
#include <sstream>

namespace {

constexpr const char* kBuiltProgram = ZEL_PROGRAM;
constexpr const char* kDefinitionFolder = ZEL_DEF_DIR;

class BatchRunTest : public lifecycle_test::LifecycleFixture {
protected:
    void SetUp() override {
        const QString folder = m_dir.path();
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(kBuiltProgram), folder + "/zelcontrol"));
        const QString definitions = QString::fromUtf8(kDefinitionFolder);
        QDirIterator it(definitions, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = folder + "/def/" + QDir(definitions).relativeFilePath(source);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
            ASSERT_TRUE(QFile::copy(source, target));
        }
        CStrategyDoc* strategy = CreateStrategy("My Plant");
        ASSERT_NE(strategy, nullptr);
        strategy->OnCloseDocument();
    }

    int RunProgram(const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.start(m_dir.filePath("zelcontrol"), arguments);
        if (!process.waitForFinished(120000)) {
            process.kill();
            ADD_FAILURE() << "the program did not end";
            return -1;
        }
        m_errorOutput = process.readAllStandardError().toStdString();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // The results file's lines with the date lines masked.
    std::vector<std::string> ResultLines() const {
        std::ifstream file(Path("Runa.Output.csv"), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        for (size_t index = 0; index < lines.size(); ++index)
            if (index == 0 || (lines[index - 1].empty() && index + 1 < lines.size() &&
                               lines[index + 1].rfind("Strategy Filename:", 0) == 0))
                lines[index] = "<date>";
        for (std::string& line : lines)
            if (line.rfind("Strategy Archive:  ", 0) == 0 && line.size() > 19)
                line = "Strategy Archive:  <archive>";
        return lines;
    }

    std::string m_errorOutput;
};

TEST_F(BatchRunTest, WithoutAnEngineTheDownloadFileFailsWithFourAndEveryRunAppends) {
    const std::string strategy = Path("My Plant.idb");
    const std::vector<std::string> block = {"<date>",
                                            "Strategy Filename: " + strategy,
                                            "Strategy Archive:  <archive>",
                                            "",
                                            "Failed (Error 4), Create Controller Download File",
                                            "\tNo controller in strategy",
                                            ""};
    EXPECT_EQ(RunProgram({QString::fromStdString(strategy), "/cdf"}), 4) << m_errorOutput;
    EXPECT_EQ(ResultLines(), block);
    EXPECT_EQ(RunProgram({QString::fromStdString(strategy), "/CDF"}), 4) << m_errorOutput;
    std::vector<std::string> twice = block;
    twice.insert(twice.end(), block.begin(), block.end());
    EXPECT_EQ(ResultLines(), twice);
    EXPECT_EQ(m_errorOutput.find("Failed"), std::string::npos) << m_errorOutput;
}

TEST_F(BatchRunTest, AStrategyThatCannotBeOpenedEndsWithThreeAndNoResults) {
    EXPECT_EQ(RunProgram({QString::fromStdString(Path("Missing Plant.idb")), "/cdf"}), 3) << m_errorOutput;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("Runa.Output.csv"))));
}

} // namespace
