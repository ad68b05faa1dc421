#pragma once
// A list whose right-click menu offers "Copy All as Text" (every line onto the clipboard) and
// which can fill itself from a text split at delimiter characters.

#include <QListWidget>

class QClipboard;
class QMenu;

class NxListBox : public QListWidget {
public:
    // The command of the menu's one item.
    static constexpr int kCopyAllCommand = 1;

    explicit NxListBox(QWidget* parent = nullptr);
    ~NxListBox() override;

    // Adds every piece of the text between the delimiter characters, in order; empty pieces
    // are dropped.
    void AddDelimited(const QString& text, const QString& delimiters);
    // Puts every line followed by "\n" on the clipboard; a clipboard that cannot be opened is
    // reported in a message box.
    void CopyAllAsText();

    QMenu* GetPopupMenu() const { return m_pMenu; }

protected:
    // The clipboard to write, or null when it cannot be opened.
    virtual QClipboard* OpenClipboard();
    void mousePressEvent(QMouseEvent* event) override;
    // Shows the menu at the point and answers the command picked (0: none).
    virtual int TrackPopupMenu(const QPoint& globalPos);

private:
    QMenu* m_pMenu = nullptr;
};
