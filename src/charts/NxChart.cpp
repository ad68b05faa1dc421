/*
 * Keeps a chart's window state, scroll position, zoom and compile flags, and converts them to and
 * from a binary record with fixed offsets. The record constructor and ToRecord mirror each other
 * field by field, so a change of layout has to be made in both. The archive form differs: it
 * stores only the base item's part and none of these fields. The remaining methods derive texts
 * from the chart's name: its file path, the message for a bad name and its lines in the controller
 * code.
 */
#include "charts/NxChart.h"

#include "core/NxItemRecordHead.h"
#include "core/NxRecordBytes.h"
#include "core/NxXmlDump.h"
#include "database/NxDataDude.h"
#include "database/NxItemCopyTable.h"
#include "items/NxControllerText.h"
#include "platform/archive/NxArchive.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"
#include "platform/text/NxTextFileWriter.h"

NX_IMPLEMENT_SERIAL(NxChart, NxLumenItem, 2 | NxVersionableSchema)

NX_REGISTER_ITEM_COPY(23, NxTypeMask(0, NxChart::kChartKind, 0, 0, 0), NxChart);

namespace {

constexpr int kInterruptChartText = 375; // "Interrupt"

// Record offsets after the item head.
constexpr size_t kNeedsCompileOffset = 212;
constexpr size_t kOnlineChangeOffset = 216;
constexpr size_t kOpenOffset = 220;
// Eleven values of four bytes: length, flags, show command and eight coordinates. That makes 44
// bytes, so the reserved values start at 224 + 44 = 268.
constexpr size_t kPlacementOffset = 224;
// Up to the scroll origin at 284 there is room for 16 bytes, that is four 32-bit values.
constexpr size_t kReservedOffset = 268;
constexpr size_t kScrollOriginOffset = 284;
// The last field, four bytes long, so a record must hold at least 296 bytes.
constexpr size_t kZoomOffset = 292;

} // namespace

NxChart::NxChart(int isGlobal) : NxLumenItem(isGlobal) {
    m_TypeMask = NxTypeMask(0, kChartKind, 0, 0, 0);
}

NxChart::NxChart(std::span<const uint8_t> record) : NxLumenItem(record) {
    using namespace NxRecordBytes;
    m_bNeedsCompile = GetInt32(record, kNeedsCompileOffset);
    m_bOnlineChange = GetInt32(record, kOnlineChangeOffset);
    m_bOpen = GetInt32(record, kOpenOffset);
    // Skips the stored length and begins with the flags at 228. Each later read advances first, so
    // the show command is at 232 and the coordinates run from 236 to 264.
    size_t at = kPlacementOffset + 4; // the length is always 44
    m_WindowPlacement.flags = GetUInt32(record, at);
    m_WindowPlacement.showCmd = GetUInt32(record, at += 4);
    for (int32_t* value :
         {&m_WindowPlacement.ptMinPosition.x, &m_WindowPlacement.ptMinPosition.y,
          &m_WindowPlacement.ptMaxPosition.x, &m_WindowPlacement.ptMaxPosition.y,
          &m_WindowPlacement.rcNormalPosition.left, &m_WindowPlacement.rcNormalPosition.top,
          &m_WindowPlacement.rcNormalPosition.right, &m_WindowPlacement.rcNormalPosition.bottom})
        *value = GetInt32(record, at += 4);
    for (size_t i = 0; i < m_nReserved.size(); ++i)
        m_nReserved[i] = GetInt32(record, kReservedOffset + 4 * i);
    m_ptScrollOrigin = {GetInt32(record, kScrollOriginOffset), GetInt32(record, kScrollOriginOffset + 4)};
    m_nZoom = GetInt32(record, kZoomOffset);
}

NxChart::~NxChart() = default;

void NxChart::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        NxXmlDump::OpenObject("<NxChart>");
    } else {
        ar.GetObjectSchema(); // nothing of its own in any schema
    }
    // Storing and loading share these two calls, which keeps the base class record and the base
    // part in the same order in both directions.
    ar.SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
    NxLumenItem::Serialize(ar);
    if (ar.IsStoring())
        NxXmlDump::CloseObject("</NxChart>");
}

