#pragma once
// The application's options sheet "Zel Control Options": Workspace, Debugger and Advanced, or
// in Debug mode the Debugger page alone. Every page starts from the values given, visited or
// not; OK gives back the values of the pages in the sheet.

#include "core/uihooks/NxApplicationOptions.h"
#include "ui/options/NxOptionsPropertySheet.h"

#include <memory>

class QCheckBox;

namespace Ui {
class NxDlgOptionsWorkspaceTab;
class NxDlgOptionsDebuggerTab;
class NxDlgOptionsAdvancedTab;
} // namespace Ui

class NxDlgOptionsWorkspaceTab : public NxOptionsPage {
public:
    static constexpr int kTemplateId = 5302;
    static constexpr int kHelpTopic = 46001;

    explicit NxDlgOptionsWorkspaceTab(const NxApplicationOptions& options);
    ~NxDlgOptionsWorkspaceTab() override;

    void DoDataExchange(NxDataExchange& dx) override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    int32_t m_bLoadLastMode;
    int32_t m_bLoadLastStrategy;
    int32_t m_bPromptForSave;
    int32_t m_bShowTypeInfo;

private:
    std::unique_ptr<Ui::NxDlgOptionsWorkspaceTab> m_ui;
};

class NxDlgOptionsDebuggerTab : public NxOptionsPage {
public:
    static constexpr int kTemplateId = 5303;
    static constexpr int kPerformanceId = 6207;
    static constexpr int kAutoCenterId = 6218;
    static constexpr int kPromptStartStopId = 6310;
    static constexpr int kHelpTopic = 46001;
    static constexpr int kSlowestPerformance = 7;

    explicit NxDlgOptionsDebuggerTab(const NxApplicationOptions& options);
    ~NxDlgOptionsDebuggerTab() override;

    void OnInitDialog() override;
    // Reads the trackbar and both check boxes.
    void OnOK() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    int32_t m_nPerformance;
    int32_t m_bAutocenter;
    int32_t m_bPromptForStartOrStop;

private:
    std::unique_ptr<Ui::NxDlgOptionsDebuggerTab> m_ui;
};

class NxDlgOptionsAdvancedTab : public NxOptionsPage {
public:
    static constexpr int kTemplateId = 5312;
    static constexpr int kAllowDeletingReferencedId = 6242;
    static constexpr int kHelpTopic = 46001;

    explicit NxDlgOptionsAdvancedTab(const NxApplicationOptions& options);
    ~NxDlgOptionsAdvancedTab() override;

    void DoDataExchange(NxDataExchange& dx) override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    int32_t m_bNoScriptSearchWhenAdding;
    int32_t m_bNoScriptSearchWhenRenaming;
    int32_t m_bAllowDeletingReferencedItems;

private:
    // Checking a box warns what the speed costs; the warning is captioned with the box's text.
    void OnClicked(QCheckBox* box);

    std::unique_ptr<Ui::NxDlgOptionsAdvancedTab> m_ui;
};

class NxApplicationOptionsSheet : public NxOptionsPropertySheet {
public:
    NxApplicationOptionsSheet(const NxApplicationOptions& options, bool debugMode, QWidget* parent);

    // The values of the pages in the sheet; the others stay as they are.
    void Store(NxApplicationOptions& options) const;

    NxDlgOptionsWorkspaceTab* const m_pWorkspace;
    NxDlgOptionsDebuggerTab* const m_pDebugger;
    NxDlgOptionsAdvancedTab* const m_pAdvanced;

private:
    NxApplicationOptionsSheet(NxDlgOptionsWorkspaceTab* workspace, NxDlgOptionsDebuggerTab* debugger,
                              NxDlgOptionsAdvancedTab* advanced, QWidget* parent);
};

// Runs the sheet modally over the active window: 1 (OK, options updated) or 2.
int RunApplicationOptionsSheet(NxApplicationOptions& options, bool debugMode);
