/*
 * Checks how a subroutine document is stored in its binary file and read back, and what can be
 * taken from that file without loading a whole document. The format tests start from a stored
 * buffer: FindRows walks it to locate single rows, and OlderFile uses those offsets to cut it down
 * to an earlier schema, which is then read again. Offsets therefore hold just for the buffer they
 * were measured on. Other tests cover the space needed for local variables and the text file that
 * lists a subroutine's calls. The fixture supplies the application, a temporary directory and the
 * documents.
 */
#include "charts/CSubroutineDoc.h"
#include "charts/ChartsTestSupport.h"
#include "core/NxItemListsManager.h"
#include "definitions/NxActionDefinition.h"
#include "definitions/NxConditionDefinition.h"
#include "definitions/NxInstructionList.h"
#include "fakes/NxGoldenFile.h"
#include "fakes/NxTestFileBytes.h"
#include "instructions/NxSubOperandDescription.h"
#include "instructions/NxSubroutineInfo.h"
#include "items/NxFloatVariable.h"
#include "items/NxStringVariable.h"
#include "platform/archive/NxArchive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ctime>

namespace {

// Scope type passed wherever a subroutine's scope is added, searched or filled in the data store.
constexpr int kSubroutine = 2;

// Sets the fourth of the mask's five words and leaves the other four zero, so a parameter's kind
// is given by its bits in that word. Word3(0x1 | 0x8) names two kinds at once.
NxTypeMask Word3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}

// The prompt is derived from the name, so "Int" gets the "Give Int" that the header test expects
// back. The caller owns the result until it is moved into a list.
std::unique_ptr<NxSubOperandDescription> Parameter(const char* name, NxTypeMask kind, int conversion = 0,
                                                   int result = 0) {
    auto parameter = std::make_unique<NxSubOperandDescription>();
    parameter->SetOperandPseudoName(name);
    parameter->SetPrompt(std::string("Give ") + name);
    parameter->SetTypeMask(kind);
    parameter->SetConversionType(conversion);
    parameter->SetSubResult(result);
    return parameter;
}

// Reduces a list to its names in list order, so one comparison checks the number, order and
// identity of the parameters.
std::vector<std::string> Names(const CSubroutineDoc::ParameterList& list) {
    std::vector<std::string> names;
    for (size_t i = 0; i < list.GetCount(); ++i)
        names.push_back(list.GetAt(i)->GetOperandPseudoName());
    return names;
}

// Where the rows of a stored subroutine file begin, found by reading it as the document does.
struct RowOffsets {
    size_t schema = 2;      // the 16-bit schema of the class record
    size_t version = 0;     // row 4
    size_t time = 0;        // row 9
    size_t usageLists = 0;  // rows 13-15
    size_t reserved16 = 0;  // row 16
    size_t reserved17 = 0;  // row 17
    size_t featureRows = 0; // rows 18-21
    size_t callCount = 0;   // row 22
    size_t body = 0;        // row 23
};

// Reads the rows in their stored order and notes the position before each row of interest; the
// values themselves are thrown away. Each read moves the archive on, so leaving one out or
// changing its type would shift the offsets after it.
RowOffsets FindRows(const std::vector<uint8_t>& bytes) {
    RowOffsets rows;
    NxArchive ar(bytes);
    ar.ReadClass(&CSubroutineDoc::ArchiveClass());
    ar.GetObjectSchema();
    int32_t word = 0;
    ar >> word;
    ar.ReadString();
    rows.version = ar.GetPosition();
    ar.ReadString();
    uint16_t group = 0;
    ar >> group;
    CSubroutineDoc::ParameterList parameters;
    parameters.Serialize(ar);
    ar >> word >> word;
    rows.time = ar.GetPosition();
    int64_t time = 0;
    ar >> time;
    CSubroutineDoc::SubroutineList subroutines(NxTypeMask(), 1);
    CSubroutineDoc::ExternalDefList actions(NxTypeMask(), 1);
    CSubroutineDoc::ExternalDefList conditions(NxTypeMask(), 1);
    subroutines.Serialize(ar);
    actions.Serialize(ar);
    conditions.Serialize(ar);
    rows.usageLists = ar.GetPosition();
    for (int l = 0; l < 3; ++l) {
        NxLumenObjectList<NxLumenObject> used(1);
        used.Serialize(ar);
    }
    rows.reserved16 = ar.GetPosition();
    // From here the offsets are added up instead of read: each reserved row takes 4 bytes and the
    // feature rows take 4 + 16 + 16 + 4 = 40. The sum fits files whose four texts are empty, at
    // one byte each; a longer text would push callCount and body further on.
    rows.reserved17 = rows.reserved16 + 4;
    rows.featureRows = rows.reserved17 + 4;
    rows.callCount = rows.featureRows + 4 + 16 + 16 + 4; // four empty texts
    rows.body = rows.callCount + 4;
    return rows;
}

