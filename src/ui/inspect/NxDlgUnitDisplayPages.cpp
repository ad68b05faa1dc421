// The page builders of the I/O unit inspection window: the columns, rows, first texts and
// pictures of each page, and the request flags the detailed page adds.

#include "ui/inspect/NxDlgUnitDisplay.h"

#include "application/NxLumenApp.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxIoUnit.h"
#include "items/events/NxEventReaction.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "ui/inspect/NxBoardListCtrl.h"
#include "ui/inspect/NxUnitPictures.h"
#include "ui/inspect/NxUnitValueTexts.h"

#include <QHeaderView>

namespace words = NxTypeMaskWords;

using namespace NxUnitDisplayKinds;
using namespace NxUnitValueTexts;

namespace {

// Fills the window's one list control for each page: columns, rows, first texts and pictures. Each
// builder turns repainting off, replaces the former page through SetColumns, appends its rows and
// turns repainting on again. The channel pages note in m_ChannelRow which row shows a channel, and
// the value writers find their cells through that table. The PID and event/reaction pages take
// their items from m_PidLoopIds and m_EventReactionIds, which have to be filled first. The
// detailed page also sets request flags, so it has to be built before the request is published.
constexpr NxCellColour kCompactGrey = 0x00BBBBBB;
const QColor kPictureMask(0, 255, 255);

QString Qs(const NxLumenString& text) {
    return NxCodePage::ToQString(text);
}

QString Str(int id) {
    return Qs(NxStrings::Get(id));
}

// The part of a definition name before its first ':'; nothing when it has none.
NxLumenString BeforeColon(const NxLumenString& name) {
    // The colon itself is dropped. A name without one gives an empty text, so a module label then
    // shows only its number, although ModuleTypeText still reports the definition as found.
    const size_t colon = name.find(':');
    return colon == std::string::npos ? NxLumenString() : NxLumenString(name.substr(0, colon));
}

bool InRange(int32_t id, int32_t low, int32_t high) {
    return id >= low && id <= high;
}

// The picture of a module slot, or the base picture when its id names none.
int ModulePicture(const NxTypeMask& module, int32_t id, int base) {
    // The id is signed, so values from 0x80000000 up are negative; the unsigned copy lets the
    // tests below compare against such limits as plain magnitudes.
    const uint32_t unsignedId = static_cast<uint32_t>(id);
    if (module.GetWord(0) & words::kDigitalInputs) {
        if (InRange(id, 600, 699))
            return 0;
        if (InRange(id, 700, 799))
            return 1;
        // Both tests together accept 0x50000000 to 0x7FFFFFFF; without the sign test negative ids
        // would pass too, since they are even larger as unsigned values.
        if (unsignedId >= 0x50000000u && id >= 0)
            return 25;
        // Id 250 gives picture 7 and id 450 gives picture 8, while id 550 is in no range and falls
        // through to the base picture.
        if (InRange(id, 0, 99) || InRange(id, 200, 399))
            return 7;
        if (InRange(id, 100, 199) || InRange(id, 400, 499))
            return 8;
        return base;
    }
    if (module.GetWord(0) & words::kDigitalOutputs) {
        if (InRange(id, 600, 699))
            return 2;
        if (InRange(id, 700, 799))
            return 3;
        if (id < 0)
            return 25;
        // The ranges are split differently from the inputs: ids 200 to 299 belong to the second
        // picture here and 300 to 399 to the first, so input 250 gives 7 but output 250 gives 10.
        if (InRange(id, 0, 99) || InRange(id, 300, 399))
            return 9;
        if (InRange(id, 100, 299) || InRange(id, 400, 499))
            return 10;
        return base;
    }
    if (module.GetWord(1) & words::kAnalogInput) {
        if (id >= 0x60000000)
            return 25;
        // The limit is exact: id 999 gives 12 and id 1000 gives 4. The comparison is signed, so a
        // negative id also gives 12.
        return id < 1000 ? 12 : 4;
    }
    if (module.GetWord(1) & words::kAnalogOutput) {
        // Compared unsigned, because this limit is itself negative as a signed id. Ids from
        // 0x80000000 up to just below it reach the next line and give 12.
        if (unsignedId >= 0xA0000000u)
            return 25;
        return id < 1100 ? 12 : 5;
    }
    if (module.GetWord(1) & words::kSerialChannel)
        return id < 10 ? 23 : 27;
    return base;
}

} // namespace

