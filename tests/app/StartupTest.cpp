// The program's start-up, run as the user runs it: the built executable copied beside a copy of
// the definition folder, on the offscreen platform, where every message box also goes to the
// error output.

#include "NxTestPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int exitCode = -1;
    std::string errorOutput;
};

bool CopyFolder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

// Runs a copy of the program whose def/ folder the change has made from the shipped one, with the
// user's settings in the config folder given (a new one when empty) and the extra environment. A
// main window closes as soon as the program is idle.
Outcome RunProgram(const std::function<void(const QString& definitionFolder)>& change,
                   const QString& configFolder = {}, const QStringList& arguments = {},
                   const QProcessEnvironment& extraEnvironment = {}) {
    QTemporaryDir folder;
    QTemporaryDir ownConfig;
    EXPECT_TRUE(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("zelcontrol"));
    EXPECT_TRUE(QFile::copy(QString::fromStdString(NxBuiltProgram()), program));
    EXPECT_TRUE(CopyFolder(QString::fromStdString(NxDefDir()), folder.filePath(QStringLiteral("def"))));
    change(folder.filePath(QStringLiteral("def")));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       configFolder.isEmpty() ? ownConfig.path() : configFolder);
    environment.insert(QStringLiteral("ZEL_CLOSE_WHEN_IDLE"), QStringLiteral("1"));
    environment.insert(extraEnvironment);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Outcome outcome;
    if (!process.waitForFinished(60000)) {
        process.kill();
        ADD_FAILURE() << "the program did not end";
        return outcome;
    }
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.errorOutput = process.readAllStandardError().toStdString();
    return outcome;
}

void Remove(const QString& folder, const char* file) {
    ASSERT_TRUE(QFile::remove(folder + QLatin1Char('/') + QLatin1String(file))) << file;
}

// Changes the first occurrence of a text in a file.
void Alter(const QString& folder, const char* file, const QByteArray& from, const QByteArray& to) {
    QFile f(folder + QLatin1Char('/') + QLatin1String(file));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << file;
    QByteArray content = f.readAll();
    const qsizetype at = content.indexOf(from);
    ASSERT_GE(at, 0) << file;
    content.replace(at, from.size(), to);
    f.resize(0);
    f.seek(0);
    f.write(content);
}

struct StartupCase {
    const char* name;
    std::function<void(const QString&)> change;
    int exitCode;
    // The one message the start-up shows (empty: none).
    std::string message;
    // Messages of later steps, which never come.
    std::vector<std::string> absent;
};

TEST(Startup, RunsTheDefinitionStepsInOrderAndEndsAtTheFirstFailure) {
    const std::string invalidDinfeat = "The dinfeat.zel.def file is invalid. It may not be modified.";
    const std::string missingConditions = "Fatal Error: Unable to load condition definitions.";
    const StartupCase cases[] = {
        {"ShippedDefinitions", [](const QString&) {}, 0, "", {}},
        {"MissingDigitalInputs",
         [](const QString& def) { Remove(def, "dins.zel.def"); },
         1,
         "Fatal Error: Unable to load digital input definitions.",
         {}},
        {"AlteredCheckedFile",
         [](const QString& def) { Alter(def, "dinfeat.zel.def", "Counts", "Countz"); },
         1,
         invalidDinfeat,
         {}},
        {"MissingUnitTypes",
         [](const QString& def) { Remove(def, "boards.zel.def"); },
         1,
         "Fatal Error: Unable to load I/O unit interface definitions.",
         {}},
        {"AlteredBeforeMissing",
         [](const QString& def) {
             Alter(def, "dinfeat.zel.def", "Counts", "Countz");
             Remove(def, "conds.zel.def");
         },
         1,
         invalidDinfeat,
         {missingConditions}},
    };
    for (const StartupCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = RunProgram(c.change);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        if (c.message.empty()) {
            EXPECT_EQ(outcome.errorOutput.find("Fatal Error"), std::string::npos) << outcome.errorOutput;
            EXPECT_EQ(outcome.errorOutput.find("invalid"), std::string::npos) << outcome.errorOutput;
        } else {
            EXPECT_NE(outcome.errorOutput.find(c.message + "\n"), std::string::npos) << outcome.errorOutput;
        }
        for (const std::string& later : c.absent)
            EXPECT_EQ(outcome.errorOutput.find(later), std::string::npos) << outcome.errorOutput;
    }
}

TEST(Startup, TheMainWindowKeepsTheStartupParametersAndABatchLineShowsNone) {
    QTemporaryDir config;
    const QString settingsFile = config.filePath(QStringLiteral("zelcontrol/settings.ini"));
    const auto settingsText = [&] {
        QFile file(settingsFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // First start: no settings; exit writes the fourteen parameters, never the other three.
    QElapsedTimer timer;
    timer.start();
    Outcome outcome = RunProgram([](const QString&) {}, config.path());
    const qint64 firstStart = timer.elapsed();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errorOutput;
    QByteArray text = settingsText();
    EXPECT_TRUE(text.contains(
        "[Software\\Velkor\\Zel Control\\Startup Parameters]\nLoad Last Strategy=dword:00000000\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Create channels format string=sz:%251_%252_%253%254")) << text.toStdString();
    EXPECT_FALSE(text.contains("Online changes delay"));
    EXPECT_FALSE(text.contains("Enable Four Nulls Check"));
    EXPECT_TRUE(text.contains("Window Position=hex:"));
    std::printf("start-up to the idle window and exit: %lld ms\n", static_cast<long long>(firstStart));

    // The next start reads them: a changed value is written back as it was read.
    text.replace("Load Last Mode=dword:00000000", "Load Last Mode=dword:00000001");
    {
        QFile file(settingsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    outcome = RunProgram([](const QString&) {}, config.path());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errorOutput;
    EXPECT_TRUE(settingsText().contains("Load Last Mode=dword:00000001"));

    // A command line with switches runs without a window, also without a display.
    QTemporaryDir batchConfig;
    outcome = RunProgram([](const QString&) {}, batchConfig.path(),
                         {QStringLiteral("x.idb"), QStringLiteral("/cdf")});
    QFile batchSettings(batchConfig.filePath(QStringLiteral("zelcontrol/settings.ini")));
    if (batchSettings.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(batchSettings.readAll().contains("Window Position")) << "no window was made";
    }
}

// The start-up loads Qt Charts, and the OpenGL libraries it brings, only when a plot first opens
// (NxPlotModule): the program gets to its idle main window without them. The dynamic loader's own
// trace (LD_DEBUG=files) names every library the program loads, also those loaded later by
// name, as the offscreen platform plugin is.
TEST(Startup, TheMainWindowOpensWithoutLoadingQtCharts) {
    QProcessEnvironment trace;
    trace.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    const Outcome outcome = RunProgram([](const QString&) {}, {}, {}, trace);
    EXPECT_EQ(outcome.exitCode, 0);
    ASSERT_NE(outcome.errorOutput.find("libqoffscreen.so"), std::string::npos)
        << "no trace of the libraries loaded:\n"
        << outcome.errorOutput;
    for (const char* library : {"libQt6Charts", "libQt6OpenGL", "libzel_plot"})
        EXPECT_EQ(outcome.errorOutput.find(library), std::string::npos) << library << " was loaded";
}

} // namespace
