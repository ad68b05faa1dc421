#include "ui/debug/NxDlgEngineDefinition.h"

#include "core/Linkwire.h"
#include "platform/system/NxNetworkAddress.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxFindControl.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

NxDlgEngineDefinition::NxDlgEngineDefinition(const NxLumenString& name, const NxLumenString& address,
                                             QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_strName(name), m_strAddress(address) {
    setWindowTitle("Control Engine Definition");
    m_pName = new QLineEdit(QString::fromStdString(name), this);
    m_pName->setObjectName("nameEdit");
    m_pName->setProperty(kControlIdProperty, kNameId);
    m_pAddress = new QLineEdit(QString::fromStdString(address), this);
    m_pAddress->setObjectName("addressEdit");
    m_pAddress->setProperty(kControlIdProperty, kAddressId);
    m_pAddress->setPlaceholderText("host or host:port");
    auto* form = new QFormLayout;
    auto* nameLabel = new QLabel("&Name:", this);
    nameLabel->setObjectName("nameLabel");
    nameLabel->setBuddy(m_pName);
    auto* addressLabel = new QLabel("&Address:", this);
    addressLabel->setObjectName("addressLabel");
    addressLabel->setBuddy(m_pAddress);
    form->addRow(nameLabel, m_pName);
    form->addRow(addressLabel, m_pAddress);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("buttons");
    buttons->button(QDialogButtonBox::Ok)->setProperty(kControlIdProperty, 1);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    buttons->button(QDialogButtonBox::Cancel)->setProperty(kControlIdProperty, 2);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(buttons);
    setMinimumWidth(320);
}

NxDlgEngineDefinition::~NxDlgEngineDefinition() = default;

std::string NxDlgEngineDefinition::CheckName(const std::string& name) {
    if (name.empty())
        return "Enter the name of the control engine.";
    if (name.size() > static_cast<size_t>(kLwNameSize - 1))
        return "The name of a control engine can have at most " + std::to_string(kLwNameSize - 1) +
               " characters.";
    if (std::any_of(name.begin(), name.end(), [](char ch) {
            return static_cast<unsigned char>(ch) < 0x20 || ch == '\\' || ch == 0x7F;
        }))
        return "The name of a control engine cannot contain a backslash or a control character.";
    return {};
}

std::string NxDlgEngineDefinition::CheckAddress(const std::string& address) {
    if (address.empty())
        return {};
    if (address.size() > static_cast<size_t>(kLwAddressSize - 1))
        return "The address can have at most " + std::to_string(kLwAddressSize - 1) + " characters.";
    std::string host = address;
    const size_t colon = address.rfind(':');
    if (colon != std::string::npos) {
        host = address.substr(0, colon);
        const std::string port = address.substr(colon + 1);
        const bool digits =
            !port.empty() && port.size() <= 5 &&
            std::all_of(port.begin(), port.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        if (!digits || std::stoi(port) < 1 || std::stoi(port) > 65535)
            return "The port after the colon must be a number from 1 to 65535.";
    }
    std::string message;
    if (host.empty())
        return "Enter the host name or IP address of the control engine.";
    if (!IsValidHostOrAddress(host, message))
        return message.empty() ? "The address is not a valid host name or IP address." : message;
    return {};
}

void NxDlgEngineDefinition::OnOK() {
    const std::string name = m_pName->text().trimmed().toStdString();
    const std::string address = m_pAddress->text().trimmed().toStdString();
    for (auto [field, problem] :
         {std::pair{m_pName, CheckName(name)}, std::pair{m_pAddress, CheckAddress(address)}}) {
        if (problem.empty())
            continue;
        field->setFocus();
        field->selectAll();
        ShowBalloonText(field, problem);
        return;
    }
    m_strName = name;
    m_strAddress = address;
    NxLumenDialog::OnOK();
}
