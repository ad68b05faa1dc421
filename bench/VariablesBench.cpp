// The variables at scale: a strategy of 20,000 numeric variables (32-bit and 64-bit integers,
// floats and timers, every tenth integer with two public-access representations).
//   - Configure Variables' row model fills with the numeric variables and sorts them by name
//     (descending) and by initial value, against the baseline of plain rows (id and cell texts
//     in std::string) made from the same items and sorted with std::sort.
//   - The CSV export writes them to a file, against the baseline of formatting the same lines
//     from the same items with snprintf (the representations grouped by owner once) and writing
//     them with the C library's stdio.
//   - The CSV import reads that file into an empty strategy, against the baseline of reading
//     the same file with stdio, splitting every line into its fields and keeping a record per
//     line in a hash table by lower-case name.
// Each nine times, in turn with its baseline, timed in the processor time of the thread (the
// machine may be busy with other work); prints the medians and the medians of the paired ratios,
// and fails when a step takes longer than its goal (500 ms, 1 s, 1 s) or more than 5 times its
// baseline.
//
//   VariablesBench

#include "BenchFigures.h"
#include "BenchVerdict.h"

#include "application/NxLumenApp.h"
#include "core/NxItemListsManager.h"
#include "core/NxRichTextDocument.h"
#include "database/NxDataDude.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPublicAccessRepresentationList.h"
#include "items/NxTimerVariable.h"
#include "strategy/CStrategyDoc.h"
#include "tools/variables/NxVariablesCsv.h"
#include "tools/variables/NxVariablesImport.h"
#include "ui/variables/NxConfigureVariablesModel.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <strings.h>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kRuns = 9;
constexpr int kVariables = 20000;
constexpr double kGoal = 5.0;
constexpr double kModelLimitSeconds = 0.5;
constexpr double kExportLimitSeconds = 1.0;
constexpr double kImportLimitSeconds = 1.0;
// Bits of word 3 of the type mask: 0x8, 0x10, 0x20, 0x2000 and 0x4000 together make 0x6038.
// Keyword has a word for each of the five.
constexpr uint32_t kNumericVariables = 0x6038;

void Fail(const char* what) {
    std::fprintf(stderr, "VariablesBench: %s\n", what);
    std::exit(1);
}

class BenchApp : public NxLumenApp {
public:
    BenchApp() { ClearStrategy(); }
    CStrategyDoc* GetStrategyDoc() const override { return &m_Document; }
    // Replaces the item lists and the representations together. An entry names its owner only by
    // id and type, so an old list kept beside new items could match items it was not made for.
    void ClearStrategy() {
        GetDataDude().SetScopeItemLists(std::make_unique<NxItemListsManager>(0), NxScopeStrategy, -1);
        m_Document.SetPublicAccessList(std::make_unique<NxPublicAccessRepresentationList>());
    }
    void CloseReports() {
        for (NxRichTextDocument* document : GetReportDocuments())
            CloseReportDocument(document);
    }
    // Mutable because GetStrategyDoc is const and still hands out a pointer through which the
    // document can be changed.
    mutable CStrategyDoc m_Document;
};

// The remainder by 4 gives 5,000 of each class. Number 8 becomes the 32-bit integer 56, 5 the
// float 0.625 and 6 the 64-bit integer -6000018. The LL factor makes that product 64 bits wide:
// for 19998 it is -19998059994, too large for 32.
std::unique_ptr<NxLumenVariable> MakeVariable(int number) {
    switch (number % 4) {
    case 0:
        return std::make_unique<NxIntegerVariable>(number * 7, true, 0, 1);
    case 1:
        return std::make_unique<NxFloatVariable>(static_cast<float>(number) / 8.0f, true, 0, 0);
    case 2:
        return std::make_unique<NxInteger64Variable>(-number * 1000003LL, true, 0, 1);
    default:
        return std::make_unique<NxTimerVariable>();
    }
}

