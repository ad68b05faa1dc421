// The chart import's matching of the imported items against the strategy, the names of added
// items, the report lines and the re-pointing of operands.

#include "strategy/PasteTestSupport.h"

#include "charts/NxActionBlock.h"
#include "charts/NxChart.h"
#include "core/NxPlainTextReport.h"
#include "fakes/ScriptedMessageService.h"
#include "instructions/NxAction.h"
#include "instructions/NxOperandSpecifier.h"
#include "items/NxFloatTable.h"
#include "items/NxStringLiteral.h"
#include "items/NxStringVariable.h"
#include "tools/NxImportReport.h"
#include "tools/chartxfer/NxChartImportEngine.h"

namespace paste_test {
namespace {

const NxTypeMask kChartKind = W1(0x100);
// The low bits repeat the mask of the pointed kind, 0x10 for a float variable and 0x40 for a
// string variable, and 0x80000000 turns it into a pointer mask. Two pointers to different kinds
// therefore differ in mask, which the pText case relies on.
const NxTypeMask kFloatPointer = W3(0x80000010u);
const NxTypeMask kStringPointer = W3(0x80000040u);

// Takes the item over and hands it back under its concrete type, so a caller can still set
// kind-specific values on the result.
template <class T> std::unique_ptr<T> Named(std::unique_ptr<T> item, const char* name, int id) {
    item->SetName(name);
    item->SetId(id);
    return item;
}
std::unique_ptr<NxFloatVariable> Float(const char* name, int id, float value) {
    return Named(std::make_unique<NxFloatVariable>(value), name, id);
}
// The size is fixed at ten elements, so two tables of one name differ only in their initial value.
std::unique_ptr<NxFloatTable> FloatTable(const char* name, int id, float first) {
    auto table = Named(std::make_unique<NxFloatTable>(), name, id);
    table->SetNumberOfElements(10);
    table->SetInitializeValue(first);
    return table;
}
// Without up the timer keeps the mask of its constructor, which the rows below look up as 0x20,
// the down timer. An up timer gets 0x2000, so the two directions are separate kinds to any lookup
// by mask.
std::unique_ptr<NxTimerVariable> Timer(const char* name, int id, bool up) {
    auto timer = Named(std::make_unique<NxTimerVariable>(), name, id);
    if (up)
        timer->SetTypeMask(W3(0x2000));
    return timer;
}
std::unique_ptr<NxStringVariable> String(const char* name, int id, const char* text) {
    return Named(
        std::make_unique<NxStringVariable>(NxVintraString(text, static_cast<uint16_t>(strlen(text))), 20),
        name, id);
}
// target is an id in the numbering of the side the pointer belongs to: a strategy id for a stored
// pointer, the file's old id for a carried one. -1 means it points at nothing.
std::unique_ptr<NxPointerVariable> Pointer(const char* name, int id, int target, NxTypeMask mask) {
    return Named(std::make_unique<NxPointerVariable>(target, 0, -1, mask), name, id);
}
std::unique_ptr<NxChart> Chart(const char* name, int id) {
    auto chart = Named(std::make_unique<NxChart>(), name, id);
    chart->SetTypeMask(kChartKind);
    return chart;
}

class ImportApp : public PasteApp {
public:
    // The base class is complete before this member is initialized, so the service can be
    // installed here. The reference stays valid only while that service remains the installed one.
    ImportApp() : m_messages(SetMessageService(std::make_unique<ScriptedMessageService>())) {}
    std::vector<const NxPlainTextReport*> Reports() const {
        std::vector<const NxPlainTextReport*> reports;
        // A document of another class is kept as a null entry, so the size of the result still
        // counts the open report documents.
        for (NxRichTextDocument* document : GetReportDocuments())
            reports.push_back(dynamic_cast<const NxPlainTextReport*>(document));
        return reports;
    }
    ScriptedMessageService& m_messages;
};

// The record of the imported item: its new id and whether it was added.
struct Outcome {
    // The id in the strategy, or -1 when the record found no counterpart there.
    int newId;
    // 1 for an item put into the strategy, 0 for a match. A chart without counterpart also has 0,
    // so only newId tells those two apart.
    int added;
    bool operator==(const Outcome&) const = default;
};
Outcome OutcomeOf(NxChartImportEngine& engine, const NxTypeMask& mask, int oldId) {
    const NxLumenImportItem* record = engine.GetImportList().FindByKindAndOldId(1, mask, oldId);
    // -2 in both fields stands for a missing record, which keeps it distinct from a record whose
    // target is -1.
    return record ? Outcome{record->m_TargetId, record->m_nMatchState} : Outcome{-2, -2};
}

// The report's lines after its header (the date and rule lines), without the empty line.
std::vector<std::string> ReportLines(const NxPlainTextReport& report) {
    std::vector<std::string> lines;
    const std::string& text = report.GetText();
    size_t start = text.find(std::string(80, '_'));
    // Reading starts on the line after the rule of 80 underscores, or at the beginning of the text
    // when there is no rule.
    start = start == std::string::npos ? 0 : text.find('\n', start) + 1;
    // Splits at CR LF and also takes a last line that has no line end. For "a\r\n\r\nb" the starts
    // are 0, 3 and 5: "a" is kept, the empty line at 3 is dropped, and "b" is kept before the loop
    // breaks.
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty())
            lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return lines;
}

TEST(ChartImportEngine, EachKindMatchesByItsOwnRule) {
    // Strategy ids run from 60 up, apart from the chart's 2, while the carried items have 3 to 13.
    // An old id that was never translated therefore cannot pass for a new one.
    ImportApp app;
    // The strategy.
    app.Store(*Float("LEVEL", 60, 2.5f));
    app.Store(*FloatTable("Rates", 61, 1.5f));
    app.Store(*Timer("tDelay", 62, /*up=*/false));
    app.Store(*Timer("tRun", 63, /*up=*/true));
    app.Store(*String("sMode", 64, "Auto"));
    app.Store(*Pointer("pLevel", 65, 60, kFloatPointer));
    app.Store(*Pointer("pText", 66, -1, kFloatPointer));
    app.Store(*Pointer("pNone", 67, 60, kFloatPointer));
    app.Store(*Chart("Main", 2));
    // A subroutine's own variable.
    app.GetDataDude().AddScope("Fill", NxScopeSubroutine, 4, nullptr);
    // The name and value equal those of the carried fLocal, so the scope is the only reason for
    // the two not to match.
    auto local = Float("fLocal", 80, 1.0f);
    ASSERT_EQ(app.GetDataDude().AddItem(*local, nullptr, 0, NxScopeSubroutine, 4, 0), 1);

    // What the file brings.
    NxItemListsManager lists(2);
    Carry(lists, *Float("Level", 5, 2.5f));      // case only: matched
    Carry(lists, *FloatTable("Rates", 6, 1.0f)); // other first value: added
    auto delay = Timer("tDelay", 7, false);
    delay->SetDescription("another description");
    Carry(lists, *delay);                                    // a timer: mask and name only
    Carry(lists, *Timer("tRun", 8, /*up=*/false));           // a down timer is no up timer
    Carry(lists, *String("sMode", 9, "AUTO"));               // text compared with case
    // The stored pLevel targets 60 and this one 5. They are equal only after 5 is translated
    // through Level's record, so Level's result has to be known when the pointers are compared.
    Carry(lists, *Pointer("pLevel", 10, 5, kFloatPointer));  // its target became LEVEL (60)
    Carry(lists, *Pointer("pText", 11, -1, kStringPointer)); // another pointed kind
    Carry(lists, *Pointer("pNone", 12, -1, kFloatPointer));  // no target, the existing one has one
    Carry(lists, *Float("fLocal", 13, 1.0f));                // only a subroutine's own item has the name
    Carry(lists, *Chart("Main", 3));
    Carry(lists, *Chart("Cleanup", 4));

    NxChartImportEngine engine(lists, 2, "Main");
    std::vector<NxLumenString> progress;
    // Has to be set before the matching, since the texts are collected while it runs.
    engine.SetProgress([&](const NxLumenString& text) { progress.push_back(text); });
    engine.MatchImportedItems();

    struct Row {
        const char* name;
        NxTypeMask mask;
        int oldId;
        int added;
        const char* newName; // of the item the record names; null: a new id -1
    } rows[] = {
        {"case-only name difference", W3(0x10), 5, 0, "LEVEL"},
        {"float tables 1.0 and 1.5", W3(0x200), 6, 1, "Rates_IMP"},
        {"down timer on mask and name", W3(0x20), 7, 0, "tDelay"},
        {"down timer against an up timer", W3(0x20), 8, 1, "tRun"},
        {"string text differs in case", W3(0x40), 9, 1, "sMode_IMP"},
        {"pointer through its target's new id", kFloatPointer, 10, 0, "pLevel"},
        {"string pointer against a float pointer", kStringPointer, 11, 1, "pText_IMP"},
        {"no target against a target", kFloatPointer, 12, 1, "pNone_IMP"},
        {"items of other scopes are no candidates", W3(0x10), 13, 1, "fLocal"},
        {"a chart of the same name", kChartKind, 3, 0, "Main"},
        {"a chart without counterpart", kChartKind, 4, 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = OutcomeOf(engine, row.mask, row.oldId);
        EXPECT_EQ(outcome.added, row.added);
        // A chart is not added when the strategy lacks it; its record stays without a target, so
        // there is no item to look up.
        if (!row.newName) {
            EXPECT_EQ(outcome.newId, -1);
            continue;
        }
        // The lookup uses the imported item's mask, so the id must lead to an item of that very
        // kind. For tRun this finds the new down timer and not the stored up timer.
        std::unique_ptr<NxLumenItem> target = app.Find(outcome.newId, row.mask);
        ASSERT_TRUE(target);
        // Tests for a prefix, because the digits after _IMP come from a counter shared by all
        // engines and depend on what ran before. The comparison keeps case, so "LEVEL" proves that
        // the strategy's item was taken and not a new "Level".
        EXPECT_EQ(target->GetName().rfind(row.newName, 0), 0u) << target->GetName();
    }
    // The added pointer points where its target went; the added table is a global item.
    std::unique_ptr<NxLumenItem> pText =
        app.Find(OutcomeOf(engine, kStringPointer, 11).newId, kStringPointer);
    // A pointer that came without a target keeps -1 instead of being given some id.
    EXPECT_EQ(dynamic_cast<NxPointerVariable&>(*pText).GetInitializerId(), -1);
    // Tables come first although Level was carried before Rates, so the order follows the kinds
    // and not the file. The heading shares a text with its first item, which is why eleven carried
    // items give eleven texts.
    EXPECT_EQ(progress.front(), "Processing Numeric Tables...\n    Numeric Table: Rates\n");
    EXPECT_EQ(progress.size(), 11u);
}

TEST(ChartImportEngine, AddedNamesAreUniqueValidAndWithinFiftyCharacters) {
    ImportApp app;
    // The counter is static and outlives an engine, so it is reset to make the numbers below
    // predictable.
    NxChartImportEngine::UniqueNameCounter() = 0;
    app.Store(*Float("LEVEL", 60, 1.0f));
    app.Store(*Float("Level_IMP0", 61, 1.0f));
    app.Store(*Float("Temp", 62, 1.0f));
    const std::string fifty(50, 'T');
    app.Store(*Float(fifty.c_str(), 63, 1.0f));
    NxChartImportEngine engine(*std::make_unique<NxItemListsManager>(2), 2, "Main");
    struct Row {
        std::string name;
        std::string unique;
    } rows[] = {
        {"Level", "Level_IMP1"},  {"Temp", "Temp_IMP1"},
        {"Flow", "Flow"},         {fifty, std::string(45, 'T') + "_IMP1"},
        {"2 Tanks", "A_2_Tanks"}, {"Tank\"; STOP", "Tank___STOP"},
    };
    // Level collides with LEVEL regardless of case, and _IMP0 is taken, so the counter moves to 1.
    // Temp then also gets _IMP1, as the counter is not restarted and moves on only at a collision.
    // The 50 T are cut to 45 to make room for the five characters of _IMP1. A leading digit gets
    // A_ in front, and the quote, semicolon and space each become an underscore.
    for (const Row& row : rows) {
        NxLumenString name = row.name;
        engine.MakeUniqueImportName(W3(0x10), name);
        EXPECT_EQ(name, row.unique) << row.name;
    }
    // A two-digit number makes the suffix six characters long, so one more character of the name
    // has to go: 44 + 6 = 50.
    NxChartImportEngine::UniqueNameCounter() = 10;
    NxLumenString name = fifty;
    engine.MakeUniqueImportName(W3(0x10), name);
    EXPECT_EQ(name, std::string(44, 'T') + "_IMP10");
}

TEST(ChartImportEngine, ReportLinesAndRepointing) {
    ImportApp app;
    app.Store(*Float("LEVEL", 60, 2.5f));
    NxItemListsManager lists(2);
    Carry(lists, *Float("Level", 5, 2.5f));
    Carry(lists, *Float("Flow", 6, 1.0f));
    Carry(lists, *Chart("Cleanup", 4));
    NxChartImportEngine engine(lists, 2, "Main");
    engine.MatchImportedItems();
    NxStringLiteral literal(0);
    literal.SetTypeMask(W3(0x4));
    literal.SetName("lit0");
    ASSERT_TRUE(literal.SetFromEscapedText("Hello"));
    // The literal is not in the carried lists, so its result is reported directly, with 1 for
    // added. The report shows its text Hello and not its name lit0.
    engine.ReportItemResult(literal, literal, 1);

    NxActionBlock block;
    block.SetName("Fill Tank");
    auto action = std::make_unique<NxAction>();
    // One operand for each outcome: 5 was matched, 6 was added, chart 4 has a record without a
    // target, and integer 99 has no record at all.
    for (auto [mask, id] :
         {std::pair{W3(0x10), 5}, std::pair{W3(0x10), 6}, std::pair{kChartKind, 4}, std::pair{W3(0x8), 99}})
        action->GetOperandList().AddTail(std::make_unique<NxOperandSpecifier>(mask, id, 1));
    block.GetInstructionList().AddTail(std::move(action));
    engine.RepointBlockReferences(block);
    const auto& operands = block.GetInstructionList().GetAt(0)->GetOperandList();
    EXPECT_EQ(operands.GetAt(0)->GetOperandId(), 60);
    EXPECT_NE(operands.GetAt(1)->GetOperandId(), -1);
    // This operand and the next both end at -1. Only the report tells them apart: the unmatched
    // chart is named, while the unknown integer gives a mis-match line with just its kind and
    // block.
    EXPECT_EQ(operands.GetAt(2)->GetOperandId(), -1);
    EXPECT_EQ(operands.GetAt(3)->GetOperandId(), -1);

    engine.ShowImportReport();
    ASSERT_EQ(app.Reports().size(), 1u);
    const NxPlainTextReport& report = *app.Reports()[0];
    EXPECT_EQ(report.GetTitle(), "Chart Import Report");
    EXPECT_TRUE(report.IsShown());
    // Searched in the whole text, because this line belongs to the header that ReportLines cuts
    // off.
    EXPECT_NE(report.GetText().find("Imported to Chart Main"), std::string::npos);
    // Results of the matching come first, then the literal, then the lines from re-pointing. "with
    // [LEVEL]" appears because the strategy's spelling differs from the imported name.
    EXPECT_EQ(ReportLines(report), (std::vector<std::string>{
                                       "Float Variable [Flow] Was Added.",
                                       "Float Variable [Level] Was Matched with [LEVEL].",
                                       "String Literal [Hello] Was Added.",
                                       "Chart [Cleanup], referenced in block [Fill Tank], Was NOT Matched!",
                                       "Integer 32 Variable Mis-match in block [Fill Tank] !",
                                   }));
}

TEST(ChartImportEngine, AnEmptyReportIsClosedUnseenAndAFailedOneSaidOnce) {
    // Whether the failure was already shown is remembered beyond a single engine, so it is cleared
    // here in case an earlier test set it off.
    NxImportReport::ForgetFailureShown();
    ImportApp app;
    NxItemListsManager lists(2);
    {
        NxChartImportEngine engine(lists, 2, "Main");
        engine.MatchImportedItems();
        engine.ShowImportReport();
        EXPECT_TRUE(app.Reports().empty());
    }
    // From here on no report document can be created, and adding lines or showing the report has
    // to cope with that.
    app.SetReportDocumentFactory([] { return nullptr; });
    // Two engines with two lines each give four occasions to complain, yet a single message is
    // expected.
    for (int run = 0; run < 2; ++run) {
        NxChartImportEngine engine(lists, 2, "Main");
        engine.AddReportLine("one");
        engine.AddReportLine("two");
        engine.ShowImportReport();
    }
    EXPECT_EQ(
        app.m_messages.Texts(),
        std::vector<std::string>{"Couldn't create an NxRichTextDocument\nfor reporting import messages."});
}

} // namespace
} // namespace paste_test
