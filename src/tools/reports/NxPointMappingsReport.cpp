/*
 * Lists the analog and digital points of each unit with the number each gets under the chosen
 * mappings. PrintIoPointMappings asks for the choices and opens the report, WritePointMappings
 * walks the units, and PointMappingLine makes the text for one point from its arguments alone.
 * Titles and cells use the same style test and go through the same mapping table in the same
 * order, which keeps the columns under their titles.
 */
#include "tools/reports/NxPointMappingsReport.h"

#include "application/NxLumenApp.h"
#include "core/CursorService.h"
#include "core/NxRichTextDocument.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "tools/reports/NxReportFrame.h"

namespace {

namespace words = NxTypeMaskWords;

// Equals the width of the formatted name title, the 10 characters of I/O POINTS plus 41 blanks;
// change both together or the columns shift.
constexpr size_t kNameWidth = 51;

// One mapping column: the channels per module it assumes, and its titles.
struct Mapping {
    int NxPointMappingsChoices::*choice;
    int channels;
    // Formatted titles are as wide as the cells below them: 4 characters for the 4-channel mapping
    // and 5 for the others.
    const char* formattedTitle;
    const char* csvTitle;
};

const Mapping kMappings[] = {
    {&NxPointMappingsChoices::mapping4, 4, "   4", ",4-channel mapping"},
    {&NxPointMappingsChoices::mapping8, 8, "    8", ",8-channel mapping"},
    {&NxPointMappingsChoices::mapping16, 16, "   16", ",16-channel mapping"},
    {&NxPointMappingsChoices::mapping32, 32, "   32", ",32-channel mapping"},
};

// The cells take the formatted forms whenever the formatted style is on; the comma-separated
// style alone (or neither style) gives the comma-separated forms.
bool CommaCells(const NxPointMappingsChoices& choices) {
    // With both styles on this is false, so titles and cells are formatted, although
    // WritePointMappings still puts a title line at the top of the report.
    return choices.formatted == 0;
}

std::string TitleLine(const NxPointMappingsChoices& choices) {
    const bool csv = CommaCells(choices);
    std::string line = csv ? "Name" : "I/O POINTS" + std::string(41, ' ');
    if (choices.modulePositions)
        line += csv ? ",Module" : " MOD";
    if (choices.channelPositions)
        line += csv ? ",Channel" : "  CH";
    for (const Mapping& mapping : kMappings)
        if (choices.*mapping.choice)
            line += csv ? mapping.csvTitle : mapping.formattedTitle;
    return line;
}

} // namespace

std::string PointMappingLine(const NxLumenString& name, int module, int channel,
                             const NxPointMappingsChoices& choices) {
    const bool csv = CommaCells(choices);
    std::string line;
    if (csv) {
        line = name;
    } else {
        // Adding the full width of dots and then cutting works for a name of any length: Pump
        // becomes 4 letters and 47 dots, and a name over 51 characters loses its end.
        line = name + std::string(kNameWidth, '.');
        line.resize(kNameWidth);
    }
    if (choices.modulePositions)
        line += NxFormat(csv ? ",%d" : "  %2d", module);
    if (choices.channelPositions)
        line += NxFormat(csv ? ",%d" : "  %2d", channel);
    // Numbers count from 0 across the modules: module 3, channel 2 is 3 * 4 + 2 = 14 under the
    // 4-channel mapping, 26 under 8, 50 under 16 and 98 under 32.
    for (const Mapping& mapping : kMappings) {
        if (!(choices.*mapping.choice))
            continue;
        // A channel the mapping has no room for gets a filler, as its number would belong to
        // another module: channel 5 of module 3 would give 17 under the 4-channel mapping, which
        // is channel 1 of module 4.
        if (channel >= mapping.channels)
            line += csv ? ", " : (mapping.channels == 4 ? "  --" : "  ---");
        else
            line += NxFormat(csv ? ",%d" : (mapping.channels == 4 ? "  %2d" : "  %3d"),
                             module * mapping.channels + channel);
    }
    return line;
}

namespace {

void WriteUnit(NxRichTextDocument& report, NxDataDude& db, const NxIoUnit& unit,
               const NxPointMappingsChoices& choices, const std::string& titleLine) {
    static const NxTypeMask kAnalogPoints(0, words::kAnalogInputOrOutput, 0, 0, 0);
    static const NxTypeMask kDigitalPoints(words::kDigitalPoints, 0, 0, 0, 0);
    // The formatted style repeats the titles above each unit, whereas the comma-separated style
    // has one title line for the whole report.
    if (choices.formatted) {
        report.AppendFormat("Point mappings for I/O Unit \"%s\":", unit.GetName().c_str());
        report.AppendNewLine();
        report.AppendString(titleLine);
        report.AppendNewLine();
        report.AppendString(std::string(78, '-'));
        report.AppendNewLine();
    }
    // A modular unit with fewer channels than modules has no channel per module to map by.
    if (unit.GetChannelsPerModule() > 0) {
        for (int channel = 0; channel < unit.GetNumPts(); ++channel) {
            const NxIoSlot* slot = unit.GetChannelSlot(channel);
            if (!slot || slot->m_nId == -1)
                continue;
            // Each kind keeps its own ids: a slot is looked up among the points of its kind, and
            // a slot of any other kind (a serial channel) holds no point.
            const NxTypeMask* points = slot->m_Mask.Intersects(kAnalogPoints)    ? &kAnalogPoints
                                       : slot->m_Mask.Intersects(kDigitalPoints) ? &kDigitalPoints
                                                                                 : nullptr;
            if (!points)
                continue;
            std::unique_ptr<NxLumenItem> point;
            db.FindItemById(point, slot->m_nId, *points, NxScopeStrategy, -1);
            // A slot whose id finds no point is skipped before any text is added, so it leaves no
            // empty line.
            if (!point)
                continue;
            report.AppendString(PointMappingLine(point->GetName(), unit.GetModuleOfChannel(channel),
                                                 unit.GetChannelInModule(channel), choices));
            report.AppendNewLine();
        }
    }
    if (choices.formatted)
        report.AppendNewLines(2);
}

} // namespace

void WritePointMappings(NxRichTextDocument& report, NxDataDude& db, const NxPointMappingsChoices& choices) {
    const std::string titleLine = TitleLine(choices);
    // With neither style on, the cells are comma-separated but no title line is written.
    if (choices.commaSeparated) {
        report.AppendString(titleLine);
        report.AppendNewLine();
    }
    const NxTypeMask units = NxIoUnitKinds::AllUnits();
    std::unique_ptr<NxLumenItem> item;
    db.GetFirstItem(item, units, NxScopeStrategy, -1, 0);
    while (item) {
        // Saved first, because the next search starts from this id and replaces the item.
        const int id = item->GetId();
        if (const auto* unit = dynamic_cast<const NxIoUnit*>(item.get()))
            WriteUnit(report, db, *unit, choices, titleLine);
        db.GetItemAfter(item, id, units, NxScopeStrategy, -1, 0);
    }
    report.AppendNewLines(2);
}

void PrintIoPointMappings(CStrategyDoc& strategy) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return;
    NxPointMappingsChoices choices;
    if (!NxReportDialogs::Get().ChoosePointMappings(choices))
        return;
    const NxWaitCursor wait;
    NxReportFrame frame(*app, strategy);
    const char* header = choices.formatted ? "I/O Point Mappings" : nullptr;
    if (!frame.OpenReport({header, 2, {100, 75, 100, 75}, " - Point Mappings"}))
        return;
    WritePointMappings(frame.Report(), app->GetDataDude(), choices);
    frame.Finish(/*cancelled=*/false);
}