void StoreStrategy(BenchApp& app) {
    NxDataDude& database = app.GetDataDude();
    NxPublicAccessRepresentationList& list = *app.m_Document.GetPublicAccessList();
    for (int number = 0; number < kVariables; ++number) {
        std::unique_ptr<NxLumenVariable> item = MakeVariable(number);
        // 7919 has no factor in common with 20,000, so the products modulo 20,000 meet every
        // number once and no name repeats: 1 gives Var07919, 2 gives Var15838, 3 gives Var03757.
        // Another kVariables has to keep this property.
        char name[32];
        // Names out of number order, so that a sort has work to do.
        std::snprintf(name, sizeof name, "Var%05d", (number * 7919) % kVariables);
        item->SetName(name);
        item->SetDescription("Level of the tank");
        int id = -1;
        database.AllocateItemId(id, item->GetTypeMask(), NxScopeStrategy, -1);
        item->SetId(id);
        // A multiple of 40 is also a multiple of 4, so these are all 32-bit integers: 500 of the
        // 5,000, with 1,000 entries in the list. The second entry of each has setting 2, the one
        // for which WritePlainExport prints the bit position instead of -1.
        if (number % 40 == 0) {
            for (int view = 0; view < 2; ++view) {
                auto entry = std::make_unique<NxPublicAccessRepresentation>();
                entry->m_nRepresentationNumber = view + 1;
                entry->m_OwnerTypeMask = item->GetTypeMask();
                entry->m_IdOfOwner = id;
                entry->m_dwRepresentAsSetting = view == 0 ? 0 : 2;
                entry->m_dwBitPosition = view == 0 ? 0 : 5;
                list.AddTail(std::move(entry));
            }
            item->SetPublicAccessRead();
            item->SetLastRepresentationNumber(2);
        }
        if (!database.AddItem(*item, nullptr, 0, NxScopeStrategy, -1, 0))
            Fail("storing the strategy");
    }
}

// ---- Baselines ----

struct PlainRow {
    int id;
    std::string name, type, initType, value, publicAccess, description;
};

// Does the model's work with plain rows: one pass over the items, then two sorts in the order main
// asks of the model. The row count goes back so that main can check that nothing was left out.
size_t PlainRows(NxDataDude& database) {
    std::vector<PlainRow> rows;
    database.VisitItems(
        NxTypeMask(0, 0, 0, kNumericVariables, 0), NxScopeStrategy, -1, [&](NxLumenItem& item) {
            const auto& variable = static_cast<const NxLumenVariable&>(item);
            NxLumenString value;
            variable.GetInitializeValueText(value);
            rows.push_back({variable.GetId(), variable.GetName(), variable.GetTypeText(),
                            variable.GetInitKind() == 1 ? "On Run" : "On Download", value,
                            variable.IsPublicAccessRead() ? "Read" : "", variable.GetDescription()});
            return true;
        });
    std::sort(rows.begin(), rows.end(), [](const PlainRow& a, const PlainRow& b) {
        return strcasecmp(a.name.c_str(), b.name.c_str()) > 0;
    });
    // The values are compared as texts, so 10 comes before 9. std::sort is not stable, so rows of
    // equal value need not keep their name order.
    std::sort(rows.begin(), rows.end(), [](const PlainRow& a, const PlainRow& b) {
        return strcasecmp(a.value.c_str(), b.value.c_str()) < 0;
    });
    return rows.size();
}

// The words have to be those of the export, as main compares the two files byte by byte. Of the
// kinds in kNumericVariables, 0x20 is the one left to the default.
const char* Keyword(uint32_t kind) {
    switch (kind) {
    case 0x8:
        return "INT32_VAR";
    case 0x10:
        return "FLOAT_VAR";
    case 0x4000:
        return "INT64_VAR";
    case 0x2000:
        return "UPTMR_VAR";
    default:
        return "DNTMR_VAR";
    }
}

