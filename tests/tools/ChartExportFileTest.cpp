// The chart export file: its bytes as written, what the reader accepts and refuses, and damaged
// files.

#include "core/NxItemListsManager.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "platform/archive/NxArchive.h"
#include "platform/archive/NxArchiveException.h"
#include "tools/chartxfer/NxChartExportFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace NxChartExportFile;
using ReadResult = NxChartExportContent::ReadResult;

std::vector<uint8_t> Bytes(const NxChartExportContent& content) {
    NxArchive out;
    content.Write(out);
    return out.TakeBuffer();
}

// The content is filled even where the result is not a plain read, so callers can look at what
// arrived before the refusal.
ReadResult ReadBytes(const std::vector<uint8_t>& bytes, NxChartExportContent& content) {
    NxArchive in(bytes);
    return content.Read(in);
}

// A content with a variable in the numeric-variable section.
void AddVariable(NxChartExportContent& content, const char* name, int id) {
    // The list is found through the variable's own type mask. That happens before the pointer is
    // moved, because C++17 evaluates the object of a call before its arguments.
    auto variable = std::make_unique<NxIntegerVariable>(7);
    variable->SetName(name);
    variable->SetId(id);
    content.m_pItems->FindListForType(variable->GetTypeMask())->Add(std::move(variable));
}

// Returns the names in list order; a mask without a list gives an empty result, not an error.
std::vector<std::string> Names(const NxChartExportContent& content, const NxTypeMask& mask) {
    std::vector<std::string> names;
    const NxItemListsManager::ItemList* list = content.m_pItems->FindListForType(mask);
    for (size_t i = 0; list && i < list->GetCount(); ++i)
        names.push_back(list->GetAt(i)->GetName());
    return names;
}

// Several kind bits in one mask; it leads to the section that AddVariable fills.
const NxTypeMask kNumericVariables(0, 0, 0, 0x6038, 0);

TEST(ChartExportFile, StartsWithTheMagicTheVersionAndTheReservedWord) {
    NxChartExportContent content;
    content.m_strChartName = "Backup1";
    const std::vector<uint8_t> bytes = Bytes(content);
    // Strings are written behind a length byte: 0x1D is 29, the length of the magic, and 0x06 that
    // of the version. The length characters stand apart from the text because in a joined literal
    // "\x07Backup1" the letters B, a and c would be read as further hex digits.
    std::string head = std::string(1, '\x1D') + "Zel Control Chart Export File" + '\x06' + "R10.5c";
    head += std::string(4, '\0');
    head += std::string(1, '\x07') + "Backup1" + '\0'; // the chart name, an empty description
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<long>(head.size())), head);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("*****VER:02*****DISPLAY_FILTER Follows:****************"), std::string::npos);
    // The trailer has 36 characters and ends the file, so nothing may be written after it.
    EXPECT_EQ(text.substr(text.size() - 36), "End of Zel Control Chart Export File");
}

TEST(ChartExportFile, EveryItemSectionIsWrittenEvenWhenEmpty) {
    NxChartExportContent content;
    const std::string text = [&] {
        const std::vector<uint8_t> bytes = Bytes(content);
        return std::string(bytes.begin(), bytes.end());
    }();
    size_t at = text.find(Marker("ITEMLIST Follows:"));
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(ItemSections().size(), 17u);
    // Each search starts at the marker found before, which checks the order of the sections as
    // well as their presence. A missing marker leaves the position alone, so the sections after it
    // are still checked.
    for (const ItemSection& section : ItemSections()) {
        const size_t next = text.find(Marker(section.keyword), at);
        EXPECT_NE(next, std::string::npos) << section.keyword;
        at = next == std::string::npos ? at : next;
    }
    EXPECT_NE(text.find(Marker("ITEMLIST Done."), at), std::string::npos);
    EXPECT_NE(text.find(Marker("Public Access Representations Follow:"), at), std::string::npos);

    // Empty lists must also survive the reader, which returns the written format version, 2.
    NxChartExportContent read;
    ASSERT_EQ(ReadBytes(std::vector<uint8_t>(text.begin(), text.end()), read), ReadResult::read);
    EXPECT_EQ(read.m_pGraphics->GetCount(), 0u);
    EXPECT_EQ(read.m_nFormatVersion, 2);
}

