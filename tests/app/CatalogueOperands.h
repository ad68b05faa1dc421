#pragma once
// Operands for any command of the catalogue, made in an open strategy: a literal where the
// operand takes one (numbers before strings), else a new strategy item of the operand's first
// kind, named uniquely. A chart operand names the chart that holds the instruction; a pointer
// operand gets a pointer to integer 32 variables. Points, PID loops and event/reactions sit on
// two racks made for them, one item of each kind shared by every operand of that kind.

#include "core/NxNumericLiteral.h"
#include "core/NxOwnedAs.h"
#include "core/NxStringLiteralValue.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxInstructionDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "instructions/NxInstruction.h"
#include "io/NxAnalogPoint.h"
#include "io/NxDigitalPoint.h"
#include "io/NxIoAccess.h"
#include "io/NxIoUnit.h"
#include "items/NxItemAccess.h"
#include "items/events/NxEventReaction.h"
#include "items/events/NxEventReactionGroup.h"
#include "items/NxPointerVariable.h"
#include "items/pid/NxPidLoop.h"
#include "strategy/CStrategyDoc.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

class CatalogueOperands {
public:
    // The definitions supply the modules of the points.
    CatalogueOperands(NxDataDude& db, CStrategyDoc& strategy, NxDefinitionLists& definitions)
        : m_db(db), m_strategy(strategy), m_definitions(definitions) {}

    // Gives the instruction one operand per operand of its definition, in the chart chartId.
    // Empty on success, else what could not be made.
    std::string Fill(NxInstruction& instruction, const NxInstructionDefinition& definition, int chartId) {
        const auto& descriptions = definition.GetOperands();
        for (size_t i = 0; i < descriptions.GetCount(); ++i) {
            const NxTypeMask& allowed = descriptions.GetAt(i)->GetTypeMask();
            std::unique_ptr<NxOperandSpecifier> operand = MakeOperand(allowed, chartId);
            if (!operand)
                return definition.GetName() + ", operand " + std::to_string(i + 1) + ": nothing of kind " +
                       MaskText(allowed);
            instruction.GetOperandList().AddTail(std::move(operand));
        }
        return {};
    }

    static std::string MaskText(const NxTypeMask& mask) {
        std::string text;
        for (int w = 0; w < NxTypeMask::kWordCount; ++w) {
            char word[16];
            std::snprintf(word, sizeof word, w ? ".%X" : "%X", mask.GetWord(w));
            text += word;
        }
        return text;
    }

private:
    // The lowest kind bit of the mask, words in the order variables and literals (3), analog
    // points and other items (1), digital points (0), I/O units (2, then 4).
    static NxTypeMask FirstKind(const NxTypeMask& mask) {
        for (int w : {3, 1, 0, 2, 4})
            if (const uint32_t bits = mask.GetWord(w)) {
                NxTypeMask kind;
                kind.SetWord(w, bits & (~bits + 1));
                return kind;
            }
        return {};
    }

    std::unique_ptr<NxOperandSpecifier> MakeOperand(const NxTypeMask& allowed, int chartId) {
        using namespace NxTypeMaskWords;
        const uint32_t w3 = allowed.GetWord(3);
        if (w3 & (kNumericLiterals | kStringLiterals))
            return MakeLiteral(w3, chartId);
        const NxTypeMask kind = FirstKind(allowed);
        if (kind.GetWord(1) == kChart)
            return std::make_unique<NxOperandSpecifier>(kind, chartId, 1);
        if (kind.GetWord(0) || (kind.GetWord(1) & (kAnalogPoints | kPidLoops | kEventReactions |
                                                   kEventReactionGroup))) {
            // One I/O item of each kind serves every operand of that kind.
            std::unique_ptr<NxOperandSpecifier>& shared = m_shared[MaskText(kind)];
            if (!shared)
                shared = kind.GetWord(0) || (kind.GetWord(1) & kAnalogPoints) ? MakePoint(kind) : MakeUnitItem(kind);
            return shared ? shared->Clone() : nullptr;
        }
        const std::string name = NextName();
        std::unique_ptr<NxLumenItem> item;
        if (kind.GetWord(3) == kPointer) {
            const NxTypeMask pointerMask(0, 0, 0, kPointer | kInteger32Variable, 0);
            item = std::make_unique<NxPointerVariable>(-1, 0, -1, pointerMask);
            int id = -1;
            if (!m_db.AllocateItemId(id, pointerMask, NxScopeStrategy, -1))
                return nullptr;
            item->SetId(id);
            item->SetName(name);
            item->SetDescription(" ");
        } else if (!m_db.CreateItem(item, kind, name, NxScopeStrategy, -1)) {
            return nullptr;
        }
        return Store(*item);
    }

