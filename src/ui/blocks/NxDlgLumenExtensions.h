#pragma once
// "Subroutine Files: <strategy>": the subroutine files the open strategy includes, newest row on
// top, each with the number of calls that refer to it. Add, Remove and Change Folder change only
// the rows; OK hands the rows to the strategy (CStrategyDoc::ApplyIncludedSubroutineFiles).
// Built in Debug mode the dialog only shows: its buttons are off and OK changes nothing.

#include "application/NxIncludedFilesDialog.h"
#include "core/NxFileName.h"
#include "ui/controls/NxLumenDialog.h"

#include <memory>
#include <vector>

class CStrategyDoc;

namespace Ui {
class NxDlgLumenExtensions;
}

class NxDlgLumenExtensions : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 4601;
    static constexpr int kListId = 5501;
    static constexpr int kAddId = 4602;
    static constexpr int kRemoveId = 4603;
    static constexpr int kChangeFolderId = 5504;
    static constexpr int kHelpTopic = 40501;

    explicit NxDlgLumenExtensions(QWidget* parent);
    ~NxDlgLumenExtensions() override;

    void OnInitDialog() override;
    void OnOK() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    // The rows' paths, top to bottom.
    std::vector<NxFileName> RowPaths() const;

private:
    void FillRows();
    void InsertRow(const NxLumenString& path, const QString& refCount);
    void UpdateButtons();
    int SelectedRow() const;
    void OnSelectionChanged();
    void OnAdd();
    void OnRemove();
    void OnChangeFolder();

    CStrategyDoc* m_pStrategy = nullptr;
    // The application's mode when the dialog was built.
    int m_nMode = 0;
    std::unique_ptr<Ui::NxDlgLumenExtensions> m_ui;
};

// The program's included subroutine files dialog behind "&Subroutines Included...".
class QtIncludedFilesDialog : public NxIncludedFilesDialog {
public:
    bool Provides(NxIncludedFilesOperation operation) const override {
        return IsListed(operation, {NxIncludedFilesOperation::Run});
    }
    int Run() override;
};
