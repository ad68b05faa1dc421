/*
 * Checks and carries out moves of single I/O points and whole modules, between units or inside
 * one, without asking the user anything. The query and check functions change nothing, and the two
 * check functions answer with a number for the first test that fails. MoveModule and MovePoint do
 * not test unit kinds, occupied slots or PID loops, so a caller has to ask about these first. Both
 * rewrite unit and point objects they own, pass them with a copy of the source unit's earlier
 * state to CommitPointMoves, and mark the strategy changed only when that succeeds.
 */
#include "application/NxBatchIoMoves.h"

#include "core/NxOwnedAs.h"
#include "io/NxIoPointRelocation.h"
#include "application/NxLumenApp.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxAnalogModuleDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxAnalogPoint.h"
#include "io/NxIoPoint.h"
#include "io/NxIoUnit.h"
#include "items/pid/NxPidLoop.h"
#include "platform/text/NxFormat.h"

#include <memory>
#include <vector>

namespace {

using namespace NxTypeMaskWords;

// A type mask has five words. Digital point kinds stand in word 0, analog point kinds and PID
// loops in word 1, and unit kinds in words 2 and 4, so a bit means something only together with
// its word.
const NxTypeMask kUnits(0, 0, kAllUnitsLow, 0, kAllUnitsHigh);
const NxTypeMask kDigitalPointKinds(kDigitalInputsOrOutputs, 0, 0, 0, 0);
const NxTypeMask kAnalogPointKinds(0, kAnalogInput | kAnalogOutput, 0, 0, 0);
const NxTypeMask kPids(0, kPidLoops, 0, 0, 0);

constexpr uint32_t kDigitalOrMixedUnits = kDigitalUnits | kMixedUnits;
constexpr uint32_t kPlainDigitalUnits = kDigitalOrMixedUnits & ~kModularUnits;
// Laid out like the unit definitions' 64-bit code: the high unit word in the upper half, the low
// one in the lower. The value is widened before the shift, since a 32-bit value cannot be shifted
// by 32.
constexpr uint64_t kFeatureCarryingUnits = uint64_t{kAllUnitsHigh} << 32 | kDigitalOrMixedUnits;
constexpr uint32_t kMixedUnitsBesidesModular = kMixedUnits & ~kModularUnits;
constexpr uint32_t kScaledThirdGroup = kMixedUnitsBesidesModular | kAnalogFourAddressUnit;
constexpr uint32_t kScaledSecondGroupKinds = kAnalogUnit | kAnalogMultifunctionUnit;
// The order counts: GetUnitKindsForPoint takes the first group that shares a bit with the unit.
constexpr uint32_t kUnitGroups[] = {kDigitalUnits, kAnalogUnits, kMixedUnitsBesidesModular};
constexpr int kQuadratureIds[] = {605, 5};

NxDataDude& Database() {
    return NxGetApp()->GetDataDude();
}

NxDefinitionLists& Definitions() {
    return NxGetApp()->GetDefinitionLists();
}

std::unique_ptr<NxIoUnit> GetUnit(int id) {
    std::unique_ptr<NxLumenItem> item;
    Database().FindItemById(item, id, kUnits, NxScopeStrategy, -1);
    return NxOwnedAs<NxIoUnit>(std::move(item));
}

// The point of that name: digital kinds first, then analog.
std::unique_ptr<NxIoPoint> GetPoint(const std::string& name) {
    for (const NxTypeMask& kinds : {kDigitalPointKinds, kAnalogPointKinds}) {
        std::unique_ptr<NxLumenItem> item;
        Database().FindItemByName(item, name, kinds, NxScopeStrategy, -1);
        // The cast is tested before release, so an item of another class stays with its unique_ptr
        // and is freed, and the next kinds are tried.
        if (auto* point = dynamic_cast<NxIoPoint*>(item.get())) {
            item.release();
            return std::unique_ptr<NxIoPoint>(point);
        }
    }
    return nullptr;
}

std::unique_ptr<NxIoPoint> GetPointById(int id, const NxTypeMask& mask) {
    std::unique_ptr<NxLumenItem> item;
    Database().FindItemById(item, id, mask, NxScopeStrategy, -1);
    return NxOwnedAs<NxIoPoint>(std::move(item));
}

bool ModuleInRange(const NxIoUnit& unit, int module) {
    return module >= 0 && module < unit.GetNumModules();
}

// Digital inputs and other kinds have separate definition lists, so a definition number says
// something only together with the kind; the mask is tested first for that reason.
bool IsQuadrature(const NxIoPoint& point) {
    if (!(point.GetTypeMask().GetWord(0) & kDigitalInputs))
        return false;
    for (int id : kQuadratureIds)
        if (point.GetDefinitionId() == id)
            return true;
    return false;
}

bool UsedByPidLoop(int pointId, const NxTypeMask& mask) {
    bool used = false;
    Database().VisitItems(kPids, NxScopeStrategy, -1, [&](NxLumenItem& item) {
        if (auto* loop = dynamic_cast<NxPidLoop*>(&item); loop && loop->UsesPoint(pointId, mask))
            used = true;
        // Answers false once a loop is found, as one user of the point settles the question.
        return !used;
    });
    return used;
}

// The module definition a channel position's slot entry names, in the list its mask selects.
const NxIoModuleDefinition* ModuleDefinitionOf(const NxTypeMask& mask, int definitionId) {
    NxDefinitionLists& lists = Definitions();
    if (mask.GetWord(0) & kDigitalInputs)
        return lists.m_DigitalInputs.FindById(definitionId);
    if (mask.GetWord(0) & kDigitalOutputs)
        return lists.m_DigitalOutputs.FindById(definitionId);
    if (mask.GetWord(1) & kAnalogInput)
        return lists.m_AnalogInputs.FindById(definitionId);
    if (mask.GetWord(1) & kAnalogOutput)
        return lists.m_AnalogOutputs.FindById(definitionId);
    return nullptr;
}

void MarkChanged(CStrategyDoc* strategy) {
    if (!strategy)
        return;
    strategy->SetModifiedFlag(1);
    strategy->SetNeedsCompile(1);
}

} // namespace

