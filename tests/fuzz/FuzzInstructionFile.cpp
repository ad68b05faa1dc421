// Instruction extension files: any bytes read as an extension file and loaded into the
// catalogue of an open strategy. The reader accepts or refuses the file; a refused load leaves
// the catalogue and the strategy's lists as they were.

#include "FuzzSupport.h"

#include "core/NxItemListsManager.h"
#include "database/NxDataDude.h"
#include "definitions/NxDefinitionLists.h"
#include "instructions/NxExternalDefInfo.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxIncludedInstructions.h"

namespace {

class StrategyApp : public NxLumenApp {
public:
    StrategyApp() {
        SetMessageService(std::make_unique<fuzz::QuietMessageService>());
        GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    }
    CStrategyDoc* GetStrategyDoc() const override { return &strategy; }
    mutable CStrategyDoc strategy;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static StrategyApp* app = new StrategyApp;
    const NxFileName path(fuzz::WriteScratchFile("extra.xid", fuzz::Bytes(data, size)).toStdString());

    NxInstructionList<NxInstructionDefinition> read;
    read.ReadFile(path, 0, NxInstructionList<NxInstructionDefinition>::ExtensionFile);

    auto& actions = app->GetDefinitionLists().m_Actions;
    auto& conditions = app->GetDefinitionLists().m_Conditions;
    const size_t before = actions.GetCount() + conditions.GetCount();
    const int loaded = NxIncludedInstructions::LoadInstructionFile(0, -1, path);
    const size_t entries = app->strategy.GetExternalActionFiles().GetCount() +
                           app->strategy.GetExternalConditionFiles().GetCount();
    fuzz::Require(loaded ? entries == actions.GetCount() + conditions.GetCount() - before : entries == 0,
                  "a refused load adds nothing; a load adds one entry per definition");
    // Back to an empty catalogue for the next input.
    NxIncludedInstructions::UnloadIncludedDefinitions(-1);
    app->strategy.GetExternalActionFiles().DeleteAll();
    app->strategy.GetExternalConditionFiles().DeleteAll();
    fuzz::Require(actions.GetCount() + conditions.GetCount() == before,
                  "unloading takes every definition away");
    return 0;
}
