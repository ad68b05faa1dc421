#include "platform/system/NxFaultSim.h"
#include "platform/text/NxTextFileReader.h"
#include "platform/text/NxTextFileWriter.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdlib>
#include <string>

namespace {

std::string ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

void WriteBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

} // namespace

TEST(NxTextFileWriter, EveryLineFeedBecomesCrLf) {
    std::string disk;
    NxTextFileWriter writer(&disk);
    EXPECT_TRUE(writer.Write("line1\nline2\r\n\n"));
    EXPECT_TRUE(writer.WriteFormat("%d FVAR ^%s\n", 1073741824, "Flag"));
    EXPECT_TRUE(writer.WriteFormat("%#2.8g ^%s @!\n", 1.5, "Flag"));
    EXPECT_TRUE(writer.Close());
    // A "\r\n" in the text becomes "\r\r\n", exactly as a text-mode stream writes it.
    EXPECT_EQ(disk, "line1\r\nline2\r\r\n\r\n"
                    "1073741824 FVAR ^Flag\r\n"
                    "1.5000000 ^Flag @!\r\n");
}

TEST(NxTextFileWriter, FileAppearsOnlyOnClose) {
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.per");
    NxTextFileWriter writer;
    ASSERT_TRUE(writer.Open(path)) << writer.GetErrorText().toStdString();
    EXPECT_TRUE(writer.Write("T1\nT2\n"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(ReadBytes(path), "T1\r\nT2\r\n");
    EXPECT_FALSE(writer.Write("late")); // closed: refused, not lost silently
    EXPECT_TRUE(writer.HasError());
}

TEST(NxTextFileWriter, UnclosedWriterLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    WriteBytes(path, "old\r\n");
    {
        NxTextFileWriter writer;
        ASSERT_TRUE(writer.Open(path));
        writer.Write("new text that never completes\n");
    }
    EXPECT_EQ(ReadBytes(path), "old\r\n");
}

TEST(NxTextFileWriter, AppendAddsToTheFileAndBackslashesSeparateFolders) {
    QTemporaryDir dir;
    const QString path = dir.filePath("sub/batch.log");
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    WriteBytes(path, "run 1\r\n");
    NxTextFileWriter writer;
    ASSERT_TRUE(writer.Open(dir.path() + "\\sub\\batch.log", NxTextFileWriter::Append));
    writer.Write("run 2\n");
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(ReadBytes(path), "run 1\r\nrun 2\r\n");

    NxTextFileWriter fresh;
    ASSERT_TRUE(fresh.Open(dir.filePath("new.log"), NxTextFileWriter::Append));
    fresh.Write("first\n");
    EXPECT_TRUE(fresh.Close());
    EXPECT_EQ(ReadBytes(dir.filePath("new.log")), "first\r\n");
}

// Writes are gathered and reach the file in blocks; a file much larger than a block comes out
// whole and in order.
TEST(NxTextFileWriter, LargeFileComesOutWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("large.crn");
    std::string expected;
    NxTextFileWriter writer;
    ASSERT_TRUE(writer.Open(path));
    for (int line = 0; line < 40000; ++line) {
        ASSERT_TRUE(writer.WriteFormat("%d IVAR ^v%d\n", line, line));
        expected += std::to_string(line) + " IVAR ^v" + std::to_string(line) + "\r\n";
    }
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST(NxTextFileWriter, FailureIsReported) {
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/folder/out.csv");
    NxTextFileWriter writer;
    EXPECT_FALSE(writer.Open(path));
    EXPECT_TRUE(writer.GetErrorText().contains("out.csv"));
    EXPECT_FALSE(writer.Write("x\n"));
    EXPECT_FALSE(writer.Close());
}

// A writer that fails at any step reports it with the file's name and leaves the file it would
// have replaced (or appended to) as it was, with no temporary beside it.
TEST(NxTextFileWriter, FailedStepLeavesTheOldFile) {
    const struct {
        const char* what;
        NxFault fault;
        NxTextFileWriter::OpenMode mode;
    } rows[] = {
        {"create", NxFault::fileCreate, NxTextFileWriter::Replace},
        {"write", NxFault::fileWrite, NxTextFileWriter::Replace},
        {"commit", NxFault::fileCommit, NxTextFileWriter::Replace},
        {"read of the file appended to", NxFault::fileRead, NxTextFileWriter::Append},
        {"write of the file appended to", NxFault::fileWrite, NxTextFileWriter::Append},
        {"commit of the file appended to", NxFault::fileCommit, NxTextFileWriter::Append},
    };
    for (const auto& row : rows) {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.log");
        WriteBytes(path, "old\r\n");
        NxFaultScope fault([&row](NxFault step, const QString&) { return step == row.fault; });
        NxTextFileWriter writer;
        if (writer.Open(path, row.mode))
            writer.Write("new\n");
        EXPECT_FALSE(writer.Close()) << row.what;
        EXPECT_TRUE(writer.GetErrorText().contains("out.log"))
            << row.what << ": " << writer.GetErrorText().toStdString();
        EXPECT_EQ(ReadBytes(path), "old\r\n") << row.what;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.log"}) << row.what;
    }
}

// A build's intermediate file is laid out in memory and written under its own name by Close:
// the old file stays until then, and no temporary ever sits beside it.
TEST(NxTextFileWriter, AnIntermediateFileIsWrittenWholeOnClose) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Plant.crn");
    WriteBytes(path, "old\r\n");
    std::string expected;
    NxTextFileWriter writer;
    ASSERT_TRUE(writer.Open(path, NxTextFileWriter::Intermediate)) << writer.GetErrorText().toStdString();
    for (int line = 0; line < 40000; ++line) {
        ASSERT_TRUE(writer.WriteFormat("%d IVAR ^v%d\n", line, line));
        expected += std::to_string(line) + " IVAR ^v" + std::to_string(line) + "\r\n";
    }
    EXPECT_EQ(ReadBytes(path), "old\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Plant.crn"});
    ASSERT_TRUE(writer.Close()) << writer.GetErrorText().toStdString();
    EXPECT_EQ(ReadBytes(path), expected);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Plant.crn"});
}

// A build writes its intermediate files one after another, a large one before small ones and
// sometimes two at once: each file holds exactly its own text, its line ends mapped wherever
// they fall (first, last, doubled, after a CR, across the writer's 64 KB blocks).
TEST(NxTextFileWriter, IntermediateFilesWrittenInTurnHoldOnlyTheirOwnText) {
    std::string large;
    for (int line = 0; large.size() < 300000; ++line)
        large += std::to_string(line) + (line % 7 == 0 ? " \r\n" : line % 5 == 0 ? "\n\n" : " PUMP\n");
    auto onDisk = [](const std::string& text) {
        std::string mapped;
        for (char c : text)
            mapped += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return mapped;
    };
    const std::string pieces[] = {
        large, "\nfirst", "last\n", "no line end", "", "x\n", large.substr(0, 70000)};
    QTemporaryDir dir;
    int number = 0;
    for (const std::string& text : pieces) {
        const QString path = dir.filePath(QStringLiteral("f%1.ccd").arg(number++));
        NxTextFileWriter writer;
        ASSERT_TRUE(writer.Open(path, NxTextFileWriter::Intermediate));
        // Two pieces: a line end may fall on the seam.
        writer.Write(std::string_view(text).substr(0, text.size() / 2));
        writer.Write(std::string_view(text).substr(text.size() / 2));
        ASSERT_TRUE(writer.Close()) << writer.GetErrorText().toStdString();
        EXPECT_EQ(ReadBytes(path), onDisk(text)) << "file " << number - 1;
    }
    // Two open at once, the first opened closing last.
    NxTextFileWriter outer, inner;
    ASSERT_TRUE(outer.Open(dir.filePath("outer.crn"), NxTextFileWriter::Intermediate));
    ASSERT_TRUE(inner.Open(dir.filePath("inner.crn"), NxTextFileWriter::Intermediate));
    outer.Write(large);
    inner.Write("inner\n");
    ASSERT_TRUE(inner.Close());
    ASSERT_TRUE(outer.Close());
    EXPECT_EQ(ReadBytes(dir.filePath("inner.crn")), "inner\r\n");
    EXPECT_EQ(ReadBytes(dir.filePath("outer.crn")), onDisk(large));
}

// A build writes its intermediate files again and again, mostly with the same text: whatever
// the file held, afterwards it holds exactly the new text and carries the time of this write
// (later builds compare that time with their sources').
TEST(NxTextFileWriter, AnIntermediateFileHoldsTheNewTextWithAFreshTimeWhateverItHeld) {
    const struct {
        const char* what;
        size_t filler; // this many 'x' begin both texts
        const char* old;
        const char* text; // as written; on disk with CR LF
    } rows[] = {
        {"the same text", 0, "PUMP\r\n1 2 +\r\n", "PUMP\n1 2 +\n"},
        {"same size, one byte differs", 0, "PUMP\r\n1 2 +\r\n", "PUMP\n1 3 +\n"},
        {"the text cut short", 0, "PUMP\r\n1 2", "PUMP\n1 2 +\n"},
        {"the text and more", 0, "PUMP\r\n1 2 +\r\n\r\n", "PUMP\n1 2 +\n"},
        {"an empty file", 0, "", "PUMP\n"},
        {"to become empty", 0, "PUMP\r\n", ""},
        {"a large file, last byte differs", 200000, "a", "b"},
        {"a large file unchanged", 200000, "", ""},
    };
    const QDateTime longAgo(QDate(2001, 2, 3), QTime(4, 5, 6));
    for (const auto& row : rows) {
        QTemporaryDir dir;
        const QString path = dir.filePath("Plant.ccd");
        const std::string filler(row.filler, 'x');
        WriteBytes(path, filler + row.old);
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::ReadWrite));
            ASSERT_TRUE(old.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }
        const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
        NxTextFileWriter writer;
        ASSERT_TRUE(writer.Open(path, NxTextFileWriter::Intermediate)) << row.what;
        writer.Write(filler + row.text);
        ASSERT_TRUE(writer.Close()) << row.what << ": " << writer.GetErrorText().toStdString();
        std::string expected = filler;
        for (char c : std::string_view(row.text))
            expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
        EXPECT_EQ(ReadBytes(path), expected) << row.what;
        EXPECT_GE(QFileInfo(path).lastModified(), before) << row.what;
    }
}

