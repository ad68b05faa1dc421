#pragma once
// The strategy of the targets that open and compile flowchart files: the shipped command
// catalogue, a strategy in the scratch folder whose database holds the chart "Main" (id 3, the
// id the chart of tests/data stores) and
// an item of each kind a block names, and the open chart and subroutine documents the
// compilers look up.

#include "FuzzSupport.h"

#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxChart.h"
#include "core/NxFileName.h"
#include "core/NxItemListsManager.h"
#include "database/NxDataDude.h"
#include "items/NxFloatTable.h"
#include "items/NxFloatVariable.h"
#include "items/NxIntegerTable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPointerVariable.h"
#include "items/NxStringVariable.h"
#include "strategy/CStrategyDoc.h"

namespace fuzz {

class StrategyApp : public NxLumenApp {
public:
    static constexpr int kChartId = 3;

    StrategyApp() {
        SetMessageService(std::make_unique<QuietMessageService>());
        Require(LoadDefinitionFiles(NxFileName(ZEL_DEF_DIR "/")) == 1, "the catalogue loads");
        strategy.SetStrategyPath(NxFileName((ScratchFolder() + QStringLiteral("/Plant.idb")).toStdString()));
        NxDataDude& db = GetDataDude();
        db.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        auto chart = std::make_unique<NxChart>();
        chart->SetName("Main");
        chart->SetId(kChartId);
        Add(std::move(chart));
        Add(Named(std::make_unique<NxIntegerVariable>(), "x"));
        Add(Named(std::make_unique<NxFloatVariable>(), "f"));
        Add(Named(std::make_unique<NxStringVariable>(), "s"));
        Add(Named(std::make_unique<NxIntegerTable>(), "t"));
        Add(Named(std::make_unique<NxFloatTable>(), "tf"));
        Add(Named(std::make_unique<NxPointerVariable>(-1, 0, -1, NxTypeMask(0, 0, 0, 0x80000008, 0)), "p"));
    }
    CStrategyDoc* GetStrategyDoc() const override { return &strategy; }
    CChartDoc* FindChartDoc(int id) const override { return chart && chart->GetId() == id ? chart : nullptr; }
    CSubroutineDoc* FindSubroutineDoc(int id) const override {
        return subroutine && subroutine->GetId() == id ? subroutine : nullptr;
    }

    mutable CStrategyDoc strategy;
    CChartDoc* chart = nullptr;
    CSubroutineDoc* subroutine = nullptr;

private:
    template <class T> std::unique_ptr<T> Named(std::unique_ptr<T> item, const char* name) {
        item->SetName(name);
        return item;
    }
    void Add(std::unique_ptr<NxLumenItem> item) {
        if (item->GetId() == 0)
            item->SetId(m_nextId++);
        GetDataDude().AddItem(*item, nullptr, 0, NxScopeStrategy, -1, 0);
    }
    int m_nextId = 10;
};

// The one strategy of a fuzz run, made on first use.
inline StrategyApp& Strategy() {
    static StrategyApp* app = new StrategyApp;
    return *app;
}

} // namespace fuzz
