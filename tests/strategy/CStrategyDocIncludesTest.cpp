// The strategy's included subroutines: lookups, what a download marks, and the controller code
// locations that name charts and subroutines.

#include "StrategyTestSupport.h"

#include "charts/CSubroutineDoc.h"
#include "charts/NxActionBlock.h"
#include "instructions/NxSubroutineInfo.h"

namespace strategy_test {
namespace {

constexpr int kChartId = 4;
// The documents' ids differ from the ids -3 to -6 of the list entries on purpose: blocks are
// stored under the document's id, while lookups by name answer with the entry's id.
constexpr int kSubroutineDocId = -7;
constexpr int kFillTankDocId = -8;

// An application with two subroutine documents open in its own template: Mixer.isb and one whose
// name holds a blank and a hyphen, which the control engine knows as "Fill_Tank_2".
class IncludesApp : public StrategyTestApp {
public:
    IncludesApp() {
        m_Subroutine = Open(kSubroutineDocId, "/subs/Mixer.isb");
        Open(kFillTankDocId, "/subs/Fill Tank-2.isb");
        // Dose and abc get an entry but no open document, for the cases where only the list knows
        // a subroutine.
        for (const auto& [name, id] : {std::pair{"Mixer", -3}, std::pair{"Dose", -4}, std::pair{"abc", -5},
                                       std::pair{"Fill Tank-2", -6}}) {
            auto info = std::make_unique<NxSubroutineInfo>();
            info->SetName(name);
            info->SetId(id);
            info->SetFileName(NxFileName(std::string("/subs/") + name + ".isb"));
            // All entries start out marked, so a mark that is taken away can be seen.
            info->SetCodeDownloaded(1);
            Document().GetIncludedSubroutines().Add(std::move(info));
        }
    }
    CSubroutineDoc* Open(int id, const char* path) {
        auto document = std::make_unique<CSubroutineDoc>(id);
        document->SetPathName(path);
        // The pointer is taken before the template gets the document, and is good as long as the
        // template keeps it open.
        CSubroutineDoc* opened = document.get();
        GetSubroutineTemplate().AddDocument(std::move(document));
        return opened;
    }
    // Gives the list's own entry, so a change made through it changes the list. It works for
    // subroutines that are not open too, and gives null for an unknown id.
    NxSubroutineInfo* Entry(int id) {
        NxSubroutineInfo* entry = nullptr;
        Document().FindSubroutineDocById(id, &entry);
        return entry;
    }

