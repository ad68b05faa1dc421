#pragma once
// The communication library's engine-definition editor: the name a control engine is known by
// and its address, "host" or "host:port". An empty address leaves the library to find the
// address under the name. A name or address that the library cannot take is refused at its
// field with a balloon, and the dialog keeps what was typed.

#include "core/NxLumenString.h"
#include "ui/controls/NxLumenDialog.h"

#include <memory>

namespace Ui {
class NxDlgEngineDefinition;
}

class NxDlgEngineDefinition : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 5190;
    static constexpr int kNameId = 5191;
    static constexpr int kAddressId = 5192;

    NxDlgEngineDefinition(const NxLumenString& name, const NxLumenString& address, QWidget* parent = nullptr);
    ~NxDlgEngineDefinition() override;

    void OnOK() override;

    const NxLumenString& GetName() const { return m_strName; }
    const NxLumenString& GetAddress() const { return m_strAddress; }

    // Why the text cannot be an engine name or address; empty when it can.
    static std::string CheckName(const std::string& name);
    static std::string CheckAddress(const std::string& address);

private:
    std::unique_ptr<Ui::NxDlgEngineDefinition> m_ui;
    NxLumenString m_strName;
    NxLumenString m_strAddress;
};