// A failed intermediate file is reported by name. Before Close the old file stays as it was; a
// write that fails inside Close leaves no file at all rather than a part of one.
TEST(NxTextFileWriter, AFailedIntermediateFileIsReportedAndLeavesNoPart) {
    const struct {
        const char* what;
        NxFault fault;
        const char* folder;
        const char* left;
    } rows[] = {
        {"create", NxFault::fileCreate, "", "old\r\n"},
        {"missing folder", NxFault::fileRead, "missing/", "<missing>"},
        {"write", NxFault::fileWrite, "", "<missing>"},
    };
    for (const auto& row : rows) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(row.folder) + "Plant.ccd");
        WriteBytes(dir.filePath("Plant.ccd"), "old\r\n");
        NxFaultScope fault([&row](NxFault step, const QString&) { return step == row.fault; });
        NxTextFileWriter writer;
        if (writer.Open(path, NxTextFileWriter::Intermediate))
            writer.Write("new\n");
        EXPECT_FALSE(writer.Close()) << row.what;
        EXPECT_TRUE(writer.GetErrorText().contains("Plant.ccd"))
            << row.what << ": " << writer.GetErrorText().toStdString();
        EXPECT_EQ(ReadBytes(path), row.left) << row.what;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("Plant.per");
    WriteBytes(path, "old\r\n");
    {
        NxTextFileWriter unclosed;
        ASSERT_TRUE(unclosed.Open(path, NxTextFileWriter::Intermediate));
        unclosed.Write("new\n");
    }
    EXPECT_EQ(ReadBytes(path), "old\r\n");
}

