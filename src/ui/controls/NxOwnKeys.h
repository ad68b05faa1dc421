#pragma once
// Keys a pane or a view handles itself while the keyboard focus is inside it, though the main
// window's actions may hold the same keys (Stop on F3, Regenerate Reference Counts on Ctrl+R).
// Qt gathers every enabled shortcut of a key whose context matches and, finding two, runs
// neither. A claimed key is asked for as a key press before the shortcuts are looked up (the
// shortcut-override event travels from the focus widget up through its parents), so the scope's
// own handling wins while the focus is inside it, and the window's action works everywhere else.

#include <QKeySequence>
#include <QObject>

#include <functional>
#include <vector>

class QKeyEvent;
class QWidget;

class NxOwnKeys : public QObject {
public:
    // The keys of the scope and of the widgets inside it; owned by the scope.
    explicit NxOwnKeys(QWidget& scope);

    // The key (its first combination) runs run while claimed answers true (always, without
    // claimed); otherwise it passes on as though nobody claimed it.
    void Claim(const QKeySequence& key, std::function<void()> run, std::function<bool()> claimed = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Key {
        QKeyCombination combination;
        std::function<void()> run;
        std::function<bool()> claimed;
    };
    // The claim of the pressed key now in force; null when there is none.
    const Key* ClaimOf(const QKeyEvent& event) const;

    std::vector<Key> m_keys;
};