void NxDlgUnitDisplay::SetColumns(const QStringList& headers) {
    // The rows of the former page go first, before its columns are replaced, so every builder that
    // calls this starts with an empty list.
    m_pList->DeleteAllRows();
    // Before the window is first shown the list has no size of its own yet: the columns share
    // the width the form gives it.
    QRect area = m_pList->viewport()->rect();
    area.setWidth(std::max(area.width(), m_pList->minimumWidth() - 4));
    m_pList->SetColumns(area, &headers, /*replace=*/true);
}

// The caller owns the item it gets. The result is null without an application object, for a
// channel with no slot or an empty one, and when the lookup leaves the pointer unfilled; the
// channel pages give such channels no row.
std::unique_ptr<NxLumenItem> NxDlgUnitDisplay::FindPoint(int channel) const {
    NxLumenApp* app = NxGetApp();
    const NxIoSlot* slot = Unit().GetChannelSlot(channel);
    if (!app || !slot || slot->IsEmpty())
        return nullptr;
    std::unique_ptr<NxLumenItem> point;
    app->GetDataDude().FindItemById(point, slot->m_nId, slot->m_Mask, NxScopeStrategy, -1);
    return point;
}

bool NxDlgUnitDisplay::ChannelHasRow(int channel) const {
    const NxIoUnit& unit = Unit();
    const int module = unit.GetModuleOfChannel(channel);
    const int position = unit.GetChannelInModule(channel);
    // The first channel of a module qualifies even when the module is free. Later ones need a
    // module that is not free and a position below its channel count: with a count of 2, positions
    // 0 and 1 pass and 2 and 3 do not.
    return position == 0 || (!unit.IsModuleFree(module) && position < unit.GetModuleChannelCount(module));
}

// Sets found apart from the text, because a definition can exist and still give an empty text.
// With no application object or no slot, found stays false and the text is empty.
NxLumenString NxDlgUnitDisplay::ModuleTypeText(int module, bool productNumberForRacks, bool* found) const {
    *found = false;
    NxLumenApp* app = NxGetApp();
    const NxIoSlot* slot = Unit().GetModuleSlot(module);
    if (!app || !slot)
        return {};
    NxDefinitionLists& lists = app->GetDefinitionLists();
    // Here the module id alone selects the definition and its product number is the text; the mask
    // is consulted only on the other path, where it picks the list to search.
    if (productNumberForRacks) {
        const NxTLMModuleDefinition* definition = lists.m_TLMModules.FindByModuleId(slot->m_nId);
        *found = definition != nullptr;
        return definition ? definition->GetProductNumber() : NxLumenString();
    }
    const NxTypeMask& mask = slot->m_Mask;
    const NxLumenObject* definition = nullptr;
    // The first matching type wins. A mask that matches none of them leaves the definition null,
    // which ends as not found with an empty text.
    if (mask.GetWord(0) & words::kDigitalInputs)
        definition = lists.m_DigitalInputs.FindById(slot->m_nId);
    else if (mask.GetWord(0) & words::kDigitalOutputs)
        definition = lists.m_DigitalOutputs.FindById(slot->m_nId);
    else if (mask.GetWord(1) & words::kAnalogInput)
        definition = lists.m_AnalogInputs.FindById(slot->m_nId);
    else if (mask.GetWord(1) & words::kAnalogOutput)
        definition = lists.m_AnalogOutputs.FindById(slot->m_nId);
    else if (mask.GetWord(1) & words::kSerialChannel)
        definition = lists.m_SerialModules.FindById(slot->m_nId);
    *found = definition != nullptr;
    return definition ? BeforeColon(definition->GetName()) : NxLumenString();
}

