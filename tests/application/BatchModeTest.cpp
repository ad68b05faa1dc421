// The command line: its forms, command files, the results file and the run's exit number.

#include "application/BatchTestSupport.h"

#include "platform/system/NxTextFields.h"

#include <QDir>
#include <QFileInfo>

using namespace batch_test;
using Lines = std::vector<std::string>;

namespace {

TEST(BatchCommandLineText, JoiningAndQuotesFollowTheFieldRules) {
    EXPECT_EQ(NxLumenApp::JoinCommandLine({"zelcontrol", "/tmp/My Plant.idb", "/cdf"}),
              "\"/tmp/My Plant.idb\" /cdf");
    EXPECT_EQ(NxLumenApp::JoinCommandLine({"zelcontrol", "a.idb", "", "/cdf"}), "a.idb  /cdf");
    EXPECT_EQ(NxLumenApp::JoinCommandLine({"zelcontrol"}), "");

    struct Case {
        const char* name;
        std::string text;
        std::string stripped;
        std::string unblanked;
    };
    const Case cases[] = {
        {"quoted", "\"a b\"", "a b", "\"a b\""},
        {"trailing quote only", "a b\"", "a b", "ab\""},
        {"leading quote only", "\"a b", "a b", "\"a b"},
        {"empty", "", "", ""},
        {"blanks outside and inside", "INT32_VAR ; x ;\" d e \"", "INT32_VAR ; x ;\" d e ",
         "INT32_VAR;x;\" d e \""},
        {"tabs are kept", "a\tb c", "a\tb c", "a\tbc"},
    };
    for (const Case& c : cases) {
        std::string stripped = c.text;
        StripEnclosingQuotes(stripped);
        EXPECT_EQ(stripped, c.stripped) << c.name;
        std::string unblanked = c.text;
        RemoveBlanksOutsideQuotes(unblanked);
        EXPECT_EQ(unblanked, c.unblanked) << c.name;
    }
}

TEST(BatchCommandLineText, OnlyThePathsAreQuotedAndEveryArgumentKeepsItsOwnQuotes) {
    struct Case {
        const char* name;
        QStringList arguments; // after the program path
        std::string line;
    };
    const Case cases[] = {
        {"single file with a blank", {"/tmp/My Plant.idb"}, "\"/tmp/My Plant.idb\""},
        {"single chart with a blank", {"/tmp/a b/Pump.cht"}, "\"/tmp/a b/Pump.cht\""},
        {"argument with quoted blanks",
         {"/tmp/My Plant.idb", "/av", R"(INT32_VAR;Count;"Number of items";ON_RUN;5)"},
         R"("/tmp/My Plant.idb" /av INT32_VAR;Count;"Number of items";ON_RUN;5)"},
        {"argument with unquoted blanks", {"a.idb", "/av", "INT32_VAR; x"}, "a.idb /av INT32_VAR; x"},
        {"argument in pieces",
         {"a.idb", "/av", "INT32_VAR;x;\"a", "b\";ON_RUN;1"},
         "a.idb /av INT32_VAR;x;\"a b\";ON_RUN;1"},
        {"command file with a blank",
         {"a.idb", "/F", "/tmp/my commands.txt"},
         "a.idb /F \"/tmp/my commands.txt\""},
        {"command file without one", {"a.idb", "/f", "/tmp/commands.txt"}, "a.idb /f /tmp/commands.txt"},
    };
    for (const Case& c : cases) {
        const std::string line = NxLumenApp::JoinCommandLine(QStringList{"zelcontrol"} + c.arguments);
        EXPECT_EQ(line, c.line) << c.name;
    }
}

// The arguments become model text once, where the line is joined: a letter of the code page is
// one byte; the first argument the code page cannot hold is named by its index.
TEST(BatchCommandLineText, ArgumentsAreConvertedToTheCodePageOnce) {
    struct Case {
        const char* name;
        QStringList arguments;
        std::string line;
        qsizetype refused;
    };
    const Case cases[] = {
        {"degree sign",
         {"a.idb", "/av", QString::fromUtf8("STR_VAR;u;\"\u00b0C\";ON_RUN;\"\u00b0C\";2")},
         "a.idb /av STR_VAR;u;\"\260C\";ON_RUN;\"\260C\";2",
         0},
        {"folder with umlaut and blank",
         {QString::fromUtf8("/K\u00fchlung Caf\u00e9/S\u00fcd.idb"), "/cdf"},
         "\"/K\xFChlung Caf\xE9/S\374d.idb\" /cdf",
         0},
        {"Cyrillic strategy path",
         {QString::fromUtf8("/\u0421\u043a\u043b\u0430\u0434/a.idb"), "/cdf"},
         "/?????/a.idb /cdf",
         1},
        {"Cyrillic argument after a good one",
         {"a.idb", "/av", QString::fromUtf8("STR_VAR;u;\"\u0418\";ON_RUN;\"x\";2"),
          QString::fromUtf8("\u0416")},
         "a.idb /av STR_VAR;u;\"?\";ON_RUN;\"x\";2 ?",
         3},
    };
    for (const Case& c : cases) {
        qsizetype refused = -1;
        EXPECT_EQ(NxLumenApp::JoinCommandLine(QStringList{"zelcontrol"} + c.arguments, &refused), c.line)
            << c.name;
        EXPECT_EQ(refused, c.refused) << c.name;
    }
}

TEST_F(BatchFixture, OneCommandWritesTheBlockAndASecondRunAppends) {
    EXPECT_EQ(Run("/zz"), 0);
    EXPECT_EQ(Number(), 1);
    EXPECT_TRUE(app.IsBatchMode());
    Lines lines = ResultLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Strategy Filename: " + m_strategyPath);
    EXPECT_EQ(lines[1].rfind("Strategy Archive:  " + Path("Archives/My Plant."), 0), 0u) << lines[1];
    EXPECT_EQ(Lines(lines.begin() + 2, lines.end()),
              (Lines{"", "Failed (Error 1), Unrecognized command - /zz", ""}));

    EXPECT_EQ(Run("/yy"), 0);
    lines = ResultLines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[9], "Failed (Error 1), Unrecognized command - /yy");
}

