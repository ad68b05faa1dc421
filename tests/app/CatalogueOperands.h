#pragma once
// Operands for any command of the catalogue, made in an open strategy: a literal where the
// operand takes one (numbers before strings), else a new strategy item of the operand's first
// kind, named uniquely. A chart operand names the chart that holds the instruction; a pointer
// operand gets a pointer to integer 32 variables; a PID loop works from and to the host, so
// it needs no points.

#include "core/NxNumericLiteral.h"
#include "core/NxStringLiteralValue.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxInstructionDefinition.h"
#include "instructions/NxInstruction.h"
#include "items/NxPointerVariable.h"
#include "items/pid/NxPidLoop.h"
#include "strategy/CStrategyDoc.h"

#include <cstdint>
#include <memory>
#include <string>

class CatalogueOperands {
public:
    CatalogueOperands(NxDataDude& db, CStrategyDoc& strategy) : m_db(db), m_strategy(strategy) {}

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

    // Why the command's operands are not made here, or null: an I/O point, and the PID loops
    // and event/reactions that act on points, needs a unit with a module of its kind at a free
    // channel, which this strategy does not configure.
    static const char* WhyLeftOut(const NxInstructionDefinition& definition) {
        using namespace NxTypeMaskWords;
        const auto& descriptions = definition.GetOperands();
        for (size_t i = 0; i < descriptions.GetCount(); ++i) {
            const NxTypeMask& allowed = descriptions.GetAt(i)->GetTypeMask();
            if (allowed.GetWord(3) & (kNumericLiterals | kStringLiterals))
                continue;
            const NxTypeMask kind = FirstKind(allowed);
            if (kind.GetWord(0) || (kind.GetWord(1) & kAnalogPoints))
                return "an I/O point";
            if (kind.GetWord(1) & (kPidLoops | kEventReactions | kEventReactionGroup))
                return "a PID loop or event/reaction";
        }
        return nullptr;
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
        const std::string name = "Item" + std::to_string(m_nextItem++);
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
        } else if (auto* loop = dynamic_cast<NxPidLoop*>(item.get())) {
            loop->SetInputHost(0.0f);
            loop->SetSetpointHost(0.0f);
            loop->SetOutputToHost();
        }
        if (!m_db.AddItem(*item, &m_strategy, 1, NxScopeStrategy, -1, 0))
            return nullptr;
        return std::make_unique<NxOperandSpecifier>(item->GetTypeMask(), item->GetId(), 1);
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

    NxDataDude& m_db;
    CStrategyDoc& m_strategy;
    int m_nextLiteral = 1;
    int m_nextItem = 1;
};
