/*
 * Writes the chosen parts of the strategy's database from one static table, whose entries say
 * which choice turns a section on, what heading it gets, which items it covers and how a row is
 * written. PrintDatabase asks for the choices, opens the report and then the progress window, and
 * hands over to WriteDatabaseSections. Variables and tables are visited in place there, while
 * units, loops and reactions are fetched one by one. Counting and writing use the same table and
 * the same test, so the progress range matches the steps taken.
 */
#include "tools/reports/NxDatabaseReport.h"

#include "application/NxLumenApp.h"
#include "core/CursorService.h"
#include "core/NxRichTextDocument.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalPoint.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "items/NxLumenVariable.h"
#include "items/events/NxEventReaction.h"
#include "items/pid/NxPidLoop.h"
#include "strategy/CStrategyDoc.h"
#include "tools/reports/NxReportFrame.h"

#include <utility>
#include <vector>

namespace {

namespace words = NxTypeMaskWords;

constexpr uint32_t kHeading = NxRichTextDocument::bold | NxRichTextDocument::underline;

// Selects the writer in WriteRow and also the way of walking: variables are visited in place, the
// other three are fetched item by item.
enum class Rows { variables, ioUnits, pidLoops, eventReactions };

// One column title: its text, the width it is padded to (0: none) and the blanks before it.
struct Column {
    const char* text;
    // The width covers the title alone and blanksBefore comes on top: NAME with 50 and 0 fills
    // columns 1 to 50, then one blank puts the next title at column 52.
    uint32_t width = 0;
    int blanksBefore = 1;
};

struct Section {
    // Points to the member of the choices that turns the section on, so one loop can test them all
    // with .* instead of naming each.
    int NxStrategyDatabaseChoices::*choice;
    const char* status;
    int blanks;
    const char* heading;
    // Empty for units, loops and reactions, which get no column titles; WriteHeading then stops
    // after the heading.
    std::vector<Column> columns;
    // Chooses the items to walk, a whole group at once; rowKinds can then narrow down which of
    // them get a row.
    NxTypeMask kinds;
    Rows rows;
    // The fourth-word kinds that have a row; an item of another kind of the group gets none.
    std::vector<uint32_t> rowKinds;
};

NxTypeMask W3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}

// The table is built on the first call and shared from then on. The order of its entries is the
// order of the sections in the report.
const std::vector<Section>& Sections() {
    static const std::vector<Section> sections = {
        {&NxStrategyDatabaseChoices::numericVariables,
         "Processing Numeric Variables",
         38,
         "NUMERIC VARIABLES",
         {{"NAME", 50, 0}, {"TYPE  ", 8}, {"INIT."}, {"VALUE     "}, {"REF. COUNT"}},
         W3(words::kNumericVariables),
         Rows::variables,
         {words::kInteger32Variable, words::kInteger64Variable, words::kFloatVariable,
          words::kDownTimerVariable, words::kUpTimerVariable}},
        {&NxStrategyDatabaseChoices::stringVariables,
         "Processing String Variables",
         38,
         "STRING VARIABLES",
         {{"NAME", 50, 0}, {"INIT."}, {"WIDTH"}, {"REF. COUNT"}, {"VALUE     ", 0, 2}},
         W3(words::kStringVariable),
         Rows::variables,
         {words::kStringVariable}},
        {&NxStrategyDatabaseChoices::pointerVariables,
         "Processing Pointer Variables",
         38,
         "POINTER VARIABLES",
         {{"NAME", 50, 0}, {"TYPE  "}, {"INIT."}, {"VALUE     "}, {"REF. COUNT"}},
         W3(words::kPointer),
         Rows::variables,
         {}},
        {&NxStrategyDatabaseChoices::communicationHandles,
         "Processing Communication Handles",
         38,
         "COMMUNICATION HANDLES",
         {{"NAME", 50, 0}, {"REF. COUNT"}, {"INIT."}, {"VALUE     ", 0, 2}},
         W3(words::kCommunicationHandle),
         Rows::variables,
         {words::kCommunicationHandle}},
        {&NxStrategyDatabaseChoices::numericTables,
         "Processing Numeric Tables",
         39,
         "NUMERIC TABLES",
         {{"NAME", 50, 0}, {"TYPE  "}, {" LENGTH"}, {"INIT."}, {"REF. COUNT"}},
         W3(words::kNumericTables),
         Rows::variables,
         {words::kInteger32Table, words::kInteger64Table, words::kFloatTable}},
        {&NxStrategyDatabaseChoices::stringTables,
         "Processing String Tables",
         39,
         "STRING TABLES",
         {{"NAME", 50, 0}, {"WIDTH"}, {" LENGTH"}, {"INIT."}, {"REF. COUNT"}},
         W3(words::kStringTable),
         Rows::variables,
         {words::kStringTable}},
        {&NxStrategyDatabaseChoices::pointerTables,
         "Processing Pointer Tables",
         39,
         "POINTER TABLES",
         {{"NAME", 50, 0}, {"TYPE  "}, {" LENGTH"}, {"INIT."}, {"REF. COUNT"}},
         W3(words::kPointerTable),
         Rows::variables,
         {words::kPointerTable}},
        {&NxStrategyDatabaseChoices::ioUnitsAndPoints,
         "Processing I/O Units",
         35,
         "I/O UNITS",
         {},
         NxIoUnitKinds::AllUnits(),
         Rows::ioUnits,
         {}},
        {&NxStrategyDatabaseChoices::pidLoops,
         "Processing PID Loops",
         35,
         "PID LOOPS",
         {},
         NxTypeMask(0, words::kPidLoops, 0, 0, 0),
         Rows::pidLoops,
         {}},
        {&NxStrategyDatabaseChoices::eventReactions,
         "Processing Event Reactions",
         35,
         "EVENT/REACTIONS",
         {},
         NxTypeMask(0, words::kEventReactions, 0, 0, 0),
         Rows::eventReactions,
         {}},
    };
    return sections;
}

