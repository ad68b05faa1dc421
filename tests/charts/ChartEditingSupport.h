#pragma once
// A chart document in the chart scope of a test database, with its master graphics, selection
// helpers and a record of its needs-compile calls.

#include "charts/CChartDoc.h"
#include "charts/ChartsTestSupport.h"
#include "fakes/ChartProcessState.h"

#include <gtest/gtest.h>

class CompileRecordingChartDoc : public CChartDoc {
public:
    using CChartDoc::CChartDoc;
    int needsCompileCalls = 0;
    void SetNeedsCompile(int needsCompile) override { needsCompileCalls += needsCompile ? 1 : 0; }
};

// One application at a time: a test makes its scenes one after the other.
class ChartScene {
public:
    static constexpr int kChart = 1;
    static constexpr int kChartId = 3;

    // The saved bytes of a scene's blocks carry the process-wide block default font: a scene
    // starts from its initial value, whatever an earlier test loaded.
    ChartScene() {
        ResetChartProcessState();
        db().AddScope("Main", kChart, kChartId, nullptr);
        app.charts[kChartId] = &doc;
        doc.OnNewDocument();
    }
    NxDataDude& db() { return app.GetDataDude(); }
    void Add(const NxLumenGraphic& graphic) { db().AddGraphic(graphic, kChart, kChartId); }
    std::unique_ptr<NxLumenGraphic> Stored(int id) {
        NxDataDude::GraphicCopy graphic;
        db().FindGraphicById(graphic, id, kChart, kChartId);
        return graphic;
    }
    template <class T> std::unique_ptr<T> StoredAs(int id) {
        std::unique_ptr<NxLumenGraphic> graphic = Stored(id);
        if (!dynamic_cast<T*>(graphic.get()))
            return nullptr;
        return std::unique_ptr<T>(static_cast<T*>(graphic.release()));
    }
    // Selects the masters with the ids in order, as a click does: the master is marked and a
    // working copy joins the selection.
    void Select(std::initializer_list<int> ids) {
        for (int id : ids) {
            std::unique_ptr<NxLumenGraphic> copy = Stored(id);
            ASSERT_TRUE(copy) << id;
            copy->Select(1, &doc);
            db().UpdateGraphic(*copy, kChart, kChartId);
        }
    }
    // The ids of the scope from front to back.
    std::vector<int> Order() {
        std::vector<int> ids;
        NxDataDude::GraphicCopy graphic;
        for (db().GetFirstGraphic(graphic, kChart, kChartId); graphic;
             db().GetNextGraphic(graphic, kChart, kChartId))
            ids.push_back(graphic->GetId());
        return ids;
    }
    std::vector<int> SelectionIds() {
        std::vector<int> ids;
        for (size_t i = 0; i < doc.GetSelection()->GetCount(); ++i)
            ids.push_back(doc.GetSelection()->GetAt(i)->GetId());
        return ids;
    }

    ChartsApp app;
    CompileRecordingChartDoc doc{kChartId};
};

class ChartEditingTest : public ::testing::Test, public ChartScene {};
