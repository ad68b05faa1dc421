/*
 * Turns the module and channel slots of an I/O unit into a two-level item model. BuildTree asks
 * MakeModuleNode for a row per position, and AddChannelNodes then hangs the channel rows made by
 * MakeChannelNode and FillChannelColumns under it. The finished nodes live in m_Modules, and data
 * only reads them, so a change to the unit shows up after BuildTree or one of the refresh methods
 * has run. SetUnit has to come before either. An index finds its node through its internal id,
 * which is 0 for a module row and the parent's row plus one for a channel row.
 */
#include "ui/iounits/NxModPtTreeModel.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "io/NxAnalogPoint.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "io/NxIoUnitKinds.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "ui/iounits/NxModPtPictures.h"
#include "ui/iounits/NxModPtSlotKinds.h"

#include <QApplication>
#include <QPalette>

namespace words = NxTypeMaskWords;

namespace {

using namespace NxModPtSlotKinds;

QString Qs(const std::string& text) {
    return NxCodePage::ToQString(text);
}

QString Str(int id) {
    return Qs(NxStrings::Get(id));
}

// Pads the position to two digits, so position 3 gives "[03] ".
QString Prefix(int position) {
    return Qs(NxFormat("[%02d] ", position));
}

// The part of a definition name before its first ':' (nothing when it has none), and after it
// (the whole name when it has none).
std::string Before(const std::string& name) {
    // A name such as "A:B" is split between the two levels: the module row shows "A" and the
    // channel row's third column shows "B" through After. With no colon the module row is left
    // with just its position prefix.
    const size_t colon = name.find(':');
    return colon == std::string::npos ? std::string() : name.substr(0, colon);
}
std::string After(const std::string& name) {
    const size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

bool InRange(int id, int low, int high) {
    return id >= low && id <= high;
}

// The feature text of a digital point by its own mask's word 0.
QString FeatureText(uint32_t w0) {
    struct Feature {
        uint32_t bits;
        int stringId;
        const char* text;
    };
    // Searched from the top, and the first entry that shares a bit with the mask wins, so the
    // order decides the text of a mask with several feature bits. A null text means the string id
    // is used.
    static const Feature kFeatures[] = {
        {words::kCounter, 258, nullptr},
        {words::kQuadratureCounter, 259, nullptr},
        {words::kHighSpeedCounter, 0, "Index on Rising Edge"},
        {words::kHighSpeedQuadratureCounter, 0, "Index on Falling Edge"},
        {words::kOnPulseMeasurement, 260, nullptr},
        {words::kOffPulseMeasurement, 261, nullptr},
        {words::kFrequencyMeasurement, 262, nullptr},
        {words::kPeriodMeasurement, 263, nullptr},
        {words::kTimeProportionalOutput, 266, nullptr},
        {words::kOnTimeTotalizer | words::kOnTimeTotalizerOutput, 264, nullptr},
        {words::kOffTimeTotalizer | words::kOffTimeTotalizerOutput, 265, nullptr},
    };
    for (const Feature& feature : kFeatures)
        if (w0 & feature.bits)
            return feature.text ? QString(feature.text) : Str(feature.stringId);
    // A point with none of the feature bits gets this general text instead of an empty cell.
    return Str(267);
}

// The kind text of a module row's column 1.
int ModuleKindTextId(const NxTypeMask& mask, bool newerFamily) {
    // This has to come before KindOf, which returns a single kind and tests the digital ones
    // first: a module with both digital and analog bits would otherwise be shown as plain digital.
    if (newerFamily && (mask.GetWord(0) & words::kDigitalInputsOrOutputs) &&
        (mask.GetWord(1) & words::kAnalogInputOrOutput))
        return 499;
    switch (KindOf(mask)) {
    case Kind::DigitalInput:
        return 462;
    case Kind::DigitalOutput:
        return 463;
    case Kind::AnalogInput:
        return 464;
    case Kind::AnalogOutput:
        return 465;
    case Kind::Serial:
        return 432;
    case Kind::None:
        break;
    }
    // Zero is not a string id here; MakeModuleNode leaves the second column empty for it.
    return 0;
}

} // namespace

NxModPtTreeModel::NxModPtTreeModel(QObject* parent) : QAbstractItemModel(parent) {
    // The icons are kept in strip order, so a node's picture number indexes m_Pictures directly.
    const QImage strip = NxModPtPictures::Strip();
    for (int i = 0; i < NxModPtPictures::kCount; ++i)
        m_Pictures.emplace_back(QPixmap::fromImage(NxModPtPictures::Picture(strip, i)));
}

NxModPtTreeModel::~NxModPtTreeModel() = default;

bool NxModPtTreeModel::IsNewerFamily() const {
    return m_pUnit && NxIoUnitKinds::IsNewerOrRemote(m_pUnit->GetTypeMask());
}

std::unique_ptr<NxLumenItem> NxModPtTreeModel::FindSlotItem(const NxTypeMask& mask, int id) {
    if (!mask.IsNonEmpty())
        return nullptr;
    NxTypeMask kinds;
    // The digital test compares the whole of word 0 as a number and passes that word on unchanged.
    // Analog slots are looked up with both the input and output bits, whichever of the two the
    // slot has.
    if (mask.GetWord(0) >= words::kPlainDigitalOutput)
        kinds = NxTypeMask(mask.GetWord(0), 0, 0, 0, 0);
    else if (mask.GetWord(1) & words::kAnalogInputOrOutput)
        kinds = NxTypeMask(0, words::kAnalogInputOrOutput, 0, 0, 0);
    else if (mask.GetWord(1) & words::kSerialChannel)
        kinds = NxTypeMask(0, words::kSerialChannel, 0, 0, 0);
    else
        return nullptr;
    return NxIoAccess::FindStrategyItem(id, kinds);
}

// ---- Building ----

void NxModPtTreeModel::BuildTree() {
    // The whole node list is replaced, so the views must be told to drop their indexes first.
    // Without a unit the reset leaves an empty tree.
    beginResetModel();
    m_Modules.clear();
    if (m_pUnit) {
        for (int p = 0; p < m_pUnit->GetNumModules(); ++p) {
            Node node;
            int channelCount = 0;
            // A skipped position gets no row at all, so row numbers can fall behind positions.
            // Code that starts from a position has to go through FindModuleNode.
            if (!MakeModuleNode(p, /*refresh=*/false, node, channelCount))
                continue;
            AddChannelNodes(p, channelCount, node);
            m_Modules.push_back(std::move(node));
        }
    }
    endResetModel();
}

void NxModPtTreeModel::AddChannelNodes(int position, int channelCount, Node& module) const {
    // Channels are numbered across the whole unit: with 4 channels per module, the module at
    // position 3 starts at channel 12.
    const int first = position * m_pUnit->GetChannelsPerModule();
    // The power module gets one child whatever its channel count. It is made from the first
    // channel, then its text is replaced and its grey state removed, so that it does not look
    // unused. When empty channels are hidden and the first one is empty, there is no child.
    if (module.record.m_nId == kPowerModuleId) {
        Node child;
        if (!MakeChannelNode(first, m_bShowEmptyChannels, child))
            return;
        child.grey = false;
        child.texts[0] = PowerModuleChildText(position);
        module.children.push_back(std::move(child));
        return;
    }
    for (int c = first; c < first + channelCount; ++c) {
        // The test is on the unit-wide channel number. With first 8 and a count of 4, channel 8 is
        // listed, 9 moves on to 10, and 11 moves on to 12, which is past the module.
        if (module.record.m_nId == kEvenChannelModuleId && (c % 2))
            ++c;
        // The extra step above can leave the module's range after the loop condition was checked;
        // without this test the next module's first channel would be listed here.
        if (c >= first + channelCount)
            break;
        Node child;
        if (MakeChannelNode(c, m_bShowEmptyChannels, child))
            module.children.push_back(std::move(child));
    }
}

QString NxModPtTreeModel::PowerModuleChildText(int position) const {
    const NxIoSlot* slot =
        m_pUnit ? m_pUnit->GetChannelSlot(position * m_pUnit->GetChannelsPerModule() + 1) : nullptr;
    if (slot && !slot->IsEmpty()) {
        auto item =
            NxIoAccess::FindStrategyItem(slot->m_nId, NxTypeMask(0, words::kAnalogInputOrOutput, 0, 0, 0));
        // A description of a single space counts as no description, like an empty one.
        if (item && !item->GetDescription().empty() && item->GetDescription() != " ")
            return Qs(item->GetDescription());
    }
    return kConfigureText;
}

void NxModPtTreeModel::MakeEmptyModuleNode(int position, bool partnerTest, Node& node) const {
    const QString partner = partnerTest ? PartnerPositionText(position) : QString();
    // The id tells the two cases apart later: -1 for a free position, -2 for one held by a
    // partner. RefreshModuleNode relies on both values to leave out the channels.
    node.record = {1, partner.isEmpty() ? -1 : -2, position, NxTypeMask()};
    node.texts = {};
    node.texts[0] = Prefix(position) + (partner.isEmpty() ? Str(284) : partner);
    node.picture = IsNewerFamily() ? 24 : 6;
    node.grey = true;
    node.children.clear();
}

// Returns false, leaving the node untouched, when an older-family id lies outside the number
// ranges accepted for its kind. An empty slot, a mask of no kind and a newer-family module without
// a definition still return true, with the row of an empty position.
bool NxModPtTreeModel::MakeModuleNode(int position, bool refresh, Node& node, int& channelCount) const {
    // Set before the early returns, so that an empty position never lists channels.
    channelCount = 0;
    const NxIoSlot* slot = m_pUnit->GetModuleSlot(position);
    if (!slot || slot->IsEmpty()) {
        MakeEmptyModuleNode(position, !refresh, node);
        return true;
    }
    const NxTypeMask& mask = slot->m_Mask;
    const int id = slot->m_nId;
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    const bool newer = IsNewerFamily();
    QString text;
    int picture = -1;
    if (newer) {
        const NxTLMModuleDefinition* module = lists ? lists->m_TLMModules.FindByModuleId(id) : nullptr;
        // A newer-family module is described by its definition alone, so without one the position
        // is shown as empty and the slot's id does not reach the record. The older family shows an
        // "Unknown" text instead.
        if (!module) {
            MakeEmptyModuleNode(position, !refresh, node);
            return true;
        }
        text = Prefix(position) + Qs(module->GetProductNumber());
        picture = 25;
        channelCount = module->GetNumberOfChannels();
    } else {
        const Kind kind = KindOf(mask);
        const NxIoModuleDefinition* definition = lists ? FindModuleDefinition(*lists, kind, id) : nullptr;
        // The digital modules of the mixed racks (1200 to 1299) are all DC modules.
        const bool dc = InRange(id, 600, 699) || InRange(id, 1200, 1299), ac = InRange(id, 700, 799);
        switch (kind) {
        case Kind::DigitalInput:
        case Kind::DigitalOutput: {
            const bool input = kind == Kind::DigitalInput;
            if (!dc && !ac)
                return false;
            text = definition ? Qs(definition->GetName())
                              : QString(input ? "Unknown Digital Input " : "Unknown Digital Output ") +
                                    (dc ? "DC" : "AC");
            // Pictures 0 to 3 are DC input, AC input, DC output and AC output. An output with id
            // 720 is AC, which gives 2 + 1 = 3.
            picture = (input ? 0 : 2) + (dc ? 0 : 1);
            break;
        }
        case Kind::AnalogInput:
            if (!InRange(id, 1000, 1099) && !InRange(id, 2000, 2999))
                return false;
            text = definition ? Qs(Before(definition->GetName())) : QString("Unknown Analog Input");
            picture = 4;
            break;
        case Kind::AnalogOutput:
            if (!InRange(id, 1100, 1199))
                return false;
            text = definition ? Qs(Before(definition->GetName())) : QString("Unknown Analog Output");
            picture = 5;
            break;
        case Kind::Serial:
            text = definition ? Qs(Before(definition->GetName()))
                              : QString(refresh ? "Unknown Serial Module" : "Unknown Serial Channel");
            // A refreshed serial module takes picture 23 whatever its id; when the tree is built,
            // only ids below 10 do.
            picture = refresh || id < 10 ? 23 : 25;
            break;
        case Kind::None:
            MakeEmptyModuleNode(position, !refresh, node);
            return true;
        }
        text = Prefix(position) + text;
        // A module without a definition still lists channels, as many as the unit has per module.
        channelCount = definition ? definition->GetChannelCount() : m_pUnit->GetChannelsPerModule();
    }
    node.record = {1, id, position, mask};
    node.texts = {};
    node.texts[0] = text;
    if (const int kindText = ModuleKindTextId(mask, newer))
        node.texts[1] = Str(kindText);
    node.picture = picture;
    node.grey = false;
    node.children.clear();
    return true;
}

// Tries the item on the slot first and the empty row second. A filled slot whose item is not
// found, or has no definition id, falls through and is treated as an empty channel. False means no
// row, and the caller must not use the node then.
bool NxModPtTreeModel::MakeChannelNode(int channel, bool showEmpty, Node& node) const {
    const NxIoSlot* slot = m_pUnit->GetChannelSlot(channel);
    if (!slot)
        return false;
    const bool newer = IsNewerFamily();
    const NxLumenString label = m_pUnit->FormatChannelLabel(channel);
    node.texts = {};
    node.children.clear();
    if (!slot->IsEmpty()) {
        auto item = FindSlotItem(slot->m_Mask, slot->m_nId);
        const int definitionId = item ? DefinitionIdOf(*item) : -1;
        if (item && definitionId != -1) {
            const Kind kind = KindOf(slot->m_Mask);
            // Serial channels have rows in the newer family only. This returns at once, so such a
            // channel is not shown as empty either.
            if (kind == Kind::None || (kind == Kind::Serial && !newer))
                return false;
            node.texts[0] = Qs(label) + "  " + Qs(item->GetName());
            node.picture = ChannelPicture(kind, /*empty=*/false);
            node.grey = false;
            // The record holds the definition id, not the item's own id from the slot. It must be
            // filled before FillChannelColumns, which reads the position from it to find the
            // module.
            node.record = {0, definitionId, channel, slot->m_Mask};
            FillChannelColumns(*item, slot->m_Mask, node);
            return true;
        }
    }
    if (!showEmpty)
        return false;
    // An empty channel has no kind of its own, so its picture comes from the module it belongs to.
    // Under an empty module there is nothing to show.
    const NxIoSlot* module = m_pUnit->GetModuleSlot(m_pUnit->GetModuleOfChannel(channel));
    if (!module || module->IsEmpty())
        return false;
    const Kind kind = KindOf(module->m_Mask);
    if (kind == Kind::None || (kind == Kind::Serial && !newer))
        return false;
    node.texts[0] = Qs(label) + "  " + Str(284);
    node.picture = ChannelPicture(kind, /*empty=*/true);
    node.grey = true;
    node.record = {0, -1, channel, NxTypeMask()};
    return true;
}

void NxModPtTreeModel::FillChannelColumns(const NxLumenItem& item, const NxTypeMask& slotMask,
                                          Node& node) const {
    NxDefinitionLists* lists = NxIoAccess::Definitions();
    const bool newer = IsNewerFamily();
    const int definitionId = DefinitionIdOf(item);
    // Looked up only where a branch needs it; null when there are no definition lists or the type
    // is unknown, which leaves the column empty.
    const auto channelType = [&]() -> const NxTLMChannelDefinition* {
        return lists ? lists->m_TLMChannels.FindByTypeId(definitionId) : nullptr;
    };
    const bool digital = slotMask.GetWord(0) & words::kDigitalInputsOrOutputs;
    const bool analog = slotMask.GetWord(1) & words::kAnalogInputOrOutput;
    const bool serial = slotMask.GetWord(1) & words::kSerialChannel;
    if (digital) {
        // The feature comes from the point's own mask, while the choice between digital, analog
        // and serial above uses the slot's mask.
        const QString feature = FeatureText(item.GetTypeMask().GetWord(0));
        if (!newer) {
            node.texts[2] = feature;
        } else if (lists) {
            int typeId = definitionId;
            const NxIoSlot* module =
                m_pUnit->GetModuleSlot(m_pUnit->GetModuleOfChannel(node.record.m_nPosition));
            const NxTLMModuleDefinition* definition =
                module ? lists->m_TLMModules.FindByModuleId(module->m_nId) : nullptr;
            // A point of the type listed first for the module is shown under the module's enhanced
            // digital type, so the name in the column can differ from the definition id in the
            // record.
            if (definition && typeId == FirstChannelTypeId(*definition))
                typeId = definition->GetEnhancedDigitalChannelTypeId();
            if (const NxTLMChannelDefinition* type = lists->m_TLMChannels.FindByTypeId(typeId))
                node.texts[2] = Qs(type->GetName()) + " / " + feature;
        }
    } else if (analog || serial) {
        if (newer) {
            if (const NxTLMChannelDefinition* type = channelType())
                node.texts[2] = Qs(type->GetName());
        } else if (lists) {
            // The direction is taken from the item's mask, because it decides which definition
            // list the id is searched in.
            const Kind kind =
                analog ? ((item.GetTypeMask().GetWord(1) & words::kAnalogInput) ? Kind::AnalogInput
                                                                                : Kind::AnalogOutput)
                       : Kind::Serial;
            if (const NxIoModuleDefinition* definition = FindModuleDefinition(*lists, kind, definitionId))
                node.texts[2] = Qs(After(definition->GetName()));
        }
    }
    if (analog) {
        const auto* point = dynamic_cast<const NxAnalogPoint*>(&item);
        QString units = point ? Qs(point->GetUnits()) : QString();
        bool temperature = false;
        if (newer) {
            const NxTLMChannelDefinition* type = channelType();
            temperature = type && type->IsTemperature();
        } else if (lists && (item.GetTypeMask().GetWord(1) & words::kAnalogInput)) {
            const auto* definition = dynamic_cast<const NxAnalogModuleDefinition*>(
                FindModuleDefinition(*lists, Kind::AnalogInput, definitionId));
            // In the older family a range number of 0 marks a temperature input. Outputs are not
            // looked up and so never count as temperature.
            temperature = definition && definition->GetNoRange() == 0;
        }
        const NxTypeMask unitMask = m_pUnit->GetTypeMask();
        const bool followsUnit =
            unitMask.Intersects(NxTypeMask(0, 0, words::kAnalogUnits, 0, 0)) ||
            unitMask.Intersects(NxTypeMask(0, 0, words::kMixedUnits, 0, words::kAllUnitsHigh));
        // On these units the flag of the unit decides the temperature scale: a point stored with
        // "Degrees C" reads "Degrees F" while the flag is 1. Only the text in the row changes, not
        // the point, and other unit texts stay as they are.
        if (temperature && followsUnit) {
            const int fahrenheit = m_pUnit->GetExtraFlag();
            if (units == "Degrees C" && fahrenheit == 1)
                units = "Degrees F";
            else if (units == "Degrees F" && fahrenheit == 0)
                units = "Degrees C";
        }
        node.texts[3] = units;
    }
    // Serial channels are not points, so their enabled and public access columns stay empty.
    if (!serial) {
        const auto* point = dynamic_cast<const NxIoPoint*>(&item);
        node.texts[4] = Str(point && point->IsEnabled() ? 273 : 274);
        if (point && point->GetPublicAccess() == 1)
            node.texts[5] = Str(273);
    }
    node.texts[6] = QString::number(item.GetReferenceCount());
    node.texts[7] = Qs(item.GetDescription());
}

QString NxModPtTreeModel::PartnerPositionText(int position) const {
    const NxTypeMask mask = m_pUnit->GetTypeMask();
    const uint16_t address = m_pUnit->GetAddress();
    // Clears the two low bits to get the first address of the group of four: 8, 9, 10 and 11 all
    // give 8.
    const uint16_t base = address & ~0x3u;
    int partnerAddress = -1, partnerPosition = position, textId = 0;
    // The two branches mirror each other. A digital unit at 9 looks for its position 2 at address
    // 10, position 2 + 4 = 6; an analog unit at 10 looks for its position 6 at address 8 + 1 = 9,
    // position 6 - 4 = 2.
    if (mask.GetWord(2) & words::kDigitalFourAddressUnit) {
        partnerAddress = base | 2;
        partnerPosition = (address & 0x3) ? position + 4 : position;
        textId = 2647;
    } else if (mask.GetWord(2) & words::kAnalogFourAddressUnit) {
        // The last address of the group has no partner.
        if (address == base + 3)
            return {};
        partnerAddress = position <= 3 ? base : base + 1;
        partnerPosition = position <= 3 ? position : position - 4;
        textId = 2648;
    } else {
        return {};
    }
    NxDataDude* database = NxIoAccess::Database();
    if (!database)
        return {};
    std::unique_ptr<NxLumenItem> item;
    for (int found = database->GetFirstItem(item, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, 0);
         found && item;
         found = database->GetNextItem(item, NxIoUnitKinds::AllUnits(), NxScopeStrategy, -1, 0)) {
        const auto* partner = dynamic_cast<const NxIoUnit*>(item.get());
        // Addresses repeat between controller ports, so both must match.
        if (!partner || partner->GetControllerPort() != m_pUnit->GetControllerPort() ||
            partner->GetAddress() != partnerAddress)
            continue;
        const NxIoSlot* slot = partner->GetModuleSlot(partnerPosition);
        if (slot && !slot->IsEmpty())
            return Qs(NxFormat(NxStrings::Get(textId).c_str(), partner->GetName().c_str()));
        // The first unit at the partner address settles the answer; when its slot is empty the
        // search does not go on.
        return {};
    }
    return {};
}

// ---- Refreshing ----

void NxModPtTreeModel::RefreshModuleNode(int position) {
    const QModelIndex index = FindModuleNode(position);
    Node* node = NodeOf(index);
    if (!node || !m_pUnit)
        return;
    // The new row is built aside before any view is told, so a failure leaves the old row and its
    // children as they were.
    Node fresh;
    int channelCount = 0;
    if (!MakeModuleNode(position, /*refresh=*/true, fresh, channelCount))
        return;
    // Only -1 and -2 mean an unused position. Real ids can be negative too: kMixedModuleId,
    // 0xF000002B, is -268435413 as an int, so a plain test for below zero would lose its channels.
    if (fresh.record.m_nId >= 0 || fresh.record.m_nId < -2)
        AddChannelNodes(position, channelCount, fresh);
    if (!node->children.empty()) {
        beginRemoveRows(index, 0, static_cast<int>(node->children.size()) - 1);
        node->children.clear();
        endRemoveRows();
    }
    // The children are held back while the row itself is replaced. Assigning them along with it
    // would add rows that the views were not told about; they go in below, between the insert
    // calls.
    std::vector<Node> children = std::move(fresh.children);
    fresh.children.clear();
    *node = std::move(fresh);
    RowChanged(index);
    // An empty list would announce the rows 0 to -1, which is not a valid range.
    if (!children.empty()) {
        beginInsertRows(index, 0, static_cast<int>(children.size()) - 1);
        node->children = std::move(children);
        endInsertRows();
    }
}

void NxModPtTreeModel::RefreshChannelNode(int channel) {
    const QModelIndex index = FindChannelNode(channel);
    Node* node = NodeOf(index);
    if (!node || !m_pUnit)
        return;
    Node fresh;
    fresh.record = node->record;
    if (MakeChannelNode(channel, /*showEmpty=*/true, fresh)) {
        // MakeChannelNode has written an empty record by now, so the one already set on the row is
        // put back over it. The text, picture and grey state still change.
        if (fresh.record.m_nId == -1)
            fresh.record = node->record;
        *node = std::move(fresh);
    }
    RowChanged(index);
}

void NxModPtTreeModel::RefreshAllModules() {
    // A refresh rewrites the nodes in place and never resizes m_Modules, so the loop stays valid.
    // Positions that got no row in BuildTree do not gain one here.
    for (const Node& module : m_Modules)
        RefreshModuleNode(module.record.m_nPosition);
}

// ---- Rows ----

QModelIndex NxModPtTreeModel::FindModuleNode(int position) const {
    for (size_t i = 0; i < m_Modules.size(); ++i)
        if (m_Modules[i].record.m_bModule && m_Modules[i].record.m_nPosition == position)
            return index(static_cast<int>(i), 0);
    return {};
}

QModelIndex NxModPtTreeModel::FindChannelNode(int channel) const {
    for (size_t i = 0; i < m_Modules.size(); ++i) {
        const std::vector<Node>& children = m_Modules[i].children;
        for (size_t j = 0; j < children.size(); ++j)
            if (!children[j].record.m_bModule && children[j].record.m_nPosition == channel)
                return index(static_cast<int>(j), 0, index(static_cast<int>(i), 0));
    }
    return {};
}

const NxModPtNodeData* NxModPtTreeModel::GetRecord(const QModelIndex& index) const {
    // The pointer leads into the node itself: it follows later refreshes of a module row, but must
    // not be kept across BuildTree, nor for a channel across a refresh of its module.
    const Node* node = NodeOf(index);
    return node ? &node->record : nullptr;
}

void NxModPtTreeModel::SetRecord(const QModelIndex& index, const NxModPtNodeData& record) {
    // No change signal is needed, since data shows nothing from the record.
    if (Node* node = NodeOf(index))
        node->record = record;
}

QString NxModPtTreeModel::GetText(const QModelIndex& index) const {
    const Node* node = NodeOf(index);
    return node ? node->texts[0] : QString();
}

void NxModPtTreeModel::SetText(const QModelIndex& index, const QString& text) {
    if (Node* node = NodeOf(index)) {
        node->texts[0] = text;
        RowChanged(index);
    }
}

int NxModPtTreeModel::GetPicture(const QModelIndex& index) const {
    const Node* node = NodeOf(index);
    return node ? node->picture : -1;
}

bool NxModPtTreeModel::IsGrey(const QModelIndex& index) const {
    const Node* node = NodeOf(index);
    return node && node->grey;
}

NxModPtTreeModel::Node* NxModPtTreeModel::NodeOf(const QModelIndex& index) {
    // Both overloads share one lookup; the cast only gives back the write access this non-const
    // object already has.
    return const_cast<Node*>(std::as_const(*this).NodeOf(index));
}

const NxModPtTreeModel::Node* NxModPtTreeModel::NodeOf(const QModelIndex& index) const {
    // An index of another model, such as a proxy, would be read with the wrong meaning of its
    // internal id.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    const quintptr parentRow = index.internalId();
    if (parentRow == 0)
        return index.row() < static_cast<int>(m_Modules.size()) ? &m_Modules[index.row()] : nullptr;
    if (parentRow > m_Modules.size())
        return nullptr;
    // Internal id 3 with row 1 is the second channel of the third module row. The bounds tests
    // turn an outdated index into null instead of reading past the lists.
    const std::vector<Node>& children = m_Modules[parentRow - 1].children;
    return index.row() < static_cast<int>(children.size()) ? &children[index.row()] : nullptr;
}

void NxModPtTreeModel::RowChanged(const QModelIndex& index) {
    // A refresh can change any column, so the signal covers the whole row.
    emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(kColumnCount - 1));
}

