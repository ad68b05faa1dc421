/*
 * Runs the start-up load of the definition files, first on copies that are damaged one file at a
 * time and finally on the shipped folder itself. The fixture copies the folder, creates an
 * application with a scripted message service, and lets a test alter files before it loads. The
 * damaged cases check that the load stops at the failing step with one message and leaves later
 * lists empty. The shipped files are then counted by small readers of their own, which do not use
 * the list classes, and compared with what the application loaded.
 */
#include "NxTestPaths.h"
#include "application/NxLumenApp.h"
#include "database/TagVault.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxTypeMaskNames.h"
#include "fakes/ScriptedMessageService.h"
#include "platform/system/NxDefinitionFileCheck.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxTextFileReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A copy of the shipped definition folder in a temporary folder, to break one file at a time,
// and an application whose messages are captured.
class DefinitionLoad : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    // The version override is static state of TagVault and outlives the fixture, so it is cleared
    // here; otherwise a later test would load against the overridden version.
    void TearDown() override { TagVault::OverrideVersionTextForTesting(std::nullopt); }

    // A fresh copy of the folder and a fresh application.
    void Reset() {
        // The old application goes first, while the folder it was loaded from still exists;
        // replacing m_dir deletes that folder. From here until the new service is set, m_messages
        // points to a destroyed object.
        m_app.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_dir->isValid());
        const QDir source(QString::fromStdString(NxDefDir()));
        // Subfolders are included because the module files of the newer family lie in the folder
        // tlm.
        QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = m_dir->filePath(source.relativeFilePath(file));
            // QFile::copy does not create missing folders, so the target's folder has to exist
            // before the copy.
            QDir().mkpath(QFileInfo(target).path());
            ASSERT_TRUE(QFile::copy(file, target)) << file.toStdString();
        }
        m_app = std::make_unique<NxLumenApp>();
        // The application owns the service; the fixture keeps a plain pointer that is valid until
        // the next Reset.
        m_messages = &m_app->SetMessageService(std::make_unique<ScriptedMessageService>());
    }

    NxFileName Folder() const { return NxFileName(m_dir->path().toStdString() + "/"); }
    QString PathOf(const char* name) const { return m_dir->filePath(QString::fromLatin1(name)); }

    std::string Read(const char* name) const {
        QFile file(PathOf(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll().toStdString();
    }
    void Write(const char* name, const std::string& content) const {
        QFile file(PathOf(name));
        // Opened without text translation, so the bytes on disk are exactly those given. The check
        // word depends on the content, and the tests alter files by as little as one character.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name;
        file.write(content.data(), static_cast<qint64>(content.size()));
    }
    void Remove(const char* name) const { ASSERT_TRUE(QFile::remove(PathOf(name))) << name; }
    // Removes every file of a subfolder of the definition folder matching the pattern.
    void RemoveMatching(const char* folder, const char* pattern) const {
        QDir dir(m_dir->filePath(QString::fromLatin1(folder)), QString::fromLatin1(pattern));
        const QStringList names = dir.entryList(QDir::Files);
        // A pattern that matches nothing would leave the folder intact, and the case would then
        // test an undamaged load.
        ASSERT_FALSE(names.isEmpty()) << pattern;
        for (const QString& name : names)
            ASSERT_TRUE(dir.remove(name));
    }
    // The file with its check word line replaced by another word.
    std::string WithCheckWord(const char* name, const std::string& word) const {
        const std::string content = Read(name);
        // The remainder starts at the line break itself, so the new word needs none. The file must
        // contain a line break, since substr throws when find returns npos.
        return word + content.substr(content.find('\n'));
    }
    // Writes a checked file with the check word its new content calls for.
    void WriteStamped(const char* name, const std::string& body) const {
        // The check is computed with 0 in the place of the word, because the word cannot cover
        // itself; the result then replaces that 0 as the first line. The body is passed without a
        // check word line.
        const uint32_t word = ComputeDefinitionTextCheck("0\n" + body);
        Write(name, NxFormat("%X\n", word) + body);
    }

    NxDefinitionLists& Lists() { return m_app->GetDefinitionLists(); }

    // Loads the folder as the start-up does and answers the messages shown.
    std::vector<NxMessage> Load(int expectedResult) {
        // A wrong result is recorded without ending the test, so the messages are still returned
        // and can explain what happened.
        EXPECT_EQ(m_app->LoadStartupDefinitions(Folder()), expectedResult);
        return m_messages->Messages();
    }

    // Declared before the application, so it is destroyed after it and the folder outlasts the
    // application that read it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<NxLumenApp> m_app;
    ScriptedMessageService* m_messages = nullptr;
};

// Follows the file name in the message shown when a check word does not fit the content.
const std::string kInvalid = " file is invalid. It may not be modified.";

} // namespace

