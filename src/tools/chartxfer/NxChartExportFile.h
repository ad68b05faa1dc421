#pragma once
// The chart export file (.cxf): one chart with everything it reaches, as one archive stream
// written from the first byte to the last through one archive (class and object indexes run
// over the whole file) and read back the same way. Fields in file order:
//
//   1 magic "Zel Control Chart Export File"      2 program version "R10.5c"
//   3 reserved word 0                            4 chart name (the export file's name)
//   5 description                                6 format line "*****VER:02*****DISPLAY_FILTER Follows:" + 16
//   '*' 7 display filter (strategy feature bits)     8-9 marker, graphic list 10-15 marker and object list,
//   three times: subroutines, external action files, external
//         condition files the chart uses
//   16 marker "ITEMLIST Follows:"                17 the item sections: marker and transfer list, per kind
//   18 marker "ITEMLIST Done."                   19-20 marker, public-access representations
//   21 trailer "End of Zel Control Chart Export File"
//
// A marker is 16 asterisks, a keyword and 16 asterisks; readers read it and never compare it.
// Every list writes itself as its class writes into any archive. Format version 1 files (a
// format line without "VER:") have no serial-channel section and no public-access part.

#include "core/NxItemListsManager.h"
#include "core/NxLumenGraphic.h"
#include "core/NxLumenGraphicList.h"
#include "core/NxLumenObjectList.h"
#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class NxArchive;
class NxPublicAccessRepresentationList;

namespace NxChartExportFile {

inline constexpr char kMagic[] = "Zel Control Chart Export File";
inline constexpr char kProgramVersion[] = "R10.5c";
inline constexpr char kTrailer[] = "End of Zel Control Chart Export File";
inline constexpr char kExtension[] = "cxf";
inline constexpr int kFormatVersion = 2;

// One item section: its marker's keyword and the kind mask that finds its transfer list.
struct ItemSection {
    const char* keyword;
    NxTypeMask mask;
};
inline constexpr size_t kSectionCount = 17;
// The sections in file order; the last one (serial channels) only from format version 2 on.
const std::array<ItemSection, kSectionCount>& ItemSections();

// 16 asterisks, the keyword, 16 asterisks.
std::string Marker(std::string_view keyword);
// "*****VER:%02d*****DISPLAY_FILTER Follows:" and 16 asterisks.
std::string FormatLine(int formatVersion);
// The decimal number after the first "VER:" (leading digits, as atoi reads them); 1 when the
// line has no "VER:".
int FormatVersionOfLine(std::string_view line);
// The file's program version may be read: equal to "R10.5c" or older (the release letter takes
// no part; a text without the version's form counts as older).
bool IsReadableVersion(std::string_view version);

} // namespace NxChartExportFile

// What a chart export file holds: the export fills it and writes it, the import reads it. It
// owns its lists; the transfer lists are an item lists manager of configuration 2.
class NxChartExportContent {
public:
    using GraphicList = NxLumenGraphicList<NxLumenGraphic>;
    using ObjectList = NxLumenObjectList<NxLumenObject>;

    enum class ReadResult {
        read,          // fields 1 to 21 read
        notExportFile, // field 1 is not the magic: nothing after it was read
        newerVersion,  // field 2 is newer than "R10.5c": nothing after it was read
        badTrailer,    // the whole file was read, but field 21 is not the trailer
    };

    // Empty lists (the reference lists sorted by name), format version 2.
    NxChartExportContent();
    ~NxChartExportContent();
    NxChartExportContent(const NxChartExportContent&) = delete;
    NxChartExportContent& operator=(const NxChartExportContent&) = delete;

    // Fields 1 to 21 in format version 2, whatever m_nFormatVersion says.
    void Write(NxArchive& ar) const;
    // Fields 1 to 21. A file that ends early or holds an unreadable object, a list whose kinds
    // do not fit its section, an item of another kind in a section, or a reference-list entry
    // of any class but the plain named object raises NxArchiveException.
    ReadResult Read(NxArchive& ar);
    // Fields 1 to 5 only, nothing checked (the preview of the import dialog).
    void ReadHeader(NxArchive& ar);

    NxLumenString m_strMagic = NxChartExportFile::kMagic;
    NxLumenString m_strProgramVersion = NxChartExportFile::kProgramVersion;
    uint32_t m_dwReserved = 0;
    NxLumenString m_strChartName;
    NxLumenString m_strDescription;
    int m_nFormatVersion = NxChartExportFile::kFormatVersion;
    uint32_t m_dwDisplayFilter = 0;

    std::unique_ptr<GraphicList> m_pGraphics;
    std::unique_ptr<ObjectList> m_pSubroutines;
    std::unique_ptr<ObjectList> m_pActionFiles;
    std::unique_ptr<ObjectList> m_pConditionFiles;
    std::unique_ptr<NxItemListsManager> m_pItems;
    std::unique_ptr<NxPublicAccessRepresentationList> m_pRepresentations;

private:
    void ReadReferenceList(NxArchive& ar, ObjectList& list, const char* which);
};
