#pragma once
// A small strategy for the instruction tests: an application with a strategy document, the
// strategy scope, chart 3 and subroutine -5, one action and one condition command, type-mask
// names, and test item classes (a plain item and a string literal) the database can copy.

#include "application/NxLumenApp.h"
#include "core/NxLumenItem.h"
#include "core/NxStringLiteralValue.h"
#include "core/NxSubroutineParameters.h"
#include "core/NxTypeMask.h"
#include "database/NxDataDude.h"
#include "instructions/NxOperandSpecifier.h"
#include "strategy/CStrategyDoc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A strategy item of any kind; it reports the feature bits it is given.
class InstructionTestItem : public NxLumenItem {
    NX_DECLARE_SERIAL(InstructionTestItem)
public:
    explicit InstructionTestItem(int isGlobal = 1) : NxLumenItem(isGlobal) {}
    InstructionTestItem(const NxLumenString& name, int id, const NxTypeMask& mask, int isGlobal = 1);
    InstructionTestItem(const InstructionTestItem&) = default;
    InstructionTestItem& operator=(const InstructionTestItem&) = default;

    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxLumenItem> Clone() const override {
        return std::make_unique<InstructionTestItem>(*this);
    }
    int QueryOwningUnit(int, int) override { return m_nFeatures; }

    int m_nFeatures = 0;
};

// A string literal: an item with a counted byte-string value.
class InstructionTestStringLiteral : public NxLumenItem, public NxStringLiteralValue {
    NX_DECLARE_SERIAL(InstructionTestStringLiteral)
public:
    explicit InstructionTestStringLiteral(int isGlobal = 0) : NxLumenItem(isGlobal) {}
    InstructionTestStringLiteral(const InstructionTestStringLiteral&) = default;
    InstructionTestStringLiteral& operator=(const InstructionTestStringLiteral&) = default;

    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxLumenItem> Clone() const override {
        return std::make_unique<InstructionTestStringLiteral>(*this);
    }
    const NxVintraString& GetValue() const override { return m_Value; }
    void SetValue(const NxVintraString& value) override { m_Value = value; }

    static std::unique_ptr<NxLumenItem> Make(int isGlobal) {
        return std::make_unique<InstructionTestStringLiteral>(isGlobal);
    }

private:
    NxVintraString m_Value;
};

class InstructionTestApp : public NxLumenApp {
public:
    CStrategyDoc* GetStrategyDoc() const override { return m_document.get(); }
    const NxSubroutineParameters* FindSubroutineParameters(int id) const override {
        return id == m_nParametersOwner ? m_pParameters : nullptr;
    }
    std::unique_ptr<CStrategyDoc> m_document = std::make_unique<CStrategyDoc>();
    // The parameter list of the open subroutine document m_nParametersOwner (none by default).
    const NxSubroutineParameters* m_pParameters = nullptr;
    int m_nParametersOwner = 0;
};

NxTypeMask W0(uint32_t bits);
NxTypeMask W1(uint32_t bits);
NxTypeMask W3(uint32_t bits);

class InstructionFixture : public testing::Test {
protected:
    static constexpr int kChart = 3;
    static constexpr int kSubroutine = -5;
    static constexpr int kMoveId = 101;      // action "Move": "From", "To"
    static constexpr int kIsGreaterId = 201; // condition "Greater?": "Is", "Greater Than"

    InstructionFixture();
    ~InstructionFixture() override;

    NxDataDude& Database() { return m_app.GetDataDude(); }
    CStrategyDoc& Document() { return *m_app.m_document; }

    // Stores a copy of the item in the scope; returns the item's id.
    int Store(const NxLumenItem& item, int kind, int scopeId);
    int StoreItem(const char* name, int id, const NxTypeMask& mask, int kind, int scopeId, int features = 0);
    int StoreNumericLiteral(const char* text, int id, const NxTypeMask& mask, int kind, int scopeId);
    int StoreStringLiteral(const std::string& value, int id, int kind, int scopeId);
    // The database's copy of an item, or null.
    std::unique_ptr<NxLumenItem> Find(int id, const NxTypeMask& mask, int kind, int scopeId);

    static std::unique_ptr<NxOperandSpecifier> Operand(const NxTypeMask& mask, int id, int isGlobal);

    InstructionTestApp m_app;
};
