#pragma once
// The check run before a strategy, chart or subroutine is compiled: every name the controller
// will see in one scope, with the reserved words of the script language and the script names
// of the commands, must differ from every other without regard to case. The report lists each
// colliding name once, followed by every later name equal to it.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"

#include <memory_resource>
#include <set>
#include <string>
#include <unordered_set>

class NxNameConflictCheck {
public:
    NxNameConflictCheck() = default;

    // Collects the names of the scope (kind and id of the strategy database); true when no two
    // are equal.
    bool Check(int scopeKind, int scopeId);
    // "The following items have conflicting names." with the listed names and the closing line.
    NxLumenString GetReport() const;

    void AddItemsOfKind(const NxTypeMask& mask, int scopeKind, int scopeId);
    void AddName(const NxLumenString& name, const NxLumenString& kindText);

private:
    struct Entry {
        NxLumenString name;
        const std::string* kindText = nullptr; // one of m_KindTexts
        mutable bool listed = false;
    };
    // Entries are the same when their names are, without regard to case.
    struct NameHash {
        size_t operator()(const Entry& entry) const;
    };
    struct NameEquals {
        bool operator()(const Entry& a, const Entry& b) const;
    };
    void List(const NxLumenString& name, const std::string& kindText);

    NxLumenString m_strReport;
    bool m_bConflictsFound = false;
    // The entries live in one arena that goes as a whole with the check: many thousand small
    // entries are not allocated and freed one by one.
    std::pmr::monotonic_buffer_resource m_Arena;
    // The first entry of each name, so that a strategy of many thousand names is checked in one
    // pass instead of comparing every pair. A later equal name is listed at once and not kept.
    std::pmr::unordered_set<Entry, NameHash, NameEquals> m_FirstEntries{&m_Arena};
    // The kind texts, each kept once: a strategy has many thousand names but few kinds.
    std::set<std::string, std::less<>> m_KindTexts;
};
