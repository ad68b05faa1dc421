/*
 * Fills and reads the point and loop lists of PID loop dialogs and carries out their OK.
 * UnitPoints and UnitLoops collect entries, and FillList shows them sorted, with each row holding
 * its entry's index in the vector. The selection functions go back through that index, so they
 * must get the same unchanged vector the list was filled from. Typed names that match no row go
 * through CheckTypedPoints to a callback that can offer to create the point. CommitEdit ties the
 * steps together: check the points, read the controls into a working loop, apply it, then close or
 * report a refused name.
 */
#include "ui/variables/NxPidDialogSupport.h"

#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "core/NxLumenItem.h"
#include "core/NxOwnedAs.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "io/NxIoUnit.h"
#include "items/NxItemAccess.h"
#include "items/pid/NxPidLoop.h"
#include "items/pid/NxPidLoopEdit.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"
#include "ui/controls/NxComboBox.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxLumenDialog.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <bit>

namespace words = NxTypeMaskWords;

namespace NxPidLists {

namespace {

const NxTypeMask kAnalogPoints{0, words::kAnalogInputOrOutput, 0, 0, 0};

std::unique_ptr<NxIoUnit> FindUnit(int unitId) {
    std::unique_ptr<NxLumenItem> item = NxItemAccess::FindStrategyItem(unitId, NxItemAccess::AllUnits());
    return NxOwnedAs<NxIoUnit>(std::move(item));
}

// An id of -1 means the channel has no item to list. For olderOutputs this is only a coarse filter
// that lets every non-empty kind through; UnitPoints narrows it once the item is loaded.
bool TakesChannel(Points which, const NxTypeMask& mask, int id) {
    if (id == -1)
        return false;
    switch (which) {
    case Points::analog:
        return mask.Intersects(kAnalogPoints);
    case Points::anyChannel:
    case Points::olderOutputs:
        return mask.IsNonEmpty();
    case Points::newerOutputs:
        return (mask.GetWord(1) & words::kAnalogOutput) || (mask.GetWord(0) & words::kTimeProportionalOutput);
    }
    return false;
}

} // namespace

std::vector<NxPidListEntry> UnitPoints(int unitId, Points which) {
    std::vector<NxPidListEntry> entries;
    const std::unique_ptr<NxIoUnit> unit = FindUnit(unitId);
    if (!unit)
        return entries;
    // Decides what an accepted channel does when its item is not found: analog and anyChannel end
    // the list there, the two output choices skip it. If channel 1 of 0 to 2 is not found and the
    // others are, analog lists only channel 0, while newerOutputs can list 0 and 2.
    const bool walkEndsAtMissing = which == Points::analog || which == Points::anyChannel;
    for (int channel = 0; channel < unit->GetNumPts(); ++channel) {
        NxTypeMask mask;
        int id = -1;
        unit->GetChannelItem(channel, mask, id);
        if (!TakesChannel(which, mask, id))
            continue;
        // Time-proportional outputs are marked in word 0, which kAnalogPoints leaves empty, so
        // newerOutputs has to search with the channel's own mask.
        const NxTypeMask findAs = which == Points::newerOutputs ? mask : kAnalogPoints;
        const std::unique_ptr<NxLumenItem> point = NxItemAccess::FindStrategyItem(id, findAs);
        if (!point) {
            if (walkEndsAtMissing)
                break;
            continue;
        }
        // Compares the whole mask, so a point with any further kind bit is left out, whereas
        // newerOutputs tests single bits.
        if (which == Points::olderOutputs &&
            point->GetTypeMask() != NxTypeMask(0, words::kAnalogOutput, 0, 0, 0))
            continue;
        entries.push_back({point->GetName(), point->GetId(), point->GetTypeMask()});
    }
    return entries;
}

// Lists the strategy's PID loops on the given unit except excludedId, which lets a loop be kept
// out of its own list. Without a database the result is empty.
std::vector<NxPidListEntry> UnitLoops(int unitId, int excludedId) {
    std::vector<NxPidListEntry> entries;
    NxDataDude* database = NxItemAccess::Database();
    if (!database)
        return entries;
    database->VisitItems(NxPidLoop::AllPidLoops(), NxScopeStrategy, -1, [&](NxLumenItem& item) {
        const auto* loop = dynamic_cast<const NxPidLoop*>(&item);
        if (loop && loop->GetUnitId() == unitId && loop->GetId() != excludedId)
            entries.push_back({loop->GetName(), loop->GetId(), loop->GetTypeMask()});
        return true;
    });
    return entries;
}

// Sorts indices rather than the entries, so the vector keeps its order. Entries "b", "A" give the
// rows "A" with data 1 and "b" with data 0; names equal but for case stay in entry order.
void FillList(QComboBox* list, const std::vector<NxPidListEntry>& entries) {
    std::vector<int> order(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return NxCompareNoCase(entries[static_cast<size_t>(a)].name, entries[static_cast<size_t>(b)].name) <
               0;
    });
    const QSignalBlocker quiet(list);
    list->clear();
    for (int index : order)
        list->addItem(NxCodePage::ToQString(entries[static_cast<size_t>(index)].name), index);
    // Qt makes the first row current when items enter an empty combo box, so this clears it again.
    // Signals are blocked throughout, so callers must select a row and update dependent controls
    // themselves.
    list->setCurrentIndex(-1);
}

