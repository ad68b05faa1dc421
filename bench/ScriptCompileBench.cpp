// The script compiler against a reference compiler of a small language. One generator writes
// a script block of about 2 MB and the equivalent Lua 5.4 program (the same assignments,
// arithmetic, if/elseif chains, for and while loops and calls, statement for statement). The
// Lua program is cut into files of at most 1 MB at statement ends, compiled by one luac run
// each: luac refuses a single chunk past its limits, and Debian's luac5.4 fails when handed
// several files at once. The run compiles the block into a file with the names declared in a
// strategy database and the shipped command catalogue, and runs "luac5.4 -o /dev/null" on the
// Lua files; each nine times, in turn so both see the same load. Both are timed in processor
// time (of this process, and of the luac processes), which a loaded machine does not stretch.
// A luac process spends about as long starting as compiling a megabyte: each luac run is
// paired with a run on an empty file, whose time is taken off, so that both sides time the
// compile alone. Prints both rates (MB of source per processor second, medians) and the median
// of the paired ratios (ours / luac) against the goal (1.32) and the aim (2); exits with 2 when
// it is below the goal.
//
//   ScriptCompileBench [size in bytes, default 2000000]
//   ScriptCompileBench --once [size]   one compile and no luac, for counting instructions:
//       valgrind --tool=callgrind --toggle-collect='*CompileOnce*' ScriptCompileBench --once

#include "BenchVerdict.h"

#include "application/NxLumenApp.h"
#include "compiler/script/ScriptCompileContext.h"
#include "compiler/script/ScriptParser.h"
#include "core/NxFileName.h"
#include "core/NxLumenGraphic.h"
#include "database/NxDataDude.h"
#include "platform/text/NxTextFileWriter.h"
#include "strategy/CStrategyDoc.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 9;
constexpr int kIntegers = 10;
constexpr int kFloats = 5;
constexpr size_t kLuaFileSize = 1000000;
// The script compiler's rate against luac's, start-ups of both left out.
constexpr double kRequiredRatio = 1.32;
// Where the rate is meant to get to: printed beside the figure, not judged (the instruction
// count of one compile is judged by a test, ScriptCompileInstructions).
constexpr double kAimedRatio = 2.0;

class BenchItem : public NxLumenItem {
public:
    BenchItem(std::string name, int id, NxTypeMask mask) {
        SetName(std::move(name));
        SetId(id);
        SetTypeMask(mask);
    }
    std::unique_ptr<NxLumenItem> Clone() const override { return std::make_unique<BenchItem>(*this); }
};

class BenchBlock : public NxLumenGraphic {
public:
    BenchBlock() {
        SetId(1);
        SetName("Block 1");
    }
};

class BenchApp : public NxLumenApp {
public:
    CStrategyDoc* GetStrategyDoc() const override { return m_strategy; }
    CStrategyDoc* m_strategy = nullptr;
};

struct Sources {
    std::string script;
    std::vector<std::string> lua; // files of the Lua program, each with the functions it calls
};

constexpr const char* kLuaFunctions =
    "local function Max(a, b) if a > b then return a else return b end end\n"
    "local function AbsoluteValue(a) return math.abs(a) end\n"
    "local function DelayMsec(n) end\n";

