#pragma once
// What decides which commands a chart or subroutine may use: the strategy's or subroutine's
// feature flags and the names of the included subroutines whose calls are offered. A
// subroutine never offers a call of itself: its own entry is left out (its file name without
// extension equals the subroutine document's path without extension). Without an open strategy
// no subroutine call is offered.

#include "core/NxLumenObject.h"
#include "core/NxLumenObjectList.h"

#include <cstdint>

class CSubroutineDoc;
class NxDocument;
class NxInstructionBlock;

class NxCommandScope {
public:
    // The scope of the strategy document or a subroutine document; any other document (or
    // none) is not a command scope.
    explicit NxCommandScope(NxDocument* document);
    // The scope of a block: its subroutine's (owner kind 2) or the strategy's.
    static CSubroutineDoc* SubroutineOf(const NxInstructionBlock& block);
    static NxDocument* DocumentOf(const NxInstructionBlock& block);

    bool IsValid() const { return m_bValid; }
    uint32_t GetFeatureFlags() const { return m_nFeatureFlags; }
    // The names of the subroutines whose calls may be offered; null when none may.
    NxLumenObjectList<NxLumenObject>* GetSubroutineNames() { return m_bHasNames ? &m_Names : nullptr; }

private:
    bool m_bValid = false;
    bool m_bHasNames = false;
    uint32_t m_nFeatureFlags = 0;
    NxLumenObjectList<NxLumenObject> m_Names;
};
