// The script compiler against a reference compiler of a small language. One generator writes
// a script block of about 1 MB and the equivalent Lua 5.4 program (the same assignments,
// arithmetic, if/elseif chains, for and while loops and calls, statement for statement). The
// run compiles the block into a file with the names declared in a strategy database and the
// shipped command catalogue, and runs "luac5.4 -o /dev/null" on the Lua file; each five times,
// best of five, in turn so both see the same load. It prints both rates (MB of source per
// second of elapsed time) and their ratio (ours / luac), and the same figures in processor
// time, which a loaded machine disturbs less.
//
//   ScriptCompileBench [size in bytes, default 1000000]

#include "application/NxLumenApp.h"
#include "compiler/script/ScriptCompileContext.h"
#include "compiler/script/ScriptParser.h"
#include "core/NxFileName.h"
#include "core/NxLumenGraphic.h"
#include "database/NxDataDude.h"
#include "platform/text/NxTextFileWriter.h"
#include "strategy/CStrategyDoc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

namespace {

constexpr int kRuns = 5;
constexpr int kIntegers = 10;
constexpr int kFloats = 5;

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
    std::string lua;
};

// One statement of each kind in turn, with operands drawn from a fixed seed.
Sources Generate(size_t size) {
    Sources out;
    out.lua = "local function Max(a, b) if a > b then return a else return b end end\n"
              "local function AbsoluteValue(a) return math.abs(a) end\n"
              "local function DelayMsec(n) end\n";
    std::mt19937 random(12345);
    auto x = [&] { return "x" + std::to_string(random() % kIntegers); };
    auto f = [&] { return "f" + std::to_string(random() % kFloats); };
    auto n = [&] { return std::to_string(random() % 100); };
    auto both = [&](const std::string& script, const std::string& lua) {
        out.script += script + "\n";
        out.lua += lua + "\n";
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
    double elapsed = 1e300; // milliseconds
    double processor = 1e300;
    void Keep(const Timing& run) {
        elapsed = std::min(elapsed, run.elapsed);
        processor = std::min(processor, run.processor);
    }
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
    QElapsedTimer timer;
    timer.start();
    NxTextFileWriter file;
    if (!file.Open(output))
        return false;
    BeginScriptCompile(&block, script, nullptr, &file, 1, 0, nullptr);
    yyparse();
    const int errors = GetScriptErrorCount();
    EndScriptCompile();
    if (!file.Close() || errors != 0)
        return false;
    timing.elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    timing.processor = ProcessorMs() - processor;
    return true;
}

bool LuacOnce(const QString& luaFile, Timing& timing) {
    const double processor = ChildrenProcessorMs();
    QElapsedTimer timer;
    timer.start();
    QProcess luac;
    luac.start(QStringLiteral("luac5.4"), {QStringLiteral("-o"), QStringLiteral("/dev/null"), luaFile});
    if (!luac.waitForFinished(60000) || luac.exitStatus() != QProcess::NormalExit || luac.exitCode() != 0)
        return false;
    timing.elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    timing.processor = ChildrenProcessorMs() - processor;
    return true;
}

double Rate(size_t bytes, double ms) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0) / (ms / 1000.0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    const size_t size = argc > 1 ? static_cast<size_t>(std::strtoul(argv[1], nullptr, 10)) : 1000000;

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
    const QString luaFile = folder.filePath(QStringLiteral("bench.lua"));
    const QString codeFile = folder.filePath(QStringLiteral("bench.ccd"));
    if (!folder.isValid() || !WriteFile(luaFile, sources.lua)) {
        std::fprintf(stderr, "Cannot write the generated sources\n");
        return 1;
    }

    Timing ours, luac;
    for (int run = 0; run < kRuns; ++run) {
        Timing compile, reference;
        if (!CompileOnce(sources.script, codeFile, compile)) {
            std::fprintf(stderr, "The generated block did not compile cleanly\n");
            return 1;
        }
        if (!LuacOnce(luaFile, reference)) {
            std::fprintf(stderr, "luac5.4 did not run (is Debian's lua5.4 installed?)\n");
            return 1;
        }
        ours.Keep(compile);
        luac.Keep(reference);
    }
    const size_t scriptBytes = sources.script.size(), luaBytes = sources.lua.size();
    std::printf("script block: %zu bytes, best of %d: %.1f ms, %.1f MB/s\n", scriptBytes, kRuns, ours.elapsed,
                Rate(scriptBytes, ours.elapsed));
    std::printf("luac5.4:      %zu bytes, best of %d: %.1f ms, %.1f MB/s\n", luaBytes, kRuns, luac.elapsed,
                Rate(luaBytes, luac.elapsed));
    std::printf("ratio (script compiler / luac): %.2f (goal >= 1)\n",
                Rate(scriptBytes, ours.elapsed) / Rate(luaBytes, luac.elapsed));
    std::printf("processor time: %.1f ms (%.1f MB/s) against %.1f ms (%.1f MB/s), ratio %.2f\n",
                ours.processor, Rate(scriptBytes, ours.processor), luac.processor,
                Rate(luaBytes, luac.processor),
                Rate(scriptBytes, ours.processor) / Rate(luaBytes, luac.processor));
    return 0;
}
