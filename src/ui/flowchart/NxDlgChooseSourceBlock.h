#pragma once
// "Choose Source Block to Goto": the blocks that lead into a block, each connection ending at
// it giving its source block and each continue block aiming at it giving itself, by id. With
// exactly one such block the dialog is not shown: DoModal answers OK with that block at once.

#include "ui/controls/NxLumenDialog.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace Ui {
class NxDlgChooseSourceBlock;
}

class NxLumenGraphic;

class NxDlgChooseSourceBlock : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 3401;
    static constexpr int kListId = 4304;
    static constexpr int kLabelId = 4306;
    static constexpr int kPlaceString = 3401;
    static constexpr int kColumnsString = 3402;
    static constexpr int kListKind = 0;

    // One block leading in: its id, name (on one line) and type.
    struct Source {
        int id;
        QString name;
        QString type;
    };

    NxDlgChooseSourceBlock(const NxLumenGraphic& target, int scopeKind, int scopeId, QWidget* parent);
    ~NxDlgChooseSourceBlock() override;

    // The blocks leading into the target, in the scope's order; one per connection.
    static std::vector<Source> FindSources(const NxLumenGraphic& target, int scopeKind, int scopeId);

    // OK at once for a single source; otherwise the modal dialog.
    int DoModal();

    void OnInitDialog() override;
    void OnDestroy() override;
    void OnOK() override;

    int Compare(qintptr first, qintptr second, qintptr column) const;

    // The chosen block id; -1 for none.
    int m_nBlockId = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_nScopeKind;
    int m_nScopeId;
    std::vector<Source> m_sources;
    std::unique_ptr<Ui::NxDlgChooseSourceBlock> m_ui;
};
