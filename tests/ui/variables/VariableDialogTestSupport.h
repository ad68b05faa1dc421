#pragma once
// The fixture of the variable windows' tests: an application with an open strategy (its
// database scope, its representation list and a tree that records what it is asked), the
// type-mask names the pointer lists show, and helpers that make items and answer the dialogs
// a window opens over itself.

#include "core/NxLookupScope.h"
#include "database/NxDataDude.h"
#include "database/NxStrategyTree.h"
#include "definitions/NxDefinitionList.h"
#include "definitions/NxTypeMaskDefinition.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/DialogTestSupport.h"

#include <QLineEdit>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

inline NxTypeMask W3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}

// Gives every new item a tree node of its own and records deleted nodes.
class VariableTree : public NxStrategyTree {
public:
    bool HasTreeControl() const override { return true; }
    void DeleteTreeNode(NxTreeHandle node) override { m_Deleted.push_back(node); }
    void InsertItem(int, NxLumenItem& item, int, int) override {
        item.SetTreeItem(static_cast<NxTreeHandle>(++m_nNextNode));
        m_Inserted.push_back(item.GetName());
    }
    std::vector<std::string> m_Inserted;
    std::vector<NxTreeHandle> m_Deleted;
    int m_nNextNode = 100;
};

class VariableStrategyDoc : public CStrategyDoc {
public:
    NxStrategyTree* GetStrategyTree() override { return &m_Tree; }
    VariableTree m_Tree;
};

class VariableDialogApp : public NxLumenApp {
public:
    VariableDialogApp() {
        GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        auto& names = GetTypeMaskDefinitions();
        for (const auto& [name, kind] :
             std::vector<std::pair<const char*, uint32_t>>{{"Integer 32 Variable", 0x8},
                                                           {"Integer 64 Variable", 0x4000},
                                                           {"Float Variable", 0x10},
                                                           {"Integer 32 Table", 0x100},
                                                           {"String Variable", 0x40}})
            names.Add(std::make_unique<NxTypeMaskDefinition>(name, 0, W3(kind)));
    }
    CStrategyDoc* GetStrategyDoc() const override { return m_bStrategyOpen ? &m_Document : nullptr; }
    mutable VariableStrategyDoc m_Document;
    bool m_bStrategyOpen = true;
};

class VariableDialogTest : public BasicDialogTest<VariableDialogApp> {
protected:
    CStrategyDoc& Doc() { return m_app.m_Document; }
    NxDataDude& Db() { return m_app.GetDataDude(); }

    // Stores the item in the strategy scope under the next id; returns the id.
    int Store(std::unique_ptr<NxLumenVariable> item, const std::string& name, int references = 0) {
        int id = -1;
        Db().AllocateItemId(id, item->GetTypeMask(), NxScopeStrategy, -1);
        item->SetId(id);
        item->SetName(name);
        item->SetDescription(" ");
        item->SetRefCount(references);
        Db().AddItem(*item, &Doc(), 1, NxScopeStrategy, -1, 0);
        return id;
    }
    std::unique_ptr<NxLumenItem> Find(int id, uint32_t kind = 0x6038) {
        std::unique_ptr<NxLumenItem> item;
        Db().FindItemById(item, id, W3(kind), NxScopeStrategy, -1);
        return item;
    }
    // Adds a representation of the owner to the strategy's list.
    void AddRepresentation(int owner, uint32_t kind, int number, uint32_t setting, uint32_t bit = 0,
                           uint32_t start = 0, uint32_t end = 0) {
        if (!Doc().GetPublicAccessList())
            Doc().SetPublicAccessList(std::make_unique<NxPublicAccessRepresentationList>());
        auto entry = std::make_unique<NxPublicAccessRepresentation>();
        entry->m_nRepresentationNumber = number;
        entry->m_OwnerTypeMask = W3(kind);
        entry->m_IdOfOwner = owner;
        entry->m_dwRepresentAsSetting = setting;
        entry->m_dwBitPosition = bit;
        entry->m_dwStartIndex = start;
        entry->m_dwEndIndex = end;
        Doc().GetPublicAccessList()->AddTail(std::move(entry));
    }
    // "number:owner:kind:setting:bit" of every representation in the strategy's list.
    std::vector<std::string> Representations() {
        std::vector<std::string> out;
        const NxPublicAccessRepresentationList* list = Doc().GetPublicAccessList();
        for (size_t i = 0; list && i < list->GetCount(); ++i) {
            const NxPublicAccessRepresentation& e = *list->GetAt(i);
            out.push_back(std::to_string(e.m_nRepresentationNumber) + ":" + std::to_string(e.m_IdOfOwner) +
                          ":" + std::to_string(e.m_OwnerTypeMask.GetWord(3)) + ":" +
                          std::to_string(e.m_dwRepresentAsSetting) + ":" + std::to_string(e.m_dwBitPosition));
        }
        return out;
    }
};

// Types the text into a line edit, replacing what it holds.
inline void Type(QWidget* edit, const QString& text) {
    auto* line = qobject_cast<QLineEdit*>(edit);
    ASSERT_NE(line, nullptr);
    line->selectAll();
    line->clear();
    QTest::keyClicks(line, text);
}
