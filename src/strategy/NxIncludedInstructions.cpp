// The included instructions: the instruction context, loading a file into the catalogue, the
// queries of what other owners include, the usage lists and the removal and unloading of an
// owner's instructions.

#include "strategy/NxIncludedInstructions.h"

#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "core/CursorService.h"
#include "core/MessageService.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyTree.h"
#include "definitions/NxDefinitionLists.h"
#include "instructions/NxSubroutineAction.h"
#include "instructions/NxSubroutineInfo.h"
#include "language/NxReservedWords.h"
#include "platform/docview/NxDocTemplate.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxIncludedInstructionsSupport.h"

#include <QFileInfo>

#include <memory>
#include <vector>

// Shared by the whole class and replaced by each call of SetInstructionContext. It holds bare
// pointers into lists that the strategy and the documents own, so it is set anew at the start of
// each operation, and the longer operations work on a copy.
NxIncludedInstructions::Context NxIncludedInstructions::s_Context;

namespace {

// These numbers must match the string table. 714, 2828, 2829 and 2830 are formatted with one file
// name or path and 2832 with two values; the others are put in front of appended names.
constexpr int kSaveIncludedSubroutineQuestion = 2828;
constexpr int kCannotLoadExtensionFileText = 714;
constexpr int kCannotLoadSubroutineFileText = 2829;
constexpr int kNoDefinitionsText = 2830;
constexpr int kSameSubroutineNameText = 2831;
constexpr int kDuplicateNameText = 715;
constexpr int kInvalidGroupText = 2832;
constexpr int kExtensionFileInUseText = 720;
constexpr int kSubroutineFileInUseText = 721;

// Message A: a script name already taken.
constexpr const char* kScriptNameTakenHead = "A duplicate variable name, instruction name, or VelkScript "
                                             "keyword has been detected while loading file:\n";
// Begins with the quote that closes the name: the caller opens it after the path, so head, path,
// name and tail only read properly in that order.
constexpr const char* kScriptNameTakenTail =
    "\" already exists.\n\nLoading of all instructions has been aborted.";
// Message B: a condition name already taken.
constexpr const char* kConditionNameTakenHead =
    "A duplicate instruction name has been detected while loading file\n";

enum class CallKind { none, externalAction, externalCondition, subroutine };

// The class of the call decides, not its id or name. Everything that is neither an external
// instruction nor a subroutine call yields none, and the reference methods then return without
// touching the context or a count.
CallKind KindOfCall(const NxInstruction& instruction) {
    if (dynamic_cast<const NxExternalDefAction*>(&instruction))
        return CallKind::externalAction;
    if (dynamic_cast<const NxExternalDefCondition*>(&instruction))
        return CallKind::externalCondition;
    if (dynamic_cast<const NxSubroutineAction*>(&instruction))
        return CallKind::subroutine;
    return CallKind::none;
}

// The included list and the usage list of a call's kind in the context.
struct CallLists {
    // At most one of externals and subroutines is set, depending on the kind. Both stay null when
    // the owner's list could not be found.
    NxLumenItemList<NxExternalDefInfo>* externals = nullptr;
    NxLumenItemList<NxSubroutineInfo>* subroutines = nullptr;
    // Null when the context has no document, as when the strategy itself is the owner; calls are
    // then not counted per document.
    NxLumenObjectList<NxLumenObject>* usage = nullptr;
    int image = 0;
    NxTreeHandle folder = 0;

