/*
 * Exercises a registry-like store that keeps typed values under backslash-separated keys in a text
 * file. Many of the tests write through one Settings object and read through another on the same
 * path, so that the result comes from the file and not from memory. The fixture gives each test
 * its own folder, where the file is absent until a save or WriteFile makes it. Fault scopes make a
 * chosen file step fail, and one test forks a child and kills it to check that a save is all or
 * nothing.
 */
#include "platform/settings/Settings.h"
#include "platform/system/NxFaultSim.h"

#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>

#include <algorithm>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using Status = Settings::Status;
using Type = Settings::Type;

constexpr const char* kStartup = "Software\\Velkor\\Zel Control\\Startup Parameters";

class SettingsTest : public ::testing::Test {
protected:
    // The fixture does not make the config folder, so a first write has to create the folder as
    // well as the file.
    QString FilePath() const { return m_dir.filePath("config/settings.ini"); }

    // Reads the raw bytes without text translation, so line ends and escapes compare exactly. A
    // function that returns a value cannot use the ASSERT macros; a failed open is recorded and
    // the test goes on with an empty text.
    std::string FileText() const {
        QFile file(FilePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().toStdString();
    }

    // Replaces the whole file with the given bytes, making the folder first. The file is closed
    // when the helper returns, so a Settings object built next finds the full text.
    void WriteFile(const std::string& text) const {
        QFile file(FilePath());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(FilePath()).absolutePath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    // Built anew for each test and removed with its content afterwards, so no settings pass from
    // one test to the next.
    QTemporaryDir m_dir;
};

TEST_F(SettingsTest, ValuesKeepTheirTypeAcrossReopen) {
    // The length is given because the second byte is zero and would end a plain C string after one
    // byte.
    const std::string bytes("\x01\x00\xff\x7f", 4);
    // Mixes characters that the file format uses itself, such as percent, equals, semicolon,
    // brackets and line ends, with a lone 0xE9, which is not valid UTF-8. The text must come back
    // byte for byte.
    const std::string oddText = "50% \"done\"\r\nC:\\x=1;[\xe9]\t";
    {
        // The writer is destroyed at the end of this block, so the values read below can come from
        // nowhere but the file.
        Settings settings(FilePath());
        ASSERT_TRUE(settings.WriteDword(kStartup, "Prompt For Save", 0xDEADBEEF));
        ASSERT_TRUE(settings.WriteString(kStartup, "Last Directory", oddText));
        ASSERT_TRUE(settings.WriteString(kStartup, "Empty", ""));
        ASSERT_TRUE(settings.WriteBinary("Software\\Velkor\\Zel Control\\General", "Window Position",
                                         bytes.data(), bytes.size()));
        // A null pointer with length zero stores a value that exists and is empty. The later
        // ReadBinary must succeed and also empty the vector, which still holds the four bytes of
        // the window position by then.
        ASSERT_TRUE(settings.WriteBinary(kStartup, "No Bytes", nullptr, 0));
        // The empty path stands for the root key, and an empty value name is accepted too.
        ASSERT_TRUE(settings.WriteString("", "", "root default"));
    }
    Settings reopened(FilePath());
    EXPECT_TRUE(reopened.LoadErrors().empty());
    EXPECT_EQ(reopened.GetDword(kStartup, "Prompt For Save", 0), 0xDEADBEEFu);
    EXPECT_EQ(reopened.GetString(kStartup, "Last Directory", "?"), oddText);
    EXPECT_EQ(reopened.GetString(kStartup, "Empty", "?"), "");
    std::vector<uint8_t> read;
    ASSERT_TRUE(reopened.ReadBinary("Software\\Velkor\\Zel Control\\General", "Window Position", &read));
    EXPECT_EQ(std::string(read.begin(), read.end()), bytes);
    ASSERT_TRUE(reopened.ReadBinary(kStartup, "No Bytes", &read));
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(reopened.GetString("", "", "?"), "root default");
}

TEST_F(SettingsTest, FileFormatIsReadableAndEscaped) {
    Settings settings(FilePath());
    ASSERT_TRUE(settings.WriteDword("Software\\Velkor", "Load Last Mode", 42));
    // The explicit length 6 counts the four characters of 100%, the line feed and the byte 0xB0.
    ASSERT_TRUE(settings.WriteString("Software\\Velkor", "a=b", std::string("100%\n\xb0", 6)));
    const uint8_t bytes[] = {0x0a, 0x00, 0xff};
    ASSERT_TRUE(settings.WriteBinary("Software\\Velkor\\[x]", "Block", bytes, sizeof bytes));
    // The parent key Software gets a section of its own although no call named it alone. The
    // number 42 becomes eight hex digits, 0000002a. An escape is a percent sign and two hex
    // digits: = in a value name turns into %3d, the percent sign into %25, the line feed into %0a
    // and 0xB0 into %b0. The brackets of the key [x] become %5b and %5d, so they cannot be taken
    // for those of the section line.
    EXPECT_EQ(FileText(), "; Zel Control settings\n"
                          "[Software]\n"
                          "[Software\\Velkor]\n"
                          "Load Last Mode=dword:0000002a\n"
                          "a%3db=sz:100%25%0a%b0\n"
                          "[Software\\Velkor\\%5bx%5d]\n"
                          "Block=hex:0a,00,ff\n");
}

TEST_F(SettingsTest, ReadingWithTheWrongTypeFails) {
    Settings settings(FilePath());
    // Four bytes are exactly the size of a dword, and the text stored below is a plain digit, so a
    // reader that went by size or converted between types would be caught.
    const uint8_t fourBytes[] = {1, 0, 0, 0};
    ASSERT_TRUE(settings.WriteDword("K", "dword", 1));
    ASSERT_TRUE(settings.WriteString("K", "text", "1"));
    ASSERT_TRUE(settings.WriteBinary("K", "binary", fourBytes, 4));

    struct Case {
        const char* name;
        Type stored;
    };
    // Each value goes through all three typed readers, and just the reader of its stored type may
    // succeed.
    for (Case c : {Case{"dword", Type::dword}, Case{"text", Type::string}, Case{"binary", Type::binary}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(settings.ValueType("K", c.name), c.stored);
        Status why = Status::ok;
        uint32_t number = 77;
        EXPECT_EQ(settings.ReadDword("K", c.name, &number, &why), c.stored == Type::dword);
        if (c.stored != Type::dword) {
            EXPECT_EQ(why, Status::wrongType);
            EXPECT_EQ(number, 77u) << "a failed read leaves the out value alone";
            // The default answers for a value of another type as it does for a missing one.
            EXPECT_EQ(settings.GetDword("K", c.name, 5), 5u);
        }
        std::string text = "unchanged";
        EXPECT_EQ(settings.ReadString("K", c.name, &text, &why), c.stored == Type::string);
        if (c.stored != Type::string) {
            EXPECT_EQ(why, Status::wrongType);
            EXPECT_EQ(text, "unchanged");
        }
        std::vector<uint8_t> block;
        EXPECT_EQ(settings.ReadBinary("K", c.name, &block, &why), c.stored == Type::binary);
        if (c.stored != Type::binary) {
            EXPECT_EQ(why, Status::wrongType);
        }
    }
}

TEST_F(SettingsTest, MissingKeysAndValuesGiveTheirStatus) {
    Settings settings(FilePath());
    ASSERT_TRUE(settings.WriteDword("A\\B", "x", 1));
    struct Case {
        const char* key;
        const char* name;
        Status expected;
    };
    // The rows tell a missing key from a missing value and both from a malformed path: two
    // backslashes in a row leave an empty name, which is badName. Other case, and one backslash at
    // either end of the path, still find the value.
    for (Case c : {Case{"A\\C", "x", Status::keyNotFound}, Case{"A\\B", "y", Status::valueNotFound},
                   Case{"A\\\\B", "x", Status::badName}, Case{"a\\b", "X", Status::ok},
                   Case{"\\A\\B\\", "x", Status::ok}}) {
        SCOPED_TRACE(std::string(c.key) + " / " + c.name);
        // No row expects fileError, so a call that leaves the status unset is noticed, on success
        // as well.
        Status why = Status::fileError;
        uint32_t value = 0;
        EXPECT_EQ(settings.ReadDword(c.key, c.name, &value, &why), c.expected == Status::ok);
        EXPECT_EQ(why, c.expected);
        EXPECT_EQ(settings.GetDword(c.key, c.name, 9), c.expected == Status::ok ? 1u : 9u);
    }
}

TEST_F(SettingsTest, KeysAndNamesMatchWithoutRegardToCase) {
    Settings settings(FilePath());
    ASSERT_TRUE(settings.WriteDword("Software\\Velkor", "Value", 1));
    // Matches the key and value made above, so it replaces the number and adds no second entry.
    // The enumerations below still give Software, Velkor and Value: the spelling of the first
    // write stays.
    ASSERT_TRUE(settings.WriteDword("SOFTWARE\\velkor", "VALUE", 2));
    ASSERT_TRUE(settings.WriteDword("software\\VELKOR\\Sub", "v", 3));

    EXPECT_EQ(settings.EnumerateSubkeys(""), std::vector<std::string>{"Software"});
    EXPECT_EQ(settings.EnumerateSubkeys("software"), std::vector<std::string>{"Velkor"});
    EXPECT_EQ(settings.EnumerateSubkeys("SOFTWARE\\VELKOR"), std::vector<std::string>{"Sub"});
    EXPECT_EQ(settings.EnumerateValues("software\\velkor"), std::vector<std::string>{"Value"});
    EXPECT_EQ(settings.GetDword("Software\\Velkor", "value", 0), 2u);
}

TEST_F(SettingsTest, EnumerationListsDirectChildrenOnly) {
    Settings settings(FilePath());
    // R\A\deep is created without R\A, which must then exist as its parent. R2 and Rx begin with
    // the same letter as R but are no children of it, so a listing by bare text prefix would show
    // them wrongly.
    for (const char* key : {"R\\b", "R\\A\\deep", "R\\c", "R2", "Rx\\y"})
        ASSERT_TRUE(settings.CreateKey(key));
    ASSERT_TRUE(settings.WriteDword("R", "second", 2));
    ASSERT_TRUE(settings.WriteDword("R", "first", 1));
    // Subkeys come back sorted, not in the order b, A, c of their creation, while values keep the
    // order in which they were written.
    EXPECT_EQ(settings.EnumerateSubkeys("R"), (std::vector<std::string>{"A", "b", "c"}));
    EXPECT_EQ(settings.EnumerateValues("R"), (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(settings.EnumerateSubkeys("Missing").empty());
}

TEST_F(SettingsTest, DeleteKeyRemovesTheWholeSubtreeOnly) {
    Settings settings(FilePath());
    ASSERT_TRUE(settings.WriteDword("Top\\Documents\\Old", "v", 1));
    ASSERT_TRUE(settings.WriteDword("Top\\Documents", "Subroutine Count", 3));
    // Shares its leading text with the key to be deleted. Matching the subtree without the
    // separating backslash would remove this key too.
    ASSERT_TRUE(settings.WriteDword("Top\\Documents2", "keep", 1));

    ASSERT_TRUE(settings.DeleteKey("top\\documents"));
    EXPECT_FALSE(settings.OpenKey("Top\\Documents"));
    EXPECT_FALSE(settings.OpenKey("Top\\Documents\\Old"));
    EXPECT_EQ(settings.GetDword("Top\\Documents2", "keep", 0), 1u);

    Status why = Status::ok;
    EXPECT_FALSE(settings.DeleteKey("Top\\Documents", &why));
    EXPECT_EQ(why, Status::keyNotFound);
    // The root cannot be deleted; the empty path is refused as a bad name and not reported as
    // missing.
    EXPECT_FALSE(settings.DeleteKey("", &why));
    EXPECT_EQ(why, Status::badName);
    // A new object on the same path shows that the deletion reached the file.
    EXPECT_EQ(Settings(FilePath()).EnumerateSubkeys("Top"), std::vector<std::string>{"Documents2"});
}

TEST_F(SettingsTest, DeleteValue) {
    Settings settings(FilePath());
    ASSERT_TRUE(settings.WriteDword("K", "a", 1));
    ASSERT_TRUE(settings.WriteDword("K", "b", 2));
    // Deletion ignores case in key and name, as reading does.
    EXPECT_TRUE(settings.DeleteValue("k", "A"));
    Status why = Status::ok;
    EXPECT_FALSE(settings.DeleteValue("K", "a", &why));
    EXPECT_EQ(why, Status::valueNotFound);
    EXPECT_EQ(Settings(FilePath()).EnumerateValues("K"), std::vector<std::string>{"b"});
}

TEST_F(SettingsTest, BadLinesAreReportedSkippedAndKeptAside) {
    WriteFile("; comment\r\n"
              "[Good]\r\n"
              "n=dword:00000010\r\n"
              "short=dword:1\r\n"
              "what=float:1.0\r\n"
              "esc=sz:%4\r\n"
              "bytes=hex:0a,\r\n"
              "noequals\r\n"
              "n=dword:00000011\r\n"
              "[Bad\r\n"
              "lost=sz:under the bad section\r\n"
              "[good]\r\n"
              "after=sz:still read\r\n");
    Settings settings(FilePath());
    // The first of two values with one name wins: 0x10 stays and the later 0x11 is reported.
    EXPECT_EQ(settings.GetDword("Good", "n", 0), 0x10u);
    EXPECT_EQ(settings.GetString("Good", "after", ""), "still read");
    const std::vector<std::string> errors = settings.LoadErrors();
    ASSERT_EQ(errors.size(), 8u);
    EXPECT_EQ(errors.front().rfind("line 4:", 0), 0u) << errors.front();
    EXPECT_EQ(errors.back().rfind("line 11:", 0), 0u) << errors.back();
    // The broken section creates no key, and the value below it is dropped; it falls neither into
    // Good nor into the root.
    EXPECT_EQ(settings.EnumerateSubkeys(""), std::vector<std::string>{"Good"});
    EXPECT_EQ(settings.EnumerateValues(""), std::vector<std::string>{});

    // This write replaces a file that had bad lines, and a file with .bad added to its name must
    // then exist. The error list is emptied, and the new file loads without errors.
    ASSERT_TRUE(settings.WriteDword("Good", "m", 1));
    EXPECT_TRUE(QFile::exists(FilePath() + ".bad"));
    EXPECT_TRUE(settings.LoadErrors().empty());
    EXPECT_TRUE(Settings(FilePath()).LoadErrors().empty());
}

TEST_F(SettingsTest, ChangesByAnotherInstanceAreSeen) {
    Settings first(FilePath());
    // Both objects are built before the file exists, so what either sees later must come from
    // looking at the file again.
    Settings second(FilePath());
    ASSERT_TRUE(first.WriteDword("K", "a", 1));
    EXPECT_EQ(second.GetDword("K", "a", 0), 1u);
    ASSERT_TRUE(second.WriteDword("K", "b", 2));
    // The first object has not yet read b. Saving its older state as it stands would lose that
    // value, so a write has to take in the other object's change first.
    ASSERT_TRUE(first.WriteDword("K", "c", 3));
    Settings third(FilePath());
    EXPECT_EQ(third.EnumerateValues("K"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SettingsTest, FailedWriteChangesNothing) {
    // A regular file where the settings folder should be makes every write fail.
    const QString blocker = m_dir.filePath("blocker");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Settings settings(blocker + "/settings.ini");
    Status why = Status::ok;
    EXPECT_FALSE(settings.WriteDword("K", "a", 2, &why));
    EXPECT_EQ(why, Status::fileError);
    EXPECT_FALSE(settings.CreateKey("New", &why));
    EXPECT_EQ(why, Status::fileError);
    // The key that could not be saved is taken back from memory too, so the object does not show
    // what the file lacks.
    EXPECT_FALSE(settings.OpenKey("K"));
    EXPECT_FALSE(settings.OpenKey("New"));
}

TEST_F(SettingsTest, UnreadableFileIsNeverOverwritten) {
    WriteFile("[K]\na=dword:00000001\n");
    {
        // The function is asked at file steps and answers true for those that must fail; it
        // applies until the scope ends.
        NxFaultScope unreadable([](NxFault step, const QString&) { return step == NxFault::fileRead; });
        Settings settings(FilePath());
        EXPECT_EQ(settings.LoadErrors().size(), 1u);
        Status why = Status::ok;
        // A file that exists but cannot be read must not count as empty. Otherwise this write
        // would replace it with b alone and lose a.
        EXPECT_FALSE(settings.WriteDword("K", "b", 2, &why));
        EXPECT_EQ(why, Status::fileError);
    }
    EXPECT_EQ(Settings(FilePath()).GetDword("K", "a", 0), 1u);
}

// A save that fails at any step changes neither the file nor the values, leaves no temporary
// beside the file, and the next write succeeds.
TEST_F(SettingsTest, FailedSaveKeepsTheFileAndTheValues) {
    const struct {
        const char* what;
        NxFault fault;
    } rows[] = {
        {"create", NxFault::fileCreate},
        {"write", NxFault::fileWrite},
        {"commit", NxFault::fileCommit},
    };
    for (const auto& row : rows) {
        // Sets the file back for each row, since the row before ended by saving 3.
        WriteFile("[K]\na=dword:00000001\n");
        Settings settings(FilePath());
        {
            // The fault ends with this block, so the reads and the second write below meet a
            // working file system.
            NxFaultScope fault([&row](NxFault step, const QString&) { return step == row.fault; });
            Status why = Status::ok;
            EXPECT_FALSE(settings.WriteDword("K", "a", 2, &why)) << row.what;
            EXPECT_EQ(why, Status::fileError) << row.what;
        }
        EXPECT_EQ(settings.GetDword("K", "a", 0), 1u) << row.what;
        EXPECT_EQ(FileText(), "[K]\na=dword:00000001\n") << row.what;
        // Hidden files are listed as well, so a temporary whose name begins with a dot would show.
        EXPECT_EQ(QFileInfo(FilePath()).dir().entryList(QDir::Files | QDir::Hidden),
                  QStringList{"settings.ini"})
            << row.what;
        EXPECT_TRUE(settings.WriteDword("K", "a", 3)) << row.what;
        EXPECT_EQ(Settings(FilePath()).GetDword("K", "a", 0), 3u) << row.what;
    }
}

// The writes of a batch reach the file once, when the outermost batch closes; until then the
// file and other readers of it keep the last save.
TEST_F(SettingsTest, BatchSavesOnceWhenTheOutermostCloses) {
    Settings settings(FilePath());
    ASSERT_TRUE(settings.WriteDword("K", "before", 1));
    // Kept to compare the file byte for byte while the batch is open.
    const std::string saved = FileText();
    {
        const Settings::Batch outer(settings);
        {
            const Settings::Batch inner(settings);
            ASSERT_TRUE(settings.WriteDword("K", "a", 2));
            ASSERT_TRUE(settings.WriteString("K\\Sub", "b", "text"));
            ASSERT_TRUE(settings.DeleteValue("K", "before"));
        }
        // Closing the inner batch saves nothing. The writes are visible through this object, but
        // the file still has its old text.
        EXPECT_EQ(settings.GetDword("K", "a", 0), 2u);
        EXPECT_EQ(FileText(), saved);
        EXPECT_EQ(Settings(FilePath()).GetDword("K", "before", 0), 1u);
    }
    Settings reopened(FilePath());
    EXPECT_EQ(reopened.GetDword("K", "a", 0), 2u);
    EXPECT_EQ(reopened.GetString("K\\Sub", "b", ""), "text");
    EXPECT_FALSE(reopened.ReadValue("K", "before", nullptr));
}

// A batch whose save failed stays in memory and is saved by the next save.
TEST_F(SettingsTest, FailedBatchSaveIsSavedLater) {
    Settings settings(FilePath());
    {
        // Declared before the batch, hence destroyed after it: the save made as the batch closes
        // still meets the fault. In the other order it would succeed and the test would prove
        // nothing.
        NxFaultScope fault([](NxFault step, const QString&) { return step == NxFault::fileCommit; });
        const Settings::Batch batch(settings);
        ASSERT_TRUE(settings.WriteDword("K", "a", 5));
    }
    EXPECT_FALSE(QFile::exists(FilePath()));
    EXPECT_EQ(settings.GetDword("K", "a", 0), 5u);
    // No value is written in between, so the object must remember by itself that it has unsaved
    // changes.
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(Settings(FilePath()).GetDword("K", "a", 0), 5u);
}

// A process killed at any point leaves the settings of its last closed batch whole: every value
// of one batch, none of a later one.
TEST_F(SettingsTest, KilledProcessLeavesTheLastSavedBatchWhole) {
    constexpr uint32_t kBatches = 80;
    constexpr int kValues = 40;
    const struct {
        const char* what;
        // The child is killed once it reported this batch saved (it goes on writing meanwhile);
        // past the last batch it reports that it stopped inside an open one.
        uint32_t killAfter;
    } cases[] = {
        {"killed among the saves", 20},
        {"killed inside an open batch after the last save", kBatches + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The second case must not find the values that the first one left.
        QFile::remove(FilePath());
        const std::string path = FilePath().toStdString();
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child does not leave this block: it writes until it is killed, or ends itself when a
        // report fails. It must not run on into the checks meant for the parent.
        if (child == 0) {
            close(pipeEnds[0]);
            Settings settings(QString::fromStdString(path));
            auto report = [&](uint32_t batchNumber) {
                // _exit skips the exit handlers and buffered output that the child copied from the
                // parent.
                if (write(pipeEnds[1], &batchNumber, sizeof batchNumber) != sizeof batchNumber)
                    _exit(1);
            };
            for (uint32_t batchNumber = 1;; ++batchNumber) {
                {
                    const Settings::Batch batch(settings);
                    for (int i = 0; i < kValues; ++i) {
                        settings.WriteDword("Software\\Batches", "value " + std::to_string(i), batchNumber);
                        // Batch 81 is the first past the limit. It sets values 0 to 20, reports 81
                        // and waits with the batch open, so those 21 writes must not be found in
                        // the file.
                        if (batchNumber > kBatches && i == kValues / 2) {
                            report(batchNumber);
                            while (true)
                                pause();
                        }
                    }
                }
                // Sent after the batch has closed, so receiving a number means that this batch was
                // already saved.
                report(batchNumber);
            }
        }
        // Without this the parent would hold the pipe open itself, and its read would block for
        // ever if the child died early.
        close(pipeEnds[1]);
        uint32_t reported = 0;
        while (reported < c.killAfter && read(pipeEnds[0], &reported, sizeof reported) == sizeof reported) {
        }
        close(pipeEnds[0]);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Checked after the kill and the wait, so a failure here leaves no child running.
        ASSERT_EQ(reported, c.killAfter);

        Settings after(FilePath());
        EXPECT_TRUE(after.LoadErrors().empty());
        const std::vector<std::string> names = after.EnumerateValues("Software\\Batches");
        ASSERT_EQ(names.size(), static_cast<size_t>(kValues));
        const uint32_t batchNumber = after.GetDword("Software\\Batches", "value 0", 0);
        // In the first case the child may have saved more batches before the kill, so 20 to 80 is
        // accepted. In the second, min(81, 80) and the upper limit leave exactly 80.
        EXPECT_GE(batchNumber, std::min(c.killAfter, kBatches));
        EXPECT_LE(batchNumber, kBatches);
        for (const std::string& name : names)
            EXPECT_EQ(after.GetDword("Software\\Batches", name, 0), batchNumber) << name;
    }
}

TEST(SettingsMemoryTest, WithoutAFileEverythingStaysInMemory) {
    // Without a path, writes succeed and read back with the same disregard of case, though there
    // is no file to save to.
    Settings settings;
    EXPECT_TRUE(settings.FilePath().isEmpty());
    ASSERT_TRUE(settings.WriteString("A\\B", "n", "v"));
    EXPECT_EQ(settings.GetString("a\\b", "N", ""), "v");
    EXPECT_TRUE(Settings::DefaultFilePath().endsWith("/zelcontrol/settings.ini"));
}

} // namespace

namespace {

// Joins depth copies of the segment with backslashes: depth 3 gives k\k\k, and depth 0 an empty
// path.
std::string KeyPath(size_t depth, const std::string& segment = "k") {
    std::string path;
    for (size_t i = 0; i < depth; ++i)
        path += (i ? "\\" : "") + segment;
    return path;
}

} // namespace

// Key paths keep the registry's limits (a name of 255 bytes, 512 levels), from a file and
// through the calls alike.
TEST_F(SettingsTest, KeyPathsKeepTheRegistrysLimits) {
    // The limit of 255 bytes is for one name, not for the path: Software and a name of 255 bytes
    // together are longer and still valid.
    const struct {
        const char* what;
        std::string path;
        bool valid;
    } cases[] = {
        {"512 levels", KeyPath(Settings::kMaxKeyDepth), true},
        {"513 levels", KeyPath(Settings::kMaxKeyDepth + 1), false},
        {"a name of 255 bytes", "Software\\" + std::string(255, 'n'), true},
        {"a name of 256 bytes", "Software\\" + std::string(256, 'n'), false},
        {"20000 levels", KeyPath(20000, "a"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("[" + c.path + "]\nv=dword:00000007\n");
        Settings settings(FilePath());
        EXPECT_EQ(settings.LoadErrors().empty(), c.valid);
        // A section whose path breaks a limit is reported and its value is not stored, so the
        // default 0 comes back.
        EXPECT_EQ(settings.GetDword(c.path, "v", 0), c.valid ? 7u : 0u);

        Settings::Status why = Settings::Status::ok;
        // Has no file, so the outcome of the write depends on the path alone.
        Settings fresh;
        EXPECT_EQ(fresh.WriteDword(c.path, "v", 7, &why), c.valid);
        EXPECT_EQ(why, c.valid ? Status::ok : Status::badName);
    }
}

// A file of many values in one key (each checked against the others for a repeated name) and
// many keys loads whole; SettingsBench measures that its time grows in proportion to its size.
TEST_F(SettingsTest, LargeFilesLoadWhole) {
    constexpr int kValues = 200000;
    std::string text = "[Software\\Velkor\\Many]\n";
    for (int i = 0; i < kValues; ++i)
        text += "value " + std::to_string(i) + "=dword:00000001\n";
    text += "VALUE 17=dword:00000002\n"; // a repeated name, found without regard to case
    // Adds 20000 sections. Each names only its deepest key, so k0 to k19999 come into being as
    // parents.
    for (int i = 0; i < kValues / 10; ++i)
        text += "[Software\\Velkor\\Keys\\k" + std::to_string(i) + "\\deeper]\nv=sz:x\n";
    WriteFile(text);

    Settings settings(FilePath());
    // The repeated name is the one error. The first value stays 1 and the count stays 200000.
    ASSERT_EQ(settings.LoadErrors().size(), 1u);
    EXPECT_NE(settings.LoadErrors().front().find("VALUE 17"), std::string::npos);
    EXPECT_EQ(settings.EnumerateValues("Software\\Velkor\\Many").size(), static_cast<size_t>(kValues));
    EXPECT_EQ(settings.GetDword("Software\\Velkor\\Many", "value 17", 0), 1u);
    EXPECT_EQ(settings.EnumerateSubkeys("Software\\Velkor\\Keys").size(), static_cast<size_t>(kValues / 10));
    EXPECT_EQ(settings.GetString("software\\velkor\\keys\\K1999\\DEEPER", "v", ""), "x");
}
