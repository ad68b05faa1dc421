#pragma once
// Importing a chart export file (.cxf, NxChartExportFile.h) into the open strategy, as a new
// chart or in place of an existing one.
//
// The whole file is read and checked before anything in the strategy changes. A file that
// cannot be read, is no chart export file, comes from a newer program, is damaged, or brings
// older-family I/O units while the strategy does not enable them is refused with a message (the
// last one with a report), and the strategy, its feature flags, its charts and their files stay
// as they were. A chart to be replaced is opened before the first change, so a chart that
// cannot be opened is refused the same way.
//
// Once the file has passed: the feature bits the chart's blocks need are added to the strategy,
// the engine (NxChartImportEngine) matches every item against the strategy or adds it, the
// target chart is made (through the chart template, listed in the tree, saved as "<name>.cht")
// or emptied, the imported graphics go in with the ids they had, their operands are re-pointed
// to the items that take the place of the exported ones, the public-access representations of
// those items come along, every reference of the strategy is counted again and the chart import
// report is shown. What was changed stays changed if a later step fails.

#include "core/NxLumenString.h"

#include <functional>

class NxChartExportContent;

// What the Import Chart dialog hands the import.
struct NxChartImportRequest {
    NxLumenString m_strPath;
    // 1: a new chart named m_strTargetName; 0: replace the chart m_nTargetChartId.
    int m_bCreateNew = 1;
    // The chart replaced; a new chart's id once it is made.
    int m_nTargetChartId = -1;
    NxLumenString m_strTargetName;
    NxLumenString m_strTargetDescription;
};

class NxChartImportReader {
public:
    // showCaller hides (false) the dialog that asked while the import runs and shows it again
    // (true) at the end, whatever the result.
    explicit NxChartImportReader(std::function<void(bool)> showCaller = {});

    // 1 when the chart was imported, 0 when not (the user was told why).
    int ReadExportFile(NxChartImportRequest& request);

    // The bit of the strategy's feature flags that enables the older-family I/O units.
    static constexpr uint32_t kLegacyUnitsFeature = 0x8;
    // True when the content holds an I/O unit the strategy's flags (with the file's display
    // filter) do not enable.
    static bool NeedsLegacyUnits(const NxChartExportContent& content, uint32_t featureFlags);

private:
    std::function<void(bool)> m_showCaller;
};