    // Both finders return null when the list is missing as well as when the entry is, so callers
    // need a single test.
    NxLumenItem* FindEntry(const NxLumenString& name) const {
        if (subroutines)
            return subroutines->FindByName(name);
        return externals ? externals->FindByName(name) : nullptr;
    }
    NxLumenItem* FindEntryById(int id) const {
        if (subroutines)
            return subroutines->FindById(id);
        return externals ? externals->FindById(id) : nullptr;
    }
};

// Reads the context as it stands, so SetInstructionContext must have run for the same owner just
// before. The pointers in the result belong to that owner and are meant for use within one
// operation.
CallLists ListsOfCall(CallKind kind, const NxIncludedInstructions::Context& context) {
    CallLists lists;
    NxFlowchartDocument* document = context.document;
    auto* subroutine = dynamic_cast<CSubroutineDoc*>(document);
    switch (kind) {
    case CallKind::externalAction:
    case CallKind::externalCondition: {
        const bool action = kind == CallKind::externalAction;
        lists.externals = action ? context.actions : context.conditions;
        lists.image = action ? NxIncludedInstructions::kActionImage : NxIncludedInstructions::kConditionImage;
        if (document) {
            lists.usage = action ? &document->GetUsedActionFiles() : &document->GetUsedConditionFiles();
            // A subroutine document keeps its tree folders by folder kind, while a chart has a
            // getter for each, hence the two ways to the same sort of handle.
            lists.folder = subroutine ? subroutine->GetTreeFolder(CSubroutineDoc::folderExtensionFiles)
                                      : document->GetExtensionFileFolder();
        }
        break;
    }
    case CallKind::subroutine:
        lists.subroutines = context.subroutines;
        lists.image = NxIncludedInstructions::kSubroutineImage;
        if (document) {
            lists.usage = &document->GetUsedSubroutines();
            lists.folder = subroutine ? subroutine->GetTreeFolder(CSubroutineDoc::folderSubroutinesUsed)
                                      : document->GetSubroutineFolder();
        }
        break;
    case CallKind::none:
        break;
    }
    return lists;
}

// Whether the path names a subroutine file.
bool IsSubroutinePath(const NxFileName& path) {
    // The extension alone decides, in upper or lower case. Any other path is treated as an
    // extension file throughout this code.
    return path.GetExtension().CompareNoCase(".isb") == 0;
}

bool ListHoldsName(NxLumenObjectList<NxLumenObject>& list, const NxLumenString& name) {
    return list.FindByName(name) != nullptr;
}

// 0 action, 1 condition, 2 invalid: by the group and the id field of the record.
int ClassifyDefinition(const NxInstructionDefinition& definition) {
    // The group decides first and the id only from group 200 on. Group 50 is an action and group
    // 150 a condition, whatever their ids; in group 200 an id of 0 gives an action, 1 a condition
    // and 2 an invalid definition.
    const int group = definition.GetGroup();
    const int id = definition.GetId();
    if (group <= 99 || (group >= 200 && id <= 0))
        return 0;
    if (group <= 199 || id == 1)
        return 1;
    return 2;
}

} // namespace

// ---- Shared helpers (NxIncludedInstructionsSupport.h) ----

CStrategyDoc* NxIncludedStrategy() {
    // Null without an application object or an open strategy; subroutines can be edited without a
    // strategy, so callers test for it.
    NxAppDatabase* app = NxGetAppDatabase();
    return app ? dynamic_cast<CStrategyDoc*>(app->GetStrategyDoc()) : nullptr;
}

namespace {

// The open documents of one kind among those the template keeps (none without a template).
template <class Document> std::vector<Document*> OpenDocumentsOf(const NxDocTemplate* docTemplate) {
    // A snapshot of bare pointers in the template's order; it owns nothing and is not to be kept
    // past the closing of a document.
    std::vector<Document*> documents;
    if (docTemplate)
        for (NxDocument* document : docTemplate->GetDocuments())
            if (auto* typed = dynamic_cast<Document*>(document))
                documents.push_back(typed);
    return documents;
}

} // namespace

std::vector<CSubroutineDoc*> NxOpenSubroutineDocs() {
    NxAppDatabase* app = NxGetAppDatabase();
    return OpenDocumentsOf<CSubroutineDoc>(app ? app->GetSubroutineDocTemplate() : nullptr);
}

std::vector<CChartDoc*> NxOpenChartDocs() {
    NxAppDatabase* app = NxGetAppDatabase();
    return OpenDocumentsOf<CChartDoc>(app ? app->GetChartTemplate() : nullptr);
}

