// `cmake --install` of the build into a fresh prefix, as a package build does it: the program
// folder with the program, its plot module, def/ and help/; the link in bin/; the desktop entry,
// the icon and the strategy file type; nothing of the tests or the developer tools. The program
// installed there runs a batch job offscreen through the link, with its own libraries and its
// own definitions, and its help pages are the build's.

#include "NxTestPaths.h"
#include "strategy/StrategyLifecycleTestSupport.h"

#include "core/NxHelpPages.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <set>

#include <gtest/gtest.h>

namespace {

class InstallTest : public lifecycle_test::LifecycleFixture {
protected:
    // Runs the program, waiting as long as it takes; its exit code, or -1 when it crashed.
    static int Run(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment, std::string* output = nullptr) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        process.waitForFinished(-1);
        if (output)
            *output = process.readAll().toStdString();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    static QByteArray Contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_prefix;
};

// The installed program runs without a display and without the build's libraries.
QProcessEnvironment InstalledProgramEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "LD_LIBRARY_PATH"})
        environment.remove(name);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return environment;
}

TEST_F(InstallTest, TheInstalledProgramRunsFromItsFolderWithItsDefinitionsAndHelp) {
    const QString build = QString::fromStdString(NxBuildDir());
    const QString definitionSource = QString::fromStdString(NxDefDir());
    std::string output;
    ASSERT_EQ(Run(QString::fromStdString(NxCMakeCommand()), {"--install", build, "--prefix", m_prefix.path()},
                  QProcessEnvironment::systemEnvironment(), &output),
              0)
        << output;
    const QDir prefix(m_prefix.path());
    // bin/zelcontrol leads to the program in its folder under the library folder.
    const QFileInfo program(QFileInfo(prefix.filePath("bin/zelcontrol")).canonicalFilePath());
    ASSERT_TRUE(program.isExecutable()) << "bin/zelcontrol leads nowhere";
    const QString folder = program.absolutePath();
    EXPECT_TRUE(prefix.relativeFilePath(folder).startsWith("lib")) << folder.toStdString();
    EXPECT_TRUE(folder.endsWith("/zelcontrol")) << folder.toStdString();

    // The program folder holds the program, the plot module it loads from there, def/ and help/,
    // and nothing else.
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(entries, QStringList({"def", "help", "libzel_plot.so", "zelcontrol"}));
    // The whole prefix: no test program, fake peer or developer tool.
    std::set<QString> programs;
    QDirIterator files(prefix.path(), QDir::Files | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext())
        if (QFileInfo info(files.next()); info.isExecutable())
            programs.insert(prefix.relativeFilePath(info.filePath()));
    EXPECT_EQ(programs, (std::set<QString>{"bin/zelcontrol", prefix.relativeFilePath(program.filePath())}));

    // The program carries our libraries in itself: it needs none of them and looks into no build folder.
    ASSERT_EQ(
        Run("readelf", {"-d", folder + "/zelcontrol"}, QProcessEnvironment::systemEnvironment(), &output), 0);
    EXPECT_EQ(output.find("libzel_"), std::string::npos) << output;
    EXPECT_EQ(output.find(NxBuildDir()), std::string::npos)
        << "the program still looks into the build folder";
    // Nor does the plot module, which can reach none of our libraries: it needs Qt Charts alone.
    ASSERT_EQ(
        Run("readelf", {"-d", folder + "/libzel_plot.so"}, QProcessEnvironment::systemEnvironment(), &output),
        0);
    EXPECT_EQ(output.find("libzel_"), std::string::npos) << output;
    EXPECT_EQ(output.find(NxBuildDir()), std::string::npos) << "the plot module looks into the build folder";
    EXPECT_NE(output.find("libQt6Charts"), std::string::npos) << output;

    // Every definition file, and the help pages the build wrote.
    QDirIterator definitions(definitionSource, QDir::Files, QDirIterator::Subdirectories);
    while (definitions.hasNext()) {
        const QString source = definitions.next();
        const QString installed = folder + "/def/" + QDir(definitionSource).relativeFilePath(source);
        EXPECT_EQ(Contents(installed), Contents(source)) << installed.toStdString();
    }
    for (const char* page : {"index.html", "commands.html", "help.css"})
        EXPECT_EQ(Contents(folder + "/help/" + page), Contents(build + "/help/" + page)) << page;
    EXPECT_TRUE(NxHelpPageHasTopic(folder + "/help/index.html", kHelpTopicContents));
    EXPECT_TRUE(NxHelpPageHasTopic(folder + "/help/commands.html", 10010));

    // The desktop: the entry starts the program on a strategy, the file type names *.idb.
    const QByteArray entry = Contents(prefix.filePath("share/applications/zelcontrol.desktop"));
    for (const char* line :
         {"\nExec=zelcontrol %f\n", "\nIcon=zelcontrol\n", "\nMimeType=application/x-zelcontrol-strategy;\n"})
        EXPECT_TRUE(entry.contains(line)) << line;
    const QByteArray type = Contents(prefix.filePath("share/mime/packages/zelcontrol.xml"));
    EXPECT_TRUE(type.contains("<mime-type type=\"application/x-zelcontrol-strategy\">"));
    EXPECT_TRUE(type.contains("<glob pattern=\"*.idb\"/>"));
    const QImage icon(prefix.filePath("share/icons/hicolor/128x128/apps/zelcontrol.png"));
    EXPECT_EQ(icon.size(), QSize(128, 128));

    // Through the link, without a display and without the build's libraries, the program opens
    // a strategy, loads its definitions and builds the download file.
    CStrategyDoc* strategy = CreateStrategy("My Plant");
    ASSERT_NE(strategy, nullptr);
    strategy->OnCloseDocument();
    const QProcessEnvironment environment = InstalledProgramEnvironment();
    EXPECT_EQ(Run(prefix.filePath("bin/zelcontrol"),
                  {QString::fromStdString(Path("My Plant.idb")), "/cdfnone"}, environment, &output),
              0)
        << output << ReadBytes(Path("Runa.Output.csv"));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("My Plant.cdf"))));
}

// The program's folder is the system's and is never stored in a strategy: installed under a folder
// named with a letter of the code page, or with letters beyond it, the program starts, loads its
// definitions and builds a download file.
TEST_F(InstallTest, TheProgramInstalledUnderAFolderNamedBeyondAsciiRunsABatchJob) {
    CStrategyDoc* strategy = CreateStrategy("My Plant");
    ASSERT_NE(strategy, nullptr);
    strategy->OnCloseDocument();
    const QProcessEnvironment environment = InstalledProgramEnvironment();
    const QString download = QString::fromStdString(Path("My Plant.cdf"));
    for (const QString& folder :
         {QString::fromUtf8("Programme Caf\u00e9"),
          QString::fromUtf8("\u041f\u0440\u043e\u0433\u0440\u0430\u043c\u043c\u044b")}) {
        const QString prefix = QDir(m_prefix.path()).filePath(folder);
        std::string output;
        ASSERT_EQ(Run(QString::fromStdString(NxCMakeCommand()),
                      {"--install", QString::fromStdString(NxBuildDir()), "--prefix", prefix},
                      QProcessEnvironment::systemEnvironment(), &output),
                  0)
            << output;
        QFile::remove(download);
        EXPECT_EQ(Run(prefix + "/bin/zelcontrol", {QString::fromStdString(Path("My Plant.idb")), "/cdfnone"},
                      environment, &output),
                  0)
            << folder.toStdString() << ":\n"
            << output << ReadBytes(Path("Runa.Output.csv"));
        EXPECT_TRUE(QFile::exists(download)) << folder.toStdString();
    }
}

} // namespace
