#pragma once
// Tabbed option sheets: the sheet shows OK, Cancel and Help (never Apply), and F1 on a control
// of a tab, the Help button and the help command open the help topic of the tab in front.

#include "ui/controls/NxLumenDialog.h"

#include <QWidget>

class QDialogButtonBox;
class QTabWidget;

class NxLumenPropertyPage : public QWidget {
public:
    // The page's template id and the string id of its tab caption.
    NxLumenPropertyPage(int templateId, int captionId);

    int GetTemplateId() const { return m_nTemplateId; }
    int GetCaptionId() const { return m_nCaptionId; }

    virtual void DoDataExchange(NxDataExchange&) {}
    // The topic for F1 on a control of the page: the page's own topic.
    virtual int GetControlHelpId(int) const { return GetHelpTopicId(); }
    // The tab's topic; 0: no help.
    virtual int GetHelpTopicId() const { return 0; }

    // F1 on a control of the page: opens GetControlHelpId's topic; false when it is 0.
    bool OnHelp(QWidget* control);

private:
    int m_nTemplateId;
    int m_nCaptionId;
};

class NxLumenPropertySheet : public NxLumenDialog {
public:
    // The caption, the owner and the page shown first.
    NxLumenPropertySheet(const std::string& caption, QWidget* parent, int firstPage = 0);

    // Adds a page as a tab captioned with its caption string (the sheet owns it).
    void AddPage(NxLumenPropertyPage* page);
    NxLumenPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    void SetActivePage(int index);
    int GetPageCount() const;
    QDialogButtonBox* GetButtonBox() const { return m_pButtons; }

    // The help command and the Help button: the front page's topic; without a page or with
    // topic 0 nothing opens and the answer is 0.
    int OnCommandHelp() override;
    void OnHelpRequest(QWidget* control) override;
    void OnInitDialog() override;
    // Every page's exchange, in page order.
    void DoDataExchange(NxDataExchange& dx) override;

private:
    QTabWidget* m_pTabs;
    QDialogButtonBox* m_pButtons;
    int m_nFirstPage;
};
