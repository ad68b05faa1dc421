/*
 * Builds the dialog's controls in code and decides how it may end. The three choice buttons share
 * Choose, which sets m_bChoiceMade and accepts; which button was pressed is not kept. OnOK accepts
 * only once that flag is set, and reject puts a question before the import is given up.
 */
#include "ui/exchange/NxDlgManualChartImport.h"

#include "core/MessageService.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui/controls/NxFindControl.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPlaceNameString = 2540;
constexpr int kAbortQuestionString = 2656;

// Hands the control back with its own type, so it can be created, given its id and placed in a
// layout in one expression.
template <class T> T* WithId(T* control, int id) {
    control->setProperty(kControlIdProperty, id);
    return control;
}

} // namespace

NxDlgManualChartImport::NxDlgManualChartImport(const NxLumenString& itemName, const NxLumenString& itemType,
                                               QWidget* parent)
    : NxLumenDialog(kTemplateId, parent) {
    setWindowTitle("Manual Chart Import");
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    auto* name = WithId(new QLineEdit(NxCodePage::ToQString(itemName), this), kItemNameId);
    name->setReadOnly(true);
    auto* type = WithId(new QLineEdit(NxCodePage::ToQString(itemType), this), kItemTypeId);
    type->setReadOnly(true);
    fields->addRow("Item Name:", name);
    fields->addRow("Item Type:", type);
    layout->addLayout(fields);
    layout->addWidget(WithId(new QLabel("No Matching Item was found in strategy.", this), kNoMatchTextId));
    auto* choices = new QHBoxLayout;
    for (auto [id, text] : {std::pair{kUseMatchingId, "Use Matching Item"},
                            std::pair{kChooseExistingId, "Choose From Existing Items..."},
                            std::pair{kCreateNewId, "Create New Item..."}}) {
        auto* button = WithId(new QPushButton(text, this), id);
        // Buttons in a QDialog are auto-default unless told otherwise; turning this off keeps
        // Enter from pressing a choice by accident.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this] { Choose(); });
        choices->addWidget(button);
    }
    layout->addLayout(choices);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* abort = WithId(new QPushButton("&Abort Import", this), kCancelId);
    abort->setAutoDefault(false);
    buttons->addWidget(abort);
    auto* help = WithId(new QPushButton("&Help", this), kHelpId);
    help->setAutoDefault(false);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    // Runs after the abort and help buttons have been created and given their ids.
    WireStandardButtons();
    RememberPlace(NxStrings::Get(kPlaceNameString));
}

void NxDlgManualChartImport::Choose() {
    m_bChoiceMade = 1;
    done(QDialog::Accepted);
}

void NxDlgManualChartImport::OnOK() {
    if (m_bChoiceMade)
        done(QDialog::Accepted);
}

// Qt sends Escape here too, so that key also gets the question. A confirmed abort ends through
// done, because calling reject again would ask a second time.
void NxDlgManualChartImport::reject() {
    if (NxMessageBox(kAbortQuestionString, MB_YESNO | MB_ICONQUESTION) == IDYES)
        done(QDialog::Rejected);
}
