#pragma once
// Where a window that belongs in the main window's document area goes when it first shows (a
// report's window): the main window sets the host while it lives. Without one such a window
// stays a window of its own.

#include <functional>

class QWidget;

namespace NxDocumentAreaHost {

using Host = std::function<void(QWidget& window)>;

// Null: no host.
void Set(Host host);
// Hands the window to the host; false when there is none.
bool Take(QWidget& window);

} // namespace NxDocumentAreaHost
