// The instruction code emitter against plain writing. 60,000 instructions of mixed kinds
// (1,000 charts x 20 blocks x 3 instructions: 32-bit, float and 64-bit arithmetic, moves with
// conversions and comparisons) are compiled with NxInstruction::Compile into one file, written
// as a build writes a chart's code file. Baseline: the same lines formatted and written the
// plain way: each line by snprintf from its fixed text and its operand's name (taken from a
// plain table of the names), its line end CR LF, gathered in a buffer and written with write()
// (the line forms are found once, from one compile of each distinct instruction; the two files
// must hold the same bytes). Fifteen runs of each, in turn, in the processor time of the thread;
// a run writes a few tens of milliseconds, so single runs swing with the load: the figure is the
// median of the fifteen paired ratios. Prints the medians and that ratio (emitter / plain
// writing) and exits with 2 when it is above the goal.
//
//   InstructionEmitBench

#include "BenchFigures.h"
#include "BenchVerdict.h"
#include "application/NxLumenApp.h"
#include "core/ScriptedLoggingProgressWindow.h"
#include "database/NxDataDude.h"
#include "definitions/NxActionDefinition.h"
#include "definitions/NxConditionDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "instructions/NxAction.h"
#include "instructions/NxCondition.h"
#include "platform/text/NxTextFileWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 15;
constexpr int kCharts = 1000;
constexpr int kBlocks = 20;
constexpr int kVariables = 30;
constexpr double kGoal = 1.5;

// One line of an instruction's text as a plain program formats it: the text before the
// operand's name, the operand (an index into the names; -1 for a line without one), the text
// after it, and whether a line end follows.
struct LineForm {
    std::string head;
    int operand = -1;
    std::string tail;
    bool ends = false;
};

// The lines of a text as the writer puts it on disk (CR LF line ends), each split around the
// first variable name ("v" and digits) in it.
std::vector<LineForm> FormsOf(const std::string& text) {
    std::vector<LineForm> forms;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        LineForm form;
        form.ends = end != std::string::npos;
        form.head = text.substr(start, (form.ends ? end : text.size()) - start);
        for (size_t at = 1; at + 1 < form.head.size(); ++at) {
            const std::string& line = form.head;
            if (line[at] != 'v' || std::isalnum(static_cast<unsigned char>(line[at - 1])) ||
                !std::isdigit(static_cast<unsigned char>(line[at + 1])))
                continue;
            size_t digits = at + 1;
            while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits])))
                ++digits;
            form.operand = std::stoi(line.substr(at + 1, digits - at - 1));
            form.tail = line.substr(digits);
            form.head.resize(at);
            break;
        }
        forms.push_back(std::move(form));
        start = form.ends ? end + 2 : text.size();
    }
    return forms;
}

// The lines formatted the plain way: each with its operand's name from a plain table of the
// names, by snprintf into one buffer, the line end CR LF; the buffer written with write().
bool PlainWrite(const std::string& path, const std::vector<std::vector<LineForm>>& instructions,
                const std::vector<std::string>& names, size_t count, size_t& bytes) {
    std::string buffer;
    char line[512];
    for (size_t n = 0; n < count; ++n) {
        for (const LineForm& form : instructions[n % instructions.size()]) {
            const char* name = form.operand < 0 ? "" : names[static_cast<size_t>(form.operand)].c_str();
            const int length = std::snprintf(line, sizeof line, "%s%s%s%s", form.head.c_str(), name,
                                             form.tail.c_str(), form.ends ? "\r\n" : "");
            if (length < 0 || static_cast<size_t>(length) >= sizeof line)
                return false;
            buffer.append(line, static_cast<size_t>(length));
            bytes += static_cast<size_t>(length) - (form.ends ? 1 : 0);
        }
    }
    const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0)
        return false;
    size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t wrote = write(out, buffer.data() + done, buffer.size() - done);
        if (wrote <= 0)
            break;
        done += static_cast<size_t>(wrote);
    }
    return close(out) == 0 && done == buffer.size();
}

class BenchItem : public NxLumenItem {
public:
    BenchItem(std::string name, int id, NxTypeMask mask) : NxLumenItem(1) {
        SetName(std::move(name));
        SetId(id);
        SetTypeMask(mask);
    }
    std::unique_ptr<NxLumenItem> Clone() const override { return std::make_unique<BenchItem>(*this); }
};

template <class Base> class BenchCommand : public Base {
public:
    BenchCommand(int id, const char* name, const char* a, const char* b, const char* c, uint8_t position) {
        this->SetId(id);
        this->SetName(name);
        this->m_strForthWord0 = a;
        this->m_strForthWord1 = b;
        this->m_strForthWord2 = c;
        this->m_byWordPosition = position;
    }
    BenchCommand& Operand(int conversion) {
        auto description = std::make_unique<NxOperandDescription>();
        description->SetTypeMask(NxTypeMask(0, 0, 0, 0x8 | 0x10 | 0x4000, 0));
        description->SetConversionType(conversion);
        this->GetOperands().AddTail(std::move(description));
        this->m_byOperandCount = static_cast<uint8_t>(this->GetOperands().GetCount());
        return *this;
    }
};

NxTypeMask KindOf(int variable) {
    return NxTypeMask(0, 0, 0, variable % 3 == 0 ? 0x8 : variable % 3 == 1 ? 0x10 : 0x4000, 0);
}

