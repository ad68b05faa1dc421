/*
 * Asks which kinds of database items a report should list. OnInitDialog sets the check boxes to
 * suit the context given to the constructor, and OnOK turns their states into the 0 or 1 flags of
 * m_Choices, which the caller reads afterwards. Boxes that are hidden or disabled still count, so
 * their checked state decides what is stored for them.
 */
#include "ui/reports/NxDlgPrintDatabase.h"

#include "ui_NxDlgPrintDatabase.h"

#include <utility>
#include <vector>

NxDlgPrintDatabase::NxDlgPrintDatabase(int context, QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_nContext(context),
      m_ui(std::make_unique<Ui::NxDlgPrintDatabase>()) {
    m_ui->setupUi(this);
    WireStandardButtons();
    RememberPlace("Print Database");
}

NxDlgPrintDatabase::~NxDlgPrintDatabase() = default;

void NxDlgPrintDatabase::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    // Everything but the descriptions starts checked; the context rules below then take choices
    // away, so they must come after this loop.
    for (QCheckBox* box : findChildren<QCheckBox*>())
        box->setChecked(box != m_ui->descriptionsCheck);
    // Passed parameters are no choice of this dialog.
    m_ui->passedParametersCheck->hide();
    m_ui->passedParametersCheck->setEnabled(false);
    if (m_nContext == kStrategyContext) {
        // Hidden but left checked, so OnOK still stores 1 for it.
        m_ui->eventReactionsCheck->hide();
    } else if (m_nContext == kSubroutineContext) {
        for (QCheckBox* box : {m_ui->eventReactionsCheck, m_ui->ioUnitsCheck, m_ui->pidLoopsCheck,
                               m_ui->pointerVariablesCheck, m_ui->pointerTablesCheck}) {
            // Disabling alone would leave the box checked and OnOK would store 1; clearing it is
            // what makes the flag 0.
            box->setEnabled(false);
            box->setChecked(false);
        }
    }
    // Taken after the boxes are hidden, so that they do not count towards the minimum size.
    setMinimumSize(sizeHint());
}

void NxDlgPrintDatabase::OnOK() {
    const std::pair<QCheckBox*, int NxStrategyDatabaseChoices::*> boxes[] = {
        {m_ui->eventReactionsCheck, &NxStrategyDatabaseChoices::eventReactions},
        {m_ui->ioUnitsCheck, &NxStrategyDatabaseChoices::ioUnitsAndPoints},
        {m_ui->numericTablesCheck, &NxStrategyDatabaseChoices::numericTables},
        {m_ui->numericVariablesCheck, &NxStrategyDatabaseChoices::numericVariables},
        {m_ui->pidLoopsCheck, &NxStrategyDatabaseChoices::pidLoops},
        {m_ui->stringTablesCheck, &NxStrategyDatabaseChoices::stringTables},
        {m_ui->stringVariablesCheck, &NxStrategyDatabaseChoices::stringVariables},
        {m_ui->descriptionsCheck, &NxStrategyDatabaseChoices::descriptions},
        {m_ui->pointerVariablesCheck, &NxStrategyDatabaseChoices::pointerVariables},
        {m_ui->pointerTablesCheck, &NxStrategyDatabaseChoices::pointerTables},
        {m_ui->communicationHandlesCheck, &NxStrategyDatabaseChoices::communicationHandles},
    };
    for (const auto& [box, choice] : boxes)
        m_Choices.*choice = box->isChecked() ? 1 : 0;
    // The loop in OnInitDialog checked this hidden box too, so it is left out of the table and its
    // flag is fixed at 0.
    m_Choices.passedParameters = 0;
    NxLumenDialog::OnOK();
}
