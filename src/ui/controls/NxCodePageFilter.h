#pragma once
// The program's one guard of typed text: an event filter on the application that sees every
// text field of every window, whenever it was made (a dialog's fields, rows a dialog builds
// later, cell editors opened in place, the chart's text window, the strategy tree's search box,
// the script editor), so that no window has to remember it.
//   - Each text field gets the guard of its kind (GuardTextField) as it is made ready to show,
//     and again when it takes the focus, a key or a context menu, so a validator code set
//     meanwhile stays behind the guard.
//   - A key, a composed text (input method), a paste key or a drop that would bring a character
//     the code page cannot hold into a field the user can type into is refused before the field
//     sees it, with the balloon naming the character at the field.
// The program's set-up installs it (NxProgramSetup), as do the window tests.

#include <QObject>

class NxCodePageFilter : public QObject {
public:
    using QObject::QObject;

    // Installs the one filter into the running application; a second call does nothing.
    static void Install();
    // The installed filter, or null.
    static NxCodePageFilter* Installed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