    CSubroutineDoc* m_Subroutine = nullptr;
};

TEST(CStrategyDocIncludes, LookupsOfIncludedSubroutines) {
    IncludesApp app;
    CStrategyDoc& document = app.Document();
    NxSubroutineInfo copy;
    // The copy is filled on a match only if one is asked for; the call below leaves it out.
    EXPECT_TRUE(document.FindIncludedSubroutine(NxFileName("/SUBS/dose.ISB"), &copy)) << "any letter case";
    EXPECT_EQ(copy.GetName(), "Dose");
    EXPECT_FALSE(document.FindIncludedSubroutine(NxFileName("/subs/Other.isb")));

    NxSubroutineInfo* entry = nullptr;
    // The document's own id is -7, so -3 can only lead to it by way of the list entry.
    EXPECT_EQ(document.FindSubroutineDocById(-3, &entry), app.m_Subroutine);
    EXPECT_EQ(entry, document.GetIncludedSubroutines().FindByName("Mixer")) << "the list's own entry";
    EXPECT_EQ(document.FindSubroutineDocById(-4, &entry), nullptr) << "not open";
    ASSERT_NE(entry, nullptr) << "the entry is handed out all the same";
    EXPECT_EQ(entry->GetName(), "Dose");
    // An unknown id also clears the entry left from the lookup before, so a caller cannot go on
    // with an old one.
    EXPECT_EQ(document.FindSubroutineDocById(-9, &entry), nullptr);
    EXPECT_EQ(entry, nullptr);

    EXPECT_EQ(app.FindIncludedSubroutineId("MIXER"), -3);
    EXPECT_EQ(app.FindIncludedSubroutineId("fill_tank_2"), -6)
        << "the engine's word for a blank and a hyphen";
    EXPECT_EQ(app.FindIncludedSubroutineId("Fill Tank-2"), -6) << "the name itself reads as its word";
    EXPECT_EQ(app.FindIncludedSubroutineId("Fill_Tank"), -1);
    EXPECT_EQ(app.FindIncludedSubroutineId("_s23691"), -1) << "short names only while they are used";
    document.SetUseShortSubroutineNames(1);
    EXPECT_EQ(app.FindIncludedSubroutineId("_s23691"), -5);
    // While short names are in use the full name no longer matches.
    EXPECT_EQ(app.FindIncludedSubroutineId("abc"), -1);
}

TEST(CStrategyDocIncludes, DownloadedSubroutinesAreMarked) {
    struct Case {
        const char* name;
        int keep;
        int dose;
    };
    const Case cases[] = {{"full download", 0, 0}, {"online changes", 1, 1}};
    for (const Case& c : cases) {
        IncludesApp app;
        CStrategyDoc& document = app.Document();
        // Mixer's mark is removed first, so that finding it set afterwards proves the call set it.
        app.Entry(-3)->SetCodeDownloaded(0);
        // "ABC" does not match the entry "abc", so that entry counts as not compiled: it loses its
        // mark in a full download and keeps it with online changes.
        document.GetCompiledSubroutines() = {"Mixer", "ABC"};
        document.MarkDownloadedSubroutines(c.keep);
        EXPECT_EQ(app.Entry(-3)->GetCodeDownloaded(), 1) << c.name;
        EXPECT_EQ(app.Entry(-4)->GetCodeDownloaded(), c.dose) << c.name << ": not compiled";
        EXPECT_EQ(app.Entry(-5)->GetCodeDownloaded(), c.dose) << c.name << ": names compare exactly";
    }
}

TEST(CStrategyDocIncludes, CodeLocations) {
    IncludesApp app;
    NxDataDude& database = app.GetDataDude();
    database.AddScope("Main", NxScopeChart, kChartId, nullptr);
    database.AddScope("Mixer", NxScopeSubroutine, kSubroutineDocId, nullptr);
    NxActionBlock fill;
    fill.SetId(3);
    // The line break in the name must come out as one blank, "Fill Tank".
    fill.SetName("Fill\r\nTank");
    database.AddGraphic(fill, NxScopeChart, kChartId);
    NxActionBlock stir;
    stir.SetId(5);
    stir.SetName("Stir");
    database.AddGraphic(stir, NxScopeSubroutine, kSubroutineDocId);
    database.AddScope("Fill Tank-2", NxScopeSubroutine, kFillTankDocId, nullptr);
    NxActionBlock open;
    // This block has the id 5 just like Stir, so the right name appears only if the block is
    // looked up in its own subroutine.
    open.SetId(5);
    open.SetName("Open Valve");
    database.AddGraphic(open, NxScopeSubroutine, kFillTankDocId);

    int block = 0, chart = 0, line = 0;
    // The numbers are written chart, block, line, but handed out in the order block, chart, line.
    EXPECT_TRUE(NxLumenString("12_3 4").ParseCodeLocation(&block, &chart, &line));
    EXPECT_EQ(std::tuple(chart, block, line), std::tuple(12, 3, 4));
    // For a subroutine the chart number is the negative id of its list entry, here -3, and not the
    // document's -7.
    EXPECT_TRUE(NxLumenString("&Mixer.5 2").ParseCodeLocation(&block, &chart, &line));
    EXPECT_EQ(std::tuple(chart, block, line), std::tuple(-3, 5, 2));
    EXPECT_TRUE(NxLumenString("&Fill_Tank_2.5 3").ParseCodeLocation(&block, &chart, &line));
    EXPECT_EQ(std::tuple(chart, block, line), std::tuple(-6, 5, 3));

    struct Case {
        const char* name;
        const char* location;
        int shortNames;
        const char* text;
    };
    // A block that cannot be looked up is shown by its id. A subroutine's name is repeated as the
    // location writes it, except that a known short name turns into the entry's full name.
    const Case cases[] = {
        {"chart block", "4_3 0", 0, "Fill Tank"},
        {"chart block missing", "4_9 0", 0, "Block Id: 9"},
        {"subroutine block", "&Mixer.5 1", 0, "Sub: Mixer - Block: Stir"},
        {"by short name", "&_s23691.5 1", 1, "Sub: abc - Block Id: 5"},
        {"unknown short name", "&_s5381.5 1", 1, "Sub: _s5381 - Block Id: 5"},
        {"subroutine not open", "&Dose.5 1", 0, "Sub: Dose - Block Id: 5"},
        {"name with a blank and a hyphen", "&Fill_Tank_2.5 3", 0, "Sub: Fill_Tank_2 - Block: Open Valve"},
        {"its word in any letter case", "&FILL_TANK_2.5 3", 0, "Sub: FILL_TANK_2 - Block: Open Valve"},
        {"unparsable", "garbage", 0, "unchanged"},
        {"two numbers only", "4_3", 0, "unchanged"},
    };
    for (const Case& c : cases) {
        // The setting must be in place before the location is read, as it decides which names
        // match.
        app.Document().SetUseShortSubroutineNames(c.shortNames);
        // The text is filled anew for each case, so a failed reading that touched it would be
        // noticed.
        NxLumenString text = "unchanged";
        const bool parsed = NxLumenString(c.location).FormatCodeLocation(text);
        EXPECT_EQ(parsed, std::string(c.text) != "unchanged") << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

} // namespace
} // namespace strategy_test
