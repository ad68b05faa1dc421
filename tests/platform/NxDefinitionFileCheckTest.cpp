/*
 * Checks the check word of a definition text. The first line, where the word itself is stored, has
 * no influence on it, nor has the kind of line end.
 */
#include "platform/system/NxDefinitionFileCheck.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(NxDefinitionFileCheck, IgnoresTheStoredWordAndLineEnds) {
    const uint32_t word = ComputeDefinitionTextCheck("0\n2\n1;A;B\n");
    EXPECT_EQ(ComputeDefinitionTextCheck("DEADBEEF\n2\n1;A;B\n"), word);
    EXPECT_EQ(ComputeDefinitionTextCheck("0\r\n2\r\n1;A;B\r\n"), word);
    // The blank after the stored word and the empty line below it do not count either.
    EXPECT_EQ(ComputeDefinitionTextCheck("0x12 \n\n2\n1;A;B\n"), word);
}

TEST(NxDefinitionFileCheck, SeesChangedAndSwappedCharacters) {
    const uint32_t word = ComputeDefinitionTextCheck("0\n2\n1;A;B\n");
    EXPECT_NE(ComputeDefinitionTextCheck("0\n2\n1;A;C\n"), word);
    // The same characters in another order, which a plain sum of bytes would miss.
    EXPECT_NE(ComputeDefinitionTextCheck("0\n2\n1;B;A\n"), word);
    EXPECT_NE(ComputeDefinitionTextCheck("0\n2\n1;A;B"), word);
    EXPECT_NE(ComputeDefinitionTextCheck("0\n2\n1; A;B\n"), word);
}

TEST(NxDefinitionFileCheck, ReadsFilesAsText) {
    QTemporaryDir folder;
    const QString path = folder.filePath("dinfeat.zel.def");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1234ABCD\r\n1\r\n0,0,None,State\r\n");
    file.close();
    EXPECT_EQ(ComputeDefinitionFileCheck(path), ComputeDefinitionTextCheck("0\n1\n0,0,None,State\n"));
    // A file that cannot be found gives 0 rather than an error.
    EXPECT_EQ(ComputeDefinitionFileCheck(folder.filePath("missing.zel.def")), 0u);
}

} // namespace