void NxChart::ToRecord(std::span<uint8_t> record) const {
    using namespace NxRecordBytes;
    // The base part goes first, so nothing it writes can overwrite the chart's own fields.
    NxLumenItem::ToRecord(record);
    PutInt32(record, kNeedsCompileOffset, m_bNeedsCompile);
    PutInt32(record, kOnlineChangeOffset, m_bOnlineChange);
    PutInt32(record, kOpenOffset, m_bOpen);
    size_t at = kPlacementOffset;
    PutUInt32(record, at, m_WindowPlacement.length);
    PutUInt32(record, at += 4, m_WindowPlacement.flags);
    PutUInt32(record, at += 4, m_WindowPlacement.showCmd);
    // Must list the coordinates in the same order as the record constructor, since only their
    // position in the list decides their offset.
    for (int32_t value :
         {m_WindowPlacement.ptMinPosition.x, m_WindowPlacement.ptMinPosition.y,
          m_WindowPlacement.ptMaxPosition.x, m_WindowPlacement.ptMaxPosition.y,
          m_WindowPlacement.rcNormalPosition.left, m_WindowPlacement.rcNormalPosition.top,
          m_WindowPlacement.rcNormalPosition.right, m_WindowPlacement.rcNormalPosition.bottom})
        PutInt32(record, at += 4, value);
    for (size_t i = 0; i < m_nReserved.size(); ++i)
        PutInt32(record, kReservedOffset + 4 * i, m_nReserved[i]);
    PutInt32(record, kScrollOriginOffset, m_ptScrollOrigin.x);
    PutInt32(record, kScrollOriginOffset + 4, m_ptScrollOrigin.y);
    PutInt32(record, kZoomOffset, m_nZoom);
}

// An invalid name gives an empty file name, never a path built from it. The parts are joined as
// they stand: the folder has to bring its trailing separator and the extension its dot.
NxFileName NxChart::FileInFolder(const NxLumenString& folder, const NxLumenString& name,
                                 const char* extension) {
    if (!IsValidItemName(name))
        return NxFileName();
    return NxFileName(folder + name + extension);
}

NxLumenString NxChart::InvalidNameText(const NxLumenString& name) {
    NxLumenString shown;
    for (const char c : name) {
        // Where char is signed, a byte such as 0xE9 would be negative and pass for a control
        // character; as unsigned it is 233 and is shown unchanged. A line feed appears as \x0A.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            shown += NxFormat("\\x%02X", byte);
        else
            shown.push_back(c);
    }
    return NxFormat("The chart name \"%s\" is not a valid name. A name must start with a letter, followed by "
                    "letters, numbers and underscores.",
                    shown.c_str());
}

// Called once per pass: pass 2 writes the task line, pass 3 the chart's entry in a list of names,
// and other passes write nothing and succeed. The name is checked before anything is written, and
// a bad one returns 0.
int NxChart::WriteControllerCode(NxTextFileWriter& file, int pass) {
    if ((pass == 2 || pass == 3) && !NxControllerText::CheckItemName(m_strName, "chart"))
        return 0;
    if (pass == 2) {
        const bool interrupt = NxEqualsNoCase(m_strName, NxStrings::Get(kInterruptChartText));
        // A chart Main with security 3 gives "3 TASK &Main"; the interrupt chart gets IRQ.TASK
        // instead, whatever the case of its name. The cast makes the security value print as a
        // number.
        file.Write(NxFormat("%d %s &%s\n", static_cast<int>(m_bySecurity), interrupt ? "IRQ.TASK" : "TASK",
                            m_strName.c_str()));
    } else if (pass == 3) {
        file.Write(NxFormat("&%s ,\n", m_strName.c_str()));
    }
    return 1;
}

std::unique_ptr<NxLumenItem> NxChart::Clone() const {
    return std::make_unique<NxChart>(*this);
}

int NxChart::GetWatchTypes(std::vector<NxWatchType>& types) {
    // Each code is a separate bit, paired with the string entry of its caption. The kinds are
    // appended, so whatever the caller's list already holds is kept.
    const struct {
        int code;
        int text;
    } kinds[] = {{1, 2895}, {2, 2896}, {4, 2897}, {8, 2904}};
    for (const auto& kind : kinds)
        types.push_back({kind.code, NxStrings::Get(kind.text)});
    return 1;
}
