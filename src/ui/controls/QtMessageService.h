#pragma once
// The message service of the user interface: a modal message box over the active window.
// Called from a worker thread, it shows the box on the user-interface thread and waits there
// for the answer. On the offscreen platform the text of every box also goes to the error
// output, and a box without a hook answers its default button at once.

#include "core/MessageService.h"

#include <functional>

class QMessageBox;
class QWidget;

class QtMessageService : public MessageService {
public:
    // parent answers the window the boxes belong to (null: the active window).
    explicit QtMessageService(std::function<QWidget*()> parent = {});

    int Show(const NxMessage& message) override;

    // Called with every box just before it runs, on the user-interface thread (tests press a
    // button from here).
    void SetBoxHook(std::function<void(QMessageBox&)> hook) { m_boxHook = std::move(hook); }

private:
    int ShowHere(const NxMessage& message);

    std::function<QWidget*()> m_parent;
    std::function<void(QMessageBox&)> m_boxHook;
};
