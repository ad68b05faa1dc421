/*
 * Fills the labels of the About box from the string table, two constants of the program and the
 * version texts of four modules. The constructor creates the widgets and wires the standard
 * buttons; the texts are set later, in OnInitDialog, which writes through the labels setupUi made
 * and so relies on the constructor having run to its end.
 */
#include "ui/controls/CAboutDlg.h"

#include "platform/strings/NxStrings.h"
#include "platform/system/NxVersionText.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxResourceIcons.h"
#include "ui_CAboutDlg.h"

#include <QLabel>

#include <utility>

namespace {

// The program's version information: its title is the application title (string 57344).
constexpr const char* kLegalCopyright = "Copyright (C) 2026 Velkor";

void SetLabel(QLabel* label, const std::string& text) {
    label->setText(NxCodePage::ToQString(text));
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::CAboutDlg>()) {
    m_ui->setupUi(this);
    m_ui->programIcon->setPixmap(NxResourceIcon(128).pixmap(32, 32));
    WireStandardButtons();
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    SetLabel(m_ui->titleText, NxStrings::Get(57344));
    SetLabel(m_ui->copyrightText, NxFormat("%s", kLegalCopyright));
    SetLabel(m_ui->versionText, NxStrings::Get(2646) + kProgramVersion);
    // The format in string 2959 takes the date first and the time second, so 2961 (date) is passed
    // before 2960 (time), against the order of the ids.
    SetLabel(m_ui->buildText, NxFormat(NxStrings::Get(2959).c_str(), NxStrings::Get(2961).c_str(),
                                       NxStrings::Get(2960).c_str()));
    const std::pair<QLabel*, const char*> libraries[] = {
        {m_ui->tagvaultVersion, "tagvault.dll"},
        {m_ui->linkwireVersion, "linkwire.dll"},
        {m_ui->faultbookVersion, "faultbook.dll"},
        {m_ui->taplineVersion, "tapline.dll"},
    };
    for (auto [label, moduleName] : libraries)
        SetLabel(label, NxStrings::Get(2646) + GetModuleVersionText(moduleName));
}