int NxDlgUnitDisplay::ModuleImage(int module) const {
    const NxTypeMask kind = Kind();
    // The unit's kind decides the fallback picture, and the module in the slot may then replace
    // it. A rack slot with digital input id 550 keeps 24, because no id range covers 550.
    const int base = IsRack(kind) ? 24 : IsModuleBasedForImages(kind) ? 6 : IsOlderDigital(kind) ? 11 : 13;
    const NxIoSlot* slot = Unit().GetModuleSlot(module);
    return slot ? ModulePicture(slot->m_Mask, slot->m_nId, base) : base;
}

// ---- Detailed ----

bool NxDlgUnitDisplay::BuildDetailedPage() {
    const NxIoUnit& unit = Unit();
    const NxTypeMask kind = Kind();
    const bool rack = IsRack(kind);
    m_pList->setUpdatesEnabled(false);
    // Both flags are cleared first, since m_Request outlives a page and a flag from an earlier
    // build would otherwise stay set.
    m_Request.flags[kQuality32Flag] = 0;
    m_Request.flags[kQuality64Flag] = 0;
    if (rack) {
        const auto& flags = m_Request.flags;
        auto any = [&](int first, int last) {
            for (int flag = first; flag <= last; ++flag)
                if (flags[static_cast<size_t>(flag)])
                    return true;
            return false;
        };
        // At most one quality flag is set, chosen by wideModules, and only when an area in the
        // matching range is requested. The other flags must therefore be final before this runs.
        // With neither set, the quality column keeps its dashes.
        if (!m_Request.wideModules && any(3, 7))
            m_Request.flags[kQuality32Flag] = 1;
        if (m_Request.wideModules && any(9, 17))
            m_Request.flags[kQuality64Flag] = 1;
    }
    // RefreshDetailedPage addresses these columns by number: 4 and 5 for the two values, 6 for the
    // quality. Moving or inserting a header means changing those numbers as well.
    QStringList headers{IsRemote(kind) ? tr("Channel Type") : Str(398),
                        tr("Ch#"),
                        Str(132),
                        tr("Signal Type"),
                        Str(227),
                        Str(228)};
    if (rack)
        headers << tr("Quality");
    SetColumns(headers);
    m_pList->SetSmallImages(QPixmap::fromImage(NxUnitPictures::Strip()), NxUnitPictures::kSize,
                            NxUnitPictures::kSize, kPictureMask);
    // Entries from the former page would point at rows that no longer exist; -1 makes the value
    // writers skip a channel.
    m_ChannelRow.fill(-1);

    // For these kinds the second value column starts with dashes instead of a copy of the first.
    // This concerns the first text only; RefreshDetailedPage decides later what the cell shows.
    const bool xvalDashes =
        IsOlderDigital(kind) || IsOlderAnalog(kind) || W2(kind, words::kMixedUnits) || W4(kind);
    int labelledModule = -1;
    // The limit of 1024 is the size of m_ChannelRow, which is indexed by channel number.
    for (int channel = 0; channel < std::min(unit.GetNumPts(), 1024); ++channel) {
        const std::unique_ptr<NxLumenItem> point = FindPoint(channel);
        if (!point || !ChannelHasRow(channel))
            continue;
        const int module = unit.GetModuleOfChannel(channel);
        // The label goes on the first row a module really gets, not on its first channel. If
        // channel 4 opens module 1 but has no point, the row of channel 5 carries "[01] ". This
        // relies on the channels of a module following one another.
        const bool labelRow = module != labelledModule;
        labelledModule = module;
        const NxIoSlot* moduleSlot = unit.GetModuleSlot(module);
        const bool serialLabel = labelRow && moduleSlot && IsSerial(moduleSlot->m_Mask);
        const NxTypeMask mask = point->GetTypeMask();

        QStringList texts(headers.size(), QStringLiteral(" "));
        std::vector<NxCellColour> colours(static_cast<size_t>(headers.size()), kBlack);
        if (labelRow) {
            bool found = false;
            texts[0] = Qs(NxFormat("[%02d] ", module) + ModuleTypeText(module, rack, &found));
            if (serialLabel)
                colours[0] = kGrey;
        }
        texts[1] = unit.IsModuleFree(module) ? QStringLiteral("---") : Qs(unit.FormatChannelLabel(channel));
        texts[2] = Qs(point->GetName());
        texts[3] = (mask.GetWord(0) & words::kDigitalInputs)    ? Str(2350)
                   : (mask.GetWord(0) & words::kDigitalOutputs) ? Str(2351)
                   : (mask.GetWord(1) & words::kAnalogInput)    ? Str(2352)
                   : (mask.GetWord(1) & words::kAnalogOutput)   ? Str(2353)
                                                                : QStringLiteral("--------");
        // Needs no null test: FindPoint returned a point, which it does only for a channel with a
        // slot.
        const NxIoSlot* slot = unit.GetChannelSlot(channel);
        if (IsDigital(slot->m_Mask)) {
            texts[4] = Str(2208);
            colours[4] = kWhite;
        } else {
            texts[4] = IsAnalog(slot->m_Mask) ? QStringLiteral("0.0000") : QStringLiteral("--------");
        }
        if (xvalDashes) {
            texts[5] = QStringLiteral("----------");
        } else {
            texts[5] = texts[4];
            colours[5] = colours[4];
        }
        if (rack)
            texts[6] = QStringLiteral("--------");
        if (serialLabel) {
            // A unit that is not a rack has six columns, so the size test stops the loop at column
            // 5.
            for (int column = 3; column <= 6 && column < texts.size(); ++column) {
                texts[column] = QStringLiteral("---");
                colours[static_cast<size_t>(column)] = kBlack;
            }
            // Only a rack keeps the channel number and point name on the label row of a serial
            // module.
            if (!rack)
                texts[1] = texts[2] = QStringLiteral("---");
        }
        const int image = labelRow && !IsRemote(kind) ? ModuleImage(module) : NxUnitPictures::kPlainRow;
        // The count before the insertion is the index of the new row, and the same number is
        // stored for the channel below.
        const int row = m_pList->GetItemCount();
        m_pList->InsertRowWithColors(row, texts, false, channel, &colours, image);
        m_ChannelRow[static_cast<size_t>(channel)] = row;
    }
    m_pList->SelectRow(0);
    RestoreColumnWidths(/*autoSizeFirst=*/true);
    m_pList->scrollToTop();
    m_pList->setUpdatesEnabled(true);
    return true;
}

