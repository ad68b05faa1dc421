#pragma once
// "View/Print Database": which kinds of items the database report lists and whether with
// their descriptions. The strategy's report (context 0) always lists event/reactions and has
// no passed parameters; a subroutine's (context 2) has no I/O, PID loops or pointers.

#include "application/NxReportDialogs.h"
#include "ui/controls/NxLumenDialog.h"

#include <memory>

namespace Ui {
class NxDlgPrintDatabase;
}

class NxDlgPrintDatabase : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 30983;
    static constexpr int kHelpTopic = 33501;
    static constexpr int kStrategyContext = 0;
    static constexpr int kSubroutineContext = 2;

    NxDlgPrintDatabase(int context, QWidget* parent);
    ~NxDlgPrintDatabase() override;

    void OnInitDialog() override;
    void OnOK() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    // The options after OK; passed parameters are never asked for here (always 0).
    NxStrategyDatabaseChoices m_Choices;

private:
    int m_nContext;
    std::unique_ptr<Ui::NxDlgPrintDatabase> m_ui;
};