TEST(ChartExportFile, ContentReadsBackAsWritten) {
    NxChartExportContent content;
    content.m_strChartName = "Tank_Level";
    content.m_strDescription = "Fills the tank";
    content.m_dwDisplayFilter = 0x10048;
    AddVariable(content, "Level", 12);
    AddVariable(content, "Count", 3);
    const std::vector<uint8_t> bytes = Bytes(content);

    NxChartExportContent read;
    ASSERT_EQ(ReadBytes(bytes, read), ReadResult::read);
    EXPECT_EQ(read.m_strChartName, "Tank_Level");
    EXPECT_EQ(read.m_strDescription, "Fills the tank");
    EXPECT_EQ(read.m_dwDisplayFilter, 0x10048u);
    // Level was added first but is expected second: the section does not keep the order of adding.
    EXPECT_EQ(Names(read, kNumericVariables), (std::vector<std::string>{"Count", "Level"}));
    // Writing the read content again covers whatever the comparisons above do not name, since a
    // lost field would change the bytes.
    EXPECT_EQ(Bytes(read), bytes);
}

TEST(ChartExportFile, FormatLineAndVersionRules) {
    EXPECT_EQ(FormatLine(2), "*****VER:02*****DISPLAY_FILTER Follows:****************");
    // The number after VER: counts only in a line that also has the display filter text. That text
    // without a number means format 1, and VER: alone gives 0, no format line at all.
    struct Line {
        const char* text;
        int version;
    } lines[] = {{"*****VER:02*****DISPLAY_FILTER Follows:****", 2},
                 {"*****VER:03*****DISPLAY_FILTER Follows:", 3},
                 {"DISPLAY_FILTER Follows:", 1},
                 {"VER:", 0}};
    for (const Line& line : lines)
        EXPECT_EQ(FormatVersionOfLine(line.text), line.version) << line.text;

    // Versions compare by number and then by letter: R9.5a is older than R10.5c although "9" sorts
    // after "1" as text, and R10.5d is refused for its letter alone. A text without a minor
    // version, such as X1, is accepted.
    struct Version {
        const char* text;
        bool readable;
    } versions[] = {{"R10.5c", true}, {"R10.5b", true},  {"R9.5a", true},   {"S10.5c", true},
                    {"X1", true},     {"R10.6a", false}, {"R11.0a", false}, {"R10.5d", false}};
    for (const Version& version : versions)
        EXPECT_EQ(IsReadableVersion(version.text), version.readable) << version.text;
}

// A file written field by field, as an older writer or a damaged file has it.
struct HandFile {
    // Collects the whole file; Head, Body and End have to be called in this order, once each, as
    // End takes the buffer away.
    NxArchive ar;
    void Head(const char* magic = kMagic, const char* version = kProgramVersion) {
        ar << magic << version << uint32_t{0} << "Chart"
           << "Description";
    }
    // An empty marker argument stands for the proper section markers; another text replaces them,
    // which shows that the reader does not depend on their wording. The two ITEMLIST markers stay
    // as they are in either case.
    void Body(const std::string& formatLine, const std::string& marker = "") {
        // Used only for its lists, which serialize themselves; the fields around them are written
        // by hand.
        NxChartExportContent lists;
        AddVariable(lists, "Level", 12);
        ar << formatLine << uint32_t{8};
        ar << (marker.empty() ? Marker("GRAPHICS_LIST Follows:") : marker);
        lists.m_pGraphics->Serialize(ar);
        // The reader takes the three reference lists by position, as they all carry the same
        // marker, so this order is part of the format.
        for (auto* references :
             {lists.m_pSubroutines.get(), lists.m_pActionFiles.get(), lists.m_pConditionFiles.get()}) {
            ar << (marker.empty() ? Marker("REFD Follows:") : marker);
            references->Serialize(ar);
        }
        ar << Marker("ITEMLIST Follows:");
        // Format 1 lacks the last item section. Writing it anyway would shift everything the
        // reader takes after it.
        const size_t sections = FormatVersionOfLine(formatLine) > 1 ? kSectionCount : kSectionCount - 1;
        for (size_t i = 0; i < sections; ++i) {
            ar << (marker.empty() ? Marker(ItemSections()[i].keyword) : marker);
            lists.m_pItems->FindListForType(ItemSections()[i].mask)->Serialize(ar);
        }
        ar << Marker("ITEMLIST Done.");
        if (FormatVersionOfLine(formatLine) > 1) {
            ar << marker;
            lists.m_pRepresentations->Serialize(ar);
        }
    }
    std::vector<uint8_t> End(const char* trailer = kTrailer) {
        ar << trailer;
        return ar.TakeBuffer();
    }
};

