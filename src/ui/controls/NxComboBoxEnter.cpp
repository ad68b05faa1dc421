/*
 * Takes Enter and the space key on both routes, from the line edit through the event filter and
 * from the combo box through keyPressEvent. Both ask TakeKey, which queues the signal and tells
 * its caller to stop the key there.
 */
#include "ui/controls/NxComboBoxEnter.h"

#include <QKeyEvent>
#include <QLineEdit>

NxComboBoxEnter::NxComboBoxEnter(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // Typed text stays out of the list; the parent decides what to do with it.
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->setMaxLength(kMaxTextLength);
    lineEdit()->installEventFilter(this);
}

NxComboBoxEnter::~NxComboBoxEnter() = default;

bool NxComboBoxEnter::TakeKey(const QKeyEvent& key) {
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    const bool space = key.key() == Qt::Key_Space;
    if (!enter && !space)
        return false;
    // Nothing is reported without a parent, but the key is taken all the same.
    if (parentWidget())
        QMetaObject::invokeMethod(
            this, [this, enter] { enter ? emit EnterPressed() : emit SpacePressed(); }, Qt::QueuedConnection);
    // True even without a parent, so the blank is not typed then either.
    return true;
}

bool NxComboBoxEnter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress &&
        TakeKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QComboBox::eventFilter(watched, event);
}

void NxComboBoxEnter::keyPressEvent(QKeyEvent* event) {
    if (TakeKey(*event)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}
