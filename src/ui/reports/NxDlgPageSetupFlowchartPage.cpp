/*
 * Lets the user choose how flowcharts are scaled in print and writes the choice to an NxPageSetup
 * on OK. OnInitDialog copies the record into members and from there into the controls, and the two
 * radio buttons switch which group of fields is enabled. OK runs the other way: ReadValues takes
 * the fields into the members and checks them, and StoreToPageSetup touches the record only once
 * they are accepted.
 */
#include "ui/reports/NxDlgPageSetupFlowchartPage.h"

#include "application/NxPageSetup.h"
#include "platform/strings/NxStrings.h"
#include "ui/controls/NxBalloon.h"
#include "ui_NxDlgPageSetupFlowchartPage.h"

#include <QPushButton>

#include <algorithm>
#include <cstdlib>

namespace {

const NxStringEntry kPageSetupStrings[] = {
    {NxDlgPageSetupFlowchartPage::kPercentRangeText, "Value must be an integer from 1 to 1000."},
    {NxDlgPageSetupFlowchartPage::kPagesRangeText, "Value must be an integer from 1 to 255."},
};
NX_REGISTER_STRINGS(kPageSetupStrings)

constexpr uint32_t kMaxPercent = 1000;
// 255 is also the largest number a uint8_t holds, and StoreToPageSetup narrows both page counts to
// that type.
constexpr uint32_t kMaxPages = 255;

// The field's number as the dialog has always read it: atoi taken as unsigned, so a minus sign
// makes it too large.
uint32_t ReadNumber(const QLineEdit* edit) {
    // atoi stops at the first character that is not a digit and gives 0 when there is none: "12x"
    // reads as 12, an empty field as 0 and "-1" as 4294967295. InRange refuses the last two.
    return static_cast<uint32_t>(std::atoi(edit->text().toLatin1().constData()));
}

bool InRange(uint32_t value, uint32_t highest) {
    return value >= 1 && value <= highest;
}

// Ties a spin button to its field: a step writes the field, typing moves the spin button.
void Couple(NxUpDownControl* spin, QLineEdit* edit, int highest, int increment) {
    spin->SetRange(1, highest);
    spin->SetIncrement(increment);
    spin->SetWrap(false);
    spin->SetBuddy(edit);
    QObject::connect(spin, &NxUpDownControl::PositionChanged, edit,
                     [edit](int position) { edit->setText(QString::number(position)); });
    // textEdited is raised by typing but not by setText, so a number written by a spin step does
    // not come back here as another SetPosition.
    QObject::connect(edit, &QLineEdit::textEdited, spin,
                     [spin](const QString& text) { spin->SetPosition(text.toInt()); });
}

} // namespace

// The setup pointer is kept, not owned: it is read in OnInitDialog and written on OK, so the
// record must outlive the dialog. It may be null.
NxDlgPageSetupFlowchartPage::NxDlgPageSetupFlowchartPage(NxPageSetup* setup, QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_pSetup(setup),
      m_ui(std::make_unique<Ui::NxDlgPageSetupFlowchartPage>()) {
    m_ui->setupUi(this);
    WireStandardButtons();
    connect(m_ui->fitToRadio, &QRadioButton::clicked, this, &NxDlgPageSetupFlowchartPage::OnFitTo);
    connect(m_ui->adjustToRadio, &QRadioButton::clicked, this, &NxDlgPageSetupFlowchartPage::OnAdjustTo);
}

// Defined here because the header only forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it.
NxDlgPageSetupFlowchartPage::~NxDlgPageSetupFlowchartPage() = default;

void NxDlgPageSetupFlowchartPage::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    // Each call to Couple adds two connections, so it must run once per field.
    Couple(m_ui->pagesTallSpin, m_ui->pagesTallEdit, kMaxPages, 1);
    Couple(m_ui->pagesWideSpin, m_ui->pagesWideEdit, kMaxPages, 1);
    Couple(m_ui->percentSpin, m_ui->percentEdit, kMaxPercent, 25);
    for (NxEditControl* edit : {m_ui->percentEdit, m_ui->pagesWideEdit, m_ui->pagesTallEdit})
        edit->SetValueKind(NxEditControl::kInteger);
    // Without a record the members keep their defaults from the header: one page by one page, 100
    // percent, no page header.
    if (m_pSetup) {
        m_nScaleMode = m_pSetup->m_nScaleMode;
        m_nPagesWide = m_pSetup->m_byPagesWide;
        m_nPagesTall = m_pSetup->m_byPagesTall;
        m_nPercent = static_cast<uint32_t>(m_pSetup->m_nPercent);
        m_bPrintHeader = m_pSetup->m_bPrintHeader;
    }
    // setChecked does not raise clicked, so OnFitTo and OnAdjustTo do not run here and
    // EnableScaling is called directly. It comes before setFocus because a disabled field cannot
    // take the focus. A mode that is neither of the two leaves both buttons as they are.
    if (m_nScaleMode == NxPageSetup::kFitTo) {
        m_ui->fitToRadio->setChecked(true);
        EnableScaling(NxPageSetup::kFitTo);
        m_ui->pagesWideEdit->setFocus();
    } else if (m_nScaleMode == NxPageSetup::kAdjustTo) {
        m_ui->adjustToRadio->setChecked(true);
        EnableScaling(NxPageSetup::kAdjustTo);
        m_ui->percentEdit->setFocus();
    }
    m_ui->pagesWideEdit->setText(QString::number(static_cast<int>(m_nPagesWide)));
    m_ui->pagesTallEdit->setText(QString::number(static_cast<int>(m_nPagesTall)));
    m_ui->percentEdit->setText(QString::number(static_cast<int>(m_nPercent)));
    // The setText calls above do not raise textEdited, so the spin buttons have to be given their
    // positions separately.
    m_ui->pagesWideSpin->SetPosition(static_cast<int>(m_nPagesWide));
    m_ui->pagesTallSpin->SetPosition(static_cast<int>(m_nPagesTall));
    m_ui->percentSpin->SetPosition(static_cast<int>(m_nPercent));
    m_ui->printHeaderCheck->setChecked(m_bPrintHeader != 0);
}

