// The variables CSV import: any bytes read as a variables file into a strategy on the shipped
// definitions that already holds a variable of several kinds (so that lines match, merge
// representations and meet names of other kinds). Properties: no input fails the import; an
// item keeps its kind; every representation belongs to a stored item of its kind, and no owner
// has two of the same number; no string value holds a character the controller code cannot.

#include "FuzzSupport.h"

#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "items/NxStringTable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"
#include "strategy/CStrategyDoc.h"
#include "tools/variables/NxVariablesImport.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <tuple>

namespace {

using namespace NxTypeMaskWords;

class StrategyApp : public NxLumenApp {
public:
    CStrategyDoc* GetStrategyDoc() const override { return &m_document; }
    mutable CStrategyDoc m_document;
};

// The application with the shipped definitions and an open strategy, made once.
StrategyApp& App() {
    static StrategyApp* app = [] {
        auto* made = new StrategyApp;
        made->SetMessageService(std::make_unique<fuzz::QuietMessageService>());
        const NxFileName folder(ZEL_DEF_DIR "/");
        fuzz::Require(made->ReadUnitTypeColumns(folder) == 1 && made->LoadDefinitionFiles(folder) == 1,
                      "the shipped definitions load");
        return made;
    }();
    return *app;
}

void Store(NxDataDude& database, std::unique_ptr<NxLumenVariable> item, const char* name) {
    int id = -1;
    database.AllocateItemId(id, item->GetTypeMask(), NxScopeStrategy, -1);
    item->SetId(id);
    item->SetName(name);
    database.AddItem(*item, nullptr, 0, NxScopeStrategy, -1, 0);
}

// The kinds of every variable and table of the strategy by lower-case name (a line may change
// the case of a name).
std::map<std::string, NxTypeMask> Kinds(NxDataDude& database) {
    std::map<std::string, NxTypeMask> kinds;
    database.VisitItems(NxTypeMask(0, 0, 0, kVariablesAndTables, 0), NxScopeStrategy, -1,
                        [&](NxLumenItem& item) {
                            std::string name = item.GetName();
                            std::transform(name.begin(), name.end(), name.begin(),
                                           [](unsigned char c) { return std::tolower(c); });
                            kinds[name] = item.GetTypeMask();
                            return true;
                        });
    return kinds;
}

void RequireSoundStrategy(StrategyApp& app) {
    NxDataDude& database = app.GetDataDude();
    if (const NxPublicAccessRepresentationList* list = app.m_document.GetPublicAccessList()) {
        std::set<std::tuple<int, uint32_t, int>> seen;
        for (size_t i = 0; i < list->GetCount(); ++i) {
            const NxPublicAccessRepresentation& entry = *list->GetAt(i);
            std::unique_ptr<NxLumenItem> owner;
            database.FindItemById(owner, entry.m_IdOfOwner, entry.m_OwnerTypeMask, NxScopeStrategy, -1);
            fuzz::Require(owner && owner->GetTypeMask().GetWord(3) == entry.m_OwnerTypeMask.GetWord(3),
                          "a representation belongs to a stored item of its kind");
            fuzz::Require(seen.emplace(entry.m_IdOfOwner, entry.m_OwnerTypeMask.GetWord(3),
                                       entry.m_nRepresentationNumber)
                              .second,
                          "an owner's representation numbers differ");
        }
    }
    database.VisitItems(NxTypeMask(0, 0, 0, kStringVariable | kStringTable, 0), NxScopeStrategy, -1,
                        [](NxLumenItem& item) {
                            NxLumenString value;
                            static_cast<NxLumenVariable&>(item).GetInitializeValueText(value);
                            fuzz::Require(NxStringVariable::IsValidValueText(value, NxInitKind::OnRun),
                                          "a string value can be written into the controller code");
                            return true;
                        });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StrategyApp& app = App();
    NxDataDude& database = app.GetDataDude();
    database.SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
    app.m_document.SetPublicAccessList(nullptr);
    Store(database, std::make_unique<NxIntegerVariable>(), "Count");
    Store(database, std::make_unique<NxTimerVariable>(), "Clock");
    Store(database, std::make_unique<NxStringVariable>(), "Text");
    auto table = std::make_unique<NxStringTable>();
    table->SetNumberOfElements(4);
    Store(database, std::move(table), "Names");
    const std::map<std::string, NxTypeMask> before = Kinds(database);

    {
        NxImportReport report(kVariablesImportReportTitle);
        ImportVariablesText(fuzz::Bytes(data, size), report);
    }

    const std::map<std::string, NxTypeMask> after = Kinds(database);
    for (const auto& [name, kind] : before) {
        const auto found = after.find(name);
        fuzz::Require(found != after.end() && found->second == kind, "an item keeps its kind");
    }
    RequireSoundStrategy(app);
    for (NxRichTextDocument* document : app.GetReportDocuments())
        app.CloseReportDocument(document);
    return 0;
}
