// The check words of the shipped definition files.

#include "NxTestPaths.h"
#include "platform/system/NxDefinitionFileCheck.h"
#include "platform/text/NxTextFileReader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// The loop below verifies just the names listed here, so a further file with a check word has to
// be added by hand.
constexpr const char* kCheckedFiles[] = {"boards.zel.def",   "dinfeat.zel.def", "doutfeat.zel.def",
                                         "bitmskid.zel.def", "actions.zel.def", "conds.zel.def"};

QString ShippedPath(const char* name) {
    return QString::fromStdString(NxDefDir() + "/") + QString::fromLatin1(name);
}

// The check word is the first hexadecimal number in the file. EXPECT is needed here because a
// fatal assertion cannot be used in a function that returns a value; after a failure the result is
// normally 0.
uint32_t StoredWord(const QString& path) {
    NxTextFileReader file;
    EXPECT_TRUE(file.Open(path)) << path.toStdString();
    uint32_t word = 0;
    EXPECT_TRUE(file.ScanHex(word)) << path.toStdString();
    return word;
}

TEST(ShippedCheckWords, EveryCheckedFileVerifies) {
    for (const char* name : kCheckedFiles) {
        const QString path = ShippedPath(name);
        EXPECT_EQ(StoredWord(path), ComputeDefinitionFileCheck(path)) << name;
    }
}

TEST(ShippedCheckWords, AnAlteredCopyFailsAndOtherLineEndsDoNot) {
    QTemporaryDir folder;
    QFile shipped(ShippedPath("dinfeat.zel.def"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray content = shipped.readAll();

    const QString crlfPath = folder.filePath("crlf.zel.def");
    QFile crlf(crlfPath);
    ASSERT_TRUE(crlf.open(QIODevice::WriteOnly));
    // Works on a copy, since replace changes the array in place and the original content is needed
    // again below.
    crlf.write(QByteArray(content).replace("\n", "\r\n"));
    // Closing writes out the buffered data before the file is read again by its path.
    crlf.close();
    EXPECT_EQ(StoredWord(crlfPath), ComputeDefinitionFileCheck(crlfPath));

    const QString alteredPath = folder.filePath("altered.zel.def");
    QFile altered(alteredPath);
    ASSERT_TRUE(altered.open(QIODevice::WriteOnly));
    // One letter changes case and the length stays the same. The searched text must occur in the
    // shipped file, or the copy would be unaltered and still verify.
    altered.write(QByteArray(content).replace("Counter,COUNTER", "Counter,COUNTEr"));
    altered.close();
    EXPECT_NE(StoredWord(alteredPath), ComputeDefinitionFileCheck(alteredPath));
}

} // namespace
