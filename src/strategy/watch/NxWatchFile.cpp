/*
 * Stores and restores a watch window's record as one archive, with a single Serialize for both
 * directions. The two branches must name the same fields in the same order, because the archive
 * holds no field names to resynchronise on. Storing also mirrors most fields to the XML dump.
 * Reading fills a separate record and moves it over this one at the end, so an exception on the
 * way leaves the rows held here in place.
 */
#include "strategy/watch/NxWatchFile.h"

#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Calling DocumentClass during static initialization builds the class record at startup instead of
// at the first load or save. The reference itself is never read.
[[maybe_unused]] const NxRuntimeClass& kRegisterWatchDocClass = NxWatchFile::DocumentClass();

// The smallest stored row: two empty strings, the id, a mask class reference and four words,
// ten 32-bit values and an empty byte array.
constexpr uint32_t kSmallestItem = 2 + 4 + 2 + 16 + 40 + 1;

// The order of the pointer list is the order in the file: minimum position, maximum position, then
// left, top, right and bottom.
void Serialize(NxArchive& ar, NxWindowPlacement& placement) {
    int32_t* fields[] = {&placement.ptMinPosition.x,       &placement.ptMinPosition.y,
                         &placement.ptMaxPosition.x,       &placement.ptMaxPosition.y,
                         &placement.rcNormalPosition.left,  &placement.rcNormalPosition.top,
                         &placement.rcNormalPosition.right, &placement.rcNormalPosition.bottom};
    if (ar.IsStoring()) {
        ar << placement.length << placement.flags << placement.showCmd;
        for (int32_t* field : fields)
            ar << *field;
        return;
    }
    ar >> placement.length >> placement.flags >> placement.showCmd;
    for (int32_t* field : fields)
        ar >> *field;
    // The stored length has to be read to keep the following fields in step, but the structure's
    // own default size replaces it.
    placement.length = NxWindowPlacement().length;
}

// The count comes first and the raw bytes follow; an empty array is stored as its count alone.
void SerializeBytes(NxArchive& ar, std::vector<uint8_t>& bytes) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<uint32_t>(bytes.size()));
        if (!bytes.empty())
            ar.Write(bytes.data(), bytes.size());
        return;
    }
    bytes.assign(ar.ReadCount(1), 0);
    if (!bytes.empty())
        ar.Read(bytes.data(), bytes.size());
}

} // namespace

NxWatchFile::NxWatchFile() {
    m_WndPlacement.ptMinPosition = {-1, -1};
    m_WndPlacement.ptMaxPosition = {-1, -1};
    m_WndPlacement.showCmd = 1; // shown normally
    // The default frame is 612 wide (900 - 288) and 300 high (350 - 50).
    m_WndPlacement.rcNormalPosition = {288, 50, 900, 350};
}

const NxRuntimeClass& NxWatchFile::DocumentClass() {
    // The document's own class: its record opens the file; the file never holds the object.
    static const NxRuntimeClass rc("NxWatchDoc", 1 | NxVersionableSchema, nullptr, &NxObject::ThisClass());
    return rc;
}

// A missing "[" or "*" makes find return npos, so that cut keeps the whole text. "Plant * [Debug]"
// becomes "Plant * ", then "Plant ", then "Plant". A title that starts with either mark gives an
// empty string.
NxLumenString NxWatchFile::StoredStrategyTitle(const NxLumenString& title) {
    std::string stored = title.substr(0, title.find('['));
    stored = stored.substr(0, stored.find('*'));
    while (!stored.empty() && stored.back() == ' ')
        stored.pop_back();
    return stored;
}

void NxWatchFile::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        ar.SerializeClass(&DocumentClass());
        NxXmlDump::OpenObject("<NxWatchDoc>");
        ar << m_strStrategyTitle;
        NxXmlDump::WriteText(&m_strStrategyTitle, "strStrategyTitle");
        ar.WriteCount(static_cast<uint32_t>(m_arrWatchItems.size()));
        for (const auto& item : m_arrWatchItems)
            ar.WriteObject(item.get());
        ar.WriteCount(static_cast<uint32_t>(m_arrColumnWidths.size()));
        for (uint16_t width : m_arrColumnWidths)
            ar << width;
        ::Serialize(ar, m_WndPlacement);
        NxXmlDump::WriteElement(&m_WndPlacement, "m_WndPlacement");
        ar << m_bDocked;
        NxXmlDump::WriteField(&m_bDocked, "m_bDocked");
        // The docking fields are in the file only when this flag is set, so the reader must test
        // the flag it has just read before expecting them.
        if (m_bDocked) {
            ar << m_nRow << m_nColumn << m_nDockbarId << m_fPctWidth << m_nHeight;
            NxXmlDump::WriteField(&m_nRow, "m_nRow");
            NxXmlDump::WriteField(&m_nColumn, "m_nColumn");
            NxXmlDump::WriteField(&m_nDockbarId, "m_nDockbarId");
            NxXmlDump::WriteField(&m_fPctWidth, "m_fPctWidth");
            NxXmlDump::WriteField(&m_nHeight, "m_nHeight");
            SerializeBytes(ar, m_BarInfo);
        }
        NxXmlDump::CloseObject("</NxWatchDoc>");
        return;
    }

    // Read into a fresh record, taken over only when the whole file has been read.
    NxWatchFile read;
    ar.SerializeClass(&DocumentClass());
    ar >> read.m_strStrategyTitle;
    // The argument is the least size of a stored row, 2 + 4 + 2 + 16 + 40 + 1 = 65 bytes. It has
    // to be kept in line with NxWatchItem::Serialize if the row format changes.
    const uint32_t count = ar.ReadCount(kSmallestItem);
    // The archive can hand back an object it has already read. Giving that pointer to a second
    // unique_ptr would delete the row twice.
    std::unordered_set<const NxObject*> seen;
    for (uint32_t index = 0; index < count; ++index) {
        NxObject* object = ar.ReadObject(NX_RUNTIME_CLASS(NxWatchItem));
        // A null row or a second reference to a row read before is damage: each row is owned once.
        if (!object || !seen.insert(object).second)
            ar.Fail(NxArchiveException::badIndex, "watch row " + std::to_string(index) + " is not a new row");
        read.m_arrWatchItems.push_back(std::unique_ptr<NxWatchItem>(static_cast<NxWatchItem*>(object)));
    }
    // Each width takes two bytes. The count comes from the file, so the array need not end up with
    // the default four entries.
    read.m_arrColumnWidths.assign(ar.ReadCount(2), 0);
    for (uint16_t& width : read.m_arrColumnWidths)
        ar >> width;
    ::Serialize(ar, read.m_WndPlacement);
    ar >> read.m_bDocked;
    if (read.m_bDocked) {
        // For an undocked window these fields keep the defaults of the fresh record, zeros and an
        // empty docking record.
        ar >> read.m_nRow >> read.m_nColumn >> read.m_nDockbarId >> read.m_fPctWidth >> read.m_nHeight;
        SerializeBytes(ar, read.m_BarInfo);
    }
    *this = std::move(read);
}