TEST(NxTextFileReader, MapsCrLfToLfOnly) {
    NxTextFileReader reader(std::string("a\r\nb\rc\r\r\n\r\n"));
    EXPECT_EQ(reader.GetContent(), "a\nb\rc\r\n\n");
}

TEST(NxTextFileReader, ReadLineHasFgetsSemantics) {
    NxTextFileReader reader(std::string("abcdef\r\nxy"));
    struct Step {
        int maxChars;
        bool result;
        const char* line;
        int lineAfter;
    } steps[] = {
        {4, true, "abc", 1},  {5, true, "def\n", 2}, {1, false, "", 2},
        {100, true, "xy", 2}, {100, false, "", 2},
    };
    std::string line = "junk";
    for (const Step& s : steps) {
        EXPECT_EQ(reader.ReadLine(line, s.maxChars), s.result) << s.line;
        EXPECT_EQ(line, s.line);
        EXPECT_EQ(reader.GetLineNumber(), s.lineAfter) << s.line;
    }
}

TEST(NxTextFileReader, ScansAFileHeaderLikeFscanf) {
    // A checked counted file: the check word, the column count, the names, the record count.
    NxTextFileReader reader(std::string("1A2B3C4D\r\n3\r\nName  Address\tTypeCodeLong\r\n  2\r\nrest"));
    uint32_t check = 0;
    int32_t columns = 0;
    ASSERT_TRUE(reader.ScanHex(check));
    EXPECT_EQ(check, 0x1A2B3C4Du);
    ASSERT_TRUE(reader.ScanInt(columns));
    EXPECT_EQ(columns, 3);
    std::string word;
    const char* expected[] = {"Name", "Address", "TypeCode", "Long"}; // at most 8 characters a word
    for (const char* e : expected) {
        ASSERT_TRUE(reader.ScanWord(word, 8));
        EXPECT_EQ(word, e);
    }
    int32_t count = 0;
    ASSERT_TRUE(reader.ScanInt(count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(reader.GetLineNumber(), 4);
    EXPECT_FALSE(reader.ScanInt(count)); // "rest" holds no digit
    EXPECT_EQ(count, 2);
    ASSERT_TRUE(reader.ScanWord(word, 79));
    EXPECT_EQ(word, "rest");
    EXPECT_FALSE(reader.ScanWord(word, 79));
    EXPECT_FALSE(reader.ScanHex(check));
    EXPECT_TRUE(reader.AtEnd());
}

TEST(NxTextFileReader, GetCharAndUngetChar) {
    NxTextFileReader reader(std::string("a\r\n\xFF"));
    EXPECT_EQ(reader.GetChar(), 'a');
    EXPECT_EQ(reader.GetChar(), '\n');
    EXPECT_EQ(reader.GetLineNumber(), 2);
    reader.UngetChar();
    EXPECT_EQ(reader.GetLineNumber(), 1);
    reader.UngetChar(); // one step back only
    EXPECT_EQ(reader.GetChar(), '\n');
    EXPECT_EQ(reader.GetChar(), 0xFF); // a byte, not the end
    EXPECT_EQ(reader.GetChar(), -1);
    reader.UngetChar(); // nothing to give back after the end
    EXPECT_EQ(reader.GetChar(), -1);
}

TEST(NxTextFileReader, OpensFilesAndReportsFailures) {
    QTemporaryDir dir;
    const QString path = dir.filePath("conds.zel.def");
    NxTextFileWriter writer;
    ASSERT_TRUE(writer.Open(path));
    writer.Write("/* 12AB */;\nEND;\n");
    ASSERT_TRUE(writer.Close());

    NxTextFileReader reader;
    ASSERT_TRUE(reader.Open(path));
    EXPECT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.GetContent(), "/* 12AB */;\nEND;\n");
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.GetChar(), -1);

    EXPECT_FALSE(reader.Open(dir.filePath("missing.def")));
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_TRUE(reader.GetErrorText().contains("missing.def"));

    QFile huge(dir.filePath("huge.txt"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(NxTextFileReader::kMaxFileSize + 1)); // sparse: costs no disk
    huge.close();
    EXPECT_FALSE(reader.Open(huge.fileName()));
    EXPECT_FALSE(reader.GetErrorText().isEmpty());
}

namespace {

// The address space the process holds now, from the kernel's account of it.
size_t CurrentAddressSpace() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return static_cast<size_t>(line.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
    return 0;
}

// Opens the file with little room left below an address-space limit: 0 when it reads.
int OpenUnderTightLimit(const QString& path) {
    const size_t room = static_cast<size_t>(NxTextFileReader::kMaxFileSize) / 4;
    const size_t now = CurrentAddressSpace();
    const rlimit limit{now + room, now + room};
    if (now == 0 || setrlimit(RLIMIT_AS, &limit) != 0)
        return 2;
    NxTextFileReader reader;
    return reader.Open(path) && reader.GetContent() == "8 bytes\n" ? 0 : 1;
}

} // namespace

// Opening a small file takes memory for what it holds, not for the largest file the reader
// accepts: under an address-space limit far below that size, a small file still opens.
TEST(NxTextFileReaderDeathTest, ASmallFileOpensUnderATightMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves the address space an address limit counts";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer reserves the address space an address limit counts";
#endif
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath("small.txt");
    WriteBytes(path, "8 bytes\n");
    EXPECT_EXIT(std::_Exit(OpenUnderTightLimit(path)), ::testing::ExitedWithCode(0), "");
}
