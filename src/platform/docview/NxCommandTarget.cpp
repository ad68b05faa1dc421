/*
 * Finds the handler, update handler or requirement of a command number and runs it on the right
 * target. Two chains are walked: the tables from a class to its base classes, and the targets
 * along the route given by GetNextCommandTarget. The whole table chain of one target is searched
 * before the next target is tried, so a base class's entry wins over one further along the route.
 */
#include "platform/docview/NxCommandTarget.h"

// Entries are tried in the order they were added, so of two overlapping ranges in one table the
// earlier wins. The pointer leads into the table's vector, so adding entries to that table
// afterwards can invalidate it.
const NxCommandTable::Handler* NxCommandTable::FindHandler(uint32_t id) const {
    for (const NxCommandTable* table = this; table; table = table->m_pBase)
        for (const Entry& entry : table->m_entries)
            if (entry.handler && id >= entry.first && id <= entry.last)
                return &entry.handler;
    return nullptr;
}

const NxCommandTable::UpdateHandler* NxCommandTable::FindUpdateHandler(uint32_t id) const {
    for (const NxCommandTable* table = this; table; table = table->m_pBase)
        for (const Entry& entry : table->m_entries)
            if (entry.update && id >= entry.first && id <= entry.last)
                return &entry.update;
    return nullptr;
}

const NxCommandTable::Requirement* NxCommandTable::FindRequirement(uint32_t id) const {
    for (const NxCommandTable* table = this; table; table = table->m_pBase)
        for (const Entry& entry : table->m_entries)
            if (entry.requirement && id >= entry.first && id <= entry.last)
                return &entry.requirement;
    return nullptr;
}

void NxCommandTable::AddHandler(uint32_t first, uint32_t last, Handler handler) {
    // An entry fills just one of its three functions; the finders skip entries whose function is
    // empty, so On and Update entries for the same number don't hide each other.
    m_entries.push_back({first, last, std::move(handler), nullptr, nullptr});
}

void NxCommandTable::AddUpdateHandler(uint32_t first, uint32_t last, UpdateHandler handler) {
    m_entries.push_back({first, last, nullptr, std::move(handler), nullptr});
}

void NxCommandTable::AddRequirement(uint32_t first, uint32_t last, Requirement requirement) {
    m_entries.push_back({first, last, nullptr, nullptr, std::move(requirement)});
}

const NxCommandTable& NxCommandTarget::EmptyTable() {
    static const NxCommandTable table;
    return table;
}

bool NxCommandTarget::OnCommand(uint32_t id) {
    for (NxCommandTarget* target = this; target; target = target->GetNextCommandTarget()) {
        if (const NxCommandTable::Handler* handler = target->GetCommandTable().FindHandler(id)) {
            (*handler)(*target);
            return true;
        }
    }
    return false;
}

bool NxCommandTarget::OnUpdateCommand(NxCmdUI& ui) {
    for (NxCommandTarget* target = this; target; target = target->GetNextCommandTarget()) {
        if (const NxCommandTable::UpdateHandler* update =
                target->GetCommandTable().FindUpdateHandler(ui.m_nID)) {
            (*update)(*target, ui);
            // Set after the handler has run, so nothing it writes to this flag survives.
            ui.m_bHandled = true;
            return true;
        }
    }
    return false;
}

bool NxCommandTarget::HasHandler(uint32_t id) {
    for (NxCommandTarget* target = this; target; target = target->GetNextCommandTarget())
        if (target->GetCommandTable().FindHandler(id))
            return true;
    return false;
}

bool NxCommandTarget::CanRun(uint32_t id) {
    for (NxCommandTarget* target = this; target; target = target->GetNextCommandTarget()) {
        const NxCommandTable& table = target->GetCommandTable();
        if (!table.FindHandler(id))
            continue;
        // The requirement comes from the same target as the handler, base tables included; a Needs
        // entry on a later target isn't consulted.
        const NxCommandTable::Requirement* requirement = table.FindRequirement(id);
        return !requirement || (*requirement)(*target);
    }
    return false;
}
