#pragma once
// "View/Print I/O Point Mappings": the report's style and columns, remembered between uses
// under "Print Point Mappings Options" as eight numbers ("1,0,1,1,1,1,1,1" until first saved).

#include "application/NxReportDialogs.h"
#include "ui/controls/NxLumenDialog.h"

#include <array>
#include <memory>
#include <string>

class QAbstractButton;

namespace Ui {
class NxDlgPrintIoPointMappings;
}

// The remembered text read into the choices: the fields read in order, the first one that does
// not read and every one after it keep the choices' values.
void ParsePointMappingsOptions(const std::string& text, NxPointMappingsChoices& choices);
std::string FormatPointMappingsOptions(const NxPointMappingsChoices& choices);

class NxDlgPrintIoPointMappings : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 4802;
    static constexpr const char* kOptionsValue = "Print Point Mappings Options";
    static constexpr const char* kDefaultOptions = "1,0,1,1,1,1,1,1";

    explicit NxDlgPrintIoPointMappings(QWidget* parent);
    ~NxDlgPrintIoPointMappings() override;

    void OnInitDialog() override;
    void OnOK() override;

    NxPointMappingsChoices m_Choices;

    void OnFormatted();
    void OnCommaSeparated();

private:
    // The style buttons and the column boxes in the order of the eight flags.
    std::array<QAbstractButton*, 8> Boxes() const;

    std::unique_ptr<Ui::NxDlgPrintIoPointMappings> m_ui;
};
