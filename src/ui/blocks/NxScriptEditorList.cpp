/*
 * Keeps one application-wide list of editor pointers, searched by block and owner id. It does not
 * own the editors: each has to leave the list through Remove before it is destroyed, and the
 * closing loops end only because Close does so.
 */
#include "ui/blocks/NxScriptEditorList.h"

#include "ui/blocks/NxDlgEditScript.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<NxDlgEditScript*>& Editors() {
    static std::vector<NxDlgEditScript*> editors;
    return editors;
}

} // namespace

namespace NxScriptEditorList {

void Add(NxDlgEditScript* editor) {
    // A second Add of the same editor changes nothing.
    if (std::find(Editors().begin(), Editors().end(), editor) == Editors().end())
        Editors().push_back(editor);
}

void Remove(NxDlgEditScript* editor) {
    std::erase(Editors(), editor);
}

NxDlgEditScript* Find(int blockId, int ownerId) {
    for (NxDlgEditScript* editor : Editors())
        if (editor->GetBlockId() == blockId && editor->GetOwnerId() == ownerId)
            return editor;
    return nullptr;
}

int Count() {
    return static_cast<int>(Editors().size());
}

void CloseFor(int blockId, int ownerId) {
    // Searches afresh after each Close, as the removal would invalidate an iterator held over the
    // list.
    while (NxDlgEditScript* editor = Find(blockId, ownerId))
        editor->Close(); // drops itself from the list
}

void CloseAll() {
    while (!Editors().empty())
        Editors().back()->Close();
}

} // namespace NxScriptEditorList
