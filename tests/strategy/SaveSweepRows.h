#pragma once
// The saves that the save sweep interrupts at every file step (CStrategyDocSaveSweepTest.cpp,
// run in the child program fakes/savesweep). Each row changes an open strategy in two places
// that belong together, one in a file beside the tag database and one in the database, and
// saves once; an interrupted save must leave both old or both new.
//
// A new save that must stay all-or-nothing gets a row here: the sweep then runs it too.

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "platform/docview/NxDocTemplate.h"
#include "strategy/CStrategyDoc.h"

#include <string>
#include <utility>

namespace save_sweep {

// The new block of the chart row.
inline constexpr int kBlockId = 77;
// The download compression of the strategy row (a new strategy has 10).
inline constexpr int kCompression = 3;

struct Row {
    const char* name;
    // The user's change of the open strategy.
    void (*edit)(NxLumenApp& app, CStrategyDoc& strategy);
    // The save under test; 1 when it answered success.
    int (*save)(NxLumenApp& app, CStrategyDoc& strategy);
    // Whether the saved document still has unsaved changes.
    bool (*modified)(NxLumenApp& app, CStrategyDoc& strategy);
    // The reopened strategy: whether its file part and its database part are the new ones.
    std::pair<bool, bool> (*shows)(NxLumenApp& app, CStrategyDoc& strategy);
    // What the strategy holds before the save (saved with it), when a row needs more than a new
    // strategy; null for none.
    void (*prepare)(NxLumenApp& app, CStrategyDoc& strategy) = nullptr;
    // The strategy the save writes, in the strategy's folder: the one the sweep opens afterwards.
    const char* saved = "Tank.idb";
    // The questions the save asks before it writes (each a message of its own).
    size_t questions = 0;
};

inline CChartDoc* OpenChart(NxLumenApp& app) {
    const std::vector<NxDocument*> documents = app.GetChartTemplate()->GetDocuments();
    return documents.empty() ? nullptr : dynamic_cast<CChartDoc*>(documents.front());
}

inline void AddVariable(NxLumenApp& app, const char* name) {
    std::unique_ptr<NxLumenItem> item;
    NxDataDude& database = app.GetDataDude();
    database.CreateItem(item, NxTypeMask(0, 0, 0, NxTypeMaskWords::kInteger32Variable, 0), name,
                        NxScopeStrategy, -1);
    if (item)
        database.AddItem(*item, nullptr, 0, NxScopeStrategy, -1, 0);
}

inline std::unique_ptr<NxLumenItem> FindVariable(NxLumenApp& app, const char* name) {
    std::unique_ptr<NxLumenItem> item;
    app.GetDataDude().FindItemByName(item, name, NxTypeMask(0, 0, 0, NxTypeMaskWords::kInteger32Variable, 0),
                                     NxScopeStrategy, -1);
    return item;
}

inline bool HasVariable(NxLumenApp& app, const char* name) {
    return FindVariable(app, name) != nullptr;
}

// The chart's part of the chart rows: a new block in the open chart.
inline void AddBlock(NxLumenApp& app, CStrategyDoc& strategy) {
    CChartDoc* chart = OpenChart(app);
    strategy.AddChangedChart(chart->GetId());
    NxActionBlock block;
    block.SetId(kBlockId);
    block.SetRect(0, 120, 96, 168);
    app.GetDataDude().AddGraphic(block, NxScopeChart, chart->GetId());
    chart->SetNextGraphicId(kBlockId + 1);
    chart->SetModifiedFlag(1);
}

inline bool HasBlock(NxLumenApp& app) {
    NxDataDude::GraphicCopy block;
    const CChartDoc* chart = OpenChart(app);
    if (chart)
        app.GetDataDude().FindGraphicById(block, kBlockId, NxScopeChart, chart->GetId());
    return block != nullptr;
}

// The chart's save: a block drawn in the chart (its file) for a variable made meanwhile (the
// database, committed by the chart's save).
inline const Row kChartSave = {
    "chart save",
    [](NxLumenApp& app, CStrategyDoc& strategy) {
        AddVariable(app, "Level");
        AddBlock(app, strategy);
    },
    [](NxLumenApp& app, CStrategyDoc&) { return OpenChart(app)->OnSaveDocument(NxFileName()); },
    [](NxLumenApp& app, CStrategyDoc&) { return OpenChart(app)->IsModified() != 0; },
    [](NxLumenApp& app, CStrategyDoc&) { return std::make_pair(HasBlock(app), HasVariable(app, "Level")); },
};

// The chart's save again, its database part records written in their rows: a variable changed
// where it stands and the last one deleted (the save writes one row and cuts the table).
inline const Row kChartSaveOfChangedRecords = {
    "chart save of changed records",
    [](NxLumenApp& app, CStrategyDoc& strategy) {
        std::unique_ptr<NxLumenItem> level = FindVariable(app, "Level");
        level->SetDescription("new");
        app.GetDataDude().UpdateItem(*level, nullptr, 0, NxScopeStrategy, -1, 0, 0);
        std::unique_ptr<NxLumenItem> zone = FindVariable(app, "Zone");
        std::unique_ptr<NxLumenItem> removed;
        app.GetDataDude().RemoveItem(removed, zone->GetId(), zone->GetTypeMask(), nullptr, 0, NxScopeStrategy,
                                     -1);
        AddBlock(app, strategy);
    },
    kChartSave.save,
    kChartSave.modified,
    [](NxLumenApp& app, CStrategyDoc&) {
        const std::unique_ptr<NxLumenItem> level = FindVariable(app, "Level");
        const bool changed = level && level->GetDescription() == "new";
        const bool deleted = !HasVariable(app, "Zone");
        const bool fileIsNew = HasBlock(app);
        // Half of the database part new is a mix too: it shows as one.
        if (changed != deleted)
            return std::make_pair(fileIsNew, !fileIsNew);
        return std::make_pair(fileIsNew, changed);
    },
    [](NxLumenApp& app, CStrategyDoc&) {
        for (const char* name : {"Level", "Spare", "Zone"})
            AddVariable(app, name);
    },
};

// The strategy's save: an option kept in the settings file and a variable of the database.
inline const Row kStrategySave = {
    "strategy save",
    [](NxLumenApp& app, CStrategyDoc& strategy) {
        strategy.GetSettings().m_nDownloadCompression = kCompression;
        AddVariable(app, "Spare");
        strategy.SetModifiedFlag(1);
    },
    [](NxLumenApp&, CStrategyDoc& strategy) { return strategy.SaveStrategy(); },
    [](NxLumenApp&, CStrategyDoc& strategy) { return strategy.IsModified() != 0; },
    [](NxLumenApp& app, CStrategyDoc& strategy) {
        return std::make_pair(strategy.GetSettings().m_nDownloadCompression == kCompression,
                              HasVariable(app, "Spare"));
    },
};

// The strategy saved under a new name in its folder: the copy must be complete or absent.
inline const Row kStrategySaveAs = {
    "strategy save as",
    kStrategySave.edit,
    [](NxLumenApp&, CStrategyDoc& strategy) {
        return strategy.SaveStrategyAs(strategy.GetStrategyPath().GetFolder() + "Pump.idb");
    },
    kStrategySave.modified,
    kStrategySave.shows,
    nullptr,
    "Pump.idb",
};

// The strategy closed with its changes, the question to save them answered Yes: the save, and
// then the settings file the close writes.
inline const Row kStrategyClose = {
    "strategy close",
    kStrategySave.edit,
    [](NxLumenApp&, CStrategyDoc& strategy) {
        if (!strategy.SaveModified())
            return 0;
        strategy.OnCloseDocument(); // the document is gone
        return 1;
    },
    [](NxLumenApp& app, CStrategyDoc& strategy) {
        return app.GetStrategyDoc() != nullptr && strategy.IsModified() != 0;
    },
    kStrategySave.shows,
    nullptr,
    "Tank.idb",
    /*questions=*/1,
};

// The strategy's save of many new variables at once: on a file system that fills during it, a
// part of them would show as a mix.
inline constexpr int kManyVariables = 40;
inline const Row kStrategySaveOfMany = {
    "strategy save of many",
    [](NxLumenApp& app, CStrategyDoc& strategy) {
        strategy.GetSettings().m_nDownloadCompression = kCompression;
        for (int v = 0; v < kManyVariables; ++v)
            AddVariable(app, ("Many" + std::to_string(v)).c_str());
        strategy.SetModifiedFlag(1);
    },
    kStrategySave.save,
    kStrategySave.modified,
    [](NxLumenApp& app, CStrategyDoc& strategy) {
        int found = 0;
        for (int v = 0; v < kManyVariables; ++v)
            found += HasVariable(app, ("Many" + std::to_string(v)).c_str()) ? 1 : 0;
        const bool fileIsNew = strategy.GetSettings().m_nDownloadCompression == kCompression;
        // A part of them shows as a mix.
        if (found != 0 && found != kManyVariables)
            return std::make_pair(fileIsNew, !fileIsNew);
        return std::make_pair(fileIsNew, found == kManyVariables);
    },
};

// Save As into the folder "new" beside the strategy, where the user keeps files of the names it
// writes (the sweep of SaveAsUserFilesSweepTest.cpp). The charts are closed first, so every
// file of the new folder is a copy the Save As makes.
inline const Row kSaveAsOverUsersFiles = {
    "save as over the user's files",
    [](NxLumenApp& app, CStrategyDoc&) { app.GetChartTemplate()->CloseAllDocuments(false); },
    [](NxLumenApp&, CStrategyDoc& strategy) {
        return strategy.SaveStrategyAs(strategy.GetStrategyPath().GetFolder() + "new/Pump.idb");
    },
    kStrategySave.modified,
    [](NxLumenApp&, CStrategyDoc&) { return std::make_pair(true, true); },
};

inline const Row* const kRows[] = {
    &kChartSave,     &kChartSaveOfChangedRecords, &kStrategySave,        &kStrategySaveAs,
    &kStrategyClose, &kStrategySaveOfMany,        &kSaveAsOverUsersFiles};

inline const Row* FindRow(const std::string& name) {
    for (const Row* row : kRows)
        if (name == row->name)
            return row;
    return nullptr;
}

// How the child program ends (its exit code): killed at the step, or the save's answer.
inline constexpr int kKilled = 99;
inline constexpr int kSetupFailed = 2;
inline constexpr int kAnswered = 10;
// Bits added to kAnswered.
inline constexpr int kSaved = 1;       // the save answered success
inline constexpr int kModified = 2;    // the saved document was still modified afterwards
inline constexpr int kStepReached = 4; // the fault hook acted (the step exists)
inline constexpr int kMessage = 8;     // a message was shown during the save

} // namespace save_sweep
