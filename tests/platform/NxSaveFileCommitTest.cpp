// The writers that replace a file through QSaveFile, their real write() failing below Qt's
// buffer (a full disk, made by the system's file size limit): each answers failure and says
// why (the settings file only answers), and the old file stays whole with nothing beside it.

#include "fakes/NxFileSizeLimit.h"
#include "platform/archive/NxArchive.h"
#include "platform/settings/Settings.h"
#include "platform/system/NxFileStamp.h"
#include "platform/text/NxTextFileWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>

namespace {

// Far more than the limit, yet less than Qt's buffer: the bytes reach the system only when the
// file is committed.
const std::string kOldContent(200, 'o');
const std::string kNewContent(7710, 'n');
constexpr rlim_t kRoom = 100;

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot read)");
}

struct Writer {
    const char* what;
    // Writes the content to the path; false when it reported failure, with the reason in
    // *reason where the writer gives one.
    std::function<bool(const QString& path, const std::string& content, std::string* reason)> write;
    bool saysWhy;
};

const Writer kWriters[] = {
    {"archive",
     [](const QString& path, const std::string& content, std::string* reason) {
         NxArchive archive;
         archive.Write(content.data(), content.size());
         try {
             archive.SaveToFile(path);
             return true;
         } catch (const NxArchiveException& error) {
             *reason = error.what();
             return false;
         }
     },
     true},
    {"text file",
     [](const QString& path, const std::string& content, std::string* reason) {
         NxTextFileWriter writer;
         const bool written = writer.Open(path) && writer.Write(content) && writer.Close();
         *reason = writer.GetErrorText().toStdString();
         return written;
     },
     true},
    {"settings file",
     [](const QString& path, const std::string& content, std::string*) {
         Settings settings(path);
         return settings.WriteString("Software\\Velkor\\Test", "Value", content);
     },
     false},
};

TEST(NxSaveFileCommit, AWriteFailingBelowQtsBufferIsReportedAndKeepsTheOldFile) {
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.file"));
        std::string reason;
        ASSERT_TRUE(writer.write(path, kOldContent, &reason)) << reason;
        const QByteArray old = ReadAll(path);
        {
            const NxFileSizeLimit full(kRoom);
            EXPECT_FALSE(writer.write(path, kNewContent, &reason));
        }
        if (writer.saysWhy) {
            EXPECT_NE(reason.find("annot write"), std::string::npos) << reason;
        }
        EXPECT_EQ(ReadAll(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.file"});
    }
}

// The read-back of a file just written tells a short file from the bytes meant.
TEST(NxSaveFileCommit, TheContentStampRefusesAFileOfAnotherSize) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.$cht"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("four");
    file.close();
    const std::string native = path.toStdString(); // an ASCII temporary path
    EXPECT_EQ(NxFileContentStamp(native, 4), NxFileContentStamp(native));
    EXPECT_FALSE(NxFileContentStamp(native, 4).empty());
    EXPECT_EQ(NxFileContentStamp(native, 5), "");
}

} // namespace
