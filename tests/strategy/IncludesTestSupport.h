/*
 * Gives a test a complete strategy environment without a window: the application hands out its own
 * strategy document, and that document hands out a tree that is just vectors in memory. The
 * fixture ties them together by placing the strategy path in a temporary directory, where its
 * writers also put files for the code under test to read. Messages and file dialogs go to scripted
 * services that a test reaches through references. Two switches, hasStrategy and hasTree, make the
 * getters return null, so the paths without a document or a tree can be tested too.
 */
#pragma once
// An application with an open strategy for the included-instruction tests: a strategy tree
// that keeps its entries in order, scripted messages and file dialogs, the strategy folder in a
// temporary directory, and writers of extension and subroutine files.

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "core/NxItemListsManager.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyTree.h"
#include "definitions/NxDefinitionLists.h"
#include "fakes/ScriptedFileDialogService.h"
#include "fakes/ScriptedMessageService.h"
#include "instructions/NxSubOperandDescription.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/archive/NxArchive.h"
#include "platform/docview/NxDocTemplate.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxIncludedInstructions.h"

#include "fakes/NxTestFileBytes.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace includes_test {

// A tree whose entries keep their place under their parent; handles are 1-based numbers.
class OrderedTree : public NxStrategyTree {
public:
    // Deleted nodes are only flagged and stay in the vector. A handle is the node's index plus
    // one, so erasing a node would shift the handles of those behind it.
    struct Node {
        NxLumenString text;
        int image = 0;
        intptr_t data = 0;
        NxTreeHandle parent = 0;
        bool deleted = false;
    };
    std::vector<Node> nodes;
    // Starts with the root's list, and each insertion adds one more, so a handle directly indexes
    // the list of its own children. The lists hold node indexes, not handles.
    std::vector<std::vector<size_t>> order{1}; // children per parent handle number (0: the root)

    // With 0 for the preceding entry the folder goes to the front, so a folder added later stands
    // before the earlier ones.
    NxTreeHandle AddFolder(const char* text) { return InsertEntry(text, 0, 0, 0, 0); }
    // "text image data" of the live children, in order.
    std::vector<std::string> Children(NxTreeHandle parent) const {
        std::vector<std::string> texts;
        for (size_t index : order[Number(parent)])
            if (!nodes[index].deleted)
                texts.push_back(nodes[index].text + " " + std::to_string(nodes[index].image) + " " +
                                std::to_string(nodes[index].data));
        return texts;
    }

    bool HasTreeControl() const override { return true; }
    void DeleteTreeNode(NxTreeHandle node) override { nodes[Number(node) - 1].deleted = true; }
    void InsertItem(int, NxLumenItem&, int, int) override {}
    NxTreeHandle InsertEntry(const NxLumenString& text, int image, intptr_t data, NxTreeHandle parent,
                             NxTreeHandle after) override {
        nodes.push_back({text, image, data, parent, false});
        order.emplace_back();
        // Taken only after the new list was added, since growing the outer vector may move its
        // elements and leave this reference dangling.
        auto& siblings = order[Number(parent)];
        // With no preceding entry the new one goes first. Otherwise it goes right behind that
        // entry, which must be a child of the same parent: for handle 3 the search looks for index
        // 2.
        auto at = siblings.begin();
        if (after)
            at = std::find(siblings.begin(), siblings.end(), Number(after) - 1) + 1;
        siblings.insert(at, nodes.size() - 1);
        return static_cast<NxTreeHandle>(nodes.size());
    }

private:
    static size_t Number(NxTreeHandle handle) { return static_cast<size_t>(handle); }
};

class TreeStrategy : public CStrategyDoc {
public:
    OrderedTree tree;
    bool hasTree = true;
    NxStrategyTree* GetStrategyTree() override { return hasTree ? &tree : nullptr; }
};

class IncludesApp : public NxLumenApp {
public:
    // Each setter installs a service and returns a reference to it, which the members keep so that
    // tests can script answers.
    IncludesApp()
        : messages(SetMessageService(std::make_unique<ScriptedMessageService>())),
          dialogs(SetFileDialogService(std::make_unique<ScriptedFileDialogService>())) {
        GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    }
    CStrategyDoc* GetStrategyDoc() const override { return hasStrategy ? &strategy : nullptr; }

    ScriptedMessageService& messages;
    ScriptedFileDialogService& dialogs;
    // Mutable because GetStrategyDoc is const yet must return a pointer through which the document
    // can be changed.
    mutable TreeStrategy strategy;
    bool hasStrategy = true;
};

inline NxTypeMask Word3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}

class IncludesFixture {
public:
    IncludesFixture() { app.strategy.SetStrategyPath(NxFileName(Path("Plant.idb"))); }

    std::string Path(const std::string& name) const {
        return QDir(m_dir.path()).filePath(QString::fromStdString(name)).toStdString();
    }
    NxFileName Write(const std::string& name, const std::string& text) {
        WriteBytes(Path(name), text);
        return NxFileName(Path(name));
    }
    // A subroutine file with one parameter per kind bits (prompt "Give <n>"), saved at the time,
    // at the path.
    NxFileName WriteSubroutine(const std::string& path, const std::vector<uint32_t>& kinds,
                               uint16_t group = 99, int64_t time = 1700000000) {
        // The document needs a subroutine scope in the database while it exists. This scratch
        // scope is removed at the end, so the next call can use the same id.
        constexpr int kScratchId = -999;
        app.GetDataDude().AddScope("", NxScopeSubroutine, kScratchId, nullptr);
        {
            // The inner block destroys the document before its scope is removed below.
            CSubroutineDoc document(kScratchId);
            // The qualified name calls the flowchart version directly, bypassing any override in
            // the subroutine class.
            document.NxFlowchartDocument::OnNewDocument();
            document.SetPathName(NxFileName(path));
            document.SetInstructionGroup(group);
            document.SetModificationTimestamp(time);
            for (size_t i = 0; i < kinds.size(); ++i) {
                auto parameter = std::make_unique<NxSubOperandDescription>();
                parameter->SetOperandPseudoName("P" + std::to_string(i));
                parameter->SetPrompt("Give " + std::to_string(i));
                parameter->SetTypeMask(Word3(kinds[i]));
                document.GetParameters().AddTail(std::move(parameter));
            }
            NxArchive ar;
            document.Serialize(ar);
            WriteBytes(path, ar.GetBuffer());
        }
        app.GetDataDude().RemoveScope(NxScopeSubroutine, kScratchId);
        return NxFileName(path);
    }
    NxInstructionList<NxActionDefinition>& Actions() { return app.GetDefinitionLists().m_Actions; }
    NxInstructionList<NxConditionDefinition>& Conditions() { return app.GetDefinitionLists().m_Conditions; }
    template <class List> static std::vector<std::string> Names(List& list) {
        std::vector<std::string> names;
        for (size_t i = 0; i < list.GetCount(); ++i)
            names.push_back(list.GetAt(i)->GetName() + " " + std::to_string(list.GetAt(i)->GetId()));
        return names;
    }

    // Declared before the application, so the directory exists when the constructor sets the
    // strategy path and is removed only after the application is gone.
    QTemporaryDir m_dir;
    IncludesApp app;
};

} // namespace includes_test
