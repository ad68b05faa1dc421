/*
 * Looks up the text of a status code typed by the user. OnGetError validates the entry, cuts it to
 * 16 bits and asks the library for the description.
 */
#include "ui/debug/NxDlgErrorLookup.h"

#include "core/Faultbook.h"
#include "platform/text/NxCodePage.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxNumberEntry.h"
#include "ui_NxDlgErrorLookup.h"

#include <climits>

namespace {

constexpr const char* kLabel = "Error code";
constexpr int kDescriptionSize = 256;

} // namespace

NxDlgErrorLookup::NxDlgErrorLookup(QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgErrorLookup>()) {
    m_ui->setupUi(this);
    connect(m_ui->getErrorButton, &QPushButton::clicked, this, &NxDlgErrorLookup::OnGetError);
    WireStandardButtons();
}

NxDlgErrorLookup::~NxDlgErrorLookup() = default;

void NxDlgErrorLookup::OnGetError() {
    int32_t code = 0;
    if (!ValidateIntegerEntry(&code, m_ui->codeEdit, kLabel, INT32_MIN, INT32_MAX)) {
        // Keeps the message for GetBalloonText; the description from an earlier lookup stays on
        // display.
        m_strBalloon = NxCodePage::ToQString(GetBalloonMessage());
        return;
    }
    m_strBalloon.clear();
    // The upper half is dropped: 65541 (0x10005) looks up status 5, and -1 looks up 65535.
    const auto status = static_cast<uint16_t>(code & 0xFFFF);
    char text[kDescriptionSize] = {};
    int length = 0;
    // The text is taken by the returned length, not up to a terminator.
    if (FbLookupErrorText(status, text, kDescriptionSize, &length))
        m_ui->descriptionText->setText(
            NxCodePage::ToQString(std::string_view(text, static_cast<size_t>(length))));
    else
        m_ui->descriptionText->setText("Unknown error");
}
