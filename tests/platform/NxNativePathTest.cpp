// The crossing between a model path (code-page bytes) and a path of the file system: a folder named
// with letters of the code page opens under its real name, a path with a letter beyond it is
// refused with a message that names it, and a file opened through the file system's bytes is the
// one Qt sees under the native path.

#include "platform/text/NxNativePath.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

const QString kUmlautFolder = QString::fromUtf8("K\u00fchlung Caf\u00e9");
const QString kCyrillicFolder = QString::fromUtf8("\u0421\u043a\u043b\u0430\u0434");

TEST(NxNativePath, AModelPathOpensUnderItsRealNameWithEitherSeparator) {
    EXPECT_EQ(NxNativePath::FromModelPath("/plant/K\xFChlung Caf\xE9\\S\374d.idb"),
              QString::fromUtf8("/plant/K\u00fchlung Caf\u00e9/S\u00fcd.idb"));
    EXPECT_EQ(NxNativePath::FromModelPath("/a/\260C.txt"), QString::fromUtf8("/a/\u00b0C.txt"));
    EXPECT_EQ(NxNativePath::ToModelPath(kUmlautFolder + QStringLiteral("/S\u00fcd.idb")),
              std::string("K\xFChlung Caf\xE9/S\374d.idb"));
}

TEST(NxNativePath, APathBeyondTheCodePageIsRefusedWithAMessageNamingIt) {
    const QString path = QStringLiteral("/home/") + kCyrillicFolder + QStringLiteral("/Plant.idb");
    EXPECT_FALSE(NxNativePath::ToModelPath(path).has_value());
    const QString text = NxNativePath::RefusalText(path);
    EXPECT_TRUE(text.contains(path)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"") + kCyrillicFolder.left(1) + QStringLiteral("\"")))
        << "the first letter the code page cannot hold";
    EXPECT_TRUE(text.contains(QStringLiteral("Windows-1252")));
    // The message box's model text shows those letters as '?', the rest as it is.
    const std::string message = NxNativePath::RefusalMessage(path);
    EXPECT_NE(message.find("\"/home/?????/Plant.idb\""), std::string::npos) << message;
}

TEST(NxNativePath, TheFileSystemBytesNameTheSameFileAsTheNativePath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& folder : {kUmlautFolder, kCyrillicFolder}) {
        const QString native = QDir(dir.path()).filePath(folder + QStringLiteral("/S\u00fcd.txt"));
        ASSERT_TRUE(QDir().mkpath(QDir(dir.path()).filePath(folder)));
        const std::string bytes = NxNativePath::ToFileSystemBytes(native);
        EXPECT_EQ(NxNativePath::FromFileSystemBytes(bytes), native);
        std::ofstream(bytes) << "x";
        EXPECT_TRUE(QFile::exists(native)) << bytes;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).count(folder), 1)
            << "no second folder under a mangled name";
    }
}

} // namespace
