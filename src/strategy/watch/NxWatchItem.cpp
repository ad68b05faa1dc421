/*
 * Copies and stores single watch rows and decides from a row's type mask how it is to be read.
 * NxWatchFile passes its rows to the archive as objects, and Serialize here writes or reads the
 * fields of each one. Both directions go through IntegerFields, which fixes the order of the
 * integer block. The kind functions at the end keep no state and depend only on the mask they are
 * given.
 */
#include "strategy/watch/NxWatchItem.h"

#include "core/NxXmlDump.h"
#include "platform/archive/NxArchive.h"

NX_IMPLEMENT_SERIAL(NxWatchItem, NxObject, 1 | NxVersionableSchema)

void NxWatchItem::CopyFrom(const NxWatchItem& other) {
    // Copying a row onto itself would change nothing, so it ends here.
    if (&other == this)
        return;
    // The fields are listed by hand, and the copy constructor and Clone rely on this list. A field
    // added to the class must be added here too, or clones silently get its default.
    m_strName = other.m_strName;
    m_strAttribute = other.m_strAttribute;
    m_Id = other.m_Id;
    m_TypeMask = other.m_TypeMask;
    m_bIsLumenItem = other.m_bIsLumenItem;
    m_uWatchMask = other.m_uWatchMask;
    m_nTableFirstIndex = other.m_nTableFirstIndex;
    m_nTableLastIndex = other.m_nTableLastIndex;
    m_nTableIndex = other.m_nTableIndex;
    m_nChannel = other.m_nChannel;
    m_nTreeLevel = other.m_nTreeLevel;
    m_bLastAtThisLevel = other.m_bLastAtThisLevel;
    m_nExpansionState = other.m_nExpansionState;
    m_bHasValueToScan = other.m_bHasValueToScan;
    m_arrTreeGlyphs = other.m_arrTreeGlyphs;
    // The current-row mark is copied although Serialize leaves it out, so a clone of the current
    // row is marked as well.
    m_bCurrentRow = other.m_bCurrentRow;
}

namespace {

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

void NxWatchItem::Serialize(NxArchive& ar) {
    if (!ar.IsStoring()) {
        ar >> m_strName >> m_strAttribute >> m_Id;
        // The mask is a member, not an object of its own in the archive, so its class record is
        // handled explicitly before its contents. The storing branch does the same at the same
        // place.
        ar.SerializeClass(NX_RUNTIME_CLASS(NxTypeMask));
        m_TypeMask.Serialize(ar);
        ar >> m_bIsLumenItem >> m_uWatchMask;
        // The pointers lead into this row, so reading through them sets the members directly.
        for (int32_t* value : IntegerFields())
            ar >> *value;
        SerializeBytes(ar, m_arrTreeGlyphs);
        return;
    }
    NxXmlDump::OpenObject("<NxWatchItem>");
    ar << m_strName << m_strAttribute << m_Id;
    NxXmlDump::WriteText(&m_strName, "m_strName");
    NxXmlDump::WriteText(&m_strAttribute, "m_strAttribute");
    NxXmlDump::WriteField(&m_Id, "m_Id");
    ar.SerializeClass(NX_RUNTIME_CLASS(NxTypeMask));
    m_TypeMask.Serialize(ar);
    ar << m_bIsLumenItem << m_uWatchMask;
    NxXmlDump::WriteField(&m_bIsLumenItem, "m_bIsLumenItem");
    NxXmlDump::WriteField(&m_uWatchMask, "m_uWatchMask");
    // These names run parallel to IntegerFields and are matched by index alone. Reordering one
    // list without the other would label the dumped values wrongly.
    static constexpr const char* kNames[] = {"m_nTableFirstIndex", "m_nTableLastIndex", "m_nTableIndex",
                                             "m_nChannel",        "m_nTreeLevel",       "m_bLastAtThisLevel",
                                             "m_nExpansionState", "m_bHasValueToScan"};
    const std::array<int32_t*, 8> fields = IntegerFields();
    for (size_t index = 0; index < fields.size(); ++index) {
        ar << *fields[index];
        NxXmlDump::WriteField(fields[index], kNames[index]);
    }
    // The tree codes are not dumped.
    SerializeBytes(ar, m_arrTreeGlyphs);
    NxXmlDump::CloseObject("</NxWatchItem>");
}

// The order here is the file format: changing it would make existing files load values into the
// wrong members.
std::array<int32_t*, 8> NxWatchItem::IntegerFields() {
    return {&m_nTableFirstIndex, &m_nTableLastIndex, &m_nTableIndex,      &m_nChannel,
            &m_nTreeLevel,       &m_bLastAtThisLevel, &m_nExpansionState, &m_bHasValueToScan};
}

// The three tests differ in strictness. A mask with the pointer-table kind plus some other bit
// fails the equality and counts as a table only if the string or numeric test accepts it, while
// one numeric-table bit is enough whatever else is set.
bool NxWatchKinds::IsTable(const NxTypeMask& mask) {
    return mask == PointerTable() || mask.Contains(StringTable()) || mask.Intersects(NumericTable());
}

NxWatchReadKind NxWatchKinds::ReadKindOf(const NxTypeMask& mask) {
    namespace words = NxTypeMaskWords;
    // Each entry names a word of the mask, the bits to look for in it and the resulting read. The
    // order sets the precedence: a mask with both a pointer bit and a float variable bit reads as
    // kPointer, because that entry comes first.
    static constexpr struct {
        int word;
        uint32_t kinds;
        NxWatchReadKind read;
    } kReads[] = {
        {3, words::kPointer, NxWatchReadKind::kPointer},
        {3, words::kInteger32Variable, NxWatchReadKind::kInteger32Variable},
        {3, words::kInteger64Variable, NxWatchReadKind::kInteger64Variable},
        {3, words::kFloatVariable, NxWatchReadKind::kFloatVariable},
        {3, words::kDownTimerVariable | words::kUpTimerVariable, NxWatchReadKind::kTimerVariable},
        {3, words::kStringVariable, NxWatchReadKind::kStringVariable},
        {3, words::kCommunicationHandle, NxWatchReadKind::kCommunicationHandle},
        {0, words::kDigitalPoints, NxWatchReadKind::kDigitalPoint},
        {1, words::kAnalogInputOrOutput, NxWatchReadKind::kAnalogPoint},
        {1, words::kLegacyPidLoop, NxWatchReadKind::kOlderPidLoop},
        {1, words::kPidLoop, NxWatchReadKind::kPidLoop},
        {1, words::kEventReactions, NxWatchReadKind::kEventReaction},
        {3, words::kInteger32Table, NxWatchReadKind::kInteger32TableElement},
        {3, words::kInteger64Table, NxWatchReadKind::kInteger64TableElement},
        {3, words::kFloatTable, NxWatchReadKind::kFloatTableElement},
        {3, words::kStringTable, NxWatchReadKind::kStringTableElement},
        {1, words::kChart, NxWatchReadKind::kChartStatus},
    };
    // One shared bit is enough to match, so the down and up timers share an entry and give the
    // same read.
    for (const auto& entry : kReads)
        if (mask.GetWord(entry.word) & entry.kinds)
            return entry.read;
    // The pointer table is compared as a whole mask, unlike the entries above. With any extra bit
    // that no entry matched, the result is kNone.
    return mask == PointerTable() ? NxWatchReadKind::kPointerTableElement : NxWatchReadKind::kNone;
}