// Works out which unit kinds can take the point. An empty mask means none, and is also the answer
// when the point or its definition is not found, so callers that intersect it with a destination's
// mask refuse the move in those cases too.
NxTypeMask GetUnitKindsForPoint(const NxIoUnit& source, int pointId, const NxTypeMask& mask) {
    std::unique_ptr<NxIoPoint> point = GetPointById(pointId, mask);
    if (!point)
        return NxTypeMask();
    const int definitionId = point->GetDefinitionId();
    NxDefinitionLists& lists = Definitions();
    const uint32_t first = mask.GetWord(0);
    const uint32_t second = mask.GetWord(1);

    if (first & kDigitalInputsOrOutputs) {
        auto& list = (first & kDigitalInputs) ? lists.m_DigitalInputs : lists.m_DigitalOutputs;
        if (!list.FindById(definitionId))
            return NxTypeMask();
        if (first & (kSimpleDigitalInput | kSimpleDigitalOutput))
            return NxTypeMask(0, 0, kPlainDigitalUnits, 0, 0);
        if (!(first & (kPlainDigitalInput | kPlainDigitalOutput)))
            return NxTypeMask();
        // What remains of word 0 without the plain bit is the set of extra features. A plain input
        // with one feature bit leaves that bit; a plain input alone leaves 0 and fits the plain
        // digital units.
        const uint32_t features =
            first & ~((first & kPlainDigitalInput) ? kPlainDigitalInput : kPlainDigitalOutput);
        if (features == 0)
            return NxTypeMask(0, 0, kPlainDigitalUnits, 0, 0);
        NxTypeMask result;
        for (size_t index = 0; index < lists.m_IoUnits.GetCount(); ++index) {
            const NxIoUnitAddressDefinition* unit = lists.m_IoUnits.GetAt(index);
            const uint64_t kinds = unit->GetCode();
            // A unit kind qualifies when it supports at least one of the features, not necessarily
            // all of them. Its 64-bit code is then split back into words 2 and 4 of the mask.
            if ((kinds & kFeatureCarryingUnits) && (unit->GetDigitalPointKinds() & features))
                result |=
                    NxTypeMask(0, 0, static_cast<uint32_t>(kinds), 0, static_cast<uint32_t>(kinds >> 32));
        }
        return result;
    }
    if (second & (kAnalogInput | kAnalogOutput)) {
        NxAnalogModuleDefinitionList& list =
            (second & kAnalogInput) ? lists.m_AnalogInputs : lists.m_AnalogOutputs;
        const NxAnalogModuleDefinition* definition = list.FindById(definitionId);
        if (!definition)
            return NxTypeMask();
        const NxTypeMask unitMask = source.GetTypeMask();
        uint32_t group = 0;
        // Keeps the whole constant of the first matching group and not the unit's own bit, so the
        // test of group further down is about the group the unit belongs to.
        for (uint32_t candidate : kUnitGroups)
            if (!group && (unitMask.GetWord(2) & candidate))
                group = candidate;
        const auto* analog = dynamic_cast<const NxAnalogPoint*>(point.get());
        const bool scaled = analog && analog->IsScaled();
        NxTypeMask result;
        // Scaled points are held to units related to the source. With a definition number from
        // 1000 to 11999 that is the source's own kind, or the wider third group if the source
        // belongs to it; with other numbers, a source in a matching group allows the analog and
        // multifunction units. An unscaled point leaves result empty and takes the general way
        // below.
        if (definitionId >= 1000 && definitionId <= 11999 && scaled) {
            result = unitMask;
            if (unitMask.GetWord(2) & kScaledThirdGroup)
                result = NxTypeMask(0, 0, kScaledThirdGroup, 0, 0);
        } else if ((group & kScaledSecondGroupKinds) && scaled) {
            result = NxTypeMask(0, 0, kScaledSecondGroupKinds, 0, 0);
        }
        if (!result.IsNonEmpty()) {
            // Joins the units of every definition with the same code word, not just the point's
            // own. The point may therefore land on a module that needs another definition, which
            // MovePoint then looks for.
            const uint32_t typeCode = definition->GetCodeWord();
            for (size_t index = 0; index < list.GetCount(); ++index)
                if (list.GetAt(index)->GetCodeWord() == typeCode)
                    result |= list.GetAt(index)->GetCompatibleUnitMask();
        }
        return result;
    }
    return NxTypeMask();
}