// A file of an older schema: the stored schema-12 file with the rows that schema lacks taken
// out (each range [from, to) of the schema-12 bytes).
std::vector<uint8_t> OlderFile(const std::vector<uint8_t>& file, uint16_t schema,
                               std::vector<std::pair<size_t, size_t>> cut) {
    std::vector<uint8_t> older;
    for (size_t i = 0; i < file.size(); ++i) {
        bool removed = false;
        // The ranges are tested against the index in the full file, so several cuts can be given
        // without correcting the later ones for bytes already dropped. The byte at `from` goes and
        // the one at `to` stays: {10, 18} drops eight bytes.
        for (const auto& [from, to] : cut)
            removed |= i >= from && i < to;
        if (!removed)
            older.push_back(file[i]);
    }
    // The schema is a 16-bit value with its low byte first, so schema 7 becomes 07 00. Patching by
    // fixed index after the cut needs bytes 0 to 3 to have been kept; the cuts in these tests
    // start at the time row or later.
    older[2] = static_cast<uint8_t>(schema);
    older[3] = static_cast<uint8_t>(schema >> 8);
    return older;
}

// Holds two documents, doc to store from and loaded to read into. app is declared before both, so
// it is constructed before them and destroyed after them.
class SubroutineFileTest : public ::testing::Test {
protected:
    // Differs from the -2 that a loaded subroutine gets, so a test can tell whether the stored id
    // was taken over.
    static constexpr int kId = -7;

    SubroutineFileTest() {
        db().AddScope("Fill", kSubroutine, kId, nullptr);
        doc.OnNewDocument();
        // The blank and the hyphen are needed by the header test, which checks how a file name
        // turns into identifiers.
        doc.SetPathName(Path("Fill Tank-2.isb"));
    }
    std::string Path(const char* name) const { return QDir(m_dir.path()).filePath(name).toStdString(); }
    NxDataDude& db() { return app.GetDataDude(); }

    // Stores the document into bytes.
    std::vector<uint8_t> Store(CSubroutineDoc& source) {
        NxArchive ar;
        source.Serialize(ar);
        return ar.GetBuffer();
    }
    // Reads bytes into the loaded document.
    void Load(const std::vector<uint8_t>& bytes) {
        NxArchive ar(bytes);
        ar.SetDocument(&loaded);
        loaded.Serialize(ar);
    }

    QTemporaryDir m_dir;
    ChartsApp app;
    CSubroutineDoc doc{kId};
    CSubroutineDoc loaded;
};

TEST_F(SubroutineFileTest, StoresEveryRowOfSchemaTwelve) {
    doc.SetDescription("Fills the tank");
    doc.SetInstructionGroup(7);
    doc.GetParameters().AddTail(Parameter("Level", Word3(0x10)));
    doc.AppendStatusParameter();
    doc.AddFeatureFlags(0x1);
    doc.SetNumSubsCalledByThisSub(0);
    // With a fixed time and no compile pending, storing leaves the time alone, and the bytes can
    // be matched against the golden file on any day.
    doc.SetModificationTimestamp(1700000000);
    auto used = std::make_unique<NxLumenObject>();
    used->SetName("Drain");
    doc.GetUsedSubroutines().Add(std::move(used));
    const std::vector<uint8_t> bytes = Store(doc);
    EXPECT_EQ(bytes, NxGoldenBytes("charts/subroutine-schema12.isb", bytes));

    const RowOffsets rows = FindRows(bytes);
    EXPECT_EQ(bytes[rows.schema], 12);
    // One length byte precedes the text, so the six characters of the version lie at offsets 1 to
    // 6 of the row.
    EXPECT_EQ(std::string(bytes.begin() + rows.version + 1, bytes.begin() + rows.version + 7), "R10.5c");
    // Covers both reserved rows at once: row 16 is stored as -1 and row 17 as 0, four bytes each.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + rows.reserved16, bytes.begin() + rows.reserved16 + 8),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    EXPECT_EQ(bytes[rows.featureRows], 0x1);

    Load(bytes);
    EXPECT_EQ(loaded.GetLoadedSchema(), 12);
    EXPECT_EQ(loaded.GetDescription(), "Fills the tank");
    EXPECT_EQ(loaded.GetInstructionGroup(), 7);
    // The second entry is the one AppendStatusParameter added; its pseudo name is "Not Available".
    EXPECT_EQ(Names(loaded.GetParameters()), (std::vector<std::string>{"Level", "Not Available"}));
    EXPECT_EQ(loaded.GetFeatureFlags(), 0x1u);
    EXPECT_EQ(loaded.GetModificationTimestamp(), 1700000000);
    ASSERT_EQ(loaded.GetUsedSubroutines().GetCount(), 1u);
    EXPECT_EQ(loaded.GetId(), -2) << "the body takes a fresh id, not the stored -7";
    EXPECT_NE(db().FindScope(kSubroutine, -2), nullptr);
    EXPECT_FALSE(loaded.IsModified());
    // The comparison stops at the body, because loaded has the id -2 where doc had -7, so the
    // bodies need not match.
    const std::vector<uint8_t> again = Store(loaded);
    EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.begin() + rows.body),
              std::vector<uint8_t>(bytes.begin(), bytes.begin() + rows.body))
        << "a loaded file stores the same head";
}

