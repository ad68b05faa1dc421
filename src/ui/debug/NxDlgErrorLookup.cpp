#include "ui/debug/NxDlgErrorLookup.h"

#include "core/Faultbook.h"
#include "core/NxHexText.h"
#include "core/NxNumberText.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxScan.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

#include <climits>

namespace {

constexpr int kNotAnInteger = 2201;
constexpr int kOutOfRange = 2218;
constexpr const char* kLabel = "Error code";
constexpr int kDescriptionSize = 256;

} // namespace

NxDlgErrorLookup::NxDlgErrorLookup(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Error Lookup");
    auto* codeLabel = new QLabel("Error code:", this);
    m_pCode = new QLineEdit(this);
    m_pCode->setObjectName("codeEdit");
    m_pCode->setProperty("controlId", 10001);
    m_pGetError = new QPushButton("Get Error", this);
    m_pGetError->setObjectName("getErrorButton");
    m_pGetError->setProperty("controlId", 10002);
    m_pGetError->setDefault(true);
    auto* descriptionLabel = new QLabel("Error Description:", this);
    m_pDescription = new QLabel(this);
    m_pDescription->setObjectName("descriptionText");
    m_pDescription->setProperty("controlId", 10004);
    m_pDescription->setWordWrap(true);
    m_pDescription->setMinimumSize(320, 60);
    m_pDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pClose = new QPushButton("Close", this);
    m_pClose->setObjectName("closeButton");
    m_pClose->setProperty("controlId", 1);

    auto* layout = new QGridLayout(this);
    layout->addWidget(codeLabel, 0, 0);
    layout->addWidget(m_pCode, 0, 1);
    layout->addWidget(m_pGetError, 0, 2);
    layout->addWidget(descriptionLabel, 1, 0, 1, 3);
    layout->addWidget(m_pDescription, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pClose);
    layout->addLayout(buttons, 3, 0, 1, 3);

    connect(m_pGetError, &QPushButton::clicked, this, &NxDlgErrorLookup::OnGetError);
    connect(m_pClose, &QPushButton::clicked, this, &QDialog::accept);
}

void NxDlgErrorLookup::OnGetError() {
    int32_t code = 0;
    if (!ReadErrorCode(&code))
        return;
    const auto status = static_cast<uint16_t>(code & 0xFFFF);
    char text[kDescriptionSize] = {};
    int length = 0;
    if (FbLookupErrorText(status, text, kDescriptionSize, &length))
        m_pDescription->setText(NxCodePage::ToQString(std::string_view(text, static_cast<size_t>(length))));
    else
        m_pDescription->setText("Unknown error");
}

bool NxDlgErrorLookup::ReadErrorCode(int32_t* code) {
    // A character outside the code page is no digit either.
    NxLumenString text = NxCodePage::FromQString(m_pCode->text()).value_or("?");
    text.Trim();
    const bool hex = IsHex32Text(text);
    if (!IsValidNumberText(text, hex ? NxHexadecimal : NxSignedDecimal)) {
        ShowBalloon(QString::fromStdString(NxFormat(NxStrings::Get(kNotAnInteger).c_str(), kLabel)));
        return false;
    }
    const bool inRange = hex ? IsHex32TextInRange(text, INT32_MIN, INT32_MAX)
                             : IsIntegerTextInRange(text, INT32_MIN, INT32_MAX);
    if (!inRange) {
        ShowBalloon(QString::fromStdString(
            NxFormat(NxStrings::Get(kOutOfRange).c_str(), kLabel, INT32_MIN, INT32_MAX)));
        return false;
    }
    NxScan(text.c_str(), hex ? "%lx" : "%ld", code);
    m_strBalloon.clear();
    return true;
}

void NxDlgErrorLookup::ShowBalloon(const QString& text) {
    m_strBalloon = text;
    QToolTip::showText(m_pCode->mapToGlobal(QPoint(0, m_pCode->height())), "Invalid Integer\n" + text,
                       m_pCode);
    m_pCode->selectAll();
    m_pCode->setFocus();
}
