/*
 * Defines the layout of the chart export file and moves a content object to and from an archive.
 * Write and Read go through the same fields in the same order, and both take the item sections
 * from the one table in ItemSections. Since markers are read but not compared, the position in the
 * stream alone tells what comes next, so a change of order on one side must be made on the other.
 * Read takes the format version from the format line and uses it to leave out the parts that
 * version 1 does not have.
 */
#include "tools/chartxfer/NxChartExportFile.h"

#include "core/NxItemListsLoad.h"
#include "core/NxTypeMaskWords.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "platform/archive/NxArchive.h"
#include "platform/system/NxVersionText.h"
#include "platform/text/NxScan.h"

#include <string>

using namespace NxTypeMaskWords;

namespace NxChartExportFile {

namespace {

// Sixteen asterisks; Marker puts them on both sides of a keyword and FormatLine at the end of its
// line.
constexpr std::string_view kAsterisks = "****************";
constexpr char kGraphicsKeyword[] = "GRAPHICS_LIST Follows:";
constexpr char kSubroutinesKeyword[] = "SUBS REFD Follows:";
constexpr char kActionFilesKeyword[] = "EXT ACT REFD Follows:";
constexpr char kConditionFilesKeyword[] = "EXT CDX REFD Follows:";
constexpr char kItemsKeyword[] = "ITEMLIST Follows:";
constexpr char kItemsDoneKeyword[] = "ITEMLIST Done.";
constexpr char kRepresentationsKeyword[] = "Public Access Representations Follow:";

} // namespace

// The order of the entries is the order in the file. Moving or inserting one would load the
// sections of existing files under the wrong mask. The serial channels must stay last, because
// Read drops the last entry for version 1 files. The table is built on the first call and shared
// afterwards.
const std::array<ItemSection, kSectionCount>& ItemSections() {
    static const std::array<ItemSection, kSectionCount> kSections = {{
        {"IO_UNITS_TYPEMASK Follows:", NxTypeMask(0, 0, kAllUnitsLow, 0, kAllUnitsHigh)},
        {"NUMERIC_VARIABLES_TYPEMASK Follows:", NxTypeMask(0, 0, 0, kNumericVariables, 0)},
        {"NUMERIC_TABLES_TYPEMASK Follows:", NxTypeMask(0, 0, 0, kNumericTables, 0)},
        {"VARIABLE_STRING_TYPEMASK Follows:", NxTypeMask(0, 0, 0, kStringVariable, 0)},
        {"VARIABLE_STREAM_TYPEMASK Follows:", NxTypeMask(0, 0, 0, kCommunicationHandle, 0)},
        {"TABLE_STRING_TYPEMASK Follows:", NxTypeMask(0, 0, 0, kStringTable, 0)},
        {"DIGITAL_POINTS_TYPEMASK Follows:", NxTypeMask(kDigitalInputsOrOutputs, 0, 0, 0, 0)},
        {"ANALOG_POINTS_TYPEMASK Follows:", NxTypeMask(0, kAnalogInput | kAnalogOutput, 0, 0, 0)},
        {"PID_LOOPS_TYPEMASK Follows:", NxTypeMask(0, kPidLoops, 0, 0, 0)},
        {"EVENT_REACTIONS_TYPEMASK Follows:", NxTypeMask(0, kEventReactions, 0, 0, 0)},
        {"NUMERIC_LITERALS_TYPEMASK Follows:", NxTypeMask(0, 0, 0, kNumericLiterals, 0)},
        {"LITERAL_STRING_TYPEMASK Follows:", NxTypeMask(0, 0, 0, kStringLiterals, 0)},
        {"EVENT_REACTION_GROUP_TYPEMASK Follows:", NxTypeMask(0, kEventReactionGroup, 0, 0, 0)},
        {"CHART_TYPEMASK Follows:", NxTypeMask(0, kChart, 0, 0, 0)},
        {"VARIABLE_POINTER_TYPEMASK Follows:", NxTypeMask(0, 0, 0, kPointer, 0)},
        {"TABLE_POINTER_TYPEMASK Follows:", NxTypeMask(0, 0, 0, kPointerTable, 0)},
        {"SERIAL_CHANNEL_TYPEMASK Follows:", NxTypeMask(0, kSerialChannel, 0, 0, 0)},
    }};
    return kSections;
}

std::string Marker(std::string_view keyword) {
    std::string marker(kAsterisks);
    marker += keyword;
    marker += kAsterisks;
    return marker;
}

std::string FormatLine(int formatVersion) {
    const std::string digits = std::to_string(formatVersion);
    // Pads to two digits: 2 becomes "02", while 12 stays as it is. The size test comes first
    // because the subtraction is unsigned and would wrap around for three digits or more.
    return "*****VER:" + std::string(digits.size() < 2 ? 2 - digits.size() : 0, '0') + digits +
           "*****DISPLAY_FILTER Follows:" + std::string(kAsterisks);
}

int FormatVersionOfLine(std::string_view line) {
    // Version 1 lines lack this tag, so its absence is itself the version information.
    const size_t at = line.find("VER:");
    if (at == std::string_view::npos)
        return 1;
    int32_t version = 0;
    // The offset 4 skips "VER:" itself. For "*****VER:02*****DISPLAY_FILTER" the scan starts at
    // "02*****" and gives 2.
    NxScanDecimal(line.substr(at + 4), version);
    return version;
}

bool IsReadableVersion(std::string_view version) {
    // Asks whether the file is newer and negates the answer, so an equal version is accepted.
    return !IsVersionNewer(version, kProgramVersion);
}

} // namespace NxChartExportFile

using namespace NxChartExportFile;

