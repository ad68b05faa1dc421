#pragma once
// "Configure Control Engines": the control engines of the open strategy and the active one,
// the engine Debug mode connects to. The dialog edits the strategy's record
// (NxControllerListEdit): a copy of the engine list, which the workspace tree shows while the
// dialog is open. The strategy applies the record when the dialog ends.

#include "database/NxControllerListEdit.h"
#include "ui/controls/NxLumenDialog.h"

#include <memory>

namespace Ui {
class NxDlgConfigVintraCntlr;
}

class NxDlgConfigVintraCntlr : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 4252;
    static constexpr int kHelpTopic = 25001;
    static constexpr int kActiveEngineId = 5151;
    static constexpr int kEngineListId = 5152;
    static constexpr int kSetActiveId = 5153;
    static constexpr int kAddId = 5157;
    static constexpr int kDeleteId = 5158;
    static constexpr int kModifyId = 5159;
    static constexpr int kDownloadOptionsId = 5160;
    static constexpr int kPortsId = 5161;
    static constexpr const char* kPlaceName = "Configure Control Engine";

    // The preselected engine (may be null) is found in the list by its name.
    NxDlgConfigVintraCntlr(QWidget* parent, NxControllerListEdit& edit,
                           const NxVintraController* preselected = nullptr);
    ~NxDlgConfigVintraCntlr() override;

    // "\\address\name", or the name alone without an address.
    static QString DisplayText(const NxVintraController& engine);

    void OnInitDialog() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    using WorkingList = NxControllerListEdit::WorkingList;
    const WorkingList& GetWorkingList() const { return *m_edit.m_pEngines; }
    NxVintraController* GetActive() const { return m_edit.m_pActive; }
    int GetSelectedIndex() const { return m_nSelected; }
    void SelectEntry(int index);

    // The buttons.
    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnSetActive();
    void OnDownloadOptions();

protected:
    // The download options of an engine (NxDlgDownloadOptions); true when its lists changed.
    virtual bool RunDownloadOptions(NxVintraController& engine);

private:
    void FillList();
    void UpdateButtons();
    void ShowActive();
    // The tree's control-engine folder shows the working list.
    void RebuildTree();
    NxVintraController* Selected() const;

    std::unique_ptr<Ui::NxDlgConfigVintraCntlr> m_ui;
    NxControllerListEdit& m_edit;
    NxLumenString m_strPreselectedName;
    bool m_bPreselected = false;
    int m_nSelected = -1;
};