// ---- Compact ----

bool NxDlgUnitDisplay::BuildCompactPage() {
    const NxIoUnit& unit = Unit();
    const NxTypeMask kind = Kind();
    m_pList->setUpdatesEnabled(false);
    // One channel per row gives two columns, two give three and four give five. RefreshCompactPage
    // repeats this clamp to compute its column, so both have to change together.
    const int perRow = std::clamp(unit.GetChannelsPerModule(), 1, 4);
    QStringList headers{Str(398), QStringLiteral(" ")};
    if (perRow > 1)
        headers << QStringLiteral(" ");
    if (perRow > 3)
        headers << QStringLiteral(" ") << QStringLiteral(" ");
    SetColumns(headers);
    m_pList->SetSmallImages(QPixmap::fromImage(NxUnitPictures::Strip()), NxUnitPictures::kSize,
                            NxUnitPictures::kSize, kPictureMask);
    m_ChannelRow.fill(-1);

    const bool moduleBased = IsRack(kind) || IsModuleBasedForImages(kind);
    int lastRow = -1;
    for (int channel = 0; channel < std::min(unit.GetNumPts(), 1024); ++channel) {
        const NxIoSlot* slot = unit.GetChannelSlot(channel);
        if (!slot || slot->IsEmpty() || !FindPoint(channel) || !ChannelHasRow(channel))
            continue;
        const int module = unit.GetModuleOfChannel(channel);
        const int position = unit.GetChannelInModule(channel);
        // Positions 0, 4, 8 and so on open a row; the positions between them are mapped to the row
        // opened last. An eight-channel module thus takes two rows, and only the first has the
        // label.
        if (position % 4 == 0) {
            const NxIoSlot* moduleSlot = unit.GetModuleSlot(module);
            const bool serialModule = moduleSlot && IsSerial(moduleSlot->m_Mask);
            // A count of zero greys every value cell of a serial module in a module-based unit,
            // because each cell number is then above the count.
            const int channelCount = serialModule && moduleBased ? 0 : unit.GetModuleChannelCount(module);
            QStringList texts(headers.size(), QStringLiteral("----"));
            std::vector<NxCellColour> colours(static_cast<size_t>(headers.size()), kBlack);
            texts[0] = QStringLiteral(" ");
            if (position == 0) {
                bool found = false;
                NxLumenString label = NxFormat("[%02d] ", module);
                if (!IsRemote(kind))
                    label += ModuleTypeText(module, W2(kind, words::kModularUnits), &found);
                texts[0] = Qs(label);
                // Remote kinds skip the lookup, so found stays false and their serial modules keep
                // a black label.
                if (serialModule && found)
                    colours[0] = kGrey;
            }
            // Cells beyond the module's channels are greyed: with 2 channels and four value cells,
            // cells 3 and 4 turn grey.
            for (int cell = 1; cell < texts.size(); ++cell)
                if (channelCount < cell)
                    colours[static_cast<size_t>(cell)] = kCompactGrey;
            const int image = position == 0 ? ModuleImage(module) : NxUnitPictures::kPlainRow;
            lastRow = m_pList->GetItemCount();
            m_pList->InsertRowWithColors(lastRow, texts, false, channel, &colours, image);
        }
        m_ChannelRow[static_cast<size_t>(channel)] = lastRow;
    }
    RestoreColumnWidths(/*autoSizeFirst=*/true);
    m_pList->scrollToTop();
    m_pList->setUpdatesEnabled(true);
    return true;
}