// The lists exist from the start, so Write and Read can use them without null tests. Code that
// replaces one, as the export does with the reference lists, must put a valid list in its place.
NxChartExportContent::NxChartExportContent()
    : m_pGraphics(std::make_unique<GraphicList>()),
      m_pSubroutines(std::make_unique<ObjectList>(ObjectList::sortedByName)),
      m_pActionFiles(std::make_unique<ObjectList>(ObjectList::sortedByName)),
      m_pConditionFiles(std::make_unique<ObjectList>(ObjectList::sortedByName)),
      m_pItems(std::make_unique<NxItemListsManager>(2)),
      m_pRepresentations(std::make_unique<NxPublicAccessRepresentationList>()) {}

// Defined here and not in the header, because there NxPublicAccessRepresentationList is only
// declared and a unique_ptr needs the complete type to delete it.
NxChartExportContent::~NxChartExportContent() = default;

void NxChartExportContent::Write(NxArchive& ar) const {
    ar << m_strMagic << m_strProgramVersion << m_dwReserved << m_strChartName << m_strDescription;
    // Takes the constant and not m_nFormatVersion, since the sections below are written in the
    // version 2 layout. A content read from a version 1 file is thus written as version 2.
    ar << FormatLine(kFormatVersion) << m_dwDisplayFilter;
    ar << Marker(kGraphicsKeyword);
    m_pGraphics->Serialize(ar);
    ar << Marker(kSubroutinesKeyword);
    m_pSubroutines->Serialize(ar);
    ar << Marker(kActionFilesKeyword);
    m_pActionFiles->Serialize(ar);
    ar << Marker(kConditionFilesKeyword);
    m_pConditionFiles->Serialize(ar);
    ar << Marker(kItemsKeyword);
    // A section is written even when its list is empty, because the reader expects a fixed number
    // of sections.
    for (const ItemSection& section : ItemSections()) {
        ar << Marker(section.keyword);
        m_pItems->FindListForType(section.mask)->Serialize(ar);
    }
    ar << Marker(kItemsDoneKeyword);
    ar << Marker(kRepresentationsKeyword);
    m_pRepresentations->Serialize(ar);
    ar << kTrailer;
}

// Leaves the archive just before the format line. It must read the same five fields in the same
// order as Read, or the preview would show shifted values.
void NxChartExportContent::ReadHeader(NxArchive& ar) {
    m_strMagic = ar.ReadString();
    m_strProgramVersion = ar.ReadString();
    ar >> m_dwReserved;
    m_strChartName = ar.ReadString();
    m_strDescription = ar.ReadString();
}

NxChartExportContent::ReadResult NxChartExportContent::Read(NxArchive& ar) {
    m_strMagic = ar.ReadString();
    // Tested before anything else is read, so a foreign file is turned away by its first string.
    // The members after the magic keep their earlier values.
    if (m_strMagic != kMagic)
        return ReadResult::notExportFile;
    m_strProgramVersion = ar.ReadString();
    // The version must be judged before the rest is read, since a newer program may have used
    // another layout.
    if (!IsReadableVersion(m_strProgramVersion))
        return ReadResult::newerVersion;
    ar >> m_dwReserved;
    m_strChartName = ar.ReadString();
    m_strDescription = ar.ReadString();
    m_nFormatVersion = FormatVersionOfLine(ar.ReadString());
    ar >> m_dwDisplayFilter;

    // The marker's text is dropped, but the call is needed to move the archive on to the list
    // behind it.
    ar.ReadString(); // the graphics marker
    m_pGraphics->Serialize(ar);
    ar.ReadString();
    ReadReferenceList(ar, *m_pSubroutines, "subroutine");
    ar.ReadString();
    ReadReferenceList(ar, *m_pActionFiles, "external action file");
    ar.ReadString();
    ReadReferenceList(ar, *m_pConditionFiles, "external condition file");

    ar.ReadString(); // "ITEMLIST Follows:"
    // Taken once before the first section is loaded, so the loop passes the same kinds for each
    // section, whatever the loading adds.
    const std::vector<NxTypeMask> ownKinds = ItemListKinds(*m_pItems);
    // 17 sections from version 2 on, 16 for version 1, which ends before the serial channels.
    const size_t sections = m_nFormatVersion > 1 ? kSectionCount : kSectionCount - 1;
    for (size_t i = 0; i < sections; ++i) {
        ar.ReadString();
        // The text names the section for error messages and counts from 1, so index 0 appears as
        // "item section 1".
        LoadItemList(*m_pItems, ar, ItemSections()[i].mask, ownKinds,
                     "item section " + std::to_string(i + 1) + " of the chart export file");
    }
    ar.ReadString(); // "ITEMLIST Done."
    // In a version 1 file the trailer follows "ITEMLIST Done." directly; reading a marker here
    // would consume the trailer.
    if (m_nFormatVersion > 1) {
        ar.ReadString();
        m_pRepresentations->Serialize(ar);
    }
    // The trailer is compared last, so with badTrailer the content is already filled and the
    // caller decides what to do with it.
    return ar.ReadString() == kTrailer ? ReadResult::read : ReadResult::badTrailer;
}

void NxChartExportContent::ReadReferenceList(NxArchive& ar, ObjectList& list, const char* which) {
    list.Serialize(ar);
    // The entries are names only: anything else comes from a damaged file.
    for (size_t i = 0; i < list.GetCount(); ++i)
        if (!list.GetAt(i)->IsExactly(NX_RUNTIME_CLASS(NxLumenObject)))
            ar.Fail(NxArchiveException::badClass,
                    std::string("a ") + which + " entry of the chart export file is not a name");
}