NxInstructionList<NxActionDefinition>& NxCatalogueActions() {
    // Unlike the helpers above, the two catalogue getters need an existing application object. In
    // the methods below, an earlier check or a list found in the context vouches for it.
    return NxGetAppDatabase()->GetDefinitionLists().m_Actions;
}

NxInstructionList<NxConditionDefinition>& NxCatalogueConditions() {
    return NxGetAppDatabase()->GetDefinitionLists().m_Conditions;
}

// ---- Instruction context ----

void NxIncludedInstructions::SetInstructionContext(int ownerKind, int documentId) {
    // Filled as a fresh local and stored in one step at the end, so no pointer of the previous
    // owner survives when a document or the strategy is not found.
    Context context;
    context.ownerKind = ownerKind;
    context.documentId = documentId;
    CStrategyDoc* strategy = NxIncludedStrategy();
    NxAppDatabase* app = NxGetAppDatabase();
    if (ownerKind == ownerSubroutine) {
        auto* subroutine = app ? dynamic_cast<CSubroutineDoc*>(app->FindSubroutineDoc(documentId)) : nullptr;
        // With a strategy open, a subroutine document works on the strategy's list of subroutines
        // and uses its own only without one. Its extension files, in contrast, come from the
        // document itself.
        if (strategy)
            context.subroutines = &strategy->GetIncludedSubroutines();
        else if (subroutine)
            context.subroutines = &subroutine->GetIncludedSubroutines();
        if (subroutine) {
            context.actions = &subroutine->GetIncludedActionFiles();
            context.conditions = &subroutine->GetIncludedConditionFiles();
        }
        context.document = subroutine;
    } else {
        if (strategy) {
            context.subroutines = &strategy->GetIncludedSubroutines();
            context.actions = &strategy->GetExternalActionFiles();
            context.conditions = &strategy->GetExternalConditionFiles();
        }
        // An id of -1 stands for the strategy as a whole: the document stays null, and with it the
        // usage lists and tree folders.
        if (documentId != -1 && app)
            context.document = dynamic_cast<CChartDoc*>(app->FindChartDoc(documentId));
    }
    s_Context = context;
}

const NxIncludedInstructions::Context& NxIncludedInstructions::GetInstructionContext() {
    return s_Context;
}

// ---- Queries ----

bool NxIncludedInstructions::IsInstructionFileIncluded(int documentId, const NxFileName& path) {
    const bool subroutineFilePath = IsSubroutinePath(path);
    CStrategyDoc* strategy = NxIncludedStrategy();
    // The question is what owners other than the asking one include. An id of -1 means that the
    // strategy asks, so its own lists are skipped; the loop below skips an asking subroutine in
    // the same way. The file lists carry paths as names, so a path is looked up as a name.
    if (documentId != -1 && strategy) {
        auto& files = subroutineFilePath ? strategy->GetIncludedSubroutineFiles()
                                         : strategy->GetIncludedExtensionFiles();
        if (ListHoldsName(files, path))
            return true;
    }
    if (!subroutineFilePath)
        for (CSubroutineDoc* subroutine : NxOpenSubroutineDocs())
            if (subroutine->GetId() != documentId && ListHoldsName(subroutine->GetExtensionFiles(), path))
                return true;
    return false;
}

bool NxIncludedInstructions::IsInstructionNameIncluded(int documentId, const NxLumenString& name,
                                                       bool isAction, int fileKind) {
    CStrategyDoc* strategy = NxIncludedStrategy();
    if (documentId != -1 && strategy) {
        NxLumenItem* found = nullptr;
        // A condition asked for in a subroutine file matches no branch and is reported as not
        // included, since subroutines are entered as actions only.
        if (isAction && fileKind == extensionFile)
            found = strategy->GetExternalActionFiles().FindByName(name);
        else if (isAction && fileKind == subroutineFile)
            found = strategy->GetIncludedSubroutines().FindByName(name);
        else if (fileKind == extensionFile)
            found = strategy->GetExternalConditionFiles().FindByName(name);
        if (found)
            return true;
    }
    if (fileKind == extensionFile)
        for (CSubroutineDoc* subroutine : NxOpenSubroutineDocs()) {
            if (subroutine->GetId() == documentId)
                continue;
            auto& list =
                isAction ? subroutine->GetIncludedActionFiles() : subroutine->GetIncludedConditionFiles();
            if (list.FindByName(name))
                return true;
        }
    return false;
}

