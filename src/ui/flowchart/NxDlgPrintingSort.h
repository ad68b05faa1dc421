#pragma once
// "Printing Instructions": whether the instructions reports list blocks by name or by block id.

#include "ui/controls/NxLumenDialog.h"

#include <cstdint>
#include <memory>

namespace Ui {
class NxDlgPrintingSort;
}

class NxDlgPrintingSort : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 5251;
    static constexpr int kByNameId = 6151;
    static constexpr int kByIdId = 6152;

    explicit NxDlgPrintingSort(QWidget* parent);
    ~NxDlgPrintingSort() override;

    void OnInitDialog() override;

    // 1 sorts by block name, 0 by block id; a click on a choice takes it at once.
    int32_t m_nSortByName = 1;

private:
    std::unique_ptr<Ui::NxDlgPrintingSort> m_ui;
};