TEST_F(SubroutineFileTest, StoreRefreshesTheTimeOnlyWhenTheSubroutineNeedsCompiling) {
    doc.SetModificationTimestamp(1000);
    Store(doc);
    EXPECT_EQ(doc.GetModificationTimestamp(), 1000);
    doc.SetNeedsCompile(1);
    // Taken before the store, so the new time is equal or later even if the clock moves on in
    // between. The old value 1000 lies far below it, so a time that was not refreshed fails the
    // check.
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    Store(doc);
    EXPECT_GE(doc.GetModificationTimestamp(), before);
}

// The files of all cases are derived from one schema-12 store, so differences in the results come
// from the schema number and the rows cut out. A and B have kind bits set, while C has an empty
// mask and forms the kindless tail that schema 2 trims.
TEST_F(SubroutineFileTest, OlderSchemasAreCompletedAsTheyAreRead) {
    doc.GetParameters().AddTail(Parameter("A", Word3(0x10)));
    doc.GetParameters().AddTail(Parameter("B", NxTypeMask(0, 0, 0xFC0000, 0, 0)));
    doc.GetParameters().AddTail(Parameter("C", NxTypeMask()));
    const std::vector<uint8_t> file = Store(doc);
    const RowOffsets r = FindRows(file);
    struct Case {
        const char* name;
        uint16_t schema;
        std::vector<std::pair<size_t, size_t>> cut;
        std::vector<std::string> parameters;
        uint32_t features;
        bool modified;
    };
    // Schemas 10 and 11 get the same cut, so their files differ just in the schema number: 10
    // yields the features 0x6 worked out from the parameters and a modified document, while 11
    // keeps the stored 0 and stays unmodified. Schema 2 loses C and gains the status parameter,
    // which leaves three names; schema 7 keeps C and ends with four.
    const Case cases[] = {
        {"schema 2 trims the kindless tail and adds the status parameter",
         2,
         {{r.time, r.time + 8}, {r.usageLists, r.body}},
         {"A", "B", "Not Available"},
         0x6,
         true},
        {"schema 7 appends the status parameter",
         7,
         {{r.reserved17, r.body}},
         {"A", "B", "C", "Not Available"},
         0x6,
         true},
        {"schema 10 adds the parameters' feature bits",
         10,
         {{r.callCount, r.body}},
         {"A", "B", "C"},
         0x6,
         true},
        {"schema 11 keeps its stored word", 11, {{r.callCount, r.body}}, {"A", "B", "C"}, 0x0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSubroutineDoc older;
        NxArchive ar(OlderFile(file, c.schema, c.cut));
        older.Serialize(ar);
        // Ending exactly at the last byte shows that the reader skipped the rows this schema
        // lacks. Had it tried to read one of them, the body would have been read from the wrong
        // place.
        EXPECT_TRUE(ar.AtEnd());
        EXPECT_EQ(older.GetLoadedSchema(), c.schema);
        EXPECT_EQ(Names(older.GetParameters()), c.parameters);
        EXPECT_EQ(older.GetFeatureFlags(), c.features);
        // Completing a document while it is read leaves it different from its file, so the
        // upgraded cases expect it to count as modified.
        EXPECT_EQ(older.IsModified() != 0, c.modified);
        if (c.schema == 7) {
            const NxSubOperandDescription& status = *older.GetParameters().GetTail();
            EXPECT_EQ(status.GetPrompt(), "Put Status In");
            EXPECT_EQ(status.GetTypeMask(), Word3(0x8));
            EXPECT_EQ(status.GetConversionType(), 10);
            EXPECT_EQ(status.GetSubResult(), 1);
        }
    }

    // The header reader of a schema-5 file leaves a requested used list untouched.
    WriteBytes(Path("Old.isb"), OlderFile(file, 5, {{r.usageLists, r.body}}));
    NxLumenObjectList<NxLumenObject> usedList(1);
    // This entry is put in beforehand so that the count of 1 below shows the reader neither
    // cleared nor filled a list for which the file has no rows.
    auto kept = std::make_unique<NxLumenObject>();
    kept->SetName("Kept");
    usedList.Add(std::move(kept));
    EXPECT_EQ(CSubroutineDoc::ReadSubroutineFileHeader(Path("Old.isb"), nullptr, nullptr, nullptr, nullptr,
                                                       nullptr, &usedList),
              1);
    EXPECT_EQ(usedList.GetCount(), 1u);
}

// Saves five parameters of differing kinds, then reads the file in two ways: through the header
// reader and by building an action definition from it. The empty file name makes the save use the
// document's own path, set in the fixture.
TEST_F(SubroutineFileTest, HeaderReaderGivesTheCallsOperands) {
    doc.SetInstructionGroup(12);
    doc.GetParameters().AddTail(Parameter("Int", Word3(0x1 | 0x8), 5));
    doc.GetParameters().AddTail(Parameter("Big", Word3(0x8000), 5));
    doc.GetParameters().AddTail(Parameter("Flt", Word3(0x2), 5));
    doc.GetParameters().AddTail(Parameter("Res", Word3(0x8), 10, 1));
    doc.GetParameters().AddTail(Parameter("Str", Word3(0x40), 5));
    ASSERT_EQ(doc.OnSaveDocument(NxFileName()), 1);

    // The start values of needsCompile, group and space differ from the expected results, so an
    // output that the reader does not write is noticed.
    int32_t needsCompile = -1;
    uint16_t group = 0;
    NxOperandList<NxOperandDescription> operands;
    uint32_t space = 1;
    int64_t time = 0;
    ASSERT_EQ(CSubroutineDoc::ReadSubroutineFileHeader(Path("Fill Tank-2.isb"), &needsCompile, &group,
                                                       &operands, &space, &time, nullptr),
              1);
    EXPECT_EQ(needsCompile, 0);
    EXPECT_EQ(group, 12);
    // Int sets two kind bits (0x1 | 0x8), so it is not of one kind and stays out of the sum of 30.
    EXPECT_EQ(space, 17u + 13u) << "only literal parameters of one kind are passed by value";
    std::vector<int> conversions;
    for (size_t i = 0; i < operands.GetCount(); ++i)
        conversions.push_back(operands.GetAt(i)->GetConversionType());
    // The conversion type for the call follows from the parameter's kind: the stored 5 becomes 3
    // for Int, 12 for Big, 1 for Flt and 0 for Str, while the result parameter Res keeps its 10.
    EXPECT_EQ(conversions, (std::vector<int>{3, 12, 1, 10, 0}));
    EXPECT_EQ(operands.GetAt(0)->GetPrompt(), "Give Int");

    // The call instruction built from the file.
    NxInstructionList<NxActionDefinition> actions;
    ASSERT_EQ(actions.ReadFile(NxFileName(Path("Fill Tank-2.isb")), 0, 2), 1);
    ASSERT_EQ(actions.GetCount(), 1u);
    const NxActionDefinition& call = *actions.GetAt(0);
    // The name keeps the file's base name as it is, while the two identifiers below have the blank
    // and the hyphen replaced by underscores.
    EXPECT_EQ(call.GetName(), "Fill Tank-2");
    EXPECT_EQ(call.GetForthWord0(), "Fill_Tank_2");
    EXPECT_EQ(call.GetScriptName(), "Fill_Tank_2");
    EXPECT_EQ(call.GetGroup(), 12);
    EXPECT_EQ(call.GetOperandCount(), 5);
    EXPECT_EQ(call.GetWordPosition(), 4);
    EXPECT_EQ(call.GetOrigin(), 2);
    EXPECT_EQ(call.GetFileName(), NxFileName(Path("Fill Tank-2.isb")));
    NxConditionDefinition condition;
    int end = 1;
    // The file that has just given an action is refused as a condition.
    EXPECT_EQ(condition.BuildFromSubroutine(NxFileName(Path("Fill Tank-2.isb")), end), 0);
    EXPECT_EQ(actions.ReadFile(NxFileName(Path("Missing.isb")), 0, 2), 0);
    EXPECT_EQ(app.messages->Count(), 0u) << "a file that does not open shows nothing";
}

TEST_F(SubroutineFileTest, DamagedFilesFailWithTheArchiveError) {
    const std::vector<uint8_t> file = Store(doc);
    const std::vector<uint8_t> cut(file.begin(), file.begin() + 22); // inside row 2
    // The same cut is met in two ways: Serialize lets the exception through to its caller, while
    // the header reader catches it, returns 0 and shows a message naming the file.
    EXPECT_THROW(Load(cut), NxArchiveException);
    WriteBytes(Path("Cut.isb"), cut);
    EXPECT_EQ(CSubroutineDoc::ReadSubroutineFileHeader(Path("Cut.isb"), nullptr, nullptr, nullptr, nullptr,
                                                       nullptr, nullptr),
              0);
    EXPECT_EQ(app.messages->Last().text, "The following exception occured while accessing file \n\"" +
                                             Path("Cut.isb") +
                                             "\".\n\nReached end of file while reading an object.");
    // Each cause adds its own text to a common first part. The blank at the end of the texts for 7
    // and 8 belongs to the expected string, so trimming it would break the match.
    const std::pair<int, const char*> causes[] = {{0, "No error occurred."},
                                                  {5, "Invalid file format."},
                                                  {7,
                                                   "Tried to read an object with a different version of the "
                                                   "class. "},
                                                  {8, "No exception specified. "}};
    for (const auto& [cause, text] : causes)
        EXPECT_EQ(CSubroutineDoc::HeaderExceptionText("p", cause),
                  std::string("The following exception occured while accessing file \n\"p\".\n\n") + text)
            << cause;
}

TEST_F(SubroutineFileTest, LocalSpaceCountsLocalsAndByValueParameters) {
    NxFloatVariable level;
    level.SetName("Level");
    level.SetId(0);
    NxStringVariable text;
    text.SetName("Text");
    text.SetId(1);
    text.SetMaxStringLength(10);
    NxFloatVariable parameterLocal;
    parameterLocal.SetName("Param");
    parameterLocal.SetId(-2);
    // The list type is spelled out because the braces hold pointers to different item classes,
    // from which no single element type can be deduced.
    for (NxLumenItem* item : std::initializer_list<NxLumenItem*>{&level, &text, &parameterLocal})
        db().AddItem(*item, nullptr, 0, kSubroutine, kId, 0);
    doc.GetParameters().AddTail(Parameter("Message", Word3(0x4)));
    doc.GetParameters().AddTail(Parameter("Target", Word3(0x10)));
    doc.ComputeLocalVariableSpace();
    // The sum is 1077: 13 for the float Level, 25 for Text with its maximum of 10 characters and
    // 1039 for the parameter Message. The local with the id -2 and the parameter Target are
    // present as well but add nothing.
    EXPECT_EQ(doc.GetLocalVariableSpaceNeeded(), 13u + 25u + 1039u);
}

TEST_F(SubroutineFileTest, CallListFileFillsTheEntrysCalls) {
    QFile irf(QString::fromStdString(Path("Fill.irf")));
    ASSERT_TRUE(irf.open(QIODevice::WriteOnly));
    irf.write("Drain Tank\nMix-2\n");
    // Closing flushes the two lines to disk before the reader opens the file.
    irf.close();
    NxSubroutineInfo entry;
    // The entry names the .isb file, and the reader looks for the .irf of the same base name
    // beside it. Each line becomes one call, with blanks and hyphens turned into underscores.
    entry.SetFileName(NxFileName(Path("Fill.isb")));
    CSubroutineDoc::ReadSubroutineCallList(entry);
    ASSERT_EQ(entry.GetCallList().GetCount(), 2u);
    EXPECT_EQ(entry.GetCallList().GetAt(0)->GetName(), "Drain_Tank");
    EXPECT_EQ(entry.GetCallList().GetAt(1)->GetName(), "Mix_2");
    entry.SetFileName(NxFileName(Path("None.isb")));
    CSubroutineDoc::ReadSubroutineCallList(entry);
    EXPECT_EQ(entry.GetCallList().GetCount(), 2u) << "no call-list file changes nothing";
}

} // namespace
