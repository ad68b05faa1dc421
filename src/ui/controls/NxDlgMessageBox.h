#pragma once
// A message with four buttons whose texts the caller sets, left to right: 1 (default), 6601,
// 6602 and 2. The dialog answers the id of the button pressed; Esc and the close box answer 2.
// An empty OK or Cancel text keeps the button's own ("OK", "Cancel").

#include "ui/controls/NxLumenDialog.h"

#include <memory>
#include <string>

namespace Ui {
class NxDlgMessageBox;
}

class NxDlgMessageBox : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 5701;
    static constexpr int kOption1Id = 6601;
    static constexpr int kOption2Id = 6602;
    static constexpr int kMessageId = 6603;

    NxDlgMessageBox(std::string message, std::string caption, std::string option1, std::string option2,
                    std::string okText, std::string cancelText, QWidget* parent);
    ~NxDlgMessageBox() override;

    void OnInitDialog() override;
    void DoDataExchange(NxDataExchange& exchange) override;
    void reject() override { done(kCancelId); }

    std::string m_strMessage;
    std::string m_strCaption;
    std::string m_strOption1;
    std::string m_strOption2;
    std::string m_strOkText;
    std::string m_strCancelText;

private:
    void OnOption1() { done(kOption1Id); }
    void OnOption2() { done(kOption2Id); }

    std::unique_ptr<Ui::NxDlgMessageBox> m_ui;
};
