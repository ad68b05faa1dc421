// The script of a script block: any bytes compiled as a chart's block with the shipped command
// catalogue and a strategy that holds a few items, then scanned twice in the reference-count
// mode. Neither compile nor scans crash or read past the text; the scan that adds references
// and the scan that removes them leave every count as it was.

#include "FuzzSupport.h"

#include "compiler/script/ScriptCompileContext.h"
#include "compiler/script/ScriptParser.h"
#include "compiler/script/ScriptScanner.h"
#include "core/NxFileName.h"
#include "database/NxDataDude.h"
#include "items/NxFloatVariable.h"
#include "items/NxIntegerTable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPointerVariable.h"
#include "items/NxStringVariable.h"
#include "platform/text/NxTextFileWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace {

NxDataDude& Strategy() {
    static NxDataDude* db = [] {
        NxLumenApp& app = fuzz::App();
        fuzz::Require(app.LoadDefinitionFiles(NxFileName(ZEL_DEF_DIR "/")) == 1, "the catalogue loads");
        NxDataDude& strategy = app.GetDataDude();
        strategy.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), 0, -1);
        std::vector<std::unique_ptr<NxLumenItem>> items;
        items.push_back(std::make_unique<NxIntegerVariable>());
        items.back()->SetName("x");
        items.push_back(std::make_unique<NxFloatVariable>());
        items.back()->SetName("f");
        items.push_back(std::make_unique<NxStringVariable>());
        items.back()->SetName("s");
        items.push_back(std::make_unique<NxIntegerTable>());
        items.back()->SetName("t");
        items.push_back(std::make_unique<NxPointerVariable>(-1, 0, -1, NxTypeMask(0, 0, 0, 0x80000008, 0)));
        items.back()->SetName("p");
        for (size_t i = 0; i < items.size(); ++i) {
            items[i]->SetId(static_cast<int>(i));
            strategy.AddItem(*items[i], nullptr, 0, 0, -1, 0);
        }
        return &strategy;
    }();
    return *db;
}

std::vector<int> ReferenceCounts(NxDataDude& db) {
    std::vector<int> counts;
    for (const char* name : {"x", "f", "s", "t", "p"}) {
        std::unique_ptr<NxLumenItem> item;
        db.FindItemByNameAnyKind(item, name, 0, -1);
        counts.push_back(item ? item->GetReferenceCount() : -1);
    }
    return counts;
}

void CountReferences(const std::string& script, int add) {
    fuzz::Require(BeginScriptCompile(nullptr, script, nullptr, nullptr, 1, 0, nullptr) == 1, "a scan opens");
    SetScriptReferenceCountMode(add, nullptr);
    while (yylex() != 0) {
    }
    EndScriptCompile();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NxDataDude& db = Strategy();
    const std::string script(fuzz::Bytes(data, size));

    std::string code;
    NxTextFileWriter file(&code);
    fuzz::Require(BeginScriptCompile(nullptr, script, nullptr, &file, 1, 0, nullptr) == 1, "a compile opens");
    yyparse();
    EndScriptCompile();
    fuzz::Require(!GetScriptCompileContext().open, "the compile closes");
    file.Close();

    const std::vector<int> before = ReferenceCounts(db);
    CountReferences(script, 1);
    CountReferences(script, 0);
    fuzz::Require(ReferenceCounts(db) == before, "adding and removing references leaves the counts");
    return 0;
}
