#include "ui/controls/NxOwnKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

NxOwnKeys::NxOwnKeys(QWidget& scope) : QObject(&scope) {
    scope.installEventFilter(this);
}

void NxOwnKeys::Claim(const QKeySequence& key, std::function<void()> run, std::function<bool()> claimed) {
    if (key.isEmpty())
        return;
    m_keys.push_back({key[0], std::move(run), std::move(claimed)});
}

const NxOwnKeys::Key* NxOwnKeys::ClaimOf(const QKeyEvent& event) const {
    // The keypad's flag does not make another key: F3 is F3 wherever it was typed.
    const QKeyCombination pressed(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key()));
    for (const Key& key : m_keys)
        if (key.combination == pressed && (!key.claimed || key.claimed()))
            return &key;
    return nullptr;
}

bool NxOwnKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const Key* key = ClaimOf(*static_cast<QKeyEvent*>(event));
    if (!key)
        return QObject::eventFilter(watched, event);
    // The override only asks for the key press; the press, arriving from the focus widget
    // that left it alone, runs the key.
    event->accept();
    if (type == QEvent::KeyPress && key->run)
        key->run();
    return true;
}
