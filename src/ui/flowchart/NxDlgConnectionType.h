#pragma once
// "Select Connection Type": whether a new connection leaves a condition block by its true or its
// false exit. It opens with the True button under the pointer, so a second click at the same
// place takes the true exit.

#include "ui/controls/NxLumenDialog.h"

#include <memory>

namespace Ui {
class NxDlgConnectionType;
}

class NxDlgConnectionType : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 4201;
    static constexpr int kTrueId = 5104;
    static constexpr int kFalseId = 5105;

    // result: 1 true, 0 false on OK; untouched on Cancel.
    NxDlgConnectionType(int* result, QWidget* parent);
    ~NxDlgConnectionType() override;

    void OnInitDialog() override;
    virtual void OnTrue();
    virtual void OnFalse();

private:
    int* m_pResult;
    std::unique_ptr<Ui::NxDlgConnectionType> m_ui;
};
