/*
 * Finds a dialog's control by comparing an integer property over its descendants; the first match
 * wins, and id 0 matches a child that lacks the property.
 */
#include "ui/controls/NxFindControl.h"

#include <QVariant>
#include <QWidget>

QWidget* FindControl(const QWidget* dialog, int id) {
    if (!dialog)
        return nullptr;
    const auto children = dialog->findChildren<QWidget*>();
    for (QWidget* child : children)
        if (ControlIdOf(child) == id)
            return child;
    return nullptr;
}

int ControlIdOf(const QWidget* widget) {
    if (!widget)
        return 0;
    const QVariant id = widget->property(kControlIdProperty);
    return id.isValid() ? id.toInt() : 0;
}
