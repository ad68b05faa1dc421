/*
 * Lets the user edit a caller-owned string in a multi-line field and writes the result back
 * through the pointer given to the constructor. The field works with bare LF line breaks while the
 * string uses CR LF, so the data exchange converts in both directions.
 */
#include "ui/flowchart/NxDlgNameBlock.h"

#include "platform/text/NxCodePage.h"
#include "ui/controls/NxDataExchange.h"
#include "ui_NxDlgNameBlock.h"

#include <QTextEdit>

namespace {

Qt::Alignment AlignmentOf(int alignment) {
    return alignment == 1 ? Qt::AlignHCenter : alignment == 2 ? Qt::AlignRight : Qt::AlignLeft;
}

} // namespace

NxDlgNameBlock::NxDlgNameBlock(NxLumenString* name, int alignment, QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_pName(name), m_nAlignment(alignment),
      m_ui(std::make_unique<Ui::NxDlgNameBlock>()) {
    m_ui->setupUi(this);
    WireStandardButtons();
}

NxDlgNameBlock::~NxDlgNameBlock() = default;

void NxDlgNameBlock::OnInitDialog() {
    QTextOption option = m_ui->nameEdit->document()->defaultTextOption();
    option.setAlignment(AlignmentOf(m_nAlignment));
    m_ui->nameEdit->document()->setDefaultTextOption(option);
    NxLumenDialog::OnInitDialog();
    m_ui->nameEdit->setFocus();
    // The size it opens with is the least.
    setMinimumSize(sizeHint());
}

void NxDlgNameBlock::DoDataExchange(NxDataExchange& exchange) {
    if (!m_pName)
        return;
    if (!exchange.m_bSaveAndValidate) {
        std::string text = *m_pName;
        // Erasing the CR leaves the LF at the same index, so the search can resume there: "a\r\nb"
        // becomes "a\nb".
        for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
            text.erase(at, 1);
        m_ui->nameEdit->setPlainText(NxCodePage::ToQString(text));
        return;
    }
    // A character the strategy's code page cannot hold (set around the typing guard): the
    // balloon names it and the dialog stays open.
    std::string text;
    if (!ReadControlText(m_ui->nameEdit, text)) {
        exchange.m_bFailed = true;
        return;
    }
    // The insert pushes the LF to at + 1, so the search resumes at at + 2. Resuming at at + 1
    // would find the same LF again and never end.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.insert(at, 1, '\r');
    *m_pName = text;
}