TEST_F(BatchFixture, CommandLineForms) {
    // Two blanks leave field 2 empty: the whole line is one file for the user.
    app.SetCommandLine("\"" + m_strategyPath + "\"  /zz");
    EXPECT_EQ(app.ProcessCommandLine(), 1);
    EXPECT_EQ(app.GetStrategyDoc(), nullptr) << "no file has that name";
    app.SetCommandLine("\"" + m_strategyPath + "\"");
    EXPECT_EQ(app.ProcessCommandLine(), 1);
    EXPECT_FALSE(app.IsBatchMode());
    ASSERT_NE(app.GetStrategyDoc(), nullptr);
    EXPECT_EQ(app.GetStrategyDoc()->GetPathName(), m_strategyPath);
    app.GetStrategyDoc()->OnCloseDocument();
    EXPECT_FALSE(ResultsExist());

    // Unquoted, the path ends at its blank and the rest is the command.
    EXPECT_EQ(RunLine(Path("My Plant.idb") + " /zz"), 0);
    EXPECT_EQ(Number(), 3);
    EXPECT_FALSE(ResultsExist());
}

TEST_F(BatchFixture, AChartOpensOnceWhateverOpensIt) {
    const auto powerups = [this] {
        std::vector<NxDocument*> found;
        for (NxDocument* document : app.GetChartTemplate()->GetDocuments())
            if (QFileInfo(QString::fromStdString(document->GetPathName())).fileName() == "Powerup.cht")
                found.push_back(document);
        return found;
    };
    // The command line's chart opens its strategy, which reopens the chart itself.
    app.SetCommandLine("\"" + Path("Powerup.cht") + "\"");
    EXPECT_EQ(app.ProcessCommandLine(), 1);
    ASSERT_NE(app.GetStrategyDoc(), nullptr);
    std::vector<NxDocument*> open = powerups();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(app.GetChartTemplate()->GetDocuments().size(), 1u);

    // Opened again, by name or by any spelling of its path: the same document.
    CStrategyDoc* strategy = app.GetStrategyDoc();
    EXPECT_EQ(strategy->OpenChart("Powerup", 1), open.front());
    EXPECT_EQ(strategy->OpenChart("Powerup", 0), open.front());
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("sub"));
    EXPECT_EQ(app.OpenDocumentFile(Path("sub/../Powerup.cht")), open.front());
    EXPECT_EQ(powerups(), open);

    // A chart whose folder holds no strategy opens nothing and ends the program.
    strategy->OnCloseDocument();
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("empty"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Path("Powerup.cht")),
                            QString::fromStdString(Path("empty/Powerup.cht"))));
    app.SetCommandLine(Path("empty/Powerup.cht"));
    EXPECT_EQ(app.ProcessCommandLine(), 0);
    EXPECT_EQ(app.GetStrategyDoc(), nullptr);
    EXPECT_TRUE(app.GetChartTemplate()->GetDocuments().empty());
    EXPECT_FALSE(app.IsBatchMode());
}

