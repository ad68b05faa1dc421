#pragma once
// "Download Options": the files a control engine receives before and after the strategy's run
// file. The dialog edits copies of the engine's two lists and replaces the engine's lists on
// OK only when they differ (order aside). With "Enable Download Before" off (template 4302)
// only the after-run list is offered. In Online mode the lists can be looked at, not changed.

#include "core/NxEditableList.h"
#include "database/NxVintraController.h"
#include "ui/controls/NxLumenDialog.h"

#include <memory>

class NxComboBox;
class QComboBox;
class QPushButton;

class NxDlgDownloadOptions : public NxLumenDialog {
public:
    static constexpr int kBeforeTemplateId = 4301;
    static constexpr int kAfterOnlyTemplateId = 4302;
    static constexpr int kHelpTopic = 25501;
    static constexpr int kBeforeComboId = 1307;
    static constexpr int kBeforeAddId = 1314;
    static constexpr int kBeforeRemoveId = 1315;
    static constexpr int kAfterLabelId = 1308;
    static constexpr int kAfterComboId = 1309;
    static constexpr int kAfterAddId = 1316;
    static constexpr int kAfterRemoveId = 1317;
    static constexpr size_t kMaxFiles = 10;
    static constexpr const char* kPlaceName = "Download Options";

    using FileList = NxVintraController::FileList;
    using WorkingList = NxEditableList<FileList>;

    // The engine's two lists; *changed is set to 0 now and to 1 when OK replaced the lists.
    NxDlgDownloadOptions(FileList& beforeRun, FileList& afterRun, int* changed, QWidget* parent = nullptr);
    ~NxDlgDownloadOptions() override;

    void OnInitDialog() override;
    void OnOK() override;
    void OnDestroy() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    const WorkingList& GetWorkingList(bool before) const {
        return before ? *m_Before.working : *m_After.working;
    }
    int GetTemplate() const { return m_nTemplate; }

    // Add and Remove of either list (the buttons call them).
    void OnAdd(bool before);
    void OnRemove(bool before);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Side {
        FileList* engine;
        std::unique_ptr<WorkingList> working;
        QComboBox* combo = nullptr;
        NxComboBox* edit = nullptr;
        QPushButton* add = nullptr;
        QPushButton* remove = nullptr;
    };

    Side& SideOf(bool before) { return before ? m_Before : m_After; }
    void FillCombo(Side& side);
    void Append(Side& side, const NxFileName& path, bool selectAdded);
    void OnEditLeft(Side& side);
    static bool Holds(const WorkingList& list, const NxLumenString& path);
    static bool ListsDiffer(const FileList& engine, const WorkingList& working);
    static void MarkStrategyModified();
    static int ChooseTemplate();

    int* m_pChanged;
    int m_nTemplate;
    Side m_Before;
    Side m_After;
    int m_nLastSelected = -1;
    bool m_bInitialised = false;
    int m_nFixedHeight = 0;
};