void NxDlgPageSetupFlowchartPage::EnableScaling(int32_t mode) {
    const bool fit = mode == NxPageSetup::kFitTo;
    for (QWidget* control :
         {static_cast<QWidget*>(m_ui->percentEdit), static_cast<QWidget*>(m_ui->percentSpin),
          static_cast<QWidget*>(m_ui->percentLabel)})
        control->setEnabled(!fit);
    for (QWidget* control :
         {static_cast<QWidget*>(m_ui->pagesWideEdit), static_cast<QWidget*>(m_ui->pagesWideSpin),
          static_cast<QWidget*>(m_ui->pagesWideLabel), static_cast<QWidget*>(m_ui->pagesTallEdit),
          static_cast<QWidget*>(m_ui->pagesTallSpin), static_cast<QWidget*>(m_ui->pagesTallLabel)})
        control->setEnabled(fit);
}

void NxDlgPageSetupFlowchartPage::OnFitTo() {
    EnableScaling(NxPageSetup::kFitTo);
    m_nScaleMode = NxPageSetup::kFitTo;
}

void NxDlgPageSetupFlowchartPage::OnAdjustTo() {
    EnableScaling(NxPageSetup::kAdjustTo);
    m_nScaleMode = NxPageSetup::kAdjustTo;
}

// The members are overwritten even when a value is refused. That does no harm to the record,
// because OnOK then stops before storing and the next OK reads every field again.
bool NxDlgPageSetupFlowchartPage::ReadValues() {
    // A refused field gets the balloon, the focus and its whole text selected.
    const auto refuse = [](NxEditControl* edit, int textId) {
        ShowBalloonTextId(edit, textId);
        edit->setFocus();
        edit->selectAll();
        return false;
    };
    // All three numbers are read whichever mode is active, since the inactive ones are stored as
    // well.
    m_nPercent = ReadNumber(m_ui->percentEdit);
    m_nPagesWide = ReadNumber(m_ui->pagesWideEdit);
    m_nPagesTall = ReadNumber(m_ui->pagesTallEdit);
    if (m_ui->adjustToRadio->isChecked()) {
        if (!InRange(m_nPercent, kMaxPercent))
            return refuse(m_ui->percentEdit, kPercentRangeText);
        // Values in the disabled fields are corrected silently, as the user could not edit them in
        // this mode: an empty field (0) becomes 1, and 300 pages become 255.
        m_nPagesTall = std::clamp(m_nPagesTall, 1u, kMaxPages);
        m_nPagesWide = std::clamp(m_nPagesWide, 1u, kMaxPages);
    } else if (m_ui->fitToRadio->isChecked()) {
        // Width is checked before height, so when both are wrong the balloon appears at the width
        // first.
        if (!InRange(m_nPagesWide, kMaxPages))
            return refuse(m_ui->pagesWideEdit, kPagesRangeText);
        if (!InRange(m_nPagesTall, kMaxPages))
            return refuse(m_ui->pagesTallEdit, kPagesRangeText);
        m_nPercent = std::clamp(m_nPercent, 1u, kMaxPercent);
    } else {
        // Neither mode chosen (a record of another mode): every value is kept in its range.
        m_nPercent = std::clamp(m_nPercent, 1u, kMaxPercent);
        m_nPagesTall = std::clamp(m_nPagesTall, 1u, kMaxPages);
        m_nPagesWide = std::clamp(m_nPagesWide, 1u, kMaxPages);
    }
    m_bPrintHeader = m_ui->printHeaderCheck->isChecked() ? 1 : 0;
    return true;
}

void NxDlgPageSetupFlowchartPage::StoreToPageSetup() {
    if (!m_pSetup)
        return;
    // The mode comes from the button state; when the adjust button is not checked, kFitTo is
    // stored. The narrowing casts below lose nothing, because ReadValues has already limited the
    // pages to 255 and the percentage to 1000.
    m_pSetup->m_nScaleMode = m_ui->adjustToRadio->isChecked() ? NxPageSetup::kAdjustTo : NxPageSetup::kFitTo;
    m_pSetup->m_byPagesWide = static_cast<uint8_t>(m_nPagesWide);
    m_pSetup->m_byPagesTall = static_cast<uint8_t>(m_nPagesTall);
    m_pSetup->m_nPercent = static_cast<int32_t>(m_nPercent);
    m_pSetup->m_bPrintHeader = m_bPrintHeader;
}

// A refused value leaves the dialog open with the record unchanged; the base OnOK runs only after
// the record has been written.
void NxDlgPageSetupFlowchartPage::OnOK() {
    if (!ReadValues())
        return;
    StoreToPageSetup();
    NxLumenDialog::OnOK();
}
