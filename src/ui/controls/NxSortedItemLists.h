#pragma once
// The model's fill targets (NxItemDataList) over the widgets that show them: a combo box and a
// list widget that keep their entries sorted as the sorted boxes do (names compared without
// regard to case, a new entry after its equals). An entry's data is a pointer or an id the
// model casts to one; the widgets keep it as an integer of pointer size.

#include "core/NxItemDataList.h"

class QComboBox;
class QListWidget;

class NxComboItemList : public NxItemDataList {
public:
    explicit NxComboItemList(QComboBox& combo, bool sorted = true) : m_combo(combo), m_bSorted(sorted) {}

    int AddString(const NxLumenString& text) override;
    void SetItemData(int index, void* data) override;
    void* GetItemData(int index) const override;
    NxLumenString GetText(int index) const override;
    int GetCount() const override;

    // The data of the combo's entry, as the fill stored it.
    static void* DataOf(const QComboBox& combo, int index);

private:
    QComboBox& m_combo;
    bool m_bSorted;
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
