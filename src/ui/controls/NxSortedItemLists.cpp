#include "ui/controls/NxSortedItemLists.h"

#include "platform/text/NxCodePage.h"
#include "platform/text/NxNoCase.h"

#include <QComboBox>
#include <QListWidget>

namespace {

constexpr int kDataRole = Qt::UserRole;

NxLumenString Bytes(const QString& text) {
    return NxCodePage::FromQString(text).value_or(std::string());
}

// The index a sorted box gives a new entry: after every entry that does not sort behind it.
template <class TextAt> int SortedPlace(int count, const NxLumenString& text, TextAt textAt) {
    int low = 0;
    int high = count;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (NxCompareNoCase(textAt(middle), text) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

QVariant DataVariant(void* data) {
    return QVariant::fromValue(reinterpret_cast<quintptr>(data));
}

void* DataPointer(const QVariant& value) {
    return reinterpret_cast<void*>(value.value<quintptr>());
}

} // namespace

int NxComboItemList::AddString(const NxLumenString& text) {
    const int place = m_bSorted ? SortedPlace(m_combo.count(), text, [this](int i) { return GetText(i); })
                                : m_combo.count();
    m_combo.insertItem(place, NxCodePage::ToQString(text));
    return place;
}

void NxComboItemList::SetItemData(int index, void* data) {
    m_combo.setItemData(index, DataVariant(data), kDataRole);
}

void* NxComboItemList::GetItemData(int index) const {
    return DataOf(m_combo, index);
}

NxLumenString NxComboItemList::GetText(int index) const {
    return Bytes(m_combo.itemText(index));
}

int NxComboItemList::GetCount() const {
    return m_combo.count();
}

void* NxComboItemList::DataOf(const QComboBox& combo, int index) {
    return DataPointer(combo.itemData(index, kDataRole));
}

int NxListItemList::AddString(const NxLumenString& text) {
    const int place = SortedPlace(m_list.count(), text, [this](int i) { return GetText(i); });
    m_list.insertItem(place, NxCodePage::ToQString(text));
    return place;
}

void NxListItemList::SetItemData(int index, void* data) {
    if (QListWidgetItem* entry = m_list.item(index))
        entry->setData(kDataRole, DataVariant(data));
}

void* NxListItemList::GetItemData(int index) const {
    return DataOf(m_list, index);
}

NxLumenString NxListItemList::GetText(int index) const {
    const QListWidgetItem* entry = m_list.item(index);
    return entry ? Bytes(entry->text()) : NxLumenString();
}

int NxListItemList::GetCount() const {
    return m_list.count();
}

void* NxListItemList::DataOf(const QListWidget& list, int index) {
    const QListWidgetItem* entry = list.item(index);
    return entry ? DataPointer(entry->data(kDataRole)) : nullptr;
}