// One statement of each kind in turn, with operands drawn from a fixed seed.
Sources Generate(size_t size) {
    Sources out;
    out.lua.emplace_back(kLuaFunctions);
    std::mt19937 random(12345);
    auto x = [&] { return "x" + std::to_string(random() % kIntegers); };
    auto f = [&] { return "f" + std::to_string(random() % kFloats); };
    auto n = [&] { return std::to_string(random() % 100); };
    auto both = [&](const std::string& script, const std::string& lua) {
        out.script += script + "\n";
        if (out.lua.back().size() + lua.size() + 1 > kLuaFileSize)
            out.lua.emplace_back(kLuaFunctions);
        out.lua.back() += lua + "\n";
    };
    for (int kind = 0; out.script.size() < size; kind = (kind + 1) % 8) {
        const std::string a = x(), b = x(), c = x(), d = n(), e = n();
        switch (kind) {
        case 0:
            both(a + " = " + b + " + " + c + " * " + d + ";", a + " = " + b + " + " + c + " * " + d);
            break;
        case 1: {
            const std::string g = f(), h = f();
            both(g + " = " + h + " * 2.5 - " + g + " / 4.0;", g + " = " + h + " * 2.5 - " + g + " / 4.0");
            break;
        }
        case 2:
            both("if (" + a + " > " + d + ") then " + b + " = 1; elseif (" + a + " < " + e + ") then " + b +
                     " = 2; else " + b + " = " + c + "; endif",
                 "if " + a + " > " + d + " then " + b + " = 1 elseif " + a + " < " + e + " then " + b +
                     " = 2 else " + b + " = " + c + " end");
            break;
        case 3:
            both("for " + a + " = 1 to " + d + " step 1 " + b + " = " + b + " + " + a + "; next",
                 "for " + a + " = 1, " + d + ", 1 do " + b + " = " + b + " + " + a + " end");
            break;
        case 4:
            both("while (" + a + " > 0) " + a + " = " + a + " - 1; wend",
                 "while " + a + " > 0 do " + a + " = " + a + " - 1 end");
            break;
        case 5:
            both(a + " = Max(" + b + ", " + c + ");", a + " = Max(" + b + ", " + c + ")");
            break;
        case 6:
            both(a + " = AbsoluteValue(" + b + " - " + c + ");",
                 a + " = AbsoluteValue(" + b + " - " + c + ")");
            break;
        default:
            both("DelayMsec(" + d + ");", "DelayMsec(" + d + ")");
            break;
        }
    }
    return out;
}