    std::string NextName() { return "Item" + std::to_string(m_nextItem++); }

    std::unique_ptr<NxOperandSpecifier> Store(NxLumenItem& item) {
        if (!m_db.AddItem(item, &m_strategy, 1, NxScopeStrategy, -1, 0))
            return nullptr;
        return std::make_unique<NxOperandSpecifier>(item.GetTypeMask(), item.GetId(), 1);
    }

    // The unit of the kind made on first use with its channel and module tables, or the one
    // made before (a copy); null when it cannot be made.
    std::unique_ptr<NxIoUnit> Unit(int& id, uint32_t unitKind, int channels, int modules) {
        if (id < 0) {
            std::unique_ptr<NxLumenItem> item;
            if (!m_db.CreateItem(item, NxTypeMask(0, 0, unitKind, 0, 0), NextName(), NxScopeStrategy, -1))
                return nullptr;
            auto* unit = dynamic_cast<NxIoUnit*>(item.get());
            if (!unit)
                return nullptr;
            unit->SetDefinitionId(unitKind);
            unit->SetHostname("10.0.0." + std::to_string(10 + unit->GetId()));
            unit->SetNumPts(channels);
            unit->SetNumModules(modules);
            unit->AllocateChannels(channels, 1);
            if (!Store(*unit))
                return nullptr;
            id = unit->GetId();
        }
        std::unique_ptr<NxLumenItem> item;
        m_db.FindItemById(item, id, NxItemAccess::AllUnits(), NxScopeStrategy, -1);
        return NxOwnedAs<NxIoUnit>(std::move(item));
    }
    // A mixed rack of 16 modules of four channels: the points and the PID loops.
    std::unique_ptr<NxIoUnit> MixedRack() { return Unit(m_mixedRackId, 0x10, 64, 16); }
    // A digital rack of one channel per module: the event/reactions.
    std::unique_ptr<NxIoUnit> DigitalRack() { return Unit(m_digitalRackId, 0x1, 32, 32); }

    // A point of the kind on the mixed rack. Analog inputs, analog outputs, digital inputs
    // and digital outputs each fill four-channel modules of their own; a digital feature is
    // an input feature unless it is one of the output features.
    std::unique_ptr<NxOperandSpecifier> MakePoint(const NxTypeMask& kind) {
        using namespace NxTypeMaskWords;
        constexpr uint32_t kOutputFeatures = 0xF0000;
        constexpr int kModuleIds[] = {1001, 1101, 1201, 1251}; // four-channel modules of the rack
        const bool analog = kind.GetWord(1) != 0;
        const uint32_t w0 = kind.GetWord(0);
        const bool input = analog ? (kind.GetWord(1) & kAnalogInput) != 0
                                  : (w0 & kDigitalInputs) != 0 || !(w0 & (kDigitalOutputs | kOutputFeatures));
        NxTypeMask mask = kind;
        if (!analog && !(w0 & (kDigitalInputs | kDigitalOutputs)))
            mask.SetWord(0, w0 | (input ? kPlainDigitalInput : kPlainDigitalOutput));
        const int family = analog ? (input ? 0 : 1) : (input ? 2 : 3);
        ModuleFill& fill = m_modules[family];
        if (fill.module < 0 || fill.used == 4) {
            fill.module = m_nextModule++;
            fill.used = 0;
        }
        const int channel = fill.module * 4 + fill.used++;
        std::unique_ptr<NxIoUnit> unit = MixedRack();
        if (!unit)
            return nullptr;
        std::unique_ptr<NxIoPoint> point;
        if (analog) {
            auto& list = input ? m_definitions.m_AnalogInputs : m_definitions.m_AnalogOutputs;
            if (const NxAnalogModuleDefinition* module = list.FindById(kModuleIds[family]))
                point = std::make_unique<NxAnalogPoint>(NextName(), unit->GetId(), channel, module, 1);
        } else {
            auto& list = input ? m_definitions.m_DigitalInputs : m_definitions.m_DigitalOutputs;
            if (const NxDigitalModuleDefinition* module = list.FindById(kModuleIds[family]))
                point = std::make_unique<NxDigitalPoint>(NextName(), unit->GetId(), channel, module, 1);
        }
        int id = -1;
        if (!point || !m_db.AllocateItemId(id, mask, NxScopeStrategy, -1))
            return nullptr;
        point->SetTypeMask(mask);
        point->SetId(id);
        point->SetDescription(" ");
        std::unique_ptr<NxOperandSpecifier> operand = Store(*point);
        if (!operand || !unit->AttachPoint(mask, id, channel, kModuleIds[family]) ||
            !NxIoAccess::UpdateStrategyItem(*unit))
            return nullptr;
        return operand;
    }

