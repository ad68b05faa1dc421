/*
 * Builds an in-memory strategy filled with variables and tables for CSV tests to work on. The
 * application's constructor sets up the strategy-scope item lists and the type-mask definitions,
 * so both exist before a test stores anything. Store puts an item into that scope and returns its
 * id, and Represent takes such an id as the owner of a new entry in the document's public access
 * list. Googletest makes a new fixture object for each test, so items and representations don't
 * carry over.
 */
#pragma once
// The variables CSV tests' application (an open strategy with the type-mask definitions the
// pointer fields name) and a fixture that stores items and representations.

#include "application/NxLumenApp.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionList.h"
#include "definitions/NxTypeMaskDefinition.h"
#include "items/NxFloatTable.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Table.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerTable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPointerTable.h"
#include "items/NxPointerVariable.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "items/NxStreamVariable.h"
#include "items/NxStringTable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"
#include "strategy/CStrategyDoc.h"

#include <gtest/gtest.h>

namespace variables_csv_test {

// Fills only the fourth of the mask's five words, so masks made here differ in that word alone.
inline NxTypeMask W3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}

class CsvApp : public NxLumenApp {
public:
    CsvApp() {
        // Store allocates ids and adds items under this same scope and -1 pair, so the two must
        // stay in step.
        GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        GetTypeMaskDefinitions().Add(
            std::make_unique<NxTypeMaskDefinition>("Integer 32 Variable", 0, W3(0x8)));
        GetTypeMaskDefinitions().Add(std::make_unique<NxTypeMaskDefinition>("Float Variable", 0, W3(0x10)));
    }
    // The override is const but hands out a non-const pointer, which is why the document member is
    // mutable.
    CStrategyDoc* GetStrategyDoc() const override { return &m_Document; }
    mutable CStrategyDoc m_Document;
};

class VariablesCsvTest : public ::testing::Test {
protected:
    // The item is destroyed when the call ends, so callers keep the returned id rather than a
    // pointer. The default description is one space, not an empty string.
    int Store(std::unique_ptr<NxLumenVariable> item, const std::string& name,
              const std::string& description = " ") {
        int id = -1;
        m_app.GetDataDude().AllocateItemId(id, item->GetTypeMask(), NxScopeStrategy, -1);
        item->SetId(id);
        item->SetName(name);
        item->SetDescription(description);
        m_app.GetDataDude().AddItem(*item, nullptr, 0, NxScopeStrategy, -1, 0);
        return id;
    }
    void Represent(int owner, uint32_t kind, int number, int write, uint32_t setting, uint32_t bit,
                   uint32_t start, uint32_t end) {
        CStrategyDoc& doc = m_app.m_Document;
        // The list is created with the first representation and reused by later ones.
        if (!doc.GetPublicAccessList())
            doc.SetPublicAccessList(std::make_unique<NxPublicAccessRepresentationList>());
        auto entry = std::make_unique<NxPublicAccessRepresentation>();
        entry->m_nRepresentationNumber = number;
        // Nothing checks kind against the owner: the caller passes the owner's own type bits, such
        // as 0x8 for Bits and 0x100 for Levels.
        entry->m_OwnerTypeMask = W3(kind);
        entry->m_IdOfOwner = owner;
        entry->m_bWriteCapability = write;
        entry->m_dwRepresentAsSetting = setting;
        entry->m_dwBitPosition = bit;
        entry->m_dwStartIndex = start;
        entry->m_dwEndIndex = end;
        doc.GetPublicAccessList()->AddTail(std::move(entry));
    }
    // One item of every kind the export writes, with representations of every view, a pointer
    // to an item and one to nothing.
    void StoreEveryKind() {
        auto bits = std::make_unique<NxIntegerVariable>(31, true, 0, 1);
        // Number and text agree: 0x1F is 16 + 15 = 31, so bits 0 to 4 are set, including bit 4
        // represented below.
        bits->SetInitializeValue(31, "0x1F");
        const int bitsId = Store(std::move(bits), "Bits", "Status bits");
        Represent(bitsId, 0x8, 1, 1, 2, 4, 0, 0);
        Represent(bitsId, 0x8, 2, 0, 0, 0, 0, 0);
        Store(std::make_unique<NxInteger64Variable>(-5, true, 1, 4), "Big");
        auto flow = std::make_unique<NxFloatVariable>(0.1f, true, 0, 0);
        flow->SetPublicAccessRead();
        flow->SetPublicAccessWrite();
        Store(std::move(flow), "Flow");
        Store(std::make_unique<NxTimerVariable>(), "Clock");
        auto text = std::make_unique<NxStringVariable>(NxVintraString("hi", 2), 10, true, 0, 1);
        Store(std::move(text), "Text");
        Store(std::make_unique<NxStreamVariable>(), "Port");
        auto levels = std::make_unique<NxIntegerTable>(true, 0, 1);
        levels->SetNumberOfElements(8);
        const int levelsId = Store(std::move(levels), "Levels");
        Represent(levelsId, 0x100, 3, 0, 1, 0, 2, 5);
        // Here the end index 0 lies below the start index 4, unlike the 2 to 5 range above.
        Represent(levelsId, 0x100, 4, 1, 3, 7, 4, 0);
        auto rates = std::make_unique<NxFloatTable>(true, 0, 0);
        rates->SetNumberOfElements(3);
        rates->SetInitializeValue(2.5f);
        Store(std::move(rates), "Rates");
        auto names = std::make_unique<NxStringTable>(true, 0, 1);
        names->SetNumberOfElements(4);
        names->SetMaxStringLength(16);
        Store(std::move(names), "Names");
        // The result is dereferenced at once, so Bits must be stored before this line.
        const int target = m_app.GetDataDude().FindNameInScope("Bits", NxScopeStrategy, -1)->GetId();
        // 0x80000008 is the 0x8 bit registered as "Integer 32 Variable" plus the top bit; Loose
        // does the same with 0x10, the float bit.
        Store(std::make_unique<NxPointerVariable>(target, 0, -1, W3(0x80000008u)), "ToBits");
        Store(std::make_unique<NxPointerVariable>(-1, 0, -1, W3(0x80000010u)), "Loose");
        auto table = std::make_unique<NxPointerTable>(-1, 0, -1, W3(0x10), true, 0, 1);
        table->SetNumberOfElements(6);
        Store(std::move(table), "Ptrs");
    }
    CsvApp m_app;
};

} // namespace variables_csv_test