template <class T> std::unique_ptr<NxInstruction> Make(int definitionId, std::vector<int> operands) {
    auto instruction = std::make_unique<T>();
    instruction->SetIdOfDefinition(definitionId);
    for (int id : operands)
        instruction->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(KindOf(id), id, 1));
    return instruction;
}

// Empty when the files hold the same bytes; else the place of the first difference and what
// each file holds there.
std::string FirstDifference(const QString& a, const QString& b) {
    QFile first(a), second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return "a file cannot be read";
    const QByteArray one = first.readAll(), other = second.readAll();
    if (one == other)
        return {};
    qsizetype at = 0;
    while (at < one.size() && at < other.size() && one[at] == other[at])
        ++at;
    return "at byte " + std::to_string(at) + ": \"" + one.mid(at, 40).toStdString() + "\" against \"" +
           other.mid(at, 40).toStdString() + "\"";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    NxLumenApp app;
    NxDefinitionLists& lists = app.GetDefinitionLists();
    auto add = std::make_unique<BenchCommand<NxActionDefinition>>(1, "Add", " +", " D+", " F+", 2);
    add->Operand(1).Operand(1).Operand(4);
    lists.m_Actions.Add(std::move(add));
    auto move = std::make_unique<BenchCommand<NxActionDefinition>>(2, "Move", " ", " ", " ", 1);
    move->Operand(2).Operand(4);
    lists.m_Actions.Add(std::move(move));
    auto greater =
        std::make_unique<BenchCommand<NxConditionDefinition>>(3, "Greater?", " >", " D>", " F>", 2);
    greater->Operand(1).Operand(1);
    lists.m_Conditions.Add(std::move(greater));

    NxDataDude& db = app.GetDataDude();
    db.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), 0, -1);
    for (int i = 0; i < kVariables; ++i) {
        BenchItem item("v" + std::to_string(i), i, KindOf(i));
        db.AddItem(item, nullptr, 0, 0, -1, 0);
    }
    std::vector<std::unique_ptr<NxInstruction>> instructions;
    for (int i = 0; i < kBlocks * 3 * 7; ++i) {
        const int a = i % kVariables, b = (i * 7 + 3) % kVariables, c = (i * 11 + 5) % kVariables;
        instructions.push_back(i % 3 == 0   ? Make<NxAction>(1, {a, b, c})
                               : i % 3 == 1 ? Make<NxAction>(2, {a, b})
                                            : Make<NxCondition>(3, {a, c}));
    }

    // The plain program's forms of the lines of each instruction, found from its text once, and
    // its table of the names.
    std::vector<std::vector<LineForm>> forms;
    ScriptedLoggingProgressWindow log;
    for (const auto& instruction : instructions) {
        std::string text;
        NxTextFileWriter sink(&text);
        if (!instruction->Compile(sink, 1, 0, 0, 1, &log) || !sink.Close()) {
            std::fprintf(stderr, "An instruction did not compile: %s\n",
                         log.Lines().empty() ? "" : log.Lines().back().c_str());
            return 1;
        }
        forms.push_back(FormsOf(text));
    }
    std::vector<std::string> names;
    for (int i = 0; i < kVariables; ++i)
        names.push_back("v" + std::to_string(i));
    const size_t lineCount = static_cast<size_t>(kCharts) * kBlocks * 3;

    QTemporaryDir folder;
    const QString emitted = folder.filePath(QStringLiteral("emitted.ccd"));
    const QString written = folder.filePath(QStringLiteral("written.ccd"));
    PairedRuns runs;
    size_t bytes = 0;
    for (int run = 0; run < kRuns; ++run) {
        double start = ThreadSeconds();
        NxTextFileWriter file;
        file.Open(emitted, NxTextFileWriter::Intermediate);
        size_t n = 0;
        for (int chart = 0; chart < kCharts; ++chart)
            for (int block = 0; block < kBlocks; ++block)
                for (int line = 0; line < 3; ++line, ++n)
                    instructions[n % instructions.size()]->Compile(file, 1, chart, block, line + 1, &log);
        file.Close();
        const double emitTime = ThreadSeconds() - start;

        start = ThreadSeconds();
        bytes = 0;
        if (!PlainWrite(written.toStdString(), forms, names, lineCount, bytes)) {
            std::fprintf(stderr, "The plain writing failed\n");
            return 1;
        }
        runs.Add(emitTime, ThreadSeconds() - start);
    }
    if (const std::string difference = FirstDifference(emitted, written); !difference.empty()) {
        std::fprintf(stderr, "The plain writing wrote other bytes than the emitter, %s\n",
                     difference.c_str());
        return 1;
    }
    std::printf("%zu instructions, %zu bytes of text (CR LF in the file), medians of %d runs\n", lineCount,
                bytes, kRuns);
    std::printf("emitter: %.1f ms, the same lines by snprintf and write(): %.1f ms (processor time)\n",
                runs.Ours() * 1e3, runs.Baseline() * 1e3);
    if (log.GetErrorCount() != 0)
        return 1;
    BenchVerdict verdict;
    verdict.AtMost("emitter / plain writing (median of the paired ratios)", runs.Ratio(), kGoal);
    return verdict.ExitCode(2);
}