namespace NxBatchIoMoves {

// Leaves id as it was when no unit has the name.
bool FindIoUnitIdByName(const std::string& name, int& id) {
    const NxDataDude::ItemView unit = Database().ViewItemByName(name, kUnits, NxScopeStrategy, -1);
    if (!unit)
        return false;
    id = unit->GetId();
    return true;
}

bool FindIoPointIdByName(const std::string& name, int& id) {
    std::unique_ptr<NxIoPoint> point = GetPoint(name);
    if (!point)
        return false;
    id = point->GetId();
    return true;
}

bool IsPointOnUnit(const std::string& pointName, int unitId) {
    std::unique_ptr<NxIoPoint> point = GetPoint(pointName);
    return point && point->GetOwningUnitId() == unitId;
}

bool IsModuleIndexValid(const std::string& unitName, int module) {
    int id = -1;
    if (!FindIoUnitIdByName(unitName, id))
        return false;
    std::unique_ptr<NxIoUnit> unit = GetUnit(id);
    return unit && ModuleInRange(*unit, module);
}

// A code of -1 marks an empty module position.
bool IsModulePositionOccupied(int unitId, int module) {
    std::unique_ptr<NxIoUnit> unit = GetUnit(unitId);
    NxTypeMask mask;
    int code = -1;
    return unit && unit->GetModuleItem(module, mask, code) && code != -1;
}

// On an occupied position the module already there decides; on an empty one the point's own
// definition does, as the point would bring its module type along. Channels count from 0, so a
// definition with 4 channels accepts 0 to 3. Without a definition the answer is false.
bool IsChannelValidForModule(const std::string& pointName, int unitId, int module, int channel) {
    std::unique_ptr<NxIoUnit> unit = GetUnit(unitId);
    if (channel < 0 || !unit || !ModuleInRange(*unit, module))
        return false;
    NxTypeMask mask;
    int code = -1;
    unit->GetModuleItem(module, mask, code);
    const NxIoModuleDefinition* definition = nullptr;
    if (code != -1) {
        definition = ModuleDefinitionOf(mask, code);
    } else {
        std::unique_ptr<NxIoPoint> point = GetPoint(pointName);
        if (!point)
            return false;
        const NxTypeMask pointMask = point->GetTypeMask();
        NxDefinitionLists& lists = Definitions();
        const int id = point->GetDefinitionId();
        // The analog tests compare the whole mask, so an analog mask with a further bit set
        // matches neither and ends without a definition.
        if (pointMask == NxTypeMask(0, kAnalogInput, 0, 0, 0))
            definition = lists.m_AnalogInputs.FindById(id);
        else if (pointMask == NxTypeMask(0, kAnalogOutput, 0, 0, 0))
            definition = lists.m_AnalogOutputs.FindById(id);
        else if (pointMask.GetWord(0) & kDigitalInputs)
            definition = lists.m_DigitalInputs.FindById(id);
        else if (pointMask.GetWord(0) & kDigitalOutputs)
            definition = lists.m_DigitalOutputs.FindById(id);
    }
    return definition && channel < definition->GetChannelCount();
}

// False means occupied, but also an unknown unit or an index out of range. Slots are numbered
// through the whole unit: with 4 channels per module, channel 3 of module 2 is slot 2 * 4 + 3 =
// 11.
bool IsChannelFree(int unitId, int module, int channel) {
    std::unique_ptr<NxIoUnit> unit = GetUnit(unitId);
    if (!unit || channel < 0 || module < 0)
        return false;
    const int perModule = unit->GetChannelsPerModule();
    if (channel >= perModule || module >= unit->GetNumModules())
        return false;
    NxTypeMask mask;
    int id = -1;
    return unit->GetChannelItem(module * perModule + channel, mask, id) && id == -1;
}

// A move inside one unit passes without a search. A missing source unit passes as well, because
// CheckModuleMove reports that as 1; PointFreeOfPidLoops, in contrast, answers false for a point
// it cannot find. With 4 channels per module, module 1 covers slots 4 to 7.
bool ModulePointsFreeOfPidLoops(int sourceId, int module, int destinationId) {
    if (sourceId == destinationId)
        return true;
    std::unique_ptr<NxIoUnit> unit = GetUnit(sourceId);
    if (!unit)
        return true;
    const int perModule = unit->GetChannelsPerModule();
    for (int position = module * perModule; position < (module + 1) * perModule; ++position) {
        NxTypeMask mask;
        int id = -1;
        if (unit->GetChannelItem(position, mask, id) && id != -1 && UsedByPidLoop(id, mask))
            return false;
    }
    return true;
}

bool PointFreeOfPidLoops(int sourceId, const std::string& pointName, int destinationId) {
    if (sourceId == destinationId)
        return true;
    std::unique_ptr<NxIoPoint> point = GetPoint(pointName);
    return point && !UsedByPidLoop(point->GetId(), point->GetTypeMask());
}

// Answers 0 when the module may move, 1 or 2 when the source or destination unit is missing, 3 or
// 4 when the source or destination module index is out of range, and 5 when the unit kinds do not
// fit.
int CheckModuleMove(int sourceId, int sourceModule, int destinationId, int destinationModule) {
    std::unique_ptr<NxIoUnit> source = GetUnit(sourceId);
    if (!source)
        return 1;
    std::unique_ptr<NxIoUnit> destination = GetUnit(destinationId);
    if (!destination)
        return 2;
    if (!ModuleInRange(*source, sourceModule))
        return 3;
    if (!ModuleInRange(*destination, destinationModule))
        return 4;
    const int perModule = source->GetChannelsPerModule();
    for (int position = sourceModule * perModule; position < (sourceModule + 1) * perModule; ++position) {
        NxTypeMask mask;
        int id = -1;
        if (!source->GetChannelItem(position, mask, id) || id == -1 || !mask.IsNonEmpty())
            continue;
        // The first point found decides for the whole module; the later ones are not looked at.
        return GetUnitKindsForPoint(*source, id, mask).Intersects(destination->GetTypeMask()) ? 0 : 5;
    }
    // A module without points has no unit kinds.
    return 5;
}

// Answers 0 when the point may move; 1 to 3 for a missing source, destination or point, 4 and 5
// for a module or channel out of range, 6 for unit kinds that do not fit, and 7 or 8 for a
// quadrature point. Other points are not tested for an occupied slot here; IsChannelFree answers
// that.
int CheckPointMove(int sourceId, const std::string& pointName, int destinationId, int module, int channel) {
    std::unique_ptr<NxIoUnit> source = GetUnit(sourceId);
    if (!source)
        return 1;
    std::unique_ptr<NxIoUnit> destination = GetUnit(destinationId);
    if (!destination)
        return 2;
    std::unique_ptr<NxIoPoint> point = GetPoint(pointName);
    if (!point)
        return 3;
    if (!ModuleInRange(*destination, module))
        return 4;
    if (channel < 0 || channel >= destination->GetNumPts())
        return 5;
    if (!GetUnitKindsForPoint(*source, point->GetId(), point->GetTypeMask())
             .Intersects(destination->GetTypeMask()))
        return 6;
    if (IsQuadrature(*point)) {
        // A quadrature point takes two neighbouring slots and must start on an even one. With 4
        // channels per module, channel 1 of module 2 is slot 9 and gives 7, while channel 2 is
        // slot 10 and needs 10 and 11. Slots held by the point itself do not count as taken.
        const int position = channel + module * destination->GetChannelsPerModule();
        if (position % 2 != 0)
            return 7;
        for (int used : {position, position + 1}) {
            NxTypeMask mask;
            int id = -1;
            if (destination->GetChannelItem(used, mask, id) && id != -1 && id != point->GetId())
                return 8;
        }
    }
    return 0;
}

// Answers 1 when the move is committed, else 0. Within one unit, source and destination are the
// same object, so that both edits land in it, and other stays null to tell the commit that there
// is no second unit.
int MoveModule(int sourceId, int sourceModule, int destinationId, int destinationModule) {
    std::unique_ptr<NxIoUnit> source = GetUnit(sourceId);
    std::unique_ptr<NxIoUnit> other = sourceId == destinationId ? nullptr : GetUnit(destinationId);
    NxIoUnit* destination = sourceId == destinationId ? source.get() : other.get();
    if (!source || !destination || !ModuleInRange(*source, sourceModule) ||
        !ModuleInRange(*destination, destinationModule))
        return 0;
    // Copied before the first change, since the commit needs the earlier state.
    const NxIoUnit sourceBefore(*source);
    CStrategyDoc* strategy = NxGetApp()->GetStrategyDoc();

    NxTypeMask moduleMask;
    int moduleCode = -1;
    source->GetModuleItem(sourceModule, moduleMask, moduleCode);
    destination->SetModuleSlot(destinationModule, moduleMask, moduleCode);

    const int sourcePerModule = source->GetChannelsPerModule();
    const int destinationPerModule = destination->GetChannelsPerModule();
    std::vector<NxMovedPoint> points;
    for (int position = sourceModule * sourcePerModule; position < (sourceModule + 1) * sourcePerModule;
         ++position) {
        NxTypeMask mask;
        int id = -1;
        if (!source->GetChannelItem(position, mask, id) || id == -1)
            continue;
        NxMovedPoint point;
        point.original = GetPointById(id, mask);
        if (!point.original)
            return 0;
        // The original stays unchanged beside its altered clone, because the commit is given both.
        point.moved.reset(static_cast<NxIoPoint*>(point.original->Clone().release()));
        source->DetachPoint(mask, position, point.original->GetDefinitionId());
        // Keeps the point's offset in the module while the two units may differ in size: slot 6 in
        // module 1 of 4 channels has offset 2, and in module 3 of 8 channels becomes 3 * 8 + 2 =
        // 26.
        point.moved->SetChannel(destinationModule * destinationPerModule +
                                (position - sourceModule * sourcePerModule));
        point.moved->SetOwningUnitId(destinationId);
        points.push_back(std::move(point));
    }
    for (NxMovedPoint& point : points)
        destination->AttachPoint(point.moved->GetTypeMask(), point.moved->GetId(), point.moved->GetChannel(),
                                 point.moved->GetDefinitionId());
    source->SetModuleSlot(sourceModule, NxTypeMask(), -1);

    if (!CommitPointMoves(points, *source, other.get(), sourceBefore, strategy))
        return 0;
    MarkChanged(strategy);
    return 1;
}

// Returns 1 when the move is committed, else 0. A text in warning comes only with 1: it says that
// the point moved but took over the destination module's type. It is emptied at the start and
// again when the commit fails.
int MovePoint(int sourceId, const std::string& pointName, int destinationId, int module, int channel,
              std::string& warning) {
    warning.clear();
    std::unique_ptr<NxIoUnit> source = GetUnit(sourceId);
    std::unique_ptr<NxIoUnit> other = sourceId == destinationId ? nullptr : GetUnit(destinationId);
    NxIoUnit* destination = sourceId == destinationId ? source.get() : other.get();
    std::unique_ptr<NxIoPoint> original = GetPoint(pointName);
    if (!source || !destination || !original || !ModuleInRange(*destination, module) || channel < 0 ||
        channel >= destination->GetNumPts())
        return 0;
    // The unit named as the source must be the one that holds the point: no other slot is cleared.
    if (original->GetOwningUnitId() != sourceId)
        return 0;
    const NxIoUnit sourceBefore(*source);
    CStrategyDoc* strategy = NxGetApp()->GetStrategyDoc();
    const int position = channel + module * destination->GetChannelsPerModule();

    NxMovedPoint point;
    point.original = std::move(original);
    point.moved.reset(static_cast<NxIoPoint*>(point.original->Clone().release()));
    NxIoPoint& moved = *point.moved;
    const NxTypeMask mask = moved.GetTypeMask();

    const bool analog = (mask.GetWord(1) & (kAnalogInput | kAnalogOutput)) != 0;
    if (analog) {
        NxTypeMask destinationMask;
        int destinationCode = -1;
        destination->GetModuleItem(destination->GetModuleOfChannel(position), destinationMask,
                                   destinationCode);
        NxTypeMask sourceMask;
        int sourceCode = -1;
        source->GetModuleItem(source->GetModuleOfChannel(moved.GetChannel()), sourceMask, sourceCode);
        // An empty destination position, or one with the same module code, lets the point keep its
        // definition. Otherwise a definition is sought that has the destination's module number
        // together with the point's present code word and range, so that its readings keep their
        // meaning.
        if (destinationCode != -1 && destinationCode != sourceCode) {
            const auto* target =
                dynamic_cast<const NxAnalogModuleDefinition*>(destination->GetChannelDefinition(position));
            NxAnalogModuleDefinitionList& list = (mask.GetWord(1) & kAnalogInput)
                                                     ? Definitions().m_AnalogInputs
                                                     : Definitions().m_AnalogOutputs;
            const NxAnalogModuleDefinition* present = list.FindById(moved.GetDefinitionId());
            // The destination module's own type is needed to choose the new one.
            if (!target || !present)
                return 0;
            const NxAnalogModuleDefinition* chosen = nullptr;
            for (size_t index = 0; index < list.GetCount() && !chosen; ++index) {
                const NxAnalogModuleDefinition* candidate = list.GetAt(index);
                if (candidate->GetModuleNumber() == target->GetModuleNumber() &&
                    candidate->GetCodeWord() == present->GetCodeWord() &&
                    candidate->GetRangeLow() == present->GetRangeLow() &&
                    candidate->GetRangeHigh() == present->GetRangeHigh())
                    chosen = candidate;
            }
            if (chosen) {
                moved.SetDefinitionId(chosen->GetId());
            } else {
                warning =
                    NxFormat("Warning! - The destination module does not allow that point type. \"%s\" was "
                             "still moved, but its point type and scaling will be the defaults for the "
                             "destination module.",
                             pointName.c_str());
                moved.SetDefinitionId(target->GetId());
                if (auto* scaled = dynamic_cast<NxAnalogPoint*>(&moved)) {
                    // The old scaling belongs to the old type, so both ends of the new range are
                    // mapped to themselves: a range of 4 to 20 gives the readings 4, 4, 20, 20.
                    scaled->SetScaled(0);
                    scaled->SetReadings(target->GetRangeLow(), target->GetRangeLow(), target->GetRangeHigh(),
                                        target->GetRangeHigh());
                    scaled->SetUnits(target->GetUnits());
                }
            }
        }
    }
    // Uses the original's channel and definition, because the clone's definition may have been
    // replaced above. Detaching comes before attaching, or a move to the same slot would clear the
    // slot just filled.
    source->DetachPoint(mask, point.original->GetChannel(), point.original->GetDefinitionId());
    moved.SetChannel(position);
    moved.SetOwningUnitId(destinationId);
    destination->AttachPoint(mask, moved.GetId(), position, moved.GetDefinitionId());

    std::vector<NxMovedPoint> points;
    points.push_back(std::move(point));
    if (!CommitPointMoves(points, *source, other.get(), sourceBefore, strategy)) {
        warning.clear();
        return 0;
    }
    MarkChanged(strategy);
    return 1;
}

} // namespace NxBatchIoMoves
