/*
 * Carries a strategy item as bytes and finds it again on the receiving side. NxRecordOfItem copies
 * what identifies the item into plain values, and NxEncodeStrategyItem writes them behind a format
 * marker. NxDecodeStrategyItem reads the fields back in the same order, so the two must change
 * together. NxResolveStrategyItem decodes, checks that the open strategy has the recorded path,
 * and looks the item up by id, type mask and scope.
 */
#include "ui/watch/NxStrategyItemPayload.h"

#include "application/NxLumenApp.h"
#include "database/NxDataDude.h"
#include "items/NxLumenTable.h"
#include "platform/text/NxNoCase.h"
#include "strategy/CStrategyDoc.h"

#include <QDataStream>
#include <QIODevice>

namespace {

constexpr quint32 kMagic = 0x5A534931; // "ZSI1"
// This limit and the next are tested on reading, not on writing; kMaxText counts bytes, not
// characters.
constexpr quint32 kMaxWatchTypes = 64;
constexpr int kMaxText = 4096;

QByteArray Bytes(const NxLumenString& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

bool ReadText(QDataStream& in, NxLumenString& text) {
    QByteArray bytes;
    in >> bytes;
    // The text is assigned only after both tests, so a failed read leaves it as it was.
    if (in.status() != QDataStream::Ok || bytes.size() > kMaxText)
        return false;
    text.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

} // namespace

NxStrategyItemRecord NxRecordOfItem(NxLumenItem& item, int scopeKind, int scopeId,
                                    const NxLumenString& strategyPath) {
    NxStrategyItemRecord record;
    record.mask = item.GetTypeMask();
    record.id = item.GetId();
    record.scopeKind = scopeKind;
    record.scopeId = scopeId;
    record.name = item.GetName();
    // An item that is not a table keeps the record's default of 0 elements.
    if (const auto* table = dynamic_cast<const NxLumenTable*>(&item))
        record.elements = static_cast<int32_t>(table->GetNumberOfElements());
    item.GetWatchTypes(record.watchTypes);
    record.strategyPath = strategyPath;
    return record;
}

QByteArray NxEncodeStrategyItem(const NxStrategyItemRecord& record) {
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    // Writer and reader fix the same stream version, so the byte layout does not depend on the Qt
    // release in use.
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic;
    for (int word = 0; word < NxTypeMask::kWordCount; ++word)
        out << record.mask.GetWord(word);
    out << record.id << record.scopeKind << record.scopeId << Bytes(record.name) << record.elements;
    out << static_cast<quint32>(record.watchTypes.size());
    for (const NxWatchType& type : record.watchTypes)
        out << static_cast<qint32>(type.m_nCode) << Bytes(type.m_strLabel);
    out << Bytes(record.strategyPath);
    return payload;
}

std::optional<NxStrategyItemRecord> NxDecodeStrategyItem(const QByteArray& payload) {
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    in >> magic;
    if (in.status() != QDataStream::Ok || magic != kMagic)
        return std::nullopt;
    NxStrategyItemRecord record;
    uint32_t words[NxTypeMask::kWordCount] = {};
    for (uint32_t& word : words)
        in >> word;
    // The words are not tested here: QDataStream keeps its first error, so the status test in the
    // next ReadText rejects a payload cut short among them. The five indexes go with kWordCount
    // and must follow it if it changes.
    record.mask = NxTypeMask(words[0], words[1], words[2], words[3], words[4]);
    in >> record.id >> record.scopeKind >> record.scopeId;
    if (!ReadText(in, record.name))
        return std::nullopt;
    quint32 count = 0;
    in >> record.elements >> count;
    // The count is tested before the loop, so a damaged value cannot make it run long.
    if (in.status() != QDataStream::Ok || count > kMaxWatchTypes)
        return std::nullopt;
    for (quint32 index = 0; index < count; ++index) {
        NxWatchType type;
        qint32 code = 0;
        in >> code;
        type.m_nCode = code;
        if (!ReadText(in, type.m_strLabel))
            return std::nullopt;
        record.watchTypes.push_back(type);
    }
    // Bytes left over after the last field also make the payload invalid.
    if (!ReadText(in, record.strategyPath) || !in.atEnd())
        return std::nullopt;
    return record;
}

std::unique_ptr<NxLumenItem> NxResolveStrategyItem(const QByteArray& payload) {
    const std::optional<NxStrategyItemRecord> record = NxDecodeStrategyItem(payload);
    auto* app = dynamic_cast<NxLumenApp*>(NxGetAppCore());
    const CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    // A strategy can only come from an application, so passing this test also means that app is
    // not null below.
    if (!record || !strategy || NxCompareNoCase(strategy->GetStrategyPath(), record->strategyPath) != 0)
        return nullptr;
    std::unique_ptr<NxLumenItem> item;
    app->GetDataDude().FindItemById(item, record->id, record->mask, record->scopeKind, record->scopeId);
    // An id given again to another item since the drag names that one no more.
    if (item && item->GetName() != record->name)
        return nullptr;
    return item;
}
