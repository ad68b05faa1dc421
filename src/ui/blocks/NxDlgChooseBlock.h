#pragma once
// "Choose Block": one row per candidate block (id, name, kind), sortable by column, for the
// block instructions dialog's Next Block and Previous Block when the shown block leads to (or is
// reached from) several blocks. OK answers the selected row's block; OK without a selected row is
// no choice (the chosen id stays -1). The window keeps at least its opening size.

#include "ui/controls/NxLumenDialog.h"

#include <QtGlobal>

#include <memory>
#include <vector>

namespace Ui {
class NxDlgChooseBlock;
}

class NxLumenGraphic;

class NxDlgChooseBlock : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 4401;
    static constexpr int kListId = 5305;
    enum Direction { nextBlock = 0, previousBlock = 1 };

    NxDlgChooseBlock(QWidget* parent, const std::vector<int>& candidates, int ownerKind, int ownerId,
                     int direction);
    ~NxDlgChooseBlock() override;

    void OnInitDialog() override;
    void OnOK() override;

    // The order of two rows (block ids) by the column: ids, names without regard to case, kinds
    // by their class names (Action, Sync, Condition, Continue, VelkScript).
    int CompareRows(qintptr first, qintptr second, qintptr column) const;
    // The Type column's text of a block: "Action", "VelkScript", "Sync", "Condition",
    // "Continue" or "Unknown".
    static const char* KindText(const NxLumenGraphic& block);

    // The result: the selected row when OK was pressed (-1 none) and its block.
    int m_nChosenIndex = -1;
    int m_nChosenBlockId = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillRows();

    const std::vector<int>& m_Candidates;
    int m_nOwnerKind;
    int m_nOwnerId;
    int m_nDirection;
    std::unique_ptr<Ui::NxDlgChooseBlock> m_ui;
};
