// The help pages the build puts beside the program: a section for every help topic a window of
// the program can ask for (found in the sources), a section for every action and condition in
// the command reference, and what a help request that finds no page says.

#include "NxTestPaths.h"
#include "fakes/ui/DesktopRecorder.h"
#include "ui/controls/DialogTestSupport.h"

#include "core/NxHelpPages.h"
#include "definitions/NxDefinitionLists.h"
#include "platform/system/NxProgramFolders.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <set>

namespace {

// The program folder of the build: the tests run beside the program.
QString BuildProgramFolder() {
    return QString::fromStdString(GetModuleFolder());
}

// The numbers in the text that the pattern's first group catches.
void CollectNumbers(const QString& text, const QRegularExpression& pattern, std::set<uint32_t>& numbers) {
    for (const QRegularExpressionMatch& match : pattern.globalMatch(text))
        numbers.insert(match.captured(1).toUInt());
}

// Every help topic the program's windows name: the constants k...HelpTopic..., the numbers the
// topic functions (GetHelpTopicId, GetControlHelpId) return, the forms' "helpId" properties and
// the contents.
std::set<uint32_t> TopicsTheProgramAsksFor() {
    std::set<uint32_t> topics{kHelpTopicContents};
    const QRegularExpression constant(QStringLiteral(R"(\bk\w*HelpTopic\w*\s*=\s*(\d+))"));
    const QRegularExpression function(
        QStringLiteral(R"(\b(?:GetHelpTopicId|GetControlHelpId)\([^)]*\)\s*const\s*(?:override\s*)?\{)"));
    const QRegularExpression returned(QStringLiteral(R"(\breturn\s+(\d+)\s*;)"));
    const QRegularExpression formHelpId(QStringLiteral(R"(name="helpId"[^>]*>\s*<number>(\d+)</number>)"));
    QDirIterator files(QString::fromStdString(NxSourceDir() + "/src"),
                       {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.ui")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        CollectNumbers(text, constant, topics);
        CollectNumbers(text, formHelpId, topics);
        for (const QRegularExpressionMatch& match : function.globalMatch(text)) {
            // The function's body: up to the brace that closes it.
            qsizetype end = match.capturedEnd();
            for (int depth = 1; end < text.size() && depth > 0; ++end)
                depth += text[end] == '{' ? 1 : text[end] == '}' ? -1 : 0;
            CollectNumbers(text.mid(match.capturedEnd(), end - match.capturedEnd()), returned, topics);
        }
    }
    topics.erase(0);
    return topics;
}

TEST(HelpPages, EveryTopicTheProgramCanAskForHasASectionOfTheBuiltPage) {
    DialogTestApp();
    const std::set<uint32_t> topics = TopicsTheProgramAsksFor();
    // The search finds the windows' constants and their controls' topics.
    for (uint32_t known : {10u, 2504u, 25001u, 25008u, 25501u, 25507u, 31001u, 46001u})
        EXPECT_EQ(topics.count(known), 1u) << known << " not found in the sources";
    const QString page = BuildProgramFolder() + "/help/index.html";
    for (uint32_t topic : topics)
        EXPECT_TRUE(NxHelpPageHasTopic(page, topic))
            << "no section \"topic-" << topic << "\" in " << page.toStdString();
}

TEST(HelpPages, TheCommandReferenceHasASectionForEveryActionAndCondition) {
    DialogTestApp();
    NxLumenApp app;
    ASSERT_EQ(app.LoadStartupDefinitions(NxFileName(NxDefDir() + "/")), 1);
    QFile file(BuildProgramFolder() + "/help/commands.html");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(file.readAll());
    const NxDefinitionLists& lists = app.GetDefinitionLists();
    std::set<int32_t> topics;
    const auto check = [&](const NxInstructionDefinition& command, const char* kind) {
        const QString name = QString::fromStdString(command.GetName()).toHtmlEscaped();
        const QString section =
            QStringLiteral("<section id=\"topic-%1\">\n<h3>%2</h3>\n<p class=\"group\">%3")
                .arg(command.GetHelpId())
                .arg(name, QString::fromLatin1(kind));
        EXPECT_TRUE(page.contains(section)) << kind << " " << command.GetName();
        EXPECT_TRUE(topics.insert(command.GetHelpId()).second)
            << "two commands at topic " << command.GetHelpId();
    };
    for (size_t i = 0; i < lists.m_Actions.GetCount(); ++i)
        check(*lists.m_Actions.GetAt(i), "Action");
    for (size_t i = 0; i < lists.m_Conditions.GetCount(); ++i)
        check(*lists.m_Conditions.GetAt(i), "Condition");
    EXPECT_EQ(page.count(QStringLiteral("<section id=\"topic-")), static_cast<qsizetype>(topics.size()));
    // An operand lists the kinds it accepts.
    EXPECT_TRUE(page.contains(
        "<tr><td>3</td><td>Point to Ramp</td><td>Analog Output, Extended Analog Output</td></tr>"));
}

using HelpRequestTest = DialogTest;

TEST_F(HelpRequestTest, ARequestOpensItsSectionOrSaysWhyItCannot) {
    DesktopRecorder desktop;
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("help"));
    QFile page(folder.filePath("help/index.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<section id=\"topic-25001\"><h2>Configure Control Engines</h2></section>\n");
    page.close();

    struct Row {
        const char* name;
        bool commands;
        uint32_t topic;
        const char* opened; // the address's end, or null
        const char* message;
    };
    const Row rows[] = {
        {"a topic of the page", false, 25001, "/help/index.html#topic-25001", nullptr},
        {"a topic without a section", false, 4711, nullptr, "No help can be found on this topic."},
        {"a missing page", true, 10010, nullptr, "Unable to open the file.\n\nFilename: "},
        {"the start of a missing page", true, 0, nullptr, "Unable to open the file.\n\nFilename: "},
    };
    for (const Row& row : rows) {
        desktop.opened.clear();
        m_messages->Clear();
        const bool opened = row.commands ? NxOpenCommandHelp(folder.path(), row.topic)
                                         : NxOpenHelpPage(folder.path(), row.topic);
        EXPECT_EQ(opened, row.opened != nullptr) << row.name;
        if (row.opened) {
            ASSERT_EQ(desktop.opened.size(), 1u) << row.name;
            EXPECT_TRUE(desktop.opened[0].toString().endsWith(row.opened)) << row.name;
            EXPECT_EQ(desktop.opened[0].toLocalFile(), folder.filePath("help/index.html")) << row.name;
            EXPECT_EQ(m_messages->Count(), 0u) << row.name;
            continue;
        }
        EXPECT_TRUE(desktop.opened.empty()) << row.name;
        ASSERT_EQ(m_messages->Count(), 1u) << row.name;
        EXPECT_EQ(m_messages->Last().text.rfind(row.message, 0), 0u)
            << row.name << ": " << m_messages->Last().text;
    }
    EXPECT_NE(m_messages->Last().text.find("help/commands.html"), std::string::npos) << "the file is named";
}

} // namespace
