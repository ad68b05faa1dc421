/*
 * Two fill targets that find a new entry's place by binary search on its text and keep its data in
 * the widget's kDataRole. The combo version works on its own copy, m_Entries, and rebuilds the box
 * in Flush, so the box lags behind the list until then. The list-widget version has no copy: it
 * reads and writes the widget directly.
 */
#include "ui/controls/NxSortedItemLists.h"

#include "platform/text/NxCodePage.h"
#include "platform/text/NxNoCase.h"

#include <QComboBox>
#include <QListWidget>
#include <QStringList>

namespace {

constexpr int kDataRole = Qt::UserRole;

NxLumenString Bytes(const QString& text) {
    // Text the code page conversion gives no value for becomes an empty string.
    return NxCodePage::FromQString(text).value_or(std::string());
}

// The index a sorted box gives a new entry: after every entry that does not sort behind it.
template <class TextAt> int SortedPlace(int count, const NxLumenString& text, TextAt textAt) {
    // The entries must already be in order. Adding "B" to a, B, b, c: middle 2 (b) is equal, so
    // low becomes 3; middle 3 (c) sorts behind, so high becomes 3, and the new entry goes to 3,
    // after its equals.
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
    // An entry without data holds an invalid variant, which reads as 0 and so gives a null
    // pointer.
    return reinterpret_cast<void*>(value.value<quintptr>());
}

} // namespace

NxComboItemList::NxComboItemList(QComboBox& combo, bool sorted) : m_combo(combo), m_bSorted(sorted) {
    m_Entries.reserve(static_cast<size_t>(combo.count()));
    for (int i = 0; i < combo.count(); ++i)
        m_Entries.push_back(Entry{Bytes(combo.itemText(i)), DataOf(combo, i)});
}

NxComboItemList::~NxComboItemList() {
    // The box is written here, so it must outlive this list.
    Flush();
}

int NxComboItemList::AddString(const NxLumenString& text) {
    const int count = GetCount();
    const int place =
        m_bSorted
            ? SortedPlace(count, text, [this](int i) -> const NxLumenString& { return m_Entries[i].text; })
            : count;
    // Entries from this place on move up by one, so an index returned earlier may now name another
    // entry; set an entry's data before adding the next.
    m_Entries.insert(m_Entries.begin() + place, Entry{text, nullptr});
    m_bChanged = true;
    return place;
}

void NxComboItemList::SetItemData(int index, void* data) {
    // at() throws for an index out of range, where NxListItemList ignores it.
    m_Entries.at(static_cast<size_t>(index)).data = data;
    m_bChanged = true;
}

void* NxComboItemList::GetItemData(int index) const {
    return m_Entries.at(static_cast<size_t>(index)).data;
}

NxLumenString NxComboItemList::GetText(int index) const {
    return m_Entries.at(static_cast<size_t>(index)).text;
}

int NxComboItemList::GetCount() const {
    return static_cast<int>(m_Entries.size());
}

void NxComboItemList::Flush() {
    if (!m_bChanged)
        return;
    m_bChanged = false;
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(m_Entries.size()));
    for (const Entry& entry : m_Entries)
        texts.push_back(NxCodePage::ToQString(entry.text));
    // clear() drops both the typed text and the current index, so they are read first.
    const QString edited = m_combo.currentText();
    const int current = m_combo.currentIndex();
    m_combo.clear();
    m_combo.addItems(texts);
    for (size_t i = 0; i < m_Entries.size(); ++i)
        m_combo.setItemData(static_cast<int>(i), DataVariant(m_Entries[i].data), kDataRole);
    // Filling an empty box selects its first entry; setting -1 again restores "nothing selected".
    m_combo.setCurrentIndex(current < m_combo.count() ? current : -1);
    // This comes last because setCurrentIndex overwrites the edit field with the entry's text.
    if (m_combo.isEditable())
        m_combo.setEditText(edited);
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
