// The controller text of script blocks against golden cases. Each case file of
// tests/data/compiler/script holds a script and what its compile must give:
//
//   === script [subroutine] [minimal]
//   the script (its last line break is not part of it)
//   === output
//   the controller text, with LF line ends (the file is written with CR LF)
//   === messages
//   the error list, one line each ("text @line")
//
// "subroutine" compiles the block in the subroutine, "minimal" under Minimal Debug, "short" with
// the strategy's subroutines called through their pointer words. With
// ZEL_UPDATE_GOLDEN set the cases are rewritten with what the compile gives (review the diff).

#include "NxTestPaths.h"
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace script_test;

namespace {

struct GoldenCase {
    std::string path;
    std::string name;
    std::string options;
    std::string script;
    std::string output;
    std::vector<std::string> messages;
};

// Failures name the case, not its bytes.
void PrintTo(const GoldenCase& c, std::ostream* out) {
    *out << c.name;
}

std::string ReadFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

GoldenCase ParseCase(const std::string& path, const std::string& name) {
    GoldenCase c{path, name, {}, {}, {}, {}};
    std::istringstream in(ReadFile(path));
    std::string line, section;
    std::string script;
    while (std::getline(in, line)) {
        if (line.rfind("=== ", 0) == 0) {
            std::istringstream header(line.substr(4));
            header >> section;
            if (section == "script")
                std::getline(header, c.options);
            continue;
        }
        if (section == "script")
            script += line + "\n";
        else if (section == "output")
            c.output += line + "\n";
        else if (section == "messages" && !line.empty())
            c.messages.push_back(line);
    }
    if (!script.empty())
        script.pop_back();
    c.script = script;
    return c;
}

std::vector<GoldenCase> LoadCases() {
    std::vector<GoldenCase> cases;
    const QDir folder(QString::fromStdString(NxTestDataDir() + "/compiler/script"));
    for (const QString& file : folder.entryList({QStringLiteral("*.case")}, QDir::Files, QDir::Name))
        cases.push_back(
            ParseCase(folder.filePath(file).toStdString(), QFileInfo(file).baseName().toStdString()));
    return cases;
}

void Rewrite(const GoldenCase& c, const CompileResult& result) {
    std::string text =
        "=== script" + c.options + "\n" + c.script + "\n=== output\n" + result.text + "=== messages\n";
    for (const std::string& message : result.messages)
        text += message + "\n";
    QFile file(QString::fromStdString(c.path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

class ScriptGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(ScriptGoldenTest, CompilesToTheGoldenText) {
    const GoldenCase& c = GetParam();
    ScriptEnv env;
    if (c.options.find("minimal") != std::string::npos)
        env.strategy.SetDebugLevel(CStrategyDoc::MinimalDebug);
    if (c.options.find("short") != std::string::npos)
        env.strategy.SetUseShortSubroutineNames(1);
    const int scopeKind = c.options.find("subroutine") != std::string::npos ? 2 : 1;
    const CompileResult result = env.Compile(c.script, scopeKind);
    if (std::getenv("ZEL_UPDATE_GOLDEN")) {
        Rewrite(c, result);
        return;
    }
    EXPECT_EQ(result.text, c.output);
    EXPECT_EQ(result.messages, c.messages);
    // Every line of the file ends with CR LF.
    size_t lineFeeds = 0;
    for (size_t i = 0; i < result.output.size(); ++i) {
        if (result.output[i] == '\n') {
            ++lineFeeds;
            EXPECT_TRUE(i > 0 && result.output[i - 1] == '\r')
                << "a line feed without carriage return at " << i;
        }
    }
    EXPECT_EQ(result.output.size(), result.text.size() + lineFeeds);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptGoldenTest, ::testing::ValuesIn(LoadCases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

} // namespace
