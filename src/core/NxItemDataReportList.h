#pragma once
// What the model's fill operations need of a list control in report view: rows of column texts,
// each row carrying a pointer to the object it stands for. The user interface implements it
// over its widget; the control never owns the objects.

#include "core/NxLumenString.h"

class NxItemDataReportList {
public:
    virtual ~NxItemDataReportList() = default;

    // Inserts a row before index (the row count appends) with the text of column 0; returns the
    // row's index.
    virtual int InsertItem(int index, const NxLumenString& text) = 0;
    virtual void SetItemText(int row, int column, const NxLumenString& text) = 0;
    virtual void SetItemData(int row, void* data) = 0;
    virtual NxLumenString GetItemText(int row, int column) const = 0;
    virtual void* GetItemData(int row) const = 0;
    virtual int GetItemCount() const = 0;
};
