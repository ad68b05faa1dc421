// The application's hooks of the included instructions.

#include "application/NxLumenApp.h"

#include "strategy/NxIncludedInstructions.h"

// The application keeps ownership of the template; callers get a plain pointer and must not delete
// it.
NxDocTemplate* NxLumenApp::GetSubroutineDocTemplate() const {
    return m_pSubroutineTemplate.get();
}

// The result comes back unchanged from NxIncludedInstructions, which does the work for all the
// hooks here.
int NxLumenApp::AddInstructionReference(int ownerKind, int documentId, const NxInstruction& instruction,
                                        int addReference) {
    return NxIncludedInstructions::AddInstructionReference(ownerKind, documentId, instruction, addReference);
}

void NxLumenApp::RemoveInstructionReference(int ownerKind, int documentId, const NxInstruction& instruction) {
    NxIncludedInstructions::RemoveInstructionReference(ownerKind, documentId, instruction);
}

int NxLumenApp::ReloadInstructionFiles(int kind, int documentId) {
    return NxIncludedInstructions::ReloadInstructionFiles(kind, documentId);
}

// Zero means failure to OnModeDebug: it then shows a message and returns to Configure mode instead
// of entering Debug.
int NxLumenApp::ResolveSubroutineFiles(int reload) {
    return NxIncludedInstructions::ResolveSubroutineFiles(reload);
}

void NxLumenApp::UnloadIncludedDefinitions(int documentId) {
    NxIncludedInstructions::UnloadIncludedDefinitions(documentId);
}