// ---- Loading ----

namespace {

// What one load added, taken away again when the load fails.
class LoadRollback {
public:
    // Keeps its own copy of the context, so that Undo reaches the lists the load added to even if
    // the shared context has been set for another owner since.
    explicit LoadRollback(const NxIncludedInstructions::Context& context) : m_Context(context) {}
    void AddedAction(int id) { m_Actions.push_back(id); }
    void AddedCondition(int id) { m_Conditions.push_back(id); }
    // The list kinds are 0 for subroutines, 1 for action files and 2 for condition files; Undo
    // picks the list by them.
    void AddedEntry(int listKind, int id) { m_Entries.push_back({listKind, id}); }
    // Takes every addition away, the last first.
    void Undo() {
        // The owner's entries go before the catalogue's definitions, so no entry is left naming a
        // definition that has already been removed.
        for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it) {
            if (it->first == 0 && m_Context.subroutines)
                m_Context.subroutines->RemoveById(it->second);
            else if (it->first == 1 && m_Context.actions)
                m_Context.actions->RemoveById(it->second);
            else if (it->first == 2 && m_Context.conditions)
                m_Context.conditions->RemoveById(it->second);
        }
        for (int id : m_Actions)
            NxCatalogueActions().RemoveById(id);
        for (int id : m_Conditions)
            NxCatalogueConditions().RemoveById(id);
    }

private:
    NxIncludedInstructions::Context m_Context;
    std::vector<int> m_Actions;
    std::vector<int> m_Conditions;
    std::vector<std::pair<int, int>> m_Entries;
};

int FailLoad(LoadRollback& rollback, const std::string& text) {
    // The text was built before this call, so it may quote a definition that Undo now removes. By
    // the time the message is up, the lists are back as they were. The 0 lets a caller return the
    // failure in one statement.
    rollback.Undo();
    NxMessageBox(text, MB_OK);
    return 0;
}

std::string DuplicateNameText(int headId, const NxInstructionDefinition& definition, const NxFileName& path,
                              const NxInstructionDefinition& clash) {
    // Below the head come three names: the new definition, the file being loaded and the file the
    // clashing definition came from.
    return NxStrings::Get(headId) + definition.GetName() + "\n" + path + "\n" + clash.GetFileName();
}

} // namespace

