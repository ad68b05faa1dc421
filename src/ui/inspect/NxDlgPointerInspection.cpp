/*
 * Shows which item a pointer points to while the engine runs, and opens that item's window on
 * request. The constructor sets the mask the engine reads by and remembers the kinds the pointer
 * may target. Each text record then passes through OnDebugValues, which touches the fields just
 * when chart or target changed, and OnInspect takes the name from the target field.
 */
#include "ui/inspect/NxDlgPointerInspection.h"

#include "core/NxTypeMaskWords.h"
#include "debugger/engine/NxLivePollRecords.h"
#include "items/NxPointerVariable.h"
#include "platform/text/NxCodePage.h"
#include "ui/inspect/NxInspectTexts.h"

#include "ui_NxDlgPointerInspection.h"

#include <QPushButton>

namespace words = NxTypeMaskWords;

NxDlgPointerInspection::NxDlgPointerInspection(const NxPointerVariable& pointer)
    : NxLiveInspectDialog(pointer.GetOwningDocumentId() < -1 ? kSubroutineTemplateId : kTemplateId, pointer,
                          "Pointer Inspection Dialog"),
      m_ui(std::make_unique<Ui::NxDlgPointerInspection>()), m_TargetKinds(pointer.GetTargetTypeMask()) {
    m_ui->setupUi(this);
    // The engine reads every pointer by the pointer kind alone; a pointer has no parameter form.
    m_InspectMask = NxTypeMask(0, 0, 0, words::kPointer, 0);
    m_bInspectIsParam = 0;
    // A start value unlike -1 or an ordinary chart id, so the first record of a subroutine's
    // pointer counts as a change and fills the chart field.
    m_lastTarget.chartId = -2;
    const bool local = IsLocal();
    m_ui->chartLabel->setVisible(local);
    m_ui->chartField->setVisible(local);
    m_ui->subroutineLabel->setVisible(local);
    m_ui->subroutineField->setVisible(local);
    m_ui->helpButton->hide();
    connect(m_ui->inspectButton, &QPushButton::clicked, this, &NxDlgPointerInspection::OnInspect);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::close);
    InitDialog();
}

NxDlgPointerInspection::~NxDlgPointerInspection() = default;

// Pointers to event reaction groups show their target but offer no window for it; this test guards
// the button and OnInspect alike.
bool NxDlgPointerInspection::TargetsGroups() const {
    return m_TargetKinds.GetWord(1) & words::kEventReactionGroup;
}

void NxDlgPointerInspection::OnInitDialog() {
    NxLiveInspectDialog::OnInitDialog();
    const auto& pointer = static_cast<const NxPointerVariable&>(*m_pItem);
    // Before any record, the declared initial target decides; later the target text in
    // OnDebugValues does.
    m_ui->inspectButton->setEnabled(pointer.GetInitializerItem() && !TargetsGroups());
    m_ui->nameField->setText(NxCodePage::ToQString(m_pItem->GetName()));
    m_ui->typeField->setText(QStringLiteral("Pointer Variable"));
    m_ui->subroutineField->setText(NxCodePage::ToQString(SubroutineName()));
    adjustSize();
    SetScanning(true);
}

void NxDlgPointerInspection::OnDebugValues(std::unique_ptr<NxDebugRecord> record, int64_t) {
    auto* polled = dynamic_cast<NxTextPollRecord*>(record.get());
    if (!polled) {
        FinishRecord();
        return;
    }
    const NxTextValueRecord& target = polled->m_value;
    // The chart context is looked up again on a change, not with every record.
    if (!target.isStrategyItem &&
        (target.chartId != m_lastTarget.chartId || target.isStrategyItem != m_lastTarget.isStrategyItem)) {
        ShowChartContext(m_ui->chartField, target.chartId, 0);
        m_lastTarget.chartId = target.chartId;
        m_lastTarget.isStrategyItem = target.isStrategyItem;
    }
    // Digital and analog event reactions share one flag, which PointerTargetText needs to turn the
    // reply into the name shown.
    const bool eventReaction =
        m_TargetKinds.GetWord(1) & (words::kDigitalEventReaction | words::kAnalogEventReaction);
    const NxLumenString text = PointerTargetText(target.reply, eventReaction);
    if (m_bRepaintAll || text != m_lastTarget.reply) {
        SetControlText(m_ui->targetField, text);
        // A pointer to nothing reads "NULL" and has no window to open.
        m_ui->inspectButton->setEnabled(!TargetsGroups() && text != "NULL");
        m_lastTarget.reply = text;
    }
    m_bRepaintAll = false;
    FinishRecord();
}

void NxDlgPointerInspection::OnInspect() {
    if (TargetsGroups())
        return;
    OpenTargetWindow(GetControlText(m_ui->targetField), m_TargetKinds);
}