void WritePlainExport(const std::string& path, NxDataDude& database,
                      const NxPublicAccessRepresentationList& representations) {
    // Built once, so that each variable finds its entries with one lookup. Going through the 1,000
    // entries for each of 20,000 variables would take 20 million comparisons.
    std::unordered_multimap<int64_t, const NxPublicAccessRepresentation*> byOwner;
    for (size_t i = 0; i < representations.GetCount(); ++i) {
        const NxPublicAccessRepresentation* entry = representations.GetAt(i);
        // The id fills the upper 32 bits and the type word the lower: id 3 of type 0x8 gives
        // 0x300000008. Ids are allocated for a type, so the key does not rely on the id alone.
        byOwner.emplace(int64_t(entry->m_IdOfOwner) << 32 | entry->m_OwnerTypeMask.GetWord(3), entry);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        Fail("writing the baseline file");
    char line[512];
    database.VisitItems(
        NxTypeMask(0, 0, 0, kNumericVariables, 0), NxScopeStrategy, -1, [&](NxLumenItem& item) {
            const auto& variable = static_cast<const NxLumenVariable&>(item);
            const uint32_t kind = variable.GetTypeMask().GetWord(3);
            const char* init = variable.GetInitKind() == 1 ? "ON_RUN" : "ON_DOWNLOAD";
            const std::string name = variable.GetName();
            const std::string description = variable.GetDescription();
            // length marks the end of the text so far, and each further piece goes there, into
            // what is left of the 512 bytes. The whole line has to fit, as snprintf returns the
            // full length even when it cuts the text.
            int length = std::snprintf(line, sizeof line, "%s, %s, \"%s\", ", Keyword(kind), name.c_str(),
                                       description.c_str());
            // The kind decides the tail: integers have the init word and the value, floats add the
            // read and write flags, timers have the read flag alone. Number 40 gives INT32_VAR,
            // Var16760, the quoted description, the init word and 280, then its two
            // representations.
            if (kind == 0x8)
                length += std::snprintf(line + length, sizeof line - length, "%s, %d", init,
                                        static_cast<const NxIntegerVariable&>(item).GetInitializeValue());
            else if (kind == 0x4000)
                length +=
                    std::snprintf(line + length, sizeof line - length, "%s, %lld", init,
                                  static_cast<long long>(
                                      static_cast<const NxInteger64Variable&>(item).GetInitializeValue()));
            else if (kind == 0x10)
                length += std::snprintf(
                    line + length, sizeof line - length, "%s, %-1.7g, %d, %d", init,
                    static_cast<double>(static_cast<const NxFloatVariable&>(item).GetInitializeValue()),
                    variable.IsPublicAccessRead(), variable.IsPublicAccessWrite());
            else
                length +=
                    std::snprintf(line + length, sizeof line - length, "%d", variable.IsPublicAccessRead());
            const auto [first, last] = byOwner.equal_range(int64_t(variable.GetId()) << 32 | kind);
            std::vector<const NxPublicAccessRepresentation*> owned;
            for (auto at = first; at != last; ++at)
                owned.push_back(at->second);
            // Puts the entries back in list order where the hash table hands out equal keys latest
            // first. The order shows in the file, which has to match the export.
            std::reverse(owned.begin(), owned.end());
            for (const NxPublicAccessRepresentation* entry : owned)
                length += std::snprintf(
                    line + length, sizeof line - length, ", %d, 1, %d, %u, %d",
                    entry->m_nRepresentationNumber, entry->m_bWriteCapability, entry->m_dwRepresentAsSetting,
                    entry->m_dwRepresentAsSetting == 2 ? int(entry->m_dwBitPosition) : -1);
            std::fputs(line, file);
            std::fputs("\r\n", file);
            return true;
        });
    std::fclose(file);
}

struct PlainRecord {
    std::string keyword, description, initKind, value;
};

// Returns the number of fields, or 0 unless the file held exactly kVariables different names. A
// repeated name keeps its first record and so leaves the table short.
size_t ReadPlainImport(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        Fail("reading the baseline file");
    size_t fields = 0;
    std::string line;
    std::vector<std::string> split;
    std::unordered_map<std::string, PlainRecord> records;
    // The end of the file closes a line just as a newline does. After a final newline that last
    // line is empty: it adds one field and no record.
    for (int c = std::fgetc(file);; c = std::fgetc(file)) {
        if (c != EOF && c != '\n') {
            if (c != '\r')
                line += static_cast<char>(c);
            continue;
        }
        split.clear();
        bool quoted = false;
        std::string field;
        for (char ch : line) {
            // A quote switches the state and stays in the field, so a comma between quotes does
            // not split. The space after a separating comma stays too: the name field of Var16760
            // begins with a space.
            if (ch == '"')
                quoted = !quoted;
            if (ch == ',' && !quoted) {
                split.push_back(field);
                field.clear();
            } else {
                field += ch;
            }
        }
        split.push_back(field);
        fields += split.size();
        // A timer line can have just four fields (keyword, name, description and read flag), so
        // four is the least to accept and a fifth is taken only when it is there.
        if (split.size() >= 4) {
            std::string key = split[1];
            std::transform(key.begin(), key.end(), key.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            records.emplace(std::move(key), PlainRecord{split[0], split[2], split[3],
                                                        split.size() > 4 ? split[4] : std::string()});
        }
        line.clear();
        if (c == EOF)
            break;
    }
    std::fclose(file);
    return records.size() == kVariables ? fields : 0;
}

// Text after the last newline is dropped, so only finished lines count. A carriage return before
// the newline stays on its line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Times and limit come in seconds and are compared in milliseconds, 0.5 as 500. Each step adds two
// checks: its time against its own limit and its ratio against the shared kGoal.
void Report(BenchVerdict& verdict, const char* step, const PairedRuns& runs, double limit) {
    std::printf("%-26s %8.1f ms   baseline %8.1f ms\n", step, runs.Ours() * 1e3, runs.Baseline() * 1e3);
    verdict.AtMost(std::string(step) + ", ms", runs.Ours() * 1e3, limit * 1e3);
    verdict.AtMost(std::string(step) + " / baseline (median of the paired ratios)", runs.Ratio(), kGoal);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    BenchApp app;
    // Stored once, untimed, for all the model and export runs. The imports come last because they
    // clear the strategy and read the files that the exports write.
    StoreStrategy(app);
    NxDataDude& database = app.GetDataDude();
    QTemporaryDir folder;
    const QString ourFile = folder.filePath("variables.csv");
    const std::string plainFile = folder.filePath("plain.csv").toStdString();
    const std::vector<std::string> lines = Lines(FormatVariablesExport());
    if (lines.size() != kVariables)
        Fail("the export's line count");

    PairedRuns model, exported;
    for (int run = 0; run < kRuns; ++run) {
        double ours = 0;
        {
            const double start = ThreadSeconds();
            // The model lives in this block alone, so it is gone before the baseline starts, and
            // its destruction falls outside the measured time.
            NxConfigureVariablesModel rows;
            rows.Fill(kNumericVariables, 0, -1, 0);
            rows.sort(rows.ColumnOf(NxConfigureVariablesModel::Name), Qt::DescendingOrder);
            rows.sort(rows.ColumnOf(NxConfigureVariablesModel::InitValue), Qt::AscendingOrder);
            ours = ThreadSeconds() - start;
            if (rows.rowCount() != kVariables)
                Fail("the model's row count");
        }
        {
            const double start = ThreadSeconds();
            if (PlainRows(database) != kVariables)
                Fail("the baseline's row count");
            model.Add(ours, ThreadSeconds() - start);
        }
        {
            const double start = ThreadSeconds();
            if (!ExportVariables(ourFile).written)
                Fail("the export");
            ours = ThreadSeconds() - start;
        }
        {
            const double start = ThreadSeconds();
            WritePlainExport(plainFile, database, *app.m_Document.GetPublicAccessList());
            exported.Add(ours, ThreadSeconds() - start);
        }
    }

    {
        // Equal bytes show that both exports produce the same result. They also let the import
        // baseline read plainFile while the import reads ourFile.
        QFile ours(ourFile), plain(QString::fromStdString(plainFile));
        if (!ours.open(QIODevice::ReadOnly) || !plain.open(QIODevice::ReadOnly) ||
            ours.readAll() != plain.readAll())
            Fail("the baseline writes other lines than the export");
    }

    PairedRuns imported;
    for (int run = 0; run < kRuns; ++run) {
        // Each import has to start from an empty strategy to add all 20,000 variables; those of
        // the run before would already hold the names.
        app.ClearStrategy();
        double ours = 0;
        {
            NxImportReport report(kVariablesImportReportTitle);
            const double start = ThreadSeconds();
            const NxVariablesImportCounts counts = ImportVariables(ourFile, report);
            ours = ThreadSeconds() - start;
            if (counts.added != kVariables)
                Fail("the import");
        }
        // Done between the two timed parts, so that neither side pays for it and no report stays
        // open into the next run.
        app.CloseReports();
        {
            const double start = ThreadSeconds();
            if (ReadPlainImport(plainFile) == 0)
                Fail("the baseline's read");
            imported.Add(ours, ThreadSeconds() - start);
        }
    }

    std::printf("VariablesBench: %d numeric variables, medians of %d runs (thread processor time)\n",
                kVariables, kRuns);
    BenchVerdict verdict;
    Report(verdict, "model fill and two sorts", model, kModelLimitSeconds);
    Report(verdict, "CSV export", exported, kExportLimitSeconds);
    Report(verdict, "CSV import", imported, kImportLimitSeconds);
    return verdict.ExitCode();
}
