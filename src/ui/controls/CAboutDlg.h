#pragma once
// The About box: the program's title, copyright line, version and build stamp, and the
// version of each of the four libraries the program talks through.

#include "ui/controls/NxLumenDialog.h"

#include <memory>

namespace Ui {
class CAboutDlg;
}

class CAboutDlg : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 100;
    // The program's version as the About box shows it.
    static constexpr const char* kProgramVersion = "R10.5c";

    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    void OnInitDialog() override;

private:
    std::unique_ptr<Ui::CAboutDlg> m_ui;
};