// The result points into entries and is valid only while that vector lives and is not changed. It
// is null when no row is current.
const NxPidListEntry* Selected(const QComboBox* list, const std::vector<NxPidListEntry>& entries) {
    const QVariant data = list->currentData();
    if (list->currentIndex() < 0 || !data.isValid())
        return nullptr;
    const auto index = static_cast<size_t>(data.toInt());
    return index < entries.size() ? &entries[index] : nullptr;
}

// Falls back to the first row when id is -1 or not listed, so the returned entry may have another
// id than the one asked for; null comes back for an empty list. SelectExactId instead returns null
// and leaves the selection alone when the id is absent.
const NxPidListEntry* SelectId(QComboBox* list, const std::vector<NxPidListEntry>& entries, int id) {
    const QSignalBlocker quiet(list);
    if (list->count() == 0) {
        list->setCurrentIndex(-1);
        return nullptr;
    }
    int row = 0;
    for (int i = 0; i < list->count() && id != -1; ++i)
        if (entries[static_cast<size_t>(list->itemData(i).toInt())].id == id) {
            row = i;
            break;
        }
    list->setCurrentIndex(row);
    return Selected(list, entries);
}

const NxPidListEntry* SelectExactId(QComboBox* list, const std::vector<NxPidListEntry>& entries, int id) {
    const QSignalBlocker quiet(list);
    for (int row = 0; row < list->count(); ++row)
        if (entries[static_cast<size_t>(list->itemData(row).toInt())].id == id) {
            list->setCurrentIndex(row);
            return Selected(list, entries);
        }
    return nullptr;
}

const NxPidListEntry* SelectName(QComboBox* list, const std::vector<NxPidListEntry>& entries,
                                 const std::string& name) {
    const QSignalBlocker quiet(list);
    // The match respects case, unlike the sort order in FillList: "pump" does not find "Pump".
    const int row = list->findText(NxCodePage::ToQString(name), Qt::MatchExactly);
    if (row < 0)
        return nullptr;
    list->setCurrentIndex(row);
    return Selected(list, entries);
}

// Empty text counts as matching, so a blank field never leads to an offer to create a point.
bool TextNamesEntry(const QComboBox* list) {
    const QString text = list->currentText();
    return text.isEmpty() || list->findText(text, Qt::MatchExactly) >= 0;
}

// Keeps seven significant digits, which hides float noise: 0.1f gives 0.1, and 12345678 gives
// 1.234568e+07.
std::string RangeText(float value) {
    return NxFormat("%-1.7g", static_cast<double>(value));
}

float MaxFloat() {
    // These bits lie two representable steps below the largest finite float, 0x7F7FFFFF. At seven
    // digits RangeText shows both as 3.402823e+38.
    return std::bit_cast<float>(0x7F7FFFFDu);
}

void LimitTyping(NxLumenDialog& dialog, const PointLists& lists) {
    for (QComboBox* list : {lists.input, lists.setpoint, lists.output}) {
        auto* filter = new NxComboBox(&dialog, 0, ControlIdOf(list));
        filter->SetAllowBlank(0);
        filter->setMaxLength(50);
    }
}

// Asks about each visible list whose text matches no row, and stops at the first one where
// offerMissing returns false. The list with the focus is skipped, and with the focus on Cancel
// nothing is asked, so leaving the dialog raises no questions.
bool CheckTypedPoints(const QWidget& dialog, const PointLists& lists, int focusId,
                      const std::function<bool(QComboBox*)>& offerMissing) {
    if (focusId == NxLumenDialog::kCancelId)
        return true;
    for (QComboBox* list : {lists.input, lists.setpoint, lists.output})
        if (ControlIdOf(list) != focusId && list->isVisibleTo(&dialog) && !TextNamesEntry(list) &&
            !offerMissing(list))
            return false;
    return true;
}