TEST(ChartExportFile, ReaderAcceptsOtherFormatsAndRefusesForeignFiles) {
    struct Case {
        const char* name;
        const char* magic;
        const char* version;
        std::string formatLine;
        std::string marker;
        const char* trailer;
        ReadResult result;
        // Compared only where the body was read; in the rows refused by their header this number
        // has no effect.
        int formatVersion;
    } cases[] = {
        {"format 1: no serial channels, no representations", kMagic, "R9.5a",
         "DISPLAY_FILTER Follows:****************", "", kTrailer, ReadResult::read, 1},
        {"format 3 reads as format 2", kMagic, "R10.5b", "*****VER:03*****DISPLAY_FILTER Follows:", "",
         kTrailer, ReadResult::read, 3},
        {"altered markers", kMagic, "X1", FormatLine(2), "any text", kTrailer, ReadResult::read, 2},
        {"magic in other case", "zel control chart export file", kProgramVersion, FormatLine(2), "", kTrailer,
         ReadResult::notExportFile, 2},
        {"newer version", kMagic, "R10.6a", FormatLine(2), "", kTrailer, ReadResult::newerVersion, 2},
        {"newer major version", kMagic, "R11.0a", FormatLine(2), "", kTrailer, ReadResult::newerVersion, 2},
        {"wrong trailer", kMagic, kProgramVersion, FormatLine(2), "", "End of file", ReadResult::badTrailer,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandFile file;
        file.Head(c.magic, c.version);
        file.Body(c.formatLine, c.marker);
        NxChartExportContent read;
        const ReadResult result = ReadBytes(file.End(c.trailer), read);
        EXPECT_EQ(result, c.result);
        // A foreign magic or a newer version stops the reader before the body, so there is nothing
        // to compare. A wrong trailer is noticed only at the end, when the content is already
        // filled.
        if (result == ReadResult::read || result == ReadResult::badTrailer) {
            EXPECT_EQ(read.m_nFormatVersion, c.formatVersion);
            EXPECT_EQ(read.m_dwDisplayFilter, 8u);
            EXPECT_EQ(Names(read, kNumericVariables), std::vector<std::string>{"Level"});
        }
    }
}

TEST(ChartExportFile, ACutOrAbsurdFileIsAnArchiveError) {
    NxChartExportContent content;
    AddVariable(content, "Level", 12);
    // With one representation the last list is not empty either, so the cuts also fall inside an
    // element of it.
    auto representation = std::make_unique<NxPublicAccessRepresentation>();
    content.m_pRepresentations->AddTail(std::move(representation));
    // With an empty name and description the header takes 43 bytes: 30 for the magic, 7 for the
    // version, 4 reserved and 2 length bytes. The first cut at 50 therefore falls inside the
    // format line, and the last one drops a single byte of the trailer.
    const std::vector<uint8_t> bytes = Bytes(content);
    // Every cut after the header is an archive error, never a crash or a read.
    for (size_t size = 50; size < bytes.size(); ++size) {
        NxChartExportContent read;
        EXPECT_THROW(
            ReadBytes(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(size)), read),
            NxArchiveException)
            << "cut at " << size;
    }
    // A count of 0xFFFFFFFF where the graphics list's element count stands.
    const std::string text(bytes.begin(), bytes.end());
    const size_t graphics = text.find(Marker("GRAPHICS_LIST Follows:"));
    ASSERT_NE(graphics, std::string::npos);
    const size_t headEnd = graphics + Marker("GRAPHICS_LIST Follows:").size();
    // The overwritten window slides over the bytes behind the marker, so the test need not know
    // the exact offset of the count. The bound of 6 keeps the copy inside the buffer.
    for (size_t at = headEnd; at + 6 <= bytes.size() && at < headEnd + 16; ++at) {
        std::vector<uint8_t> absurd = bytes;
        const uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
        std::copy(std::begin(huge), std::end(huge), absurd.begin() + static_cast<long>(at));
        NxChartExportContent read;
        // Some positions may still give a readable file, so both an exception and a normal return
        // pass. What matters is that the list never grows beyond what the file could hold.
        try {
            ReadBytes(absurd, read);
        } catch (const NxArchiveException&) {
        }
        EXPECT_LE(read.m_pGraphics->GetCount(), bytes.size()) << "at " << at;
    }
}

} // namespace
