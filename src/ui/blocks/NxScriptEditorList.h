#pragma once
// The open modeless script editors of the application, each known by its block's id and its
// owner's id: a second Edit of a block finds its editor here, the strategy closes them all,
// and Debug mode is not entered while any is open.

class NxDlgEditScript;

namespace NxScriptEditorList {

void Add(NxDlgEditScript* editor);
void Remove(NxDlgEditScript* editor);
NxDlgEditScript* Find(int blockId, int ownerId);
int Count();
// Closes the editors of the block (without a question) and drops them from the list.
void CloseFor(int blockId, int ownerId);
// Closes every editor (without a question).
void CloseAll();

} // namespace NxScriptEditorList