// ---- QAbstractItemModel ----

QModelIndex NxModPtTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= kColumnCount)
        return {};
    if (!parent.isValid())
        return row < static_cast<int>(m_Modules.size()) ? createIndex(row, column, quintptr(0))
                                                        : QModelIndex();
    // A parent with a nonzero internal id is a channel row, and those have no children.
    if (parent.internalId() != 0 || parent.row() >= static_cast<int>(m_Modules.size()))
        return {};
    if (row >= static_cast<int>(m_Modules[parent.row()].children.size()))
        return {};
    // The one is added because 0 already marks a module row; parent takes it off again.
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex NxModPtTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr(0));
}

int NxModPtTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return static_cast<int>(m_Modules.size());
    // Only the first column of a module row has children, which matches the column 0 index that
    // parent returns.
    if (parent.column() != 0 || parent.internalId() != 0)
        return 0;
    const Node* node = NodeOf(parent);
    return node ? static_cast<int>(node->children.size()) : 0;
}

int NxModPtTreeModel::columnCount(const QModelIndex&) const {
    return kColumnCount;
}

QVariant NxModPtTreeModel::data(const QModelIndex& index, int role) const {
    const Node* node = NodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return node->texts[index.column()];
    case Qt::DecorationRole:
        if (index.column() == 0 && node->picture >= 0 && node->picture < static_cast<int>(m_Pictures.size()))
            return m_Pictures[node->picture];
        return {};
    case Qt::ForegroundRole:
        // Takes the disabled text colour of the current palette, so grey rows follow the
        // application's colours.
        if (node->grey)
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    default:
        return {};
    }
}

QStringList NxModPtTreeModel::ModuleKindTexts() {
    QStringList texts;
    // Must list the ids that ModuleKindTextId can return; a new kind text has to be added in both
    // places.
    for (const int id : {462, 463, 464, 465, 432, 499})
        texts << Str(id);
    return texts;
}

QVariant NxModPtTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount)
        return {};
    static const int kHeaders[kColumnCount] = {411, 139, 429, 257, 289, 0, 137, 181};
    // The sixth column has no string id, and its 0 selects the fixed text.
    return kHeaders[section] ? Str(kHeaders[section]) : QString("Public Access");
}

Qt::ItemFlags NxModPtTreeModel::flags(const QModelIndex& index) const {
    // Grey rows stay enabled and selectable too, so an empty position or channel can still be
    // picked.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
