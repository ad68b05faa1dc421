#pragma once
// The sheet of a strategy's or subroutine's options: up to four ordinary pages, the QA page and
// one more ordinary page. The QA page is in the sheet from the start when QA options are in use
// (a QA feature bit or the stack clean-up switch); otherwise a double click on the tab row with
// Ctrl and Shift held adds it, once.

#include "ui/options/NxOptionsPage.h"

#include <array>

class NxDlgOptionsQaTab;
class QTabBar;

class NxOptionsPropertySheet : public NxLumenPropertySheet {
public:
    // The pages are added in the order 1, 2, 4, 6, 3, then the QA page; null pages are left out.
    // The sheet takes every page given.
    NxOptionsPropertySheet(const std::string& caption, QWidget* parent, int firstPage, NxOptionsPage* page1,
                           NxOptionsPage* page2, NxOptionsPage* page3, NxOptionsPage* page4,
                           NxDlgOptionsQaTab* qa, NxOptionsPage* page6);
    ~NxOptionsPropertySheet() override;

    // Whether the QA page is in the sheet.
    bool HasQaPage() const { return m_bQaPageAdded != 0; }
    // Adds the QA page when it is not in the sheet yet (the developer chord on the tab row).
    void RevealQaPage();

    void OnInitDialog() override;
    void OnOK() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<NxOptionsPage*, 6> m_Pages{};
    NxDlgOptionsQaTab* m_pQaPage;
    int32_t m_bQaPageAdded = 0;
    bool m_bInitDone = false;
};
