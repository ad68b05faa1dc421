#pragma once
// Test-only item class, recording fakes of the documents, the tree and the script blocks, and
// a fixture with an application object and an open strategy scope.

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "core/NxNumericLiteral.h"
#include "core/NxOwnedAs.h"
#include "database/NxDataDude.h"
#include "database/NxScriptBlockReferences.h"
#include "database/NxStrategyTree.h"
#include "platform/text/NxTextFileWriter.h"
#include "strategy/CStrategyDoc.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// An item of any kind (the kind is its mask) with one field of its own, so that a copy in
// place can be told from a re-insertion. Its copy rows are those of the real item table
// (every row but the numeric literal's), registered in DatabaseTestSupport.cpp.
class DbTestItem : public NxLumenItem {
public:
    DbTestItem(const std::string& name, int id, NxTypeMask mask, int value = 0) : m_nValue(value) {
        SetName(name);
        SetId(id);
        SetTypeMask(mask);
    }
    DbTestItem(const DbTestItem&) = default;
    DbTestItem& operator=(const DbTestItem&) = default;
    std::unique_ptr<NxLumenItem> Clone() const override { return std::make_unique<DbTestItem>(*this); }
    // Writes "name:pass;"; an item with a negative value fails.
    int WriteControllerCode(NxTextFileWriter& file, int pass) override {
        file.Write(GetName() + ":" + std::to_string(pass) + ";");
        return m_nValue >= 0 ? 1 : 0;
    }

    int m_nValue;
};

inline NxTypeMask W0(uint32_t bits) {
    return NxTypeMask(bits, 0, 0, 0, 0);
}
inline NxTypeMask W1(uint32_t bits) {
    return NxTypeMask(0, bits, 0, 0, 0);
}
inline NxTypeMask W2(uint32_t bits, uint32_t w4 = 0) {
    return NxTypeMask(0, 0, bits, 0, w4);
}
inline NxTypeMask W3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}

// Records every call in one log, in order.
struct CallLog {
    std::vector<std::string> calls;
    void Add(std::string call) { calls.push_back(std::move(call)); }
};

class FakeTree : public NxStrategyTree {
public:
    explicit FakeTree(CallLog& log) : m_log(log) {}
    bool HasTreeControl() const override { return true; }
    void DeleteTreeNode(NxTreeHandle node) override { m_log.Add("tree delete " + std::to_string(node)); }
    void InsertItem(int flag, NxLumenItem& item, int scopeKind, int scopeId) override {
        item.SetTreeItem(static_cast<NxTreeHandle>(m_nextNode));
        m_log.Add("tree insert " + item.GetName() + " flag " + std::to_string(flag) + " scope " +
                  std::to_string(scopeKind) + "/" + std::to_string(scopeId) + " node " +
                  std::to_string(m_nextNode));
        ++m_nextNode;
    }

private:
    CallLog& m_log;
    int m_nextNode = 100;
};

class FakeStrategyDoc : public CStrategyDoc {
public:
    // A compiled strategy: nothing needs compiling until a test changes it.
    explicit FakeStrategyDoc(CallLog& log) : m_log(log), m_tree(log) { SetNeedsCompile(0); }
    int FindIncludedSubroutine(const NxFileName& path, NxSubroutineInfo*) override {
        m_log.Add("included? " + path);
        return m_included.count(path) ? 1 : 0;
    }
    NxStrategyTree* GetStrategyTree() override { return m_hasTree ? &m_tree : nullptr; }
    CChartDoc* OpenChartById(int chartId, int) override {
        m_log.Add("open chart " + std::to_string(chartId));
        auto it = m_closedCharts.find(chartId);
        return it == m_closedCharts.end() ? nullptr : it->second;
    }
    void UpdateAllViews() override { m_log.Add("update views"); }
    int ArchiveStrategy(int kind, const NxLumenString& versionText) override {
        m_log.Add("archive " + std::to_string(kind) + " " + versionText);
        return 1;
    }

    std::map<std::string, int> m_included;
    std::map<int, CChartDoc*> m_closedCharts; // what OpenChartById can open
    bool m_hasTree = true;

private:
    CallLog& m_log;
    FakeTree m_tree;
};

