#pragma once
// "Add Watch Entry": puts one strategy item into a watch window as a new top-level row. The
// user chooses the window (or makes or opens one here) and, for a table, the element indexes,
// for any other item its portions. The dialog ends with OK only after the row was handed to the
// window's document.

#include "core/NxWatchType.h"
#include "ui/controls/NxLumenDialog.h"

#include <memory>
#include <vector>

namespace Ui {
class NxDlgAddWatch;
}

class NxLumenItem;
class NxWatchDoc;
class NxWatchItem;
class QCheckBox;

class NxDlgAddWatch : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 3051;
    static constexpr int kHelpTopic = 2005;
    static constexpr int kFirstPortionCheck = 3952;
    static constexpr int kWatchWindowList = 3966;
    static constexpr int kNewId = 3964;
    static constexpr const char* kNoWindows = "There are no Watch Windows open.\nSelect the New button to create a "
                                              "new one.\nSelect the Open button to open an existing one.";
    static constexpr const char* kNoRange = "You must select a range of indexes to watch.\n";
    static constexpr const char* kNoPortion =
        "You must select at least one item to watch.\nPlease check at least one item.";

    // The item is copied; watchWindow names the window to preselect (empty: the user chooses);
    // a negative insertIndex appends the row.
    NxDlgAddWatch(const NxLumenItem& item, const NxLumenString& watchWindow, int insertIndex,
                  QWidget* parent = nullptr);
    ~NxDlgAddWatch() override;

    // The straight add of the variable and point windows' Watch: with exactly one watch window
    // open, a flat row of the item watching that portion goes to its end. False, adding nothing,
    // with none or several open: the caller then runs the dialog.
    static bool AddToOnlyWatchWindow(const NxLumenItem& item, uint32_t portion);

    void OnInitDialog() override;
    void OnOK() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    void OnSelectAll();
    void OnClear();
    void OnNew();
    void OnOpen();
    // The checked portions' masks ORed; answers how many are checked.
    int GetCheckedPortions(uint32_t& mask) const;
    NxLumenString GetPortionName(uint32_t mask) const;

private:
    void FillWatchWindowList();
    void SelectWindow(const QString& title);
    // The entry the choices describe; null when a choice is refused (the user was told).
    std::unique_ptr<NxWatchItem> BuildEntry();

    std::unique_ptr<Ui::NxDlgAddWatch> m_ui;
    std::unique_ptr<NxLumenItem> m_pItem;
    NxLumenString m_strWatchWindow;
    int m_nInsertIndex;
    bool m_bIsTable = false;
    std::vector<NxWatchType> m_arrWatchTypes;
    std::vector<QCheckBox*> m_arrPortionChecks;
};
