#pragma once
// The tab pages of the tabbed PID loop view: "I/O Details" (template 2803), "Misc. Details"
// (2806), "IVAL" (2804) and the algorithm page (2802) with the calculation's explanation.
// The pages hold controls only; the view fills them, and an edit of a page's value field is
// reported to the view (SetEditHandler), which decides what it means.

#include "ui/controls/NxLumenDialog.h"

#include <functional>
#include <memory>

class QLineEdit;
namespace Ui {
class NxDlgViewPidIoDetailsTab;
class NxDlgViewPidMiscDetailsTab;
class NxDlgViewPidIValTab;
class NxDlgViewPidAlgorithmTab;
} // namespace Ui

// A page inside the view's tab control.
class NxPidViewPage : public NxLumenDialog {
public:
    NxPidViewPage(int templateId, QWidget* parent);
    // Called with the field the user edited.
    void SetEditHandler(std::function<void(QLineEdit*)> handler) { m_onEdit = std::move(handler); }

protected:
    // Reports the user's edits of the fields.
    void WatchEdits(std::initializer_list<QLineEdit*> fields);

private:
    std::function<void(QLineEdit*)> m_onEdit;
};

class NxDlgViewPidIoDetailsTab : public NxPidViewPage {
public:
    static constexpr int kTemplateId = 2803;
    explicit NxDlgViewPidIoDetailsTab(QWidget* parent);
    ~NxDlgViewPidIoDetailsTab() override;
    Ui::NxDlgViewPidIoDetailsTab& ui() { return *m_ui; }

private:
    std::unique_ptr<Ui::NxDlgViewPidIoDetailsTab> m_ui;
};

class NxDlgViewPidMiscDetailsTab : public NxPidViewPage {
public:
    static constexpr int kTemplateId = 2806;
    explicit NxDlgViewPidMiscDetailsTab(QWidget* parent);
    ~NxDlgViewPidMiscDetailsTab() override;
    Ui::NxDlgViewPidMiscDetailsTab& ui() { return *m_ui; }

private:
    std::unique_ptr<Ui::NxDlgViewPidMiscDetailsTab> m_ui;
};

class NxDlgViewPidIValTab : public NxPidViewPage {
public:
    static constexpr int kTemplateId = 2804;
    explicit NxDlgViewPidIValTab(QWidget* parent);
    ~NxDlgViewPidIValTab() override;
    Ui::NxDlgViewPidIValTab& ui() { return *m_ui; }

private:
    std::unique_ptr<Ui::NxDlgViewPidIValTab> m_ui;
};

class NxDlgViewPidAlgorithmTab : public NxPidViewPage {
public:
    static constexpr int kTemplateId = 2802;
    explicit NxDlgViewPidAlgorithmTab(QWidget* parent);
    ~NxDlgViewPidAlgorithmTab() override;
    // Replaces the explanation (lines end in CR LF).
    void SetExplanation(const std::string& text);
    QString Explanation() const;

private:
    std::unique_ptr<Ui::NxDlgViewPidAlgorithmTab> m_ui;
};