void WriteHeading(NxRichTextDocument& report, const Section& section) {
    report.AppendCharRun(section.blanks, NxRichTextDocument::plain, ' ');
    report.AppendText(section.heading, kHeading);
    report.AppendNewLines(2);
    if (section.columns.empty())
        return;
    for (const Column& column : section.columns) {
        report.AppendCharRun(column.blanksBefore, NxRichTextDocument::plain, ' ');
        report.AppendText(column.text, kHeading, column.width);
    }
    report.AppendNewLines(2);
}

// A variable or table row when the item's whole mask is one of the section's row kinds (the
// pointer variables have one kind per pointed-to kind: every pointer gets its row).
void WriteVariableRow(NxRichTextDocument& report, const Section& section, const NxLumenItem& item,
                      int descriptions) {
    const auto* variable = dynamic_cast<const NxLumenVariable*>(&item);
    if (!variable)
        return;
    // An empty list starts as true and so lets every variable through. Otherwise the complete mask
    // must be equal: a float variable matches the third entry of the numeric list, while a mask
    // with a further bit set matches none.
    bool hasRow = section.rowKinds.empty();
    for (uint32_t kind : section.rowKinds)
        hasRow = hasRow || item.GetTypeMask() == W3(kind);
    if (hasRow)
        variable->FormatDatabaseReportLine(report, descriptions);
}

// The unit's own lines, then each point on its channels.
void WriteUnitAndPoints(NxRichTextDocument& report, NxDataDude& db, const NxIoUnit& unit, int descriptions) {
    static const NxTypeMask kAnalogPoints(0, words::kAnalogInputOrOutput, 0, 0, 0);
    static const NxTypeMask kDigitalPoints(words::kDigitalPoints, 0, 0, 0, 0);
    unit.WriteDatabaseReport(report, descriptions);
    // Points come out in channel order, starting at channel 0. A slot that is null or has the id
    // -1 holds no point and leaves no line.
    for (int channel = 0; channel < unit.GetNumPts(); ++channel) {
        const NxIoSlot* slot = unit.GetChannelSlot(channel);
        if (!slot || slot->m_nId == -1)
            continue;
        // The flag picks the kind to search and is tested again with each cast below, so a point
        // is written by the writer of the kind it was searched under.
        const bool analog = slot->m_Mask.Intersects(kAnalogPoints);
        std::unique_ptr<NxLumenItem> point;
        db.FindItemById(point, slot->m_nId, analog ? kAnalogPoints : kDigitalPoints, NxScopeStrategy, -1);
        if (const auto* a = dynamic_cast<const NxAnalogPoint*>(point.get()); a && analog)
            a->WriteDatabaseReport(report, descriptions);
        else if (const auto* d = dynamic_cast<const NxDigitalPoint*>(point.get()); d && !analog)
            d->WriteDatabaseReport(report, descriptions);
        else
            continue;
        // Reached only after a point was written, because the last branch continues; a failed
        // lookup therefore leaves no blank line.
        report.AppendNewLine();
    }
}