    // A PID loop on the mixed rack that works from and to the host, so it needs no points; an
    // event/reaction on the digital rack whose event is a pattern of inputs and whose reaction
    // is none; an event/reaction group of the digital rack's first sixteen.
    std::unique_ptr<NxOperandSpecifier> MakeUnitItem(const NxTypeMask& kind) {
        std::unique_ptr<NxLumenItem> item;
        if (!m_db.CreateItem(item, kind, NextName(), NxScopeStrategy, -1))
            return nullptr;
        if (auto* loop = dynamic_cast<NxPidLoop*>(item.get())) {
            std::unique_ptr<NxIoUnit> unit = MixedRack();
            if (!unit)
                return nullptr;
            loop->SetUnitId(unit->GetId());
            loop->SetPIDIndex(static_cast<uint8_t>(m_nextPidIndex++));
            loop->SetInputHost(0.0f);
            loop->SetSetpointHost(0.0f);
            loop->SetOutputToHost();
        } else if (auto* eventReaction = dynamic_cast<NxEventReaction*>(item.get())) {
            std::unique_ptr<NxIoUnit> unit = DigitalRack();
            if (!unit)
                return nullptr;
            eventReaction->SetUnitId(unit->GetId());
            eventReaction->SetNumber(static_cast<uint8_t>(m_nextEventReaction++));
            eventReaction->SetEventDefinitionId(kInputsMatchPatternEvent);
            eventReaction->SetReactionDefinitionId(kNoReaction);
        } else if (auto* group = dynamic_cast<NxEventReactionGroup*>(item.get())) {
            std::unique_ptr<NxIoUnit> unit = DigitalRack();
            if (!unit)
                return nullptr;
            group->SetUnitId(unit->GetId());
            group->SetPositions(0, 15);
        }
        return Store(*item);
    }

    // A literal of the chart's scope; each takes the next number so no two are alike.
    std::unique_ptr<NxOperandSpecifier> MakeLiteral(uint32_t w3, int chartId) {
        using namespace NxTypeMaskWords;
        const int number = m_nextLiteral++;
        std::unique_ptr<NxLumenItem> literal;
        uint32_t kind = 0;
        if (const uint32_t numeric = w3 & kNumericLiterals) {
            kind = numeric & (~numeric + 1);
            literal = std::make_unique<NxNumericLiteral>(0);
            literal->SetName(std::to_string(number) + (kind == kFloatLiteral ? ".5" : ""));
        } else {
            kind = kStringLiteral;
            literal = NxStringLiteralValue::Create(0);
            if (!literal)
                return nullptr;
            const std::string text = "Text " + std::to_string(number);
            NxStringLiteralValue::Of(*literal)->SetValue(
                NxVintraString(text.data(), static_cast<uint16_t>(text.size())));
        }
        const NxTypeMask mask(0, 0, 0, kind, 0);
        int id = -1;
        if (!m_db.AllocateItemId(id, mask, NxScopeChart, chartId))
            return nullptr;
        literal->SetId(id);
        literal->SetTypeMask(mask);
        if (!m_db.AddItem(*literal, &m_strategy, 0, NxScopeChart, chartId, 0))
            return nullptr;
        return std::make_unique<NxOperandSpecifier>(mask, id, 0);
    }

    // Events and reactions of the digital units' definitions.
    static constexpr int kInputsMatchPatternEvent = 4;
    static constexpr int kNoReaction = 1;

    struct ModuleFill {
        int module = -1; // the module position being filled
        int used = 0;    // its channels taken
    };

    NxDataDude& m_db;
    CStrategyDoc& m_strategy;
    NxDefinitionLists& m_definitions;
    std::map<std::string, std::unique_ptr<NxOperandSpecifier>> m_shared;
    ModuleFill m_modules[4];
    int m_nextModule = 0;
    int m_mixedRackId = -1;
    int m_digitalRackId = -1;
    int m_nextPidIndex = 0;
    int m_nextEventReaction = 0;
    int m_nextLiteral = 1;
    int m_nextItem = 1;
};
