#pragma once
// What the instruction code emitter asks of the documents and items above the instructions:
// the strategy's and subroutines' options, the subroutine naming scheme, the included
// subroutines, the documents' titles, the reaction definition of an event/reaction and the
// check of a string literal's text. The compiler installs the implementation for the build;
// tests install their own. Without one the emitter sees no options, short call names off, no
// included subroutine, empty titles, no reaction definitions and accepts every literal text.

#include "core/NxLumenString.h"

#include <cstdint>
#include <string>

class NxLumenItem;

class NxInstructionEmitSeam {
public:
    virtual ~NxInstructionEmitSeam() = default;
    // The option flags of the strategy (scope kind 1) or of the open subroutine document scopeId.
    virtual int32_t GetFeatureFlags(int /*scopeKind*/, int /*scopeId*/) const { return 0; }
    // 1 when a strategy document is open and its calls use the subroutine pointers ("_p" names).
    virtual int UsesSubroutinePointers() const { return 0; }
    // 1 when the strategy's included-subroutine list holds a subroutine of that name.
    virtual int IsSubroutineIncluded(const NxLumenString& /*name*/) const { return 0; }
    // The title of the chart (scope kind 1) or subroutine document with that id.
    virtual std::string GetDocumentTitle(int /*scopeKind*/, int /*scopeId*/) const { return {}; }
    // 1 when a developer compile asked for the instruction annotation lines.
    virtual int IsInstructionAnnotationOn() const { return 0; }
    // The reaction-definition id of an event/reaction item, or -1.
    virtual int GetReactionDefinitionId(const NxLumenItem& /*item*/) const { return -1; }
    // True when the string literal's text can be written into controller code (otherwise the
    // literal reports its own compile error).
    virtual bool CheckStringLiteral(const NxLumenItem& /*item*/) const { return true; }
};

// The installed implementation (a do-nothing one when none is).
NxInstructionEmitSeam& NxGetInstructionEmitSeam();
// Installs the implementation (not owned); null goes back to the do-nothing one.
void NxSetInstructionEmitSeam(NxInstructionEmitSeam* seam);
