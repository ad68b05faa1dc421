#pragma once
// The list of the block instructions dialog (control 1101): a list view over the dialog's line
// model, drawn by NxInstructionDelegate. It adds what the list does with the mouse: the context
// menu "Instruction Menu" (Cut, Copy, Paste, Show Type Info) while editing, one "Inspect %s..."
// command per distinct operand item of the line under the pointer in Debug mode (at most 13:
// operands past the thirteenth get none), and the type tip over the selected instruction. The
// keys belong to the dialog.

#include "ui/controls/NxDataTip.h"

#include <QListView>

#include <array>
#include <memory>
#include <vector>

class NxDlgDetails;
class NxLumenItem;
class QMenu;

class NxInstructionLB : public QListView {
public:
    static constexpr int kInspectSlots = 13;

    explicit NxInstructionLB(QWidget* parent = nullptr);
    ~NxInstructionLB() override;

    // Ties the list to its dialog, takes the "Show Type Info" setting and makes the tip.
    void AttachTip(NxDlgDetails& dialog);
    // The selected lines other than the blank last line, ascending.
    std::vector<int> GetSelectedInstructions() const;
    void FreeInspectItems();
    bool IsShowTypeInfo() const { return m_bShowTypeInfo; }
    NxDataTip& GetTip() { return m_Tip; }

    // The context menu for a point of the list, or null when none shows (owned by the caller).
    std::unique_ptr<QMenu> MakeContextMenu(const QPoint& point);
    // The tip's lines for a point: one text per operand of the selected instruction under the
    // point; empty when no tip shows.
    QStringList TypeTipLines(const QPoint& point) const;
    // The item behind an Inspect command of the last Debug menu, or null.
    const NxLumenItem* GetInspectItem(int slot) const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<QMenu> MakeDebugMenu(const QPoint& point);
    std::unique_ptr<QMenu> MakeEditMenu();
    void OnMenuCommand(int command);
    void OnToggleShowTypeInfo();

    NxDlgDetails* m_pDialog = nullptr;
    NxDataTip m_Tip;
    bool m_bShowTypeInfo = true;
    std::array<std::unique_ptr<NxLumenItem>, kInspectSlots> m_InspectItems;
};
