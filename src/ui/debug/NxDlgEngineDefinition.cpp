/*
 * Edits a control engine's name and address and lets OK through only when both pass their checks.
 * OnOK reads the fields, trims them and runs CheckName and CheckAddress, which return an empty
 * string or the sentence to show. The stored pair changes only after both pass, so the getters
 * give the old values until then.
 */
#include "ui/debug/NxDlgEngineDefinition.h"

#include "core/Linkwire.h"
#include "platform/system/NxNetworkAddress.h"
#include "platform/text/NxCodePage.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxDataExchange.h"
#include "ui_NxDlgEngineDefinition.h"

#include <algorithm>

NxDlgEngineDefinition::NxDlgEngineDefinition(const NxLumenString& name, const NxLumenString& address,
                                             QWidget* parent)
    : NxLumenDialog(kTemplateId, parent), m_ui(std::make_unique<Ui::NxDlgEngineDefinition>()),
      m_strName(name), m_strAddress(address) {
    m_ui->setupUi(this);
    m_ui->nameEdit->setText(NxCodePage::ToQString(name));
    m_ui->addressEdit->setText(NxCodePage::ToQString(address));
    WireStandardButtons();
}

NxDlgEngineDefinition::~NxDlgEngineDefinition() = default;

// Expects trimmed text. The length is counted in bytes, with one byte of kLwNameSize left over.
std::string NxDlgEngineDefinition::CheckName(const std::string& name) {
    if (name.empty())
        return "Enter the name of the control engine.";
    if (name.size() > static_cast<size_t>(kLwNameSize - 1))
        return "The name of a control engine can have at most " + std::to_string(kLwNameSize - 1) +
               " characters.";
    // Without the unsigned cast, bytes from 0x80 up could be negative and be refused as control
    // characters.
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
        return "The address can have at most " + std::to_string(kLwAddressSize - 1) +
               " characters: a host name, or an IP address alone when the engine listens on port 22001.";
    std::string host = address;
    // Splits at the last colon: "plant:22001" gives host "plant" and port "22001".
    const size_t colon = address.rfind(':');
    if (colon != std::string::npos) {
        host = address.substr(0, colon);
        const std::string port = address.substr(colon + 1);
        // At most five digits, so std::stoi cannot overflow and throw; 99999 still parses and
        // fails the range test. "plant:" fails here for its empty port.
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
    // A character outside the code page is refused with a balloon naming it.
    NxLumenString name;
    NxLumenString address;
    if (!ReadControlText(m_ui->nameEdit, name) || !ReadControlText(m_ui->addressEdit, address))
        return;
    // Trimmed before the checks, so that they judge exactly what is stored.
    name.Trim();
    address.Trim();
    // Name first, and only the first problem is shown. Returning without the base OnOK keeps the
    // dialog open.
    for (auto [field, problem] :
         {std::pair{m_ui->nameEdit, CheckName(name)}, std::pair{m_ui->addressEdit, CheckAddress(address)}}) {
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