class FakeChartDoc : public CChartDoc {
public:
    FakeChartDoc(CallLog& log, int id, bool changes) : CChartDoc(id), m_log(log), m_changes(changes) {
        SetPathName("C:\\plant\\chart" + std::to_string(id) + ".cht");
    }
    int RetypeItemReferences(const NxLumenItem& item, NxTypeMask newMask) override {
        m_log.Add("chart " + std::to_string(m_Id) + " retype " + item.GetName() + " to w3 " +
                  std::to_string(newMask.GetWord(3)));
        return m_changes ? 1 : 0;
    }
    void SetNeedsCompile(int value) override {
        m_log.Add("chart " + std::to_string(m_Id) + " needs compile " + std::to_string(value));
    }
    void SetModifiedFlag(int value) override {
        m_log.Add("chart " + std::to_string(m_Id) + " modified " + std::to_string(value));
    }
    int OnSaveDocument(const NxFileName& path) override {
        m_log.Add("chart " + std::to_string(m_Id) + " save " + path);
        return 1;
    }
    void OnCloseDocument() override { m_log.Add("chart " + std::to_string(m_Id) + " close"); }
    int CreateBlock(const NxLumenString& name, int kind, NxPoint position) override {
        m_log.Add("create block '" + name + "' " + std::to_string(kind) + " at " +
                  std::to_string(position.x) + "," + std::to_string(position.y));
        return 1;
    }
    void CenterFirstViewOnFirstBlock() override { m_log.Add("center view"); }

private:
    CallLog& m_log;
    bool m_changes;
};

class FakeScriptReferences : public NxScriptBlockReferences {
public:
    explicit FakeScriptReferences(CallLog& log) : m_log(log) {}
    void UpdateScriptBlockReferences(const NxLumenItem& item, int add, int scopeKind, int scopeId) override {
        m_log.Add(std::string(add ? "scripts add " : "scripts remove ") + item.GetName() + " " +
                  std::to_string(scopeKind) + "/" + std::to_string(scopeId));
    }
    void RenameItemInScriptBlocks(const NxLumenString& oldName, const NxLumenString& newName, int scopeKind,
                                  int scopeId) override {
        m_log.Add("scripts rename " + oldName + " -> " + newName + " " + std::to_string(scopeKind) + "/" +
                  std::to_string(scopeId));
    }

private:
    CallLog& m_log;
};

// The application with the documents a test opened.
class FakeApp : public NxLumenApp {
public:
    CStrategyDoc* GetStrategyDoc() const override { return m_strategy; }
    CChartDoc* FindChartDoc(int chartId) const override {
        auto it = m_charts.find(chartId);
        return it == m_charts.end() ? nullptr : it->second;
    }
    CSubroutineDoc* FindSubroutineDoc(int flowchartId) const override {
        auto it = m_subroutines.find(flowchartId);
        return it == m_subroutines.end() ? nullptr : it->second;
    }

    CStrategyDoc* m_strategy = nullptr;
    std::map<int, CChartDoc*> m_charts;
    std::map<int, CSubroutineDoc*> m_subroutines;
};

// An application, a database with an open (empty) strategy scope and the recording fakes.
// One at a time: it holds the application object.
struct DatabaseEnv {
    DatabaseEnv() : doc(log), scripts(log) {
        db.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        db.SetScriptBlockReferences(&scripts);
        app.m_strategy = &doc;
    }

    // Adds an item to a scope without document, tree or scripts; returns its id.
    int Add(const std::string& name, NxTypeMask mask, int id, int kind = NxScopeStrategy, int scopeId = -1,
            int value = 0) {
        DbTestItem item(name, id, mask, value);
        EXPECT_EQ(db.AddItem(item, nullptr, 0, kind, scopeId, 0), 1) << name;
        return id;
    }
    // A copy of the stored item, or null.
    std::unique_ptr<DbTestItem> Find(int id, NxTypeMask mask, int kind = NxScopeStrategy, int scopeId = -1) {
        std::unique_ptr<NxLumenItem> item;
        db.FindItemById(item, id, mask, kind, scopeId);
        return NxOwnedAs<DbTestItem>(std::move(item));
    }
    // The names of the list that the mask selects, in list order.
    std::vector<std::string> Names(NxTypeMask mask, int kind = NxScopeStrategy, int scopeId = -1) {
        std::vector<std::string> names;
        NxDataDude::ItemList* list = db.GetScopeItemLists(kind, scopeId)->FindListForType(mask);
        for (size_t i = 0; i < list->GetCount(); ++i)
            names.push_back(list->GetAt(i)->GetName());
        return names;
    }

    FakeApp app;
    CallLog log;
    FakeStrategyDoc doc;
    FakeScriptReferences scripts;
    NxDataDude db;
};

class DatabaseTest : public ::testing::Test, public DatabaseEnv {};
