// The names the controller sees in one scope, checked against each other, the script
// language's reserved words and the commands' script names.

#include "database/NxNameConflictCheck.h"
#include "DatabaseTestSupport.h"
#include "definitions/NxActionDefinition.h"
#include "definitions/NxConditionDefinition.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTypeMaskDefinition.h"

namespace {

// The base depends on the template parameter, so its members are reached through this->; without
// it the names would not be looked up in the base.
template <class Base> class Command : public Base {
public:
    Command(const char* scriptName, int origin) {
        // The display name differs from the script name on purpose of the test: the report must
        // show DelayMsec and not "DelayMsec command".
        this->m_strName = std::string(scriptName) + " command";
        this->m_strScriptName = scriptName;
        this->m_nOrigin = origin;
    }
};

class ConflictApp : public NxLumenApp {
public:
    ConflictApp() {
        // The strategy scope has to exist before Add can put items into it.
        GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        // These two definitions supply the kind texts that the report prints in brackets after an
        // item's name.
        GetTypeMaskDefinitions().Add(
            std::make_unique<NxTypeMaskDefinition>("Integer 32 Variable", 0, W3(0x8)));
        GetTypeMaskDefinitions().Add(std::make_unique<NxTypeMaskDefinition>("Chart", 0, W1(0x100)));
        NxDefinitionLists& lists = GetDefinitionLists();
        lists.m_Actions.Add(std::make_unique<Command<NxActionDefinition>>("DelayMsec", 0));
        // Origin 2 makes the report call this action a "Subroutine", where origin 0 gives "Action
        // instruction".
        lists.m_Actions.Add(std::make_unique<Command<NxActionDefinition>>("Mixer", 2));
        lists.m_Actions.Add(std::make_unique<Command<NxActionDefinition>>("X", 0));
        lists.m_Conditions.Add(std::make_unique<Command<NxConditionDefinition>>("IsOn", 0));
    }
    // A failed assertion here leaves just this helper, and the calling test runs on.
    void Add(const char* name, NxTypeMask mask, int id) {
        DbTestItem item(name, id, mask);
        ASSERT_EQ(GetDataDude().AddItem(item, nullptr, 0, NxScopeStrategy, -1, 0), 1);
    }
};

} // namespace

TEST(NameConflictCheck, DistinctNamesPass) {
    ConflictApp app;
    app.Add("Powerup", W1(0x100), 0);
    app.Add("nCount", W3(0x8), 1);
    app.Add("x", W3(0x8), 2); // a single-character script name takes no part
    NxNameConflictCheck check;
    EXPECT_TRUE(check.Check(NxScopeStrategy, -1));
}

TEST(NameConflictCheck, ReportListsEachCollisionOnce) {
    ConflictApp app;
    app.Add("Tank", W1(0x100), 0);
    app.Add("TANK", W3(0x8), 1);
    // The name tank2 shares its first letters with Tank but must stay out of the report, since
    // whole names are compared.
    app.Add("tank2", W3(0x8), 2);
    app.Add("REPEAT", W3(0x8), 3);
    app.Add("delaymsec", W3(0x8), 4);
    app.Add("Mixer", W3(0x8), 5);
    app.Add("ison", W3(0x8), 6);
    NxNameConflictCheck check;
    EXPECT_FALSE(check.Check(NxScopeStrategy, -1));
    // Names are compared without regard to case but printed as they were written. In each group
    // the strategy's item comes before the reserved word or command it collides with, as with
    // REPEAT and repeat.
    EXPECT_EQ(check.GetReport(), "The following items have conflicting names.\n\n"
                                 "      Tank   (Chart)\n"
                                 "      TANK   (Integer 32 Variable)\n"
                                 "      REPEAT   (Integer 32 Variable)\n"
                                 "      repeat   (VelkScript reserved word)\n"
                                 "      delaymsec   (Integer 32 Variable)\n"
                                 "      DelayMsec   (Action instruction)\n"
                                 "      Mixer   (Integer 32 Variable)\n"
                                 "      Mixer   (Subroutine)\n"
                                 "      ison   (Integer 32 Variable)\n"
                                 "      IsOn   (Condition instruction)\n"
                                 "\nThese conflicts must be corrected before compiling can continue.\n");
}

// Names are added directly, so no application or scope is needed. B stands between the equal names
// and is left out, while a and the second A follow the first A in the order they were added. An
// exact repeat is listed as well.
TEST(NameConflictCheck, LaterEqualNamesFollowTheFirst) {
    NxNameConflictCheck check;
    check.AddName("A", "one");
    check.AddName("B", "two");
    check.AddName("a", "three");
    check.AddName("A", "four");
    EXPECT_EQ(check.GetReport(), "The following items have conflicting names.\n\n"
                                 "      A   (one)\n      a   (three)\n      A   (four)\n"
                                 "\nThese conflicts must be corrected before compiling can continue.\n");
}