// Reads the file into a private list, tests the names before anything is changed, then adds each
// definition to the catalogue and an entry for it to the owner's list. The result is 1 only when
// all definitions went in. A failure shows a message and gives 0; once additions have begun, it
// goes through the rollback so that no half-loaded file remains.
int NxIncludedInstructions::LoadInstructionFile(int ownerKind, int documentId, const NxFileName& path) {
    const NxWaitCursor wait;
    NxAppDatabase* app = NxGetAppDatabase();
    if (!app)
        return 0;
    const int fileKind = IsSubroutinePath(path) ? subroutineFile : extensionFile;
    if (fileKind == subroutineFile) {
        auto* open = dynamic_cast<CSubroutineDoc*>(app->FindSubroutineDocByPath(path));
        // The definitions are read from disk, so edits still unsaved in the open document would be
        // missed. On No the load goes on with the file as last saved.
        if (open && open->IsModified()) {
            const std::string question = NxFormat(NxStrings::Get(kSaveIncludedSubroutineQuestion).c_str(),
                                                  path.GetFileName(false).c_str());
            if (NxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES)
                open->OnSaveDocument(open->GetPathName());
        }
    }
    SetInstructionContext(ownerKind, documentId);
    // A copy, because the shared context can be replaced by any later call that sets it, and one
    // load has to stay with one owner's lists.
    const Context context = s_Context;

    NxInstructionList<NxInstructionDefinition> read;
    using Source = NxInstructionList<NxInstructionDefinition>::Source;
    const int source = fileKind == subroutineFile ? Source::SubroutineFile : Source::ExtensionFile;
    if (!read.ReadFile(path, 0, source)) {
        const int textId =
            fileKind == subroutineFile ? kCannotLoadSubroutineFileText : kCannotLoadExtensionFileText;
        NxMessageBox(NxFormat(NxStrings::Get(textId).c_str(), path.c_str()), MB_OK);
        return 0;
    }
    // A file that reads well but defines nothing counts as a failure, so it is not taken for
    // included.
    if (read.GetCount() == 0) {
        NxMessageBox(NxFormat(NxStrings::Get(kNoDefinitionsText).c_str(), path.c_str()), MB_OK);
        return 0;
    }
    // When another owner includes the file, its definitions are in the catalogue already. The name
    // tests would then find the file clashing with itself, so they are skipped, and the load only
    // adds entries for this owner.
    const bool alreadyIncluded = IsInstructionFileIncluded(documentId, path);
    const int64_t fileTime = QFileInfo(path.ToNativePath()).lastModified().toSecsSinceEpoch();
    auto& actions = NxCatalogueActions();
    auto& conditions = NxCatalogueConditions();

    if (!alreadyIncluded) {
        for (size_t i = 0; i < read.GetCount(); ++i) {
            const NxInstructionDefinition& definition = *read.GetAt(i);
            const int kind = ClassifyDefinition(definition);
            if (kind == 0) {
                const NxLumenString& script = definition.GetScriptName();
                // A script name shares one space with the strategy's variables and the script
                // language's keywords, so it is tested against both. An action's instruction name
                // is compared with the catalogue only in the second pass.
                if (app->GetDataDude().FindNameInScope(script, NxScopeStrategy, -1) ||
                    (!script.empty() && IsReservedScriptName(script, 1))) {
                    NxMessageBox(kScriptNameTakenHead + path + "\n\nThe name \"" + definition.GetName() +
                                     kScriptNameTakenTail,
                                 MB_OK);
                    return 0;
                }
            } else if (kind == 1) {
                // Refused here, before the first addition, so there is nothing to roll back.
                if (const NxInstructionDefinition* clash = conditions.FindByName(definition.GetName())) {
                    std::string text = kConditionNameTakenHead + path + "\n\nThe name\n\"" +
                                       definition.GetName() + "\"\nalready exists.\n";
                    if (!clash->GetFileName().empty())
                        text += "It was loaded from file\n" + clash->GetFileName() + "\n";
                    NxMessageBox(text + "\nLoading of all instructions is aborted.", MB_OK);
                    return 0;
                }
            }
        }
    }

    LoadRollback rollback(context);
    for (size_t i = 0; i < read.GetCount(); ++i) {
        NxInstructionDefinition& definition = *read.GetAt(i);
        // Must come before SetId below: the file's id field helps to tell actions from conditions,
        // and from group 200 on a catalogue id in its place would change the answer.
        const int kind = ClassifyDefinition(definition);
        if (kind == 2)
            return FailLoad(rollback, NxFormat(NxStrings::Get(kInvalidGroupText).c_str(),
                                               definition.GetName().c_str(), path.c_str()));
        const bool action = kind == 0;
        NxInstructionDefinition* found =
            action ? static_cast<NxInstructionDefinition*>(actions.FindByName(definition.GetName()))
                   : conditions.FindByName(definition.GetName());
        if (alreadyIncluded) {
            // The entry takes over the id under which the other owner's load put the definition
            // into the catalogue; a name the catalogue lacks gets -1.
            definition.SetId(found ? found->GetId() : -1);
        } else if (found) {
            // This also catches a name that stands twice in the same file: the first was added in
            // an earlier turn, the second finds it, and the rollback takes the first away again.
            const int headId =
                action && fileKind == subroutineFile ? kSameSubroutineNameText : kDuplicateNameText;
            return FailLoad(rollback, DuplicateNameText(headId, definition, path, *found));
        } else {
            // Set before the copy is made, so the catalogue's definition and the owner's entry
            // carry the same id. Removal and rollback rely on that to find both.
            definition.SetId(app->TakeNextExternalId());
            if (action) {
                auto added = std::make_unique<NxActionDefinition>();
                *added = definition;
                actions.Add(std::move(added));
                // The id is taken from the definition that was read, because the added copy has
                // been moved into the catalogue.
                rollback.AddedAction(definition.GetId());
            } else {
                auto added = std::make_unique<NxConditionDefinition>();
                *added = definition;
                conditions.Add(std::move(added));
                rollback.AddedCondition(definition.GetId());
            }
        }

        if (action && fileKind == subroutineFile) {
            auto entry = std::make_unique<NxSubroutineInfo>();
            entry->SetName(definition.GetName());
            entry->SetId(definition.GetId());
            entry->SetRefCount(0);
            entry->SetFileName(path);
            entry->SetCheckDefinitions(1);
            entry->SetFileModificationTime(fileTime);
            uint32_t localSpace = 0;
            int64_t time = 0;
            // Parameters, local space and timestamp come from the file's header, not from its
            // definition. When that fails, the entry dies with its pointer, but the definition is
            // in the catalogue by now, so the rollback is needed.
            if (!CSubroutineDoc::ReadSubroutineFileHeader(path, nullptr, nullptr, &entry->GetOperands(),
                                                          &localSpace, &time, nullptr))
                return FailLoad(
                    rollback, NxFormat(NxStrings::Get(kCannotLoadSubroutineFileText).c_str(), path.c_str()));
            entry->SetLocalSpaceNeeded(localSpace);
            entry->SetModificationTimestamp(time);
            CSubroutineDoc::ReadSubroutineCallList(*entry);
            if (!context.subroutines)
                return FailLoad(
                    rollback, NxFormat(NxStrings::Get(kCannotLoadSubroutineFileText).c_str(), path.c_str()));
            // Noted before Add, since the entry cannot be asked for its id once it has been moved
            // into the list.
            rollback.AddedEntry(0, entry->GetId());
            context.subroutines->Add(std::move(entry));
        } else {
            ExternalDefList* list = action ? context.actions : context.conditions;
            // Null when the owner was not found, for example a subroutine id that belongs to no
            // open document.
            if (!list)
                return FailLoad(rollback,
                                NxFormat(NxStrings::Get(kCannotLoadExtensionFileText).c_str(), path.c_str()));
            auto entry = std::make_unique<NxExternalDefInfo>();
            entry->SetName(definition.GetName());
            entry->SetId(definition.GetId());
            entry->SetRefCount(0);
            entry->SetFileName(path);
            entry->SetCheckDefinitions(1);
            entry->SetFileModificationTime(fileTime);
            rollback.AddedEntry(action ? 1 : 2, entry->GetId());
            list->Add(std::move(entry));
        }
    }
    return 1;
}

