// The .wth file: hand-written golden files read into the expected rows and store back to the
// same bytes; damaged files are refused.

#include "NxTestPaths.h"
#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"
#include "strategy/watch/NxWatchFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <sstream>

namespace {

// A file that cannot be opened is reported by a non-fatal check, since ASSERT cannot be used in a
// function that returns a value; the test then goes on with empty bytes.
std::vector<uint8_t> Golden(const std::string& name) {
    QFile file(QString::fromStdString(NxTestDataDir() + "/watch/" + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

// An archive built from bytes loads, while the default-constructed one in Store saves; Serialize
// serves both directions. An NxArchiveException passes through to the caller, which the damage
// tests rely on.
NxWatchFile Read(const std::vector<uint8_t>& bytes) {
    NxArchive archive(bytes);
    NxWatchFile file;
    file.Serialize(archive);
    return file;
}

std::vector<uint8_t> Store(NxWatchFile& file) {
    NxArchive archive;
    file.Serialize(archive);
    return archive.TakeBuffer();
}

// The byte comparison also covers fields that no other check names. Both files share the title,
// the widths and the placement checked here.
TEST(NxWatchFileTest, GoldenFilesReadAndStoreToTheSameBytes) {
    for (const char* name : {"empty.wth", "two-items-docked.wth"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> golden = Golden(name);
        NxWatchFile file = Read(golden);
        EXPECT_EQ(file.m_strStrategyTitle, "Tank");
        EXPECT_EQ(file.m_arrColumnWidths, (std::vector<uint16_t>{200, 150, 100, 90}));
        EXPECT_EQ(file.m_WndPlacement.rcNormalPosition.right, 900);
        EXPECT_EQ(file.m_WndPlacement.ptMinPosition.x, -1);
        EXPECT_EQ(Store(file), golden);
    }
}

// The first row brings the class records and the second refers back to them, so the reader must
// keep its class table from row to row. The rows also differ in glyph count, none against one,
// which shows that this list has its own length in each row.
TEST(NxWatchFileTest, TheSecondRowNamesItsClassesByReference) {
    NxWatchFile file = Read(Golden("two-items-docked.wth"));
    ASSERT_EQ(file.m_arrWatchItems.size(), 2u);
    const NxWatchItem& level = *file.m_arrWatchItems[0];
    EXPECT_EQ(level.m_strName, "Level");
    EXPECT_EQ(level.m_Id, 7);
    EXPECT_EQ(level.m_TypeMask, NxTypeMask(0, 0, 0, 0x10, 0));
    EXPECT_EQ(level.m_bHasValueToScan, 1);
    EXPECT_TRUE(level.m_arrTreeGlyphs.empty());
    const NxWatchItem& pump = *file.m_arrWatchItems[1];
    EXPECT_EQ(pump.m_strAttribute, " : mode");
    EXPECT_EQ(pump.m_TypeMask, NxWatchKinds::Chart());
    EXPECT_EQ(pump.m_uWatchMask, 0x0Fu);
    EXPECT_EQ(pump.m_nExpansionState, 1);
    EXPECT_EQ(pump.m_arrTreeGlyphs, std::vector<uint8_t>{0});
    EXPECT_EQ(file.m_bDocked, 1u);
    EXPECT_EQ(file.m_nRow, 2);
    EXPECT_EQ(file.m_nDockbarId, NxWatchFile::kBottomDockBar);
    EXPECT_FLOAT_EQ(file.m_fPctWidth, 0.5f);
    EXPECT_EQ(file.m_nHeight, 180);
    EXPECT_EQ(file.m_BarInfo, (std::vector<uint8_t>{1, 2, 3, 4}));
}

// The missing fifth word must not be taken from the bytes that follow, or everything after the
// mask would shift; the docked flag at the end checks that the reader is still in step.
TEST(NxWatchFileTest, AMaskOfAnOlderSchemaReadsItsFifthWordAsZero) {
    NxWatchFile file = Read(Golden("old-mask.wth"));
    ASSERT_EQ(file.m_arrWatchItems.size(), 1u);
    EXPECT_EQ(file.m_arrWatchItems[0]->m_TypeMask, NxTypeMask(0, 0, 0, 0x10, 0));
    EXPECT_EQ(file.m_bDocked, 0u);
}

// These widths differ from the 200, 150, 100 and 90 of the golden files, so the golden test cannot
// pass on values left over from construction.
TEST(NxWatchFileTest, ANewRecordHasTheDocumentsDefaults) {
    NxWatchFile file;
    EXPECT_EQ(file.m_arrColumnWidths, (std::vector<uint16_t>{175, 175, 125, 125}));
    EXPECT_EQ(file.m_WndPlacement.rcNormalPosition.left, 288);
    EXPECT_EQ(file.m_WndPlacement.rcNormalPosition.bottom, 350);
    NxWatchItem item;
    EXPECT_EQ(item.m_Id, -1);
    EXPECT_EQ(item.m_nTreeLevel, -1);
    EXPECT_EQ(item.m_bLastAtThisLevel, 1);
}

TEST(NxWatchFileTest, TheStrategyTitleIsCutBeforeItsModeAndModifiedMark) {
    const struct {
        const char* title;
        const char* stored;
    } cases[] = {
        {"Tank", "Tank"},
        {"Tank [Debug]*", "Tank"},
        {"Tank *", "Tank"},
        {"Big Tank  [Configure]", "Big Tank"},
        {"", ""},
    };
    // All spaces before the cut go too, as with the two in "Big Tank  [Configure]", but the space
    // inside "Big Tank" stays. An empty title stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(NxWatchFile::StoredStrategyTitle(c.title), c.stored) << c.title;
}

TEST(NxWatchFileTest, ADamagedFileIsRefusedAndChangesNothing) {
    const std::vector<uint8_t> golden = Golden("two-items-docked.wth");
    // Tries each proper prefix, from no bytes up to all but the last one. The full length is left
    // out because it is a valid file.
    for (size_t cut = 0; cut < golden.size(); ++cut) {
        NxWatchFile file;
        // The title comes early in the file, so a reader that filled the record as it went would
        // overwrite this value before failing on a later cut. Loading must change the record only
        // once everything has been read.
        file.m_strStrategyTitle = "kept";
        NxArchive archive(std::vector<uint8_t>(golden.begin(), golden.begin() + static_cast<long>(cut)));
        EXPECT_THROW(file.Serialize(archive), NxArchiveException) << "cut at " << cut;
        EXPECT_EQ(file.m_strStrategyTitle, "kept");
        EXPECT_TRUE(file.m_arrWatchItems.empty());
    }
    // An absurd row count (0xFFFF, then 0x7FFFFFFF) is refused before anything is read.
    std::vector<uint8_t> rows = golden;
    // The title takes five bytes, a length byte and the four letters of "Tank", so the row count
    // starts at offset 21.
    const size_t countAt = 16 + 5; // after the class record and the title
    rows[countAt] = 0xFF;
    rows[countAt + 1] = 0xFF;
    // The word 0xFFFF announces a 32-bit count, which is inserted behind it at offset 23 in
    // little-endian order; the original rows move back by four bytes.
    rows.insert(rows.begin() + countAt + 2, {0xFF, 0xFF, 0xFF, 0x7F});
    EXPECT_THROW(Read(rows), NxArchiveException);
    // A row given twice (a reference to the object read before) is damage, not a second owner.
    std::vector<uint8_t> twice = Golden("old-mask.wth");
    // Raises the count from one row to two, so the reader expects another object after the only
    // row.
    twice[countAt] = 2;
    // The widths take 10 bytes, a count word and four 2-byte values. With the placement and the
    // docked flag that makes 58 bytes counted from the end, so the reference lands directly behind
    // the row.
    const size_t tail = 10 + 44 + 4; // widths, placement, not docked
    twice.insert(twice.end() - static_cast<long>(tail), {0x03, 0x00});
    EXPECT_THROW(Read(twice), NxArchiveException);
}

TEST(NxWatchFileTest, TheDumpNamesTheDocumentAndRowFields) {
    NxWatchFile file = Read(Golden("two-items-docked.wth"));
    std::ostringstream dump;
    {
        // The dump is collected while this scope is alive, and the inner block closes it before
        // the text is read. The stored bytes themselves are not needed here.
        NxXmlDumpScope scope(dump);
        Store(file);
    }
    const std::string text = dump.str();
    for (const char* field : {"<NxWatchDoc>", "strStrategyTitle", "<NxWatchItem>", "m_strAttribute", "<NxTypeMask>",
                              "m_bHasValueToScan", "m_WndPlacement", "m_bDocked", "m_fPctWidth", "</NxWatchDoc>"})
        EXPECT_NE(text.find(field), std::string::npos) << field;
}

} // namespace