void WriteRow(NxRichTextDocument& report, NxDataDude& db, const Section& section, const NxLumenItem& item,
              int descriptions) {
    // Each case casts to the class it expects and writes nothing when the item turns out to be
    // another.
    switch (section.rows) {
    case Rows::variables:
        WriteVariableRow(report, section, item, descriptions);
        break;
    case Rows::ioUnits:
        if (const auto* unit = dynamic_cast<const NxIoUnit*>(&item))
            WriteUnitAndPoints(report, db, *unit, descriptions);
        break;
    case Rows::pidLoops:
        if (const auto* loop = dynamic_cast<const NxPidLoop*>(&item))
            loop->PrintDatabaseEntry(report, descriptions);
        break;
    case Rows::eventReactions:
        if (const auto* reaction = dynamic_cast<const NxEventReaction*>(&item))
            reaction->PrintDetails(report, descriptions);
        break;
    }
}

} // namespace

// Must apply the same test as WriteDatabaseSections, since a section counted here is one Step
// there: three choices turned on give a range of 3.
int CountDatabaseSections(const NxStrategyDatabaseChoices& choices) {
    int count = 0;
    for (const Section& section : Sections())
        count += choices.*section.choice ? 1 : 0;
    return count;
}

bool WriteDatabaseSections(NxReportFrame& frame, NxDataDude& db, const NxStrategyDatabaseChoices& choices) {
    NxRichTextDocument& report = frame.Report();
    for (const Section& section : Sections()) {
        if (!(choices.*section.choice))
            continue;
        frame.SetStatus(section.status);
        if (section.rows == Rows::variables) {
            // Variable rows only read their item: the stored items are shown in place.
            bool first = true;
            db.VisitItems(section.kinds, NxScopeStrategy, -1, [&](NxLumenItem& stored) {
                // True for the first item visited and false from then on, so the heading is
                // written once, and not at all for a group with no items.
                if (std::exchange(first, false))
                    WriteHeading(report, section);
                WriteVariableRow(report, section, stored, choices.descriptions);
                return true;
            });
            // These lines and the step after them come even when the section had no items, which
            // keeps the bar in line with CountDatabaseSections.
            report.AppendNewLines(2);
            if (frame.Step())
                return false;
            continue;
        }
        std::unique_ptr<NxLumenItem> item;
        db.GetFirstItem(item, section.kinds, NxScopeStrategy, -1, 0);
        if (item)
            WriteHeading(report, section);
        while (item) {
            // Taken before the fetch below replaces the item, as the search by id needs it then.
            const int id = item->GetId();
            WriteRow(report, db, section, *item, choices.descriptions);
            // Event/reactions are found again by id; the other lists go on from their cursor
            // (looking a unit's points up walks other lists).
            if (section.rows == Rows::eventReactions)
                db.GetItemAfter(item, id, section.kinds, NxScopeStrategy, -1, 0);
            else
                db.GetNextItem(item, section.kinds, NxScopeStrategy, -1, 0);
        }
        report.AppendNewLines(2);
        // Cancel is asked for between sections, so a section under way is written to its end
        // first.
        if (frame.Step())
            return false;
    }
    return true;
}

void PrintDatabase(CStrategyDoc& strategy) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    NxStrategyDatabaseChoices choices;
    // The dialog comes before the wait cursor and the report, so backing out here leaves nothing
    // to close.
    if (!NxReportDialogs::Get().ChooseDatabaseReport(/*context=*/0, choices))
        return;
    const NxWaitCursor wait;
    NxReportFrame frame(*app, strategy);
    if (!frame.OpenReport({"Strategy Database", 2, {100, 75, 100, 75}, " - Database"}))
        return;
    // With no section chosen the range is 0, no section is written and the report still counts as
    // complete.
    frame.OpenProgress("Database", CountDatabaseSections(choices));
    const bool complete = WriteDatabaseSections(frame, app->GetDataDude(), choices);
    // WriteDatabaseSections returns true for a full run, while Finish takes the opposite, a
    // cancelled flag.
    frame.Finish(!complete);
}
