#pragma once
// A strategy "My Plant.idb" in a temporary folder, made and closed, and command lines run
// against it the way the program runs them: the batch work, then the end of the run.

#include "strategy/StrategyLifecycleTestSupport.h"

#include "core/BatchMessageService.h"
#include "platform/system/NxFileLock.h"

#include <QFile>

#include <fstream>
#include <sstream>

namespace batch_test {

class BatchFixture : public lifecycle_test::LifecycleFixture {
protected:
    void SetUp() override {
        CStrategyDoc* strategy = CreateStrategy("My Plant");
        ASSERT_NE(strategy, nullptr);
        strategy->OnCloseDocument();
        m_strategyPath = Path("My Plant.idb");
    }

    // Runs the text after the program path; the strategy is saved and closed afterwards.
    int RunLine(const std::string& line) {
        app.SetCommandLine(line);
        const int result = app.ProcessCommandLine();
        app.CloseBatchStrategy();
        return result;
    }
    // The strategy (quoted) followed by the rest of the command line.
    int Run(const std::string& rest) { return RunLine("\"" + m_strategyPath + "\" " + rest); }
    int Number() { return app.GetBatchErrorNumber(); }

    std::string ReadFile(const std::string& name) const {
        std::ifstream file(Path(name), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    void WriteFile(const std::string& name, const std::string& text) const {
        std::ofstream file(Path(name), std::ios::binary);
        file << text;
    }
    // The results file's lines after the date line of the run, each line feed kept out.
    std::vector<std::string> ResultLines() const {
        std::vector<std::string> lines;
        std::stringstream text(ReadFile("Runa.Output.csv"));
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        if (!lines.empty())
            lines.erase(lines.begin());
        return lines;
    }
    // The lines a command's result leaves after the archive line and its empty line.
    std::vector<std::string> CommandLines() const {
        std::vector<std::string> lines = ResultLines();
        auto archive = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("Strategy Archive:", 0) == 0;
        });
        if (archive == lines.end() || archive + 2 > lines.end())
            return {};
        return {archive + 2, lines.end()};
    }
    bool ResultsExist() const { return QFile::exists(QString::fromStdString(Path("Runa.Output.csv"))); }

    // The saved strategy opened again (batch mode keeps it quiet); null when it does not open.
    CStrategyDoc* Reopen() { return Open(m_strategyPath); }

    std::string m_strategyPath;
};

} // namespace batch_test
