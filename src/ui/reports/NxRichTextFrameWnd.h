#pragma once

#include "core/NxCommandIds.h"
// The window of a report: a toolbar (Save, Print, Find) over the report's view. It is a plain
// widget, so the main window can hold it as a child window of its work area; until then it
// shows as a window of its own. Closing it never asks anything.

#include <QWidget>

#include <functional>

class NxRichTextView;
class QAction;
class QToolBar;

class NxRichTextFrameWnd : public QWidget {
public:
    // The toolbar's id and its buttons' command ids.
    static constexpr int kToolBarId = 0xE800;
    static constexpr int kSaveCommand = NxCommandId::kSaveReport;
    static constexpr int kPrintCommand = NxCommandId::kPrintReport;
    static constexpr int kHelpCommand = NxCommandId::kHelp;

    explicit NxRichTextFrameWnd(QWidget* parent = nullptr);

    NxRichTextView& GetView() const { return *m_pView; }
    QToolBar& GetToolBar() const { return *m_pToolBar; }
    // The action of a command of the window (Save, Print, Find, Help); null for others.
    QAction* GetCommand(int id) const;

    // What the commands do (the document's handlers); Find is the view's own.
    void SetCommandHandler(std::function<void(int id)> handler) { m_handler = std::move(handler); }
    // Called once the window has closed, from the event loop (the document then goes away).
    void SetClosedHandler(std::function<void()> handler) { m_closed = std::move(handler); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* AddCommand(int id, const QIcon& icon, QWidget* owner);
    void RunCommand(int id);

    QToolBar* m_pToolBar;
    NxRichTextView* m_pView;
    std::function<void(int)> m_handler;
    std::function<void()> m_closed;
};