// ---- PID loops ----

bool NxDlgUnitDisplay::BuildPidPage() {
    const NxTypeMask kind = Kind();
    // Leaves before anything in the list is touched, so a false result means the former content is
    // still there.
    if (!HasPidPage(kind))
        return false;
    NxLumenApp* app = NxGetApp();
    m_pList->setUpdatesEnabled(false);
    m_pList->ClearSmallImages();
    // The mode column is number 5 when present. RefreshPidPage makes the same test before it
    // writes there.
    const bool mode = HasPidMode(kind);
    QStringList headers{QStringLiteral("#"), Str(132), Str(133), Str(231), Str(134)};
    if (mode)
        headers << Str(135);
    SetColumns(headers);
    RestoreColumnWidths(/*autoSizeFirst=*/false);
    const int loops = std::clamp(const_cast<NxIoUnit&>(Unit()).GetMaxNumPIDs(), 0, 96);
    // Each loop number gets a row, even without a configured loop, because RefreshPidPage uses the
    // loop number directly as the row index. Skipping one here would shift all values below it.
    for (int number = 0; number < loops; ++number) {
        const int id = m_PidLoopIds[static_cast<size_t>(number)];
        std::unique_ptr<NxLumenItem> loop;
        if (app && id != -1)
            app->GetDataDude().FindItemById(loop, id, NxTypeMask(0, NxTypeMaskWords::kPidLoops, 0, 0, 0),
                                            NxScopeStrategy, -1);
        // Dashes mark a loop that waits for its first values; a row without a loop stays blank.
        const QString cell = loop ? QStringLiteral("----------") : QStringLiteral(" ");
        QStringList texts{Qs(NxFormat("%02u", static_cast<unsigned>(number))),
                          loop ? Qs(loop->GetName()) : Str(284), cell, cell, cell};
        if (mode)
            texts << cell;
        std::vector<NxCellColour> colours(static_cast<size_t>(texts.size()), kBlack);
        m_pList->InsertRowWithColors(number, texts, false, id, &colours, -1);
    }
    m_pList->SelectRow(0);
    m_pList->scrollToTop();
    m_pList->setUpdatesEnabled(true);
    return true;
}

