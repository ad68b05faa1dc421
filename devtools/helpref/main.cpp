// zelhelpref: writes the command reference page of the help from the definition files.
//
// Usage:
//   zelhelpref DEF_FOLDER OUTPUT_FILE
//
// Loads the definition folder as the program does at start-up and writes one HTML page: a
// contents of the action and condition groups, then a section per command with the anchor
// "topic-N" (N the command's help topic, which command help opens): its name, whether it is an
// action or a condition, its group, its script name and each operand with the item kinds it
// accepts. The build runs it into help/commands.html beside the program.
// Exit status: 0 success, 1 the definitions did not load or the page could not be written,
// 2 usage error.

#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTypeMaskNames.h"
#include "platform/text/NxCodePage.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Every item kind: the page lists legacy kinds too.
constexpr uint32_t kEveryKind = 0xFFFFFFFFu;

// Start-up messages go to the error output: nobody is there to answer them.
class ErrorOutputMessages : public MessageService {
public:
    int Show(const NxMessage& message) override {
        std::fprintf(stderr, "zelhelpref: %s\n", message.text.c_str());
        return NxMessageDefaultAnswer(message.flags);
    }
};

QString Html(const NxLumenString& text) {
    return NxCodePage::ToQString(text).toHtmlEscaped();
}

// The names of the kinds the operand accepts, comma-separated.
QString AcceptedKinds(const NxOperandDescription& operand) {
    std::vector<NxTypeMask> masks;
    std::vector<NxLumenString> names;
    ListMatchingTypes(operand.GetTypeMask(), masks, names, kEveryKind);
    QStringList kinds;
    for (const NxLumenString& name : names)
        kinds << Html(name);
    return kinds.join(QStringLiteral(", "));
}

// The group's name; a number without a group record shows as such.
template <class Groups> QString GroupName(Groups& groups, int32_t number) {
    if (const auto* definition = groups.FindById(number))
        return Html(definition->GetName());
    return QStringLiteral("Group %1").arg(number);
}

struct Command {
    const NxInstructionDefinition* definition;
    const char* kind;
};

void WriteCommand(QTextStream& out, const Command& command, const QString& group) {
    const NxInstructionDefinition& definition = *command.definition;
    out << "<section id=\"topic-" << definition.GetHelpId() << "\">\n<h3>" << Html(definition.GetName())
        << "</h3>\n<p class=\"group\">" << command.kind << " &middot; " << group;
    // A blank script name is none.
    const QString scriptName = Html(definition.GetScriptName()).trimmed();
    if (!scriptName.isEmpty())
        out << " &middot; script name <code>" << scriptName << "</code>";
    out << "</p>\n";
    const auto& operands = definition.GetOperands();
    if (operands.GetCount() == 0) {
        out << "<p>No operands.</p>\n</section>\n";
        return;
    }
    out << "<table>\n<tr><th>#</th><th>Operand</th><th>Accepts</th></tr>\n";
    for (size_t i = 0; i < operands.GetCount(); ++i) {
        const NxOperandDescription& operand = *operands.GetAt(i);
        out << "<tr><td>" << (i + 1) << "</td><td>" << Html(operand.GetPrompt()) << "</td><td>"
            << AcceptedKinds(operand) << "</td></tr>\n";
    }
    out << "</table>\n</section>\n";
}

// The commands of one list by group (in group-number order), each group's by name.
template <class Groups, class Commands>
void WritePart(QTextStream& out, const char* title, const char* kind, const char* prefix, Groups& groups,
               const Commands& commands) {
    std::map<int32_t, std::vector<Command>> byGroup;
    for (size_t i = 0; i < commands.GetCount(); ++i)
        byGroup[commands.GetAt(i)->GetGroup()].push_back({commands.GetAt(i), kind});
    for (auto& [number, members] : byGroup) {
        std::sort(members.begin(), members.end(), [](const Command& a, const Command& b) {
            return NxCodePage::ToQString(a.definition->GetName())
                       .compare(NxCodePage::ToQString(b.definition->GetName()), Qt::CaseInsensitive) < 0;
        });
        const QString group = GroupName(groups, number);
        out << "<h2 id=\"" << prefix << "-group-" << number << "\">" << title << ": " << group << "</h2>\n";
        for (const Command& command : members)
            WriteCommand(out, command, group);
    }
}

template <class Groups, class Commands>
void WriteContents(QTextStream& out, const char* title, const char* prefix, Groups& groups,
                   const Commands& commands) {
    std::map<int32_t, int> counts;
    for (size_t i = 0; i < commands.GetCount(); ++i)
        ++counts[commands.GetAt(i)->GetGroup()];
    out << "<h3>" << title << "</h3>\n<ul>\n";
    for (const auto& [number, count] : counts) {
        out << "<li><a href=\"#" << prefix << "-group-" << number << "\">" << GroupName(groups, number)
            << "</a> (" << count << ")</li>\n";
    }
    out << "</ul>\n";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication qtApp(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: zelhelpref DEF_FOLDER OUTPUT_FILE\n");
        return 2;
    }
    NxLumenApp app;
    app.SetMessageService(std::make_unique<ErrorOutputMessages>());
    const std::string folder = QString::fromLocal8Bit(argv[1]).toStdString() + "/";
    if (!app.LoadStartupDefinitions(NxFileName(folder))) {
        std::fprintf(stderr, "zelhelpref: the definitions of %s did not load\n", argv[1]);
        return 1;
    }
    NxDefinitionLists& lists = app.GetDefinitionLists();

    QSaveFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "zelhelpref: cannot write %s\n", argv[2]);
        return 1;
    }
    QTextStream out(&file);
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<title>Zel Control Command Reference</title>\n<link rel=\"stylesheet\" href=\"help.css\">\n"
           "</head>\n<body>\n<!-- Written by zelhelpref from the definition files: run the build rather "
           "than edit. -->\n<h1>Command Reference</h1>\n"
           "<p>The commands that action blocks (actions) and condition blocks (conditions) can hold, by "
           "group. Each operand lists the kinds of item it accepts. Back to the "
           "<a href=\"index.html\">user interface help</a>.</p>\n<nav>\n";
    WriteContents(out, "Actions", "actions", lists.m_ActionGroups, lists.m_Actions);
    WriteContents(out, "Conditions", "conditions", lists.m_ConditionGroups, lists.m_Conditions);
    out << "</nav>\n";
    WritePart(out, "Actions", "Action", "actions", lists.m_ActionGroups, lists.m_Actions);
    WritePart(out, "Conditions", "Condition", "conditions", lists.m_ConditionGroups, lists.m_Conditions);
    out << "</body>\n</html>\n";
    out.flush();
    if (!file.commit()) {
        std::fprintf(stderr, "zelhelpref: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
