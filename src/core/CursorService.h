#pragma once
// The wait cursor of long operations. An operation puts an NxWaitCursor on its stack: the
// cursor shows from the guard's construction to its destruction, whichever way the scope is
// left, and guards inside guards count as one. The application's CursorService shows it on
// the screen: the program's set-up installs the Qt one; the default shows nothing (batch runs,
// tests). User-interface thread only: a guard on another thread does nothing.

class CursorService {
public:
    virtual ~CursorService() = default;

    // The guards that live now.
    int GetWaitDepth() const { return m_nDepth; }
    // The first guard begins / the last one ends.
    void BeginWait();
    void EndWait();

protected:
    // Shows (true) or takes away (false) the wait cursor; the default does nothing.
    virtual void ShowWaitCursor(bool /*show*/) {}

private:
    int m_nDepth = 0;
};

class NxWaitCursor {
public:
    // Shows the application's wait cursor (nothing without an application object).
    NxWaitCursor();
    ~NxWaitCursor();
    NxWaitCursor(const NxWaitCursor&) = delete;
    NxWaitCursor& operator=(const NxWaitCursor&) = delete;

private:
    CursorService* m_pService = nullptr;
};
