#pragma once
// "Error Lookup": turns a status code of the control engine or of the communication library
// into its text. The code is read as a 32-bit integer (decimal, or hexadecimal with "0x");
// its low 16 bits are the status.

#include "ui/controls/NxLumenDialog.h"

#include <QString>

#include <memory>

namespace Ui {
class NxDlgErrorLookup;
}

class NxDlgErrorLookup : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 9101;
    static constexpr int kCodeId = 10001;
    static constexpr int kGetErrorId = 10002;
    static constexpr int kDescriptionId = 10004;

    explicit NxDlgErrorLookup(QWidget* parent = nullptr);
    ~NxDlgErrorLookup() override;

    // "Get Error": shows the code's text, or a balloon at the code when it is not a 32-bit
    // integer.
    void OnGetError();
    // The message of the balloon shown at the code by the last "Get Error" (empty when none).
    const QString& GetBalloonText() const { return m_strBalloon; }

private:
    std::unique_ptr<Ui::NxDlgErrorLookup> m_ui;
    QString m_strBalloon;
};