TEST_F(BatchFixture, AStrategyThatDoesNotOpenLeavesOnlyItsNumber) {
    EXPECT_EQ(RunLine("\"" + Path("Missing.idb") + "\" /cdf"), 0);
    EXPECT_EQ(Number(), 3);
    NxFileLock held;
    ASSERT_EQ(held.Open(Path("My Plant.lidb")), NxFileLock::none);
    EXPECT_EQ(Run("/cdf"), 0);
    EXPECT_EQ(Number(), 72);
    EXPECT_FALSE(ResultsExist());
}

// A watch window file is never taken for a strategy: alone on the command line it is refused
// with its name (no strategy is in Debug mode at start-up) and the program runs on; before a
// command it ends the batch run with the strategy's number.
TEST_F(BatchFixture, AWatchFileOnTheCommandLineIsRefusedByName) {
    WriteFile("Tanks.wth", "watch");
    app.SetCommandLine("\"" + Path("Tanks.wth") + "\"");
    EXPECT_EQ(app.ProcessCommandLine(), 1);
    EXPECT_EQ(app.GetStrategyDoc(), nullptr);
    ASSERT_FALSE(app.m_Messages.Texts().empty());
    EXPECT_EQ(app.m_Messages.Texts().back(),
              "The watch window file \"" + Path("Tanks.wth") +
                  "\" can be opened only while a strategy is open in Debug mode.");

    EXPECT_EQ(RunLine("\"" + Path("Tanks.wth") + "\" /cdf"), 0);
    EXPECT_EQ(Number(), 3);
    EXPECT_EQ(app.GetBatchMessage(),
              "Failed - \"" + Path("Tanks.wth") + "\" is a watch window file, not a strategy.");
    EXPECT_FALSE(ResultsExist());
}

TEST_F(BatchFixture, AnArgumentOnlyOnTheCommandLineIsNullAndInAFileEmpty) {
    Run("/AV");
    EXPECT_EQ(CommandLines(), (Lines{"Failed (Error 1), Add Variable, (null)", ""}));
    EXPECT_EQ(Number(), 1);

    WriteFile("commands.txt", "/av\r\n");
    Run("/F \"" + Path("commands.txt") + "\"");
    const Lines lines = ResultLines();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(Lines(lines.end() - 7, lines.end() - 2),
              (Lines{"Commands Filename: " + Path("commands.txt"), "Strategy Filename: " + m_strategyPath,
                     lines[lines.size() - 5], "", "Failed (Error 10), Add Variable, "}));
    EXPECT_EQ(lines[lines.size() - 5].rfind("Strategy Archive:  /", 0), 0u);
    EXPECT_EQ(Lines(lines.end() - 2, lines.end()), (Lines{"", ""}));
    EXPECT_EQ(Number(), 10);
}