bool WriteFile(const QString& path, const std::string& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

struct Timing {
    double processor = 0; // milliseconds
};

double ProcessorMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double ChildrenProcessorMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// One compile of the block into the file; false when it failed or reported an error.
bool CompileOnce(const std::string& script, const QString& output, Timing& timing) {
    static BenchBlock block;
    const double processor = ProcessorMs();
    NxTextFileWriter file;
    // As a build writes a chart's code file.
    if (!file.Open(output, NxTextFileWriter::Intermediate))
        return false;
    BeginScriptCompile(&block, script, nullptr, &file, 1, 0, nullptr);
    yyparse();
    const int errors = GetScriptErrorCount();
    EndScriptCompile();
    if (!file.Close() || errors != 0)
        return false;
    timing.processor = ProcessorMs() - processor;
    return true;
}

// The processor time of one luac run on the file, in milliseconds; negative when it failed.
double LuacRun(const QString& luaFile) {
    const double processor = ChildrenProcessorMs();
    QProcess luac;
    luac.start(QStringLiteral("luac5.4"), {QStringLiteral("-o"), QStringLiteral("/dev/null"), luaFile});
    if (!luac.waitForFinished(60000) || luac.exitStatus() != QProcess::NormalExit || luac.exitCode() != 0) {
        std::fprintf(stderr, "luac5.4: %s\n", luac.readAllStandardError().constData());
        return -1;
    }
    return ChildrenProcessorMs() - processor;
}

// luac on every file, each run less a run on the empty file beside it: the compile without the
// process's start-up. The start-ups alone go to startup.
bool LuacOnce(const QStringList& luaFiles, const QString& emptyFile, Timing& timing, double& startup) {
    timing.processor = 0;
    startup = 0;
    for (const QString& luaFile : luaFiles) {
        const double compile = LuacRun(luaFile);
        const double empty = LuacRun(emptyFile);
        if (compile < 0 || empty < 0)
            return false;
        timing.processor += compile - empty;
        startup += empty;
    }
    return true;
}

double Rate(size_t bytes, double ms) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0) / (ms / 1000.0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    const bool once = argc > 1 && std::string(argv[1]) == "--once";
    const int sizeArgument = once ? 2 : 1;
    const size_t size =
        argc > sizeArgument ? static_cast<size_t>(std::strtoul(argv[sizeArgument], nullptr, 10)) : 2000000;

    BenchApp app;
    CStrategyDoc strategy;
    app.m_strategy = &strategy;
    if (!app.LoadDefinitionFiles(NxFileName(ZEL_DEF_DIR "/"))) {
        std::fprintf(stderr, "The command catalogue did not load from %s\n", ZEL_DEF_DIR);
        return 1;
    }
    NxDataDude& db = app.GetDataDude();
    db.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), 0, -1);
    int id = 0;
    for (int i = 0; i < kIntegers; ++i) {
        BenchItem item("x" + std::to_string(i), id++, NxTypeMask(0, 0, 0, 0x8, 0));
        db.AddItem(item, nullptr, 0, 0, -1, 0);
    }
    for (int i = 0; i < kFloats; ++i) {
        BenchItem item("f" + std::to_string(i), id++, NxTypeMask(0, 0, 0, 0x10, 0));
        db.AddItem(item, nullptr, 0, 0, -1, 0);
    }

    const Sources sources = Generate(size);
    QTemporaryDir folder;
    const QString codeFile = folder.filePath(QStringLiteral("bench.ccd"));
    if (once) {
        Timing compile;
        if (!CompileOnce(sources.script, codeFile, compile)) {
            std::fprintf(stderr, "The generated block did not compile cleanly\n");
            return 1;
        }
        std::printf("script block: %zu bytes compiled once, %.1f ms\n", sources.script.size(),
                    compile.processor);
        return 0;
    }
    const QString emptyFile = folder.filePath(QStringLiteral("empty.lua"));
    if (!WriteFile(emptyFile, std::string())) {
        std::fprintf(stderr, "Cannot write the generated sources\n");
        return 1;
    }
    QStringList luaFiles;
    size_t luaBytes = 0;
    for (const std::string& part : sources.lua) {
        luaFiles << folder.filePath(QStringLiteral("bench%1.lua").arg(luaFiles.size() + 1));
        luaBytes += part.size();
        if (!folder.isValid() || !WriteFile(luaFiles.back(), part)) {
            std::fprintf(stderr, "Cannot write the generated sources\n");
            return 1;
        }
    }

    const size_t scriptBytes = sources.script.size();
    PairedRuns rates; // MB per processor second, ours against luac's
    std::vector<double> ourTimes, luacTimes, startups;
    for (int run = 0; run < kRuns; ++run) {
        Timing compile, reference;
        double startup = 0;
        if (!CompileOnce(sources.script, codeFile, compile)) {
            std::fprintf(stderr, "The generated block did not compile cleanly\n");
            return 1;
        }
        if (!LuacOnce(luaFiles, emptyFile, reference, startup)) {
            std::fprintf(stderr, "luac5.4 did not compile the program (is Debian's lua5.4 installed?)\n");
            return 1;
        }
        if (reference.processor <= 0) {
            std::fprintf(stderr, "luac5.4 took no longer on the program than on empty files\n");
            return 1;
        }
        ourTimes.push_back(compile.processor);
        luacTimes.push_back(reference.processor);
        startups.push_back(startup);
        rates.Add(Rate(scriptBytes, compile.processor), Rate(luaBytes, reference.processor));
    }
    std::printf("script block: %zu bytes, median of %d: %.1f ms, %.1f MB per processor second\n", scriptBytes,
                kRuns, Median(ourTimes), rates.Ours());
    std::printf("luac5.4:      %zu bytes in %lld files, median of %d: %.1f ms without its start-ups (%.1f ms "
                "of them), %.1f MB per processor second\n",
                luaBytes, static_cast<long long>(luaFiles.size()), kRuns, Median(luacTimes), Median(startups),
                rates.Baseline());
    BenchVerdict verdict;
    verdict.AtLeast("rate against luac5.4's (median of the paired ratios)", rates.Ratio(), kRequiredRatio);
    std::printf("  %-58s %10.4g (aim at least %g, not judged)%s\n", "the same, against the aim",
                rates.Ratio(), kAimedRatio, rates.Ratio() >= kAimedRatio ? "" : "  below the aim");
    return verdict.ExitCode(2);
}