// ---- Usage lists ----

int NxIncludedInstructions::AddInstructionReference(int ownerKind, int documentId,
                                                    const NxInstruction& instruction, int addReference) {
    // Keeps two counts: the included entry's references by document, and the number of calls in
    // the document's usage list. The result is 0 only for a built-in instruction; a call whose
    // entry is missing still gives 1.
    const CallKind kind = KindOfCall(instruction);
    if (kind == CallKind::none)
        return 0;
    SetInstructionContext(ownerKind, documentId);
    const CallLists lists = ListsOfCall(kind, s_Context);
    const NxLumenString name = instruction.GetExternalInstructionName();
    NxLumenItem* entry = lists.FindEntry(name);
    // With addReference zero the entry's count stays as it is and only the usage list below is
    // brought up to date.
    if (entry && addReference)
        entry->AddReference(documentId);
    if (!lists.usage)
        return 1;

    NxLumenObject* element = lists.usage->FindByName(name);
    if (!element) {
        auto made = std::make_unique<NxLumenObject>();
        // A call without an included entry is still listed, under the name the call carries and
        // with id -1, but gets no tree node.
        made->SetName(entry ? entry->GetName() : name);
        made->SetId(entry ? entry->GetId() : -1);
        // The bare pointer is taken before the list becomes the owner, as the element is still
        // needed for the tree item and the count.
        element = made.get();
        lists.usage->Add(std::move(made));
        CStrategyDoc* strategy = NxIncludedStrategy();
        NxStrategyTree* tree = strategy ? strategy->GetStrategyTree() : nullptr;
        bool wantsNode = entry && tree;
        if (wantsNode && ownerKind == ownerSubroutine) {
            auto* subroutine = dynamic_cast<CSubroutineDoc*>(s_Context.document);
            // A subroutine that is open but not included in the strategy gets no nodes in the
            // strategy's tree.
            wantsNode = subroutine && strategy->FindIncludedSubroutine(subroutine->GetPathName());
        }
        if (wantsNode) {
            // Ends as the tree item of the element just before the new one, wherever Add placed
            // it, so tree and list keep the same order. With A and B listed and C added last, it
            // is B's item; for a first element it stays 0.
            NxTreeHandle after = 0;
            for (size_t i = 0; i < lists.usage->GetCount(); ++i) {
                if (lists.usage->GetAt(i) == element)
                    break;
                after = lists.usage->GetAt(i)->GetTreeItem();
            }
            element->SetTreeItem(tree->InsertEntry(entry->GetName(), lists.image,
                                                   instruction.GetIdOfDefinition(), lists.folder, after));
        }
    }
    // Reached by new and known elements alike, so each call in the document counts once.
    element->IncrementRefCount();
    return 1;
}