TEST_F(BatchFixture, CommandFileLinesAndTheLastNumber) {
    struct Case {
        const char* name;
        std::string text;
        Lines results;
        int number;
    };
    const std::string longName(2046 - 4, 'x');
    const Case cases[] = {
        {"empty file", "", {}, 0},
        {"failed then good",
         "/zz\n/xml *\n",
         {"Failed (Error 1), Unrecognized command - /zz",
          "Succeeded, Success! - Outputted chart " + Path("Powerup.cht") + " as XML."},
         0},
        {"blank line is the empty command, empty lines skipped",
         "\n   \n",
         {"Failed (Error 1), Unrecognized command - "},
         1},
        {"CR LF and field 2 only",
         "/av  x\r\n/zz a b\r\n",
         {"Failed (Error 10), Add Variable, ", "Failed (Error 1), Unrecognized command - /zz"},
         1},
        {"a long line is two commands",
         "/av " + longName + "/yy rest\n",
         {"Failed (Error 11), Add Variable, " + longName, "Failed (Error 1), Unrecognized command - /yy"},
         1},
    };
    for (const Case& c : cases) {
        QFile::remove(QString::fromStdString(Path("Runa.Output.csv")));
        WriteFile("commands.txt", c.text);
        EXPECT_EQ(Run("/f " + Path("commands.txt")), 0) << c.name;
        EXPECT_EQ(Number(), c.number) << c.name;
        Lines expected = c.results;
        expected.insert(expected.end(), {"", ""});
        EXPECT_EQ(CommandLines(), expected) << c.name;
    }
}

TEST_F(BatchFixture, AMissingCommandFileEndsWithTwo) {
    Run("/f \"" + Path("none.txt") + "\"");
    EXPECT_EQ(Number(), 2);
    EXPECT_EQ(CommandLines(),
              (Lines{"Failed (2) - The command file \"" + Path("none.txt") + "\", could not be opened"}));
}

TEST_F(BatchFixture, DownloadFileWithoutAnEngine) {
    EXPECT_EQ(Run("/cdf"), 0);
    EXPECT_EQ(Number(), 4);
    EXPECT_EQ(CommandLines(), (Lines{"Failed (Error 4), Create Controller Download File",
                                     "\tNo controller in strategy", ""}));
}

TEST_F(BatchFixture, ChartDumpTakesFilesOfTheStrategyFolderOnly) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("Folder.cht"));
    struct Case {
        const char* name;
        std::string argument;
        Lines results;
        bool dumped;
    };
    const std::string dumped = "Succeeded, Success! - Outputted chart " + Path("Powerup.cht") + " as XML.";
    const Case cases[] = {
        {"no extension", "Powerup", {"Failed (Error 77), "}, false},
        {"leaves the folder", "../My%20Plant/Powerup.cht", {"Failed (Error 77), "}, false},
        {"parent", "..", {"Failed (Error 77), "}, false},
        {"every chart, not the folder", "*", {dumped}, true},
        {"list", "Nothing.cht, Powerup.cht", {dumped}, true},
    };
    for (const Case& c : cases) {
        QFile::remove(QString::fromStdString(Path("Powerup.xml")));
        QFile::remove(QString::fromStdString(Path("Runa.Output.csv")));
        Run("/XML " + c.argument);
        Lines expected = c.results;
        expected.push_back("");
        EXPECT_EQ(CommandLines(), expected) << c.name;
        EXPECT_EQ(QFile::exists(QString::fromStdString(Path("Powerup.xml"))), c.dumped) << c.name;
    }
}

TEST_F(BatchFixture, NothingModalWhenTheResultsFileOrTheArchiveFails) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("Runa.Output.csv"));
    EXPECT_EQ(Run("/zz"), 0);
    EXPECT_EQ(Number(), NxLumenApp::kBatchResultsFileFailed);
    ASSERT_TRUE(QDir(m_dir.path()).rmdir("Runa.Output.csv"));

    // A file where the archives folder should be: the archive fails, the command does not run.
    WriteFile("Archives", "");
    EXPECT_EQ(Run("/zz"), 0);
    EXPECT_EQ(Number(), NxLumenApp::kBatchArchiveFailed);
    const Lines lines = ResultLines();
    EXPECT_EQ(Lines(lines.end() - 2, lines.end()),
              (Lines{"Failed (Error 76), Unrecognized command - /zz", ""}));
}

} // namespace