Offer OfferMissingPoint(QComboBox* list, const PointLists& lists, int unitId, int& createdId) {
    static constexpr int kMissingInput = 313;
    static constexpr int kMissingSetpoint = 314;
    static constexpr int kMissingOutput = 315;
    const bool output = list == lists.output;
    const int messageId = output ? kMissingOutput : list == lists.input ? kMissingInput : kMissingSetpoint;
    const NxTypeMask kinds = output ? NxTypeMask(0, words::kAnalogOutput, 0, 0, 0)
                                    : NxTypeMask(0, words::kAnalogInputOrOutput, 0, 0, 0);
    // Set before the question so that each early return leaves -1 in the caller's variable.
    createdId = -1;
    const int answer = NxMessageBox(messageId, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) {
        list->setFocus(Qt::OtherFocusReason);
        return Offer::cancelled;
    }
    if (answer != IDYES)
        return Offer::notCreated;
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return Offer::notCreated;
    // The placeholder carries the typed name and the accepted kinds to the configure dialog
    // through the app core's on-the-fly slot. Its id of -1 marks it as not yet created.
    auto placeholder = std::make_unique<NxLumenItem>();
    placeholder->SetTypeMask(kinds);
    placeholder->SetName(NxCodePage::FromQString(list->currentText()).value_or(std::string()));
    placeholder->SetId(-1);
    std::unique_ptr<NxLumenItem> previous = app->ExchangeItemOnTheFly(std::move(placeholder));
    NxIoUnit::OpenConfigurePointsDialog(unitId);
    // Takes out what the dialog left in the slot and puts back the item that was pending before,
    // so an outer dialog's pending item survives. An id other than -1 means a point was created.
    const std::unique_ptr<NxLumenItem> created = app->ExchangeItemOnTheFly(std::move(previous));
    createdId = created ? created->GetId() : -1;
    return createdId != -1 ? Offer::created : Offer::notCreated;
}

// Returns false for an empty name, which includes text that cannot be converted. Kind, unit and
// index are already set in the loop by then, so callers should pass a working copy. An empty
// description is stored as one space.
bool ReadNameAndPlace(NxPidLoop& loop, const NxTypeMask& kind, const NxPidLoopEdit& edit,
                      const QLineEdit& name, const QLineEdit& description) {
    loop.SetTypeMask(kind);
    loop.SetUnitId(edit.m_nUnitId);
    loop.SetPIDIndex(edit.m_byPIDIndex);
    const std::string nameText = NxCodePage::FromQString(name.text()).value_or(std::string());
    if (nameText.empty())
        return false;
    loop.SetName(nameText);
    const std::string descriptionText = NxCodePage::FromQString(description.text()).value_or(std::string());
    loop.SetDescription(descriptionText.empty() ? " " : descriptionText);
    return true;
}

void CommitEdit(NxLumenDialog& dialog, NxPidLoopEdit& edit, const std::function<bool()>& checkPoints,
                const std::function<bool(NxPidLoop&)>& readControls,
                const std::function<void(int)>& refuseName) {
    static constexpr NxNameRefusalMessages kNameRefusals{
        .invalidName = 449, .nameExists = 320, .reservedName = 2920};
    NxAppCore* app = NxGetAppCore();
    // Outside configure mode the dialog closes as cancelled and nothing is applied.
    if (!app || app->GetMode() != NxAppCore::modeConfigure) {
        dialog.reject();
        return;
    }
    if (!checkPoints())
        return;
    const std::unique_ptr<NxPidLoop> stored = edit.m_bNew ? nullptr : FindStoredPidLoop(edit.m_nLoopId);
    // Starting from a copy of the stored loop keeps the values readControls does not set, and a
    // refusal leaves the stored loop untouched. A new loop, or one no longer found, starts from
    // the defaults.
    NxPidLoop working = stored ? *stored : NxPidLoop();
    if (!readControls(working))
        return;
    const NxItemApplyResult result = ApplyPidLoopEdit(edit, working);
    if (NxUnitItemCommit::ClosesEditor(result))
        dialog.QDialog::accept(); // the base's accept runs OK again
    else if (const int message = NxUnitItemCommit::NameRefusalMessage(result, kNameRefusals))
        refuseName(message);
}

} // namespace NxPidLists