void NxIncludedInstructions::RemoveInstructionReference(int ownerKind, int documentId,
                                                        const NxInstruction& instruction) {
    // Undoes AddInstructionReference, but finds both the usage element and the entry by the
    // definition's id instead of the name.
    const CallKind kind = KindOfCall(instruction);
    if (kind == CallKind::none)
        return;
    SetInstructionContext(ownerKind, documentId);
    const CallLists lists = ListsOfCall(kind, s_Context);
    const int id = instruction.GetIdOfDefinition();
    if (lists.usage) {
        if (NxLumenObject* element = lists.usage->FindById(id)) {
            // Keeps the count from falling below zero; at zero the element leaves the list
            // together with its tree node.
            if (element->GetRefCount() > 0)
                element->DecrementRefCount();
            if (element->GetRefCount() == 0) {
                // RemoveById hands the element over, so its tree item can still be read after it
                // has left the list.
                std::unique_ptr<NxLumenObject> removed = lists.usage->RemoveById(id);
                CStrategyDoc* strategy = NxIncludedStrategy();
                NxStrategyTree* tree = strategy ? strategy->GetStrategyTree() : nullptr;
                if (removed && removed->GetTreeItem() && tree)
                    tree->DeleteTreeNode(removed->GetTreeItem());
            }
        }
    }
    // Done whether or not the usage list knew the call, because the two counts are kept apart.
    if (NxLumenItem* entry = lists.FindEntryById(id))
        entry->RemoveReference(documentId);
}

