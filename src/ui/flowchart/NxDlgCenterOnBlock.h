#pragma once
// "Center On Block": every block of the chart or subroutine by id, name and type, sorted by
// name; a click puts the row's id into the edit, and OK hands back the id typed or chosen
// (the leading number of the edit's text; a text without one is block 0). An empty edit
// keeps the dialog open.

#include "ui/controls/NxLumenDialog.h"

#include <QSize>
#include <QtGlobal>

#include <memory>

namespace Ui {
class NxDlgCenterOnBlock;
}

class NxDlgCenterOnBlock : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 5151;
    static constexpr int kListId = 6054;
    static constexpr int kEditId = 6055;
    static constexpr int kHelpTopic = 35001;
    static constexpr int kPlaceString = 344;
    static constexpr int kColumnsString = 345;
    static constexpr int kListKind = 0;

    NxDlgCenterOnBlock(QWidget* parent, int scopeKind, int scopeId);
    ~NxDlgCenterOnBlock() override;

    void OnInitDialog() override;
    void OnDestroy() override;
    void OnOK() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    // The order of two rows (block ids) by the column.
    int Compare(qintptr first, qintptr second, qintptr column) const;

    // The chosen block id (0 until OK).
    int m_nBlockId = 0;

private:
    void FillList();
    void OnClicked();

    int m_nScopeKind;
    int m_nScopeId;
    std::unique_ptr<Ui::NxDlgCenterOnBlock> m_ui;
};
