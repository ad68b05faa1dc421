#pragma once
// The base of the option pages: a tab of an option sheet built from a form, that is set up
// after the sheet has shown every page's values (OnInitDialog) and reads what its controls
// hold on OK (OnOK), before the sheet's own exchange reads the check boxes back
// (DDX_Check(dx, m_ui->name, value), NxDataExchange.h).

#include "ui/controls/NxLumenPropertySheet.h"

#include <cstdint>

class QAbstractButton;

class NxOptionsPage : public NxLumenPropertyPage {
public:
    using NxLumenPropertyPage::NxLumenPropertyPage;

    // After the values are shown: the page's own set-up.
    virtual void OnInitDialog() {}
    // OK on the sheet, before the exchange reads the values back.
    virtual void OnOK() {}
};