// Gives 0 only when the file is still in use and therefore stays. A file that is not included
// counts as removed and gives 1. The force argument is consulted for subroutine files only.
int NxIncludedInstructions::RemoveInstructionFile(int ownerKind, int documentId, const NxFileName& path,
                                                  int force) {
    const NxWaitCursor wait;
    SetInstructionContext(ownerKind, documentId);
    const Context context = s_Context;
    if (IsSubroutinePath(path)) {
        if (!context.subroutines)
            return 1;
        NxSubroutineInfo* entry = nullptr;
        for (size_t i = 0; i < context.subroutines->GetCount() && !entry; ++i)
            if (context.subroutines->GetAt(i)->GetFileName().CompareNoCase(path) == 0)
                entry = context.subroutines->GetAt(i);
        if (!entry)
            return 1;
        if (!force && entry->GetReferenceCount() >= 1) {
            NxMessageBox(NxStrings::Get(kSubroutineFileInUseText) + entry->GetName(), MB_OK);
            return 0;
        }
        // Copied first, since the entry is gone once its list removes it.
        const int id = entry->GetId();
        // The catalogue is shared between owners, so the definition stays there while another
        // owner includes the name, unless the removal is forced. This owner's entry goes in either
        // case.
        if (force || !IsInstructionNameIncluded(documentId, entry->GetName(), true, subroutineFile))
            NxCatalogueActions().RemoveById(id);
        context.subroutines->RemoveById(id);
        return 1;
    }

    ExternalDefList* lists[] = {context.actions, context.conditions};
    // All entries of the file in both lists are checked before the first removal, so a file with
    // one used instruction stays whole.
    for (ExternalDefList* list : lists) {
        if (!list)
            continue;
        for (size_t i = 0; i < list->GetCount(); ++i) {
            const NxExternalDefInfo* entry = list->GetAt(i);
            if (entry->GetFileName().CompareNoCase(path) == 0 && entry->GetReferenceCount() > 0) {
                NxMessageBox(NxStrings::Get(kExtensionFileInUseText) + entry->GetName(), MB_OK);
                return 0;
            }
        }
    }
    for (int which = 0; which < 2; ++which) {
        ExternalDefList* list = lists[which];
        if (!list)
            continue;
        // The index moves on only past entries that stay. After a removal the next entry slides
        // into the same place: with entry 1 of 0, 1 and 2 removed, the old 2 is now at 1 and is
        // looked at next.
        for (size_t i = 0; i < list->GetCount();) {
            const NxExternalDefInfo* entry = list->GetAt(i);
            if (entry->GetFileName().CompareNoCase(path) != 0) {
                ++i;
                continue;
            }
            const int id = entry->GetId();
            // Asks for actions in the first turn and conditions in the second, matching the order
            // of the array above.
            if (!IsInstructionNameIncluded(documentId, entry->GetName(), which == 0, extensionFile)) {
                if (which == 0)
                    NxCatalogueActions().RemoveById(id);
                else
                    NxCatalogueConditions().RemoveById(id);
            }
            list->RemoveById(id);
        }
    }
    return 1;
}

// Takes only the catalogue's definitions away and leaves the owner's entries in their lists, which
// is why plain counting loops are enough here. An id of -1 stands for the strategy, any other for
// a subroutine document.
void NxIncludedInstructions::UnloadIncludedDefinitions(int documentId) {
    const NxWaitCursor wait;
    if (documentId == -1)
        SetInstructionContext(ownerStrategy, -1);
    else
        SetInstructionContext(ownerSubroutine, documentId);
    const Context context = s_Context;
    if (context.subroutines)
        for (size_t i = 0; i < context.subroutines->GetCount(); ++i) {
            const NxSubroutineInfo* entry = context.subroutines->GetAt(i);
            // For a subroutine document under an open strategy this list is the strategy's own, so
            // each name is found as included and its definition stays.
            if (!IsInstructionNameIncluded(documentId, entry->GetName(), true, subroutineFile))
                NxCatalogueActions().RemoveById(entry->GetId());
        }
    if (context.actions)
        for (size_t i = 0; i < context.actions->GetCount(); ++i) {
            const NxExternalDefInfo* entry = context.actions->GetAt(i);
            // An extension action used by several owners stays in the catalogue until the last of
            // them is unloaded.
            if (!IsInstructionNameIncluded(documentId, entry->GetName(), true, extensionFile))
                NxCatalogueActions().RemoveById(entry->GetId());
        }
    if (context.conditions)
        for (size_t i = 0; i < context.conditions->GetCount(); ++i) {
            const NxExternalDefInfo* entry = context.conditions->GetAt(i);
            // The false asks for a condition, so an action of the same name in another owner does
            // not keep this definition.
            if (!IsInstructionNameIncluded(documentId, entry->GetName(), false, extensionFile))
                NxCatalogueConditions().RemoveById(entry->GetId());
        }
}