// The rows follow the load order, first for files that cannot be read and then for files whose
// check word is wrong. The type-mask row that has both faults expects the reader's message, so a
// refused record is reported before the check word is judged.
TEST_F(DefinitionLoad, EachFailureShowsItsMessageAndStopsTheLoad) {
    const struct {
        const char* what;
        // The lambdas reach the folder and the lists through the fixture when they are called, not
        // when the table is built, so they work on the copy and the application that Reset has
        // just made.
        std::function<void()> breakIt;
        std::string text;
        // A file that cannot be loaded shows plain MB_OK; an altered one adds MB_ICONSTOP.
        uint32_t flags;
        // A list filled by a later step, which must have stayed empty.
        std::function<size_t()> laterList;
    } cases[] = {
        {"missing unit type file", [&] { Remove("boards.zel.def"); },
         "Fatal Error: Unable to load I/O unit interface definitions.", MB_OK,
         [&] { return Lists().m_IoUnits.GetCount(); }},
        {"missing channel-type dictionary", [&] { Remove("channel-type-dictionary.json"); },
         "Fatal Error: Unable to load I/O unit interface definitions.", MB_OK,
         [&] { return Lists().m_RemoteUnits.GetCount(); }},
        {"no remote unit file", [&] { RemoveMatching(".", "tlm-d9*.json"); },
         "Fatal Error: Unable to load I/O unit interface definitions.", MB_OK,
         [&] { return Lists().m_TLMModules.GetCount(); }},
        {"no module file of the newer family", [&] { RemoveMatching("tlm", "tlm-*.json"); },
         "Fatal Error: Unable to load trelm module definitions.", MB_OK,
         [&] { return Lists().m_AnalogInputs.GetCount(); }},
        {"missing analog input file", [&] { Remove("ains.zel.def"); },
         "Fatal Error: Unable to load analog input definitions.", MB_OK,
         [&] { return Lists().m_AnalogOutputs.GetCount(); }},
        {"unreadable count", [&] { Write("aouts.zel.def", "seven\n"); },
         "Fatal Error: Unable to load analog output definitions.", MB_OK,
         [&] { return Lists().m_DigitalInputs.GetCount(); }},
        {"missing digital input file", [&] { Remove("dins.zel.def"); },
         "Fatal Error: Unable to load digital input definitions.", MB_OK,
         [&] { return Lists().m_DigitalOutputs.GetCount(); }},
        {"missing digital output file", [&] { Remove("douts.zel.def"); },
         "Fatal Error: Unable to load digital output definitions.", MB_OK,
         [&] { return Lists().m_InputFeatures.GetCount(); }},
        {"missing input feature file", [&] { Remove("dinfeat.zel.def"); },
         "Fatal Error: Unable to load digital input feature definitions.", MB_OK,
         [&] { return Lists().m_OutputFeatures.GetCount(); }},
        {"missing output feature file", [&] { Remove("doutfeat.zel.def"); },
         "Fatal Error: Unable to load digital output feature definitions.", MB_OK,
         [&] { return Lists().m_SerialModules.GetCount(); }},
        {"missing serial module file", [&] { Remove("SerialModules.zel.def"); },
         "Fatal Error: Unable to load serial module definitions.", MB_OK,
         [&] { return Lists().m_TypeMasks.GetCount(); }},
        {"type-mask record its reader refuses (and a stale check word)",
         [&] { Write("bitmskid.zel.def", "0\n2\n8,3,0,Integer 32 Variable\n10,3\n"); },
         "Fatal Error: Unable to load type mask definitions.", MB_OK,
         [&] { return Lists().m_Actions.GetCount(); }},
        {"command record its reader refuses", [&] { WriteStamped("actions.zel.def", "/* c */;Broken;END;"); },
         "Fatal Error: Unable to load action definitions.", MB_OK,
         [&] { return Lists().m_Conditions.GetCount(); }},
        {"missing condition file", [&] { Remove("conds.zel.def"); },
         "Fatal Error: Unable to load condition definitions.", MB_OK,
         [&] { return Lists().m_ActionGroups.GetCount(); }},
        {"missing action group file", [&] { Remove("agroups.zel.def"); },
         "Fatal Error: Unable to load action group definitions.", MB_OK,
         [&] { return Lists().m_ConditionGroups.GetCount(); }},
        {"missing condition group file", [&] { Remove("cgroups.zel.def"); },
         "Fatal Error: Unable to load condition group definitions.", MB_OK,
         [&] { return Lists().m_Events[0].GetCount(); }},
        {"missing event file", [&] { Remove("events.zel.def"); },
         "Fatal Error: Unable to load event definitions.", MB_OK,
         [&] { return Lists().m_Reactions[0].GetCount(); }},
        {"missing reaction file", [&] { Remove("reactions.zel.def"); },
         "Fatal Error: Unable to load reaction definitions.", MB_OK, [] { return size_t(0); }},
        {"altered unit type file", [&] { Write("boards.zel.def", Read("boards.zel.def") + "\n"); },
         "The boards.zel.def" + kInvalid, MB_OK | MB_ICONSTOP,
         [&] { return Lists().m_TLMChannels.GetCount(); }},
        {"altered input feature file", [&] { Write("dinfeat.zel.def", Read("dinfeat.zel.def") + " "); },
         "The dinfeat.zel.def" + kInvalid, MB_OK | MB_ICONSTOP,
         [&] { return Lists().m_OutputFeatures.GetCount(); }},
        {"altered output feature file", [&] { Write("doutfeat.zel.def", Read("doutfeat.zel.def") + " "); },
         "The doutfeat.zel.def" + kInvalid, MB_OK | MB_ICONSTOP,
         [&] { return Lists().m_SerialModules.GetCount(); }},
        {"altered type-mask file", [&] { Write("bitmskid.zel.def", Read("bitmskid.zel.def") + "\n"); },
         "The bitmskid.zel.def" + kInvalid, MB_OK | MB_ICONSTOP,
         [&] { return Lists().m_Actions.GetCount(); }},
        {"altered action file", [&] { Write("actions.zel.def", WithCheckWord("actions.zel.def", "0")); },
         "The actions.zel.def" + kInvalid, MB_OK | MB_ICONSTOP,
         [&] { return Lists().m_Conditions.GetCount(); }},
        {"altered condition file", [&] { Write("conds.zel.def", "ABCDEF01\n" + Read("conds.zel.def")); },
         "The conds.zel.def" + kInvalid, MB_OK | MB_ICONSTOP,
         [&] { return Lists().m_ActionGroups.GetCount(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an undamaged copy and an application without lists or messages, so
        // neither the damage nor the entries of the previous case can carry over.
        Reset();
        c.breakIt();
        const std::vector<NxMessage> shown = Load(0);
        // Fatal, because the next lines read shown[0]; a failure here also ends the remaining
        // cases.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.text);
        EXPECT_EQ(shown[0].flags, c.flags);
        // The list belongs to a step after the failing one. Reactions are the last step, so that
        // row supplies a constant 0.
        EXPECT_EQ(c.laterList(), 0u) << "the load went on after the failure";
    }
}

TEST_F(DefinitionLoad, WrongTagDatabaseVersionStopsBeforeAnyFile) {
    // Set after SetUp has built the application but before the load, which is when the version is
    // compared.
    TagVault::OverrideVersionTextForTesting(NxLumenString("R10.5c"));
    const std::vector<NxMessage> shown = Load(0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "The system has loaded the wrong version of tagvault.dll.\n\n"
                             "R10.5c was loaded but R10.5b was expected. The version must match\n"
                             "for Zel Control to continue loading.\n\nReinstall Zel Control and try again.");
    EXPECT_EQ(shown[0].flags, MB_OK | MB_ICONSTOP);
    // No unit columns and no unit types: the version check comes before the first definition file
    // is opened.
    EXPECT_EQ(m_app->GetUnitColumnCount(), 0);
    EXPECT_EQ(Lists().m_IoUnits.GetCount(), 0u);

    // A library that reports nothing fails too.
    Reset();
    // Reset renews the folder and the application but not the override, so the previous version
    // text would still apply without this line.
    TagVault::OverrideVersionTextForTesting(NxLumenString(""));
    // Called directly here, which shows that the check itself puts up the message and returns 0,
    // without the rest of the load.
    EXPECT_EQ(m_app->CheckTagDatabaseVersion(), 0);
    EXPECT_EQ(m_messages->Last().text,
              "The system has loaded the wrong version of tagvault.dll.\n\n"
              " was loaded but R10.5b was expected. The version must match\n"
              "for Zel Control to continue loading.\n\nReinstall Zel Control and try again.");
}

TEST_F(DefinitionLoad, AlteredUnitTypeFileKeepsItsUnitTypes) {
    // The word is exchanged and the records stay readable, so the reader succeeds and the load
    // fails on the check word.
    Write("boards.zel.def", WithCheckWord("boards.zel.def", "1234ABCD"));
    Load(0);
    EXPECT_EQ(m_messages->Last().text, "The boards.zel.def" + kInvalid);
    // The list is filled before its check word is judged, and the failure does not empty it. The
    // channel types, which come next, are not loaded.
    EXPECT_GT(Lists().m_IoUnits.GetCount(), 0u);
    EXPECT_EQ(Lists().m_TLMChannels.GetCount(), 0u);
}

TEST_F(DefinitionLoad, FlaggedRecordsAreDroppedSilently) {
    // The count of 3 includes the flagged record. The file is stamped with a fitting check word,
    // as otherwise the load would stop with the message for an altered file.
    WriteStamped("bitmskid.zel.def", "3\n"
                                     "8,3,0,Integer 32 Variable\n"
                                     "10,3,10000000,Never Shown\n"
                                     "20,3,0,Down Timer Variable\n");
    // Once stamped, the check word and the comment stand together before the first semicolon and
    // are passed over as one record.
    WriteStamped("actions.zel.def", "/* c */;\n"
                                    "Kept,1,1,0,K, ,0,0,0;\n"
                                    "Dropped,2,1,10000000,D, ,0,0,0;\n"
                                    "Also Kept,3,1,0,A, ,0,0,0;\n"
                                    "END;\n");
    // The load must succeed as a whole and show nothing: a dropped record is not an error. The
    // other files are the unchanged copies.
    EXPECT_TRUE(Load(1).empty());
    const auto& masks = Lists().m_TypeMasks;
    ASSERT_EQ(masks.GetCount(), 2u);
    EXPECT_EQ(masks.GetAt(0)->GetName(), "Integer 32 Variable");
    EXPECT_EQ(masks.GetAt(1)->GetName(), "Down Timer Variable");
    const auto& actions = Lists().m_Actions;
    ASSERT_EQ(actions.GetCount(), 2u);
    EXPECT_EQ(actions.GetAt(0)->GetName(), "Kept");
    EXPECT_EQ(actions.GetAt(1)->GetName(), "Also Kept");
}

TEST_F(DefinitionLoad, UnitTypeColumnsComeFromTheHeader) {
    // Names are separated by any white space: leading blanks, a tab and an empty line all count,
    // and the three names come out without them.
    Write("boards.zel.def", "ABCD\n3\n  Local\tSerial\n\nFiber\n0\n");
    ASSERT_EQ(m_app->ReadUnitTypeColumns(Folder()), 1);
    EXPECT_EQ(m_app->GetUnitColumnCount(), 3);
    EXPECT_EQ(m_app->GetUnitColumnNames(), (std::vector<NxLumenString>{"Local", "Serial", "Fiber"}));

    // The file ends before the names: those left stay empty.
    Write("boards.zel.def", "ABCD\n3\nLocal");
    ASSERT_EQ(m_app->ReadUnitTypeColumns(Folder()), 1);
    EXPECT_EQ(m_app->GetUnitColumnNames(), (std::vector<NxLumenString>{"Local", "", ""}));

    const struct {
        const char* what;
        std::string content;
    } refused[] = {
        {"no check word", "\n"},
        {"no column count", "ABCD\nthree\n"},
        {"a name longer than 79 characters", "ABCD\n1\n" + std::string(80, 'x') + "\n"},
    };
    // The three rows fail at successive points of the header: the check word, the column count and
    // a column name, which may have 79 characters at most.
    for (const auto& c : refused) {
        Write("boards.zel.def", c.content);
        EXPECT_EQ(m_app->ReadUnitTypeColumns(Folder()), 0) << c.what;
    }
    // With the file gone the result is 0 as well, the same answer as for a header that cannot be
    // read.
    Remove("boards.zel.def");
    EXPECT_EQ(m_app->ReadUnitTypeColumns(Folder()), 0);
    EXPECT_EQ(m_messages->Count(), 0u) << "the reader shows nothing itself";
}

namespace {

// The record count a counted definition file declares (after its check word, when it has one,
// and the column header of the unit type file).
size_t DeclaredCount(const char* name, bool checked) {
    NxTextFileReader file;
    EXPECT_TRUE(file.Open(QString::fromStdString(NxDefDir() + "/") + QString::fromLatin1(name))) << name;
    uint32_t word = 0;
    if (checked)
        file.ScanHex(word);
    // If no count can be read, -1 turns into the largest size_t on return, which cannot match the
    // size of a loaded list.
    int32_t count = -1;
    if (std::string(name) == "boards.zel.def") {
        // In this file the first number is the number of columns. It limits the loop over the
        // names, and only after that loop is the variable reused for the record count.
        EXPECT_TRUE(file.ScanInt(count));
        std::string column;
        for (int i = 0; i < count; ++i)
            file.ScanWord(column, 79);
    }
    EXPECT_TRUE(file.ScanInt(count)) << name;
    return static_cast<size_t>(count);
}

// The command records of a command file, counted without its reader: ';'-terminated texts up
// to the one whose letters are "END", comments left out.
size_t CommandRecords(const char* name) {
    NxTextFileReader file;
    EXPECT_TRUE(file.Open(QString::fromStdString(NxDefDir() + "/") + QString::fromLatin1(name))) << name;
    size_t records = 0;
    size_t start = 0;
    const std::string& content = file.GetContent();
    // Each pass takes the text from behind the last semicolon up to the next one. Text after the
    // final semicolon is not a record and is not counted.
    for (size_t end = content.find(';'); end != std::string::npos;
         start = end + 1, end = content.find(';', start)) {
        const std::string record = content.substr(start, end - start);
        // Compares letters only, since the record still contains the line break that precedes END
        // in the file.
        if (NxInstructionDefinition::CopyLetters(record, 10) == "END")
            break;
        // Comments are left out as the list reader leaves them out; otherwise the expected number
        // would be too high.
        if (!NxInstructionDefinition::IsCommentRecord(record))
            ++records;
    }
    return records;
}

// Looks in the given folder alone and not below it, so the remote unit files of the main folder
// and the module files in tlm are counted separately.
size_t FilesMatching(const char* folder, const char* pattern) {
    return QDir(QString::fromStdString(NxDefDir() + "/") + QString::fromLatin1(folder),
                QString::fromLatin1(pattern))
        .entryList(QDir::Files)
        .size();
}

} // namespace

TEST(ShippedDefinitions, StartUpLoadsEveryList) {
    // Uses its own application on the shipped folder, without the fixture's copy, because nothing
    // is altered here.
    NxLumenApp app;
    auto& messages = app.SetMessageService(std::make_unique<ScriptedMessageService>());
    // Fatal, since the checks below look up entries and read their names, which makes no sense on
    // lists that were not loaded.
    ASSERT_EQ(app.LoadStartupDefinitions(NxFileName(NxDefDir() + "/")), 1);
    EXPECT_EQ(messages.Count(), 0u);
    NxDefinitionLists& lists = app.GetDefinitionLists();

    EXPECT_EQ(app.GetUnitColumnNames(),
              (std::vector<NxLumenString>{"Local", "Serial", "Fiber", "Ethernet", "Wireless"}));
    EXPECT_EQ(app.GetUnitColumnCount(), 5);

    // Every record of the counted files, every JSON file and every command.
    const struct {
        const char* what;
        size_t loaded;
        size_t expected;
    } counts[] = {
        {"I/O unit types", lists.m_IoUnits.GetCount(), DeclaredCount("boards.zel.def", true)},
        {"channel types", lists.m_TLMChannels.GetCount(), 40},
        {"remote units", lists.m_RemoteUnits.GetCount(), FilesMatching(".", "tlm-d9*.json")},
        {"newer-family modules", lists.m_TLMModules.GetCount(), FilesMatching("tlm", "tlm-*.json")},
        {"analog inputs", lists.m_AnalogInputs.GetCount(), DeclaredCount("ains.zel.def", false)},
        {"analog outputs", lists.m_AnalogOutputs.GetCount(), DeclaredCount("aouts.zel.def", false)},
        {"digital inputs", lists.m_DigitalInputs.GetCount(), DeclaredCount("dins.zel.def", false)},
        {"digital outputs", lists.m_DigitalOutputs.GetCount(), DeclaredCount("douts.zel.def", false)},
        {"input features", lists.m_InputFeatures.GetCount(), DeclaredCount("dinfeat.zel.def", true)},
        {"output features", lists.m_OutputFeatures.GetCount(), DeclaredCount("doutfeat.zel.def", true)},
        {"serial modules", lists.m_SerialModules.GetCount(), DeclaredCount("SerialModules.zel.def", false)},
        {"type masks", lists.m_TypeMasks.GetCount(), DeclaredCount("bitmskid.zel.def", true)},
        {"actions", lists.m_Actions.GetCount(), CommandRecords("actions.zel.def")},
        {"conditions", lists.m_Conditions.GetCount(), CommandRecords("conds.zel.def")},
        {"action groups", lists.m_ActionGroups.GetCount(), DeclaredCount("agroups.zel.def", false)},
        {"condition groups", lists.m_ConditionGroups.GetCount(), DeclaredCount("cgroups.zel.def", false)},
        {"events", lists.m_Events[0].GetCount() + lists.m_Events[1].GetCount(),
         DeclaredCount("events.zel.def", false)},
        {"reactions", lists.m_Reactions[0].GetCount() + lists.m_Reactions[1].GetCount(),
         DeclaredCount("reactions.zel.def", false)},
    };
    for (const auto& c : counts) {
        // The declared counts include flagged records, which the lists drop. Equality therefore
        // also demands that the shipped counted files and command files contain no such record.
        EXPECT_EQ(c.loaded, c.expected) << c.what;
        // Without this, two zeros would pass as equal, for example when a file pattern matches
        // nothing and no file was loaded either.
        EXPECT_GT(c.loaded, 0u) << c.what;
    }
    // A lower bound on the catalogue, independent of the counting above: both numbers there come
    // from the same files and would shrink together if commands were lost from them.
    EXPECT_GE(lists.m_Actions.GetCount() + lists.m_Conditions.GetCount(), 120u);
    // Events and reactions are shared out between pairs 0 and 1. The remaining pairs must stay
    // empty, and as sizes cannot be negative, a sum of 0 proves it for both lists.
    for (int pair = 2; pair < NxDefinitionLists::EventReactionPairCount; ++pair)
        EXPECT_EQ(lists.m_Events[pair].GetCount() + lists.m_Reactions[pair].GetCount(), 0u);

    // A few entries of each list.
    EXPECT_EQ(lists.m_IoUnits.GetAt(0)->GetName(), "ZB-D16S");
    EXPECT_EQ(lists.m_TLMChannels.FindByTypeId(0x60000001)->GetName(), "-10 to +10 V DC");
    // The code is 64 bits wide and this one is 0x100000000. The cast has to come before the shift,
    // because shifting a 32-bit int by 32 is undefined.
    ASSERT_NE(lists.m_RemoteUnits.FindByCode(uint64_t(1) << 32), nullptr);
    EXPECT_EQ(lists.m_RemoteUnits.FindByCode(uint64_t(1) << 32)->GetControllerWord(), "BBOARD");
    ASSERT_NE(lists.m_TLMModules.FindByModuleId(0x60000026), nullptr);
    EXPECT_EQ(lists.m_AnalogInputs.FindById(1)->GetName(), "AI-V10: +/-10 V DC input");
    EXPECT_EQ(lists.m_AnalogOutputs.GetAt(0)->GetName(), "AO-V10: 0 to 10 V DC output");
    EXPECT_EQ(lists.m_DigitalInputs.FindById(1)->GetName(), "DI-AC: 120 V AC/DC input");
    EXPECT_EQ(lists.m_DigitalOutputs.GetAt(0)->GetName(), "DO-AC: 120 V AC output");
    EXPECT_EQ(lists.m_InputFeatures.GetAt(1)->GetName(), "Counter");
    EXPECT_EQ(lists.m_OutputFeatures.GetAt(0)->GetName(), "None");
    EXPECT_EQ(lists.m_SerialModules.GetAt(0)->GetName(), "SM-232: 2-channel RS-232 module");
    EXPECT_EQ(lists.m_ActionGroups.FindById(1)->GetName(), "Analog Point");
    EXPECT_EQ(lists.m_ConditionGroups.FindById(100)->GetName(), "Analog Point");
    // The named pair constants pick the list, which shows that the records were sorted to the
    // right kind of unit and not merely counted.
    EXPECT_EQ(lists.m_Events[NxDefinitionLists::DigitalUnitPair].GetAt(0)->GetName(), "Point Turns On");
    EXPECT_EQ(lists.m_Events[NxDefinitionLists::AnalogUnitPair].GetAt(0)->GetName(), "Value Above Limit");
    EXPECT_EQ(lists.m_Reactions[NxDefinitionLists::DigitalUnitPair].GetAt(1)->GetName(), "Turn Point On");

    // The catalogue: every command of the files with a name and a group of its list.
    for (size_t i = 0; i < lists.m_Actions.GetCount(); ++i) {
        const NxActionDefinition* action = lists.m_Actions.GetAt(i);
        EXPECT_FALSE(action->GetName().empty());
        EXPECT_NE(lists.m_ActionGroups.FindById(action->GetGroup()), nullptr) << action->GetName();
    }
    EXPECT_NE(lists.m_Conditions.FindById(1), nullptr);

    // The kind names come from the loaded type-mask definitions.
    EXPECT_EQ(GetTypeName(NxTypeMask(0, 0, 0, 0x80000008, 0), 1), "Pointer to Integer 32 Variable");
}
