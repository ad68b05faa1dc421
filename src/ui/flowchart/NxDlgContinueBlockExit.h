#pragma once
// "Select Continue Block Destination": the action, script, Sync and condition blocks of the
// continue block's chart or subroutine, by id, name and type; the chosen row becomes the
// continue block's target. In Debug mode the list can be browsed but OK changes nothing.

#include "ui/controls/NxLumenDialog.h"

#include <QtGlobal>

#include <memory>

namespace Ui {
class NxDlgContinueBlockExit;
}

class NxLumenGraphic;

class NxDlgContinueBlockExit : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 4501;
    static constexpr int kListId = 5403;
    static constexpr int kHelpTopic = 27501;
    static constexpr int kPlaceString = 224;
    static constexpr int kColumnsString = 225;
    static constexpr int kListKind = 0;

    // targetId: in and out (-1: none); the scope of the continue block.
    NxDlgContinueBlockExit(QWidget* parent, int* targetId, int scopeKind, int scopeId);
    ~NxDlgContinueBlockExit() override;

    void OnInitDialog() override;
    void OnDestroy() override;
    void OnOK() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    // The order of two rows (block ids) by the column: ids, names or class names.
    int Compare(qintptr first, qintptr second, qintptr column) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList();
    void SelectRowOf(int blockId);
    void OnClicked();
    void OnHeadingClicked();

    int* m_pTargetId;
    int m_nLastClickedId;
    int m_nScopeKind;
    int m_nScopeId;
    std::unique_ptr<Ui::NxDlgContinueBlockExit> m_ui;
};
