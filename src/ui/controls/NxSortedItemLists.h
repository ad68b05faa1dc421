#pragma once
// The model's fill targets (NxItemDataList) over the widgets that show them: a combo box and a
// list widget that keep their entries sorted as the sorted boxes do (names compared without
// regard to case, a new entry after its equals). An entry's data is a pointer or an id the
// model casts to one; the widgets keep it as an integer of pointer size.

#include "core/NxItemDataList.h"

#include <vector>

class QComboBox;
class QListWidget;

// The combo box's entries are gathered and handed to the box in one step when the list ends
// (or at Flush), so that a fill of thousands of items does not insert them one by one.
class NxComboItemList : public NxItemDataList {
public:
    explicit NxComboItemList(QComboBox& combo, bool sorted = true);
    ~NxComboItemList() override;
    NxComboItemList(const NxComboItemList&) = delete;
    NxComboItemList& operator=(const NxComboItemList&) = delete;

    int AddString(const NxLumenString& text) override;
    void SetItemData(int index, void* data) override;
    void* GetItemData(int index) const override;
    NxLumenString GetText(int index) const override;
    int GetCount() const override;

    // Puts the gathered entries into the combo box (its other entries stay in front).
    void Flush();

    // The data of the combo's entry, as the fill stored it.
    static void* DataOf(const QComboBox& combo, int index);

private:
    struct Entry {
        NxLumenString text;
        void* data = nullptr;
    };
    QComboBox& m_combo;
    bool m_bSorted;
    // The entries the box held before, then the gathered ones, in their final order.
    std::vector<Entry> m_Entries;
    bool m_bChanged = false;
};

class NxListItemList : public NxItemDataList {
public:
    explicit NxListItemList(QListWidget& list) : m_list(list) {}

    int AddString(const NxLumenString& text) override;
    void SetItemData(int index, void* data) override;
    void* GetItemData(int index) const override;
    NxLumenString GetText(int index) const override;
    int GetCount() const override;

    static void* DataOf(const QListWidget& list, int index);

private:
    QListWidget& m_list;
};
