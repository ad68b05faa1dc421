#include "ui/controls/CAboutDlg.h"

#include "platform/strings/NxStrings.h"
#include "platform/system/NxVersionText.h"
#include "platform/text/NxFormat.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxResourceIcons.h"
#include "ui_CAboutDlg.h"

#include <QLabel>

namespace {

// The program's version information: its title is the application title (string 57344).
constexpr const char* kLegalCopyright = "Copyright (C) 2026 Velkor";

struct LibraryText {
    int controlId;
    const char* moduleName;
};
constexpr LibraryText kLibraries[] = {
    {1013, "tagvault.dll"},
    {1017, "linkwire.dll"},
    {1019, "faultbook.dll"},
    {1020, "tapline.dll"},
};

void SetLabel(QWidget* dialog, int id, const std::string& text) {
    if (auto* label = qobject_cast<QLabel*>(FindControl(dialog, id)))
        label->setText(QString::fromLatin1(text.c_str()));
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
    SetLabel(this, 1011, NxStrings::Get(57344));
    SetLabel(this, 1014, NxFormat("%s", kLegalCopyright));
    SetLabel(this, 1015, NxStrings::Get(2646) + kProgramVersion);
    SetLabel(
        this, 1016,
        NxFormat(NxStrings::Get(2959).c_str(), NxStrings::Get(2961).c_str(), NxStrings::Get(2960).c_str()));
    for (const LibraryText& library : kLibraries)
        SetLabel(this, library.controlId, NxStrings::Get(2646) + GetModuleVersionText(library.moduleName));
}
