#pragma once
// What the model's fill operations need of a combo box or a list box: entries of text, each
// carrying a pointer to the object it stands for. The user interface implements it over its
// widgets; the box never owns the objects.

#include "core/NxLumenString.h"

class NxItemDataList {
public:
    virtual ~NxItemDataList() = default;

    // Adds an entry and returns its index (a sorted box puts it in its place).
    virtual int AddString(const NxLumenString& text) = 0;
    virtual void SetItemData(int index, void* data) = 0;
    virtual void* GetItemData(int index) const = 0;
    virtual NxLumenString GetText(int index) const = 0;
    virtual int GetCount() const = 0;

    // Adds an entry with its object; returns its index.
    int AddItem(const NxLumenString& text, void* data) {
        const int index = AddString(text);
        SetItemData(index, data);
        return index;
    }
};
