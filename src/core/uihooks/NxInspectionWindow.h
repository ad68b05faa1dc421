#pragma once
// A modeless inspection window an item opened (NxLumenItem::Inspect): a variable, table, I/O
// unit or point, PID loop or event/reaction view. The window owns itself and goes when the user
// closes it; the model only learns whether one opened.

class NxInspectionWindow {
public:
    virtual ~NxInspectionWindow() = default;
};