// ---- Event/reactions ----

bool NxDlgUnitDisplay::BuildEventReactionPage() {
    if (!Unit().IsErAllowed())
        return false;
    NxLumenApp* app = NxGetApp();
    m_pList->setUpdatesEnabled(false);
    m_pList->ClearSmallImages();
    SetColumns({Str(145), Str(132), Str(146), Str(147)});
    RestoreColumnWidths(/*autoSizeFirst=*/false);
    // The definition id is used as a set of type bits to choose which event and reaction
    // definitions apply. The analog bit is tested first, and with neither bit the two name columns
    // stay blank.
    const auto code = static_cast<uint32_t>(Unit().GetDefinitionId());
    const int pair = (code & words::kAnalogUnits)    ? NxDefinitionLists::AnalogUnitPair
                     : (code & words::kDigitalUnits) ? NxDefinitionLists::DigitalUnitPair
                                                     : NxDefinitionLists::NoPair;
    for (int number = 0; number < m_nEventReactionCount; ++number) {
        const int id = m_EventReactionIds[static_cast<size_t>(number)];
        // Unused numbers get no row, unlike on the PID page, so row and number can differ: ids 12,
        // -1, 15 give two rows, numbered 00 and 02.
        if (id == -1)
            continue;
        std::unique_ptr<NxLumenItem> item;
        if (app)
            app->GetDataDude().FindItemById(
                item, id, NxTypeMask(0, NxTypeMaskWords::kEventReactions, 0, 0, 0), NxScopeStrategy, -1);
        // The cast gives null both for an item that was not found and for one of another type; the
        // event and reaction names then stay blank.
        const auto* eventReaction = dynamic_cast<const NxEventReaction*>(item.get());
        QString eventName = QStringLiteral(" "), reactionName = QStringLiteral(" ");
        if (app && eventReaction && pair != NxDefinitionLists::NoPair) {
            NxDefinitionLists& lists = app->GetDefinitionLists();
            if (const auto* event = lists.FindEventDefinition(pair, eventReaction->GetEventDefinitionId()))
                eventName = Qs(event->GetName());
            if (const auto* reaction =
                    lists.FindReactionDefinition(pair, eventReaction->GetReactionDefinitionId()))
                reactionName = Qs(reaction->GetName());
        }
        const QStringList texts{Qs(NxFormat("%02u", static_cast<unsigned>(number))),
                                item ? Qs(item->GetName()) : Str(284), eventName, reactionName};
        std::vector<NxCellColour> colours(texts.size(), kBlack);
        m_pList->InsertRowWithColors(m_pList->GetItemCount(), texts, false, id, &colours, -1);
    }
    m_pList->SelectRow(0);
    m_pList->scrollToTop();
    m_pList->setUpdatesEnabled(true);
    return true;
}

// ---- Information ----

bool NxDlgUnitDisplay::BuildInformationPage() {
    m_pList->setUpdatesEnabled(false);
    SetColumns({tr("Item"), tr("Value")});
    m_pList->ClearSmallImages();
    // RefreshInformationPage writes its values by row index, so these labels must keep the order
    // and number of InformationValues for the same rack setting.
    const std::vector<NxLumenString> labels = InformationLabels(IsRack(Kind()));
    for (const NxLumenString& label : labels) {
        const QStringList texts{Qs(label), QStringLiteral(" ")};
        const std::vector<NxCellColour> colours(2, kBlack);
        m_pList->InsertRowWithColors(m_pList->GetItemCount(), texts, false, -1, &colours, -1);
    }
    m_pList->resizeColumnToContents(0);
    m_pList->header()->resizeSection(1, 200);
    m_pList->scrollToTop();
    m_pList->setUpdatesEnabled(true);
    return true;
}
