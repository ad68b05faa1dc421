#pragma once
// Command routing: menu and toolbar commands by their numbers, each with a handler that carries
// it out and an update handler that says whether it is enabled, checked or a chosen radio item
// (and may change its text). A class lists its commands in one table, built once and chained
// to its base class's table; a command target looks a command up in its table, then passes it
// along its route (a view to its document, a document to its template).
//
//     const NxCommandTable& CMyDoc::GetCommandTable() const {
//         static const NxCommandTable table =
//         NxCommandTable::Of<CMyDoc>(&NxFlowchartDocument::CommandTable())
//             .On(32897, &CMyDoc::OnBringForward)
//             .Update(32817, &CMyDoc::OnUpdateRun)
//             .Needs(32818, [](CMyDoc& doc) { return doc.HasItsWindow(); });
//         return table;
//     }
//
// The user interface asks the state of every command through the update handlers only, so an
// offscreen test can ask any command's state in any mode. A command whose handler needs what
// its Needs entry asks for (the window it opens) is disabled while that is missing, whatever
// its update handler says.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class NxCommandTarget;

// The state an update handler gives a command. Starts enabled, unchecked, not a radio choice
// and without a new text.
struct NxCmdUI {
    uint32_t m_nID = 0;
    bool m_bEnabled = true;
    int m_nCheck = 0; // 0 unchecked, 1 checked, 2 indeterminate
    bool m_bRadio = false;
    bool m_bTextChanged = false;
    std::string m_strText;
    // Set by the routing when an update handler answered.
    bool m_bHandled = false;

    explicit NxCmdUI(uint32_t id = 0) : m_nID(id) {}
    void Enable(bool enable = true) { m_bEnabled = enable; }
    void SetCheck(int check = 1) { m_nCheck = check; }
    void SetRadio(bool on = true) {
        m_bRadio = on;
        m_nCheck = on ? 1 : 0;
    }
    void SetText(std::string text) {
        m_strText = std::move(text);
        m_bTextChanged = true;
    }
};

class NxCommandTable {
public:
    using Handler = std::function<void(NxCommandTarget&)>;
    using UpdateHandler = std::function<void(NxCommandTarget&, NxCmdUI&)>;
    using Requirement = std::function<bool(NxCommandTarget&)>;

    explicit NxCommandTable(const NxCommandTable* base = nullptr) : m_pBase(base) {}

    // A table for the member functions of class T (a command target), chained to base.
    template <class T> class Builder;
    template <class T> static Builder<T> Of(const NxCommandTable* base = nullptr) { return Builder<T>(base); }

    // The entries of this table first, then the base table's.
    const Handler* FindHandler(uint32_t id) const;
    const UpdateHandler* FindUpdateHandler(uint32_t id) const;
    const Requirement* FindRequirement(uint32_t id) const;

    void AddHandler(uint32_t first, uint32_t last, Handler handler);
    void AddUpdateHandler(uint32_t first, uint32_t last, UpdateHandler handler);
    void AddRequirement(uint32_t first, uint32_t last, Requirement requirement);

private:
    struct Entry {
        uint32_t first;
        uint32_t last;
        Handler handler;
        UpdateHandler update;
        Requirement requirement;
    };
    const NxCommandTable* m_pBase;
    std::vector<Entry> m_entries;
};

template <class T> class NxCommandTable::Builder {
public:
    explicit Builder(const NxCommandTable* base) : m_table(base) {}
    Builder& On(uint32_t id, void (T::*handler)()) { return OnRange(id, id, handler); }
    Builder& OnRange(uint32_t first, uint32_t last, void (T::*handler)()) {
        m_table.AddHandler(first, last,
                           [handler](NxCommandTarget& target) { (static_cast<T&>(target).*handler)(); });
        return *this;
    }
    Builder& Update(uint32_t id, void (T::*handler)(NxCmdUI&)) { return UpdateRange(id, id, handler); }
    Builder& UpdateRange(uint32_t first, uint32_t last, void (T::*handler)(NxCmdUI&)) {
        m_table.AddUpdateHandler(first, last, [handler](NxCommandTarget& target, NxCmdUI& ui) {
            (static_cast<T&>(target).*handler)(ui);
        });
        return *this;
    }
    // The command's handler needs what provided answers (the window it opens).
    Builder& Needs(uint32_t id, std::function<bool(T&)> provided) {
        m_table.AddRequirement(id, id, [provided = std::move(provided)](NxCommandTarget& target) {
            return provided(static_cast<T&>(target));
        });
        return *this;
    }
    operator NxCommandTable() const { return m_table; }

private:
    NxCommandTable m_table;
};

class NxCommandTarget {
public:
    virtual ~NxCommandTarget() = default;

    // Carries the command out: the first handler on the route runs; false when none has one.
    virtual bool OnCommand(uint32_t id);
    // Asks the first update handler on the route; false (and the state unchanged) when none
    // has one: the caller then enables the command when some target has a handler for it
    // (HasHandler) and disables it otherwise, as menus do.
    virtual bool OnUpdateCommand(NxCmdUI& ui);
    // True when some target on the route has a handler for the command.
    bool HasHandler(uint32_t id);
    // True when the first handler on the route has what it needs (its table's Needs entry);
    // false when there is no handler.
    bool CanRun(uint32_t id);

    // The table of a command target without commands.
    static const NxCommandTable& EmptyTable();

protected:
    // The class's table; the default has no commands.
    virtual const NxCommandTable& GetCommandTable() const { return EmptyTable(); }
    // The next target of the route (a document for a view, a template for a document); null
    // at its end.
    virtual NxCommandTarget* GetNextCommandTarget() const { return nullptr; }
};
