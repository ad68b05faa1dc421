/*
 * Moves one flag between an int and a check box found by its id.
 */
#include "ui/options/NxOptionsPage.h"

#include "ui/controls/NxFindControl.h"

#include <QCheckBox>

void DDX_Check(NxDataExchange& dx, const QWidget& page, int id, int32_t& value) {
    auto* box = qobject_cast<QCheckBox*>(FindControl(&page, id));
    // With no check box under this id, the value stays unchanged in both directions.
    if (!box)
        return;
    if (dx.m_bSaveAndValidate)
        value = box->isChecked() ? 1 : 0;
    else
        box->setChecked(value != 0);
}
