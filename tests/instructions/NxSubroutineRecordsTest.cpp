// The records of included subroutines and extension-file commands: their archive forms (golden
// bytes and older schemas), copies, short names, the parameter kind rules and the report entry.

#include "NxInstructionTestSupport.h"
#include "NxTestPaths.h"
#include "fakes/NxGoldenFile.h"
#include "fakes/NxRecordingReport.h"

#include "definitions/NxTypeMaskNames.h"
#include "instructions/NxSubOperandDescription.h"
#include "instructions/NxSubroutineAction.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/archive/NxArchive.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

namespace {

// Takes the actual bytes along with the name and hands both to NxGoldenBytes, so a caller compares
// its own result with what comes back.
std::vector<uint8_t> Golden(const std::string& name, const std::vector<uint8_t>& actual) {
    return NxGoldenBytes("instructions/" + name, actual);
}

// Builds one subroutine parameter whose prompt is derived from its name: Parameter("Speed", ...)
// gets the prompt "Prompt Speed". The caller owns it until it is moved into an operand list.
std::unique_ptr<NxSubOperandDescription> Parameter(const char* name, const NxTypeMask& kind, int result) {
    auto parameter = std::make_unique<NxSubOperandDescription>();
    parameter->SetOperandPseudoName(name);
    parameter->SetTypeMask(kind);
    parameter->SetPrompt(std::string("Prompt ") + name);
    parameter->SetSubResult(result);
    // These values differ from the {0, -1, 0, -1} that a parameter read from an archive shows, so
    // a test can tell a copy in memory, which keeps them, from a trip through the archive, which
    // drops them.
    parameter->GetWorkingWords() = {7, 8, 9, 10};
    return parameter;
}

// The common sample entry. Nearly all its values are checked literally by the tests below, which
// also rely on the order of the operands: Speed at index 0, Status at index 1. A changed value
// here also changes the golden bytes.
NxSubroutineInfo Entry() {
    NxSubroutineInfo info;
    info.SetName("Mixer");
    info.SetId(-3);
    // No file may exist at this path on the machine that runs the tests. Storing an entry takes
    // over the time of an existing file, and the round trip below expects the time set by hand to
    // survive.
    info.SetFileName(NxFileName("/plant/subs/Mixer.isb"));
    info.SetCheckDefinitions(1);
    info.SetFileModificationTime(1700000000);
    info.SetLocalSpaceNeeded(96);
    info.SetModificationTimestamp(1600000000);
    // The pair 1 and 0 is the reverse of what an entry without these fields reads as (0 and 1, see
    // the schema 2 case below), so a flag lost on the way cannot pass unnoticed.
    info.SetOnlineFirstReference(1);
    info.SetCodeDownloaded(0);
    info.GetOperands().AddTail(Parameter("Speed", W3(0x2), 0));
    info.GetOperands().AddTail(Parameter("Status", W3(0x8), 1));
    auto call = std::make_unique<NxLumenObject>();
    call->SetName("Valve");
    info.GetCallList().Add(std::move(call));
    return info;
}

// A record of an older schema: the class tag with that schema, then what the schema holds.
class OldRecord {
public:
    // Writes the tag by hand, because WriteObject takes no schema from its caller. For
    // "NxSubroutineInfo" with schema 2 the tag is 0xFFFF, 2 and 16, each as 16 bits, then the
    // sixteen characters without a terminating zero.
    OldRecord(const char* className, uint16_t schema) {
        const uint16_t length = static_cast<uint16_t>(std::strlen(className));
        m_Archive << uint16_t{0xFFFF} << schema << length;
        m_Archive.Write(className, length);
    }
    NxArchive& operator*() { return m_Archive; }
    // Call this once, after the last field has been written, since it takes the buffer out of the
    // record's archive. The caller owns the object that is read.
    template <class T> std::unique_ptr<T> Read() {
        NxArchive in(m_Archive.TakeBuffer());
        return std::unique_ptr<T>(in.ReadObjectAs<T>());
    }

private:
    NxArchive m_Archive;
};

class SubroutineRecords : public InstructionFixture {};

// Stores one object of each class in a single archive, compares the whole buffer with the golden
// file and then reads the objects back. The archive is read in sequence, so the reads must follow
// the order of the writes.
TEST_F(SubroutineRecords, GoldenBytesOfTheSixClasses) {
    NxSubroutineInfo info = Entry();
    NxExternalDefInfo external;
    external.SetName("PUMP.START");
    external.SetId(-20);
    external.SetFileName(NxFileName("/plant/pumps.xid"));
    external.SetCheckDefinitions(1);
    external.SetFileModificationTime(1650000000);
    NxSubroutineAction call;
    call.SetIdOfDefinition(-3);
    call.SetExternalInstructionName("Mixer");
    // The number of operands is a field of its own and is not taken from the list: this call
    // claims two but holds one, and both numbers must come back as they were set.
    call.SetNumberOfOperands(2);
    call.GetOperandList().AddTail(Operand(W3(0x2), 12, 1));
    NxExternalDefAction action;
    action.SetIdOfDefinition(-20);
    action.SetExternalInstructionName("PUMP.START");
    action.SetNumberOfOperands(1);
    action.SetExternalDefFile("/plant/pumps.xid");
    NxExternalDefCondition condition;
    condition.SetIdOfDefinition(-21);
    condition.SetExternalInstructionName("PUMP.RUNNING?");
    condition.SetNumberOfOperands(0);
    condition.SetExternalDefFile("/plant/pumps.xid");
    std::unique_ptr<NxSubOperandDescription> parameter = Parameter("Level", W3(0x4), 0);

    NxArchive out;
    for (const NxObject* object : std::initializer_list<const NxObject*>{&info, &external, &call, &action,
                                                                         &condition, parameter.get()})
        out.WriteObject(object);
    const std::vector<uint8_t> bytes = out.GetBuffer();
    EXPECT_EQ(bytes, Golden("interface-records.bin", bytes));

    NxArchive in(bytes);
    std::unique_ptr<NxSubroutineInfo> readInfo(in.ReadObjectAs<NxSubroutineInfo>());
    std::unique_ptr<NxExternalDefInfo> readExternal(in.ReadObjectAs<NxExternalDefInfo>());
    std::unique_ptr<NxSubroutineAction> readCall(in.ReadObjectAs<NxSubroutineAction>());
    std::unique_ptr<NxExternalDefAction> readAction(in.ReadObjectAs<NxExternalDefAction>());
    std::unique_ptr<NxExternalDefCondition> readCondition(in.ReadObjectAs<NxExternalDefCondition>());
    std::unique_ptr<NxSubOperandDescription> readParameter(in.ReadObjectAs<NxSubOperandDescription>());
    // A reader that consumed too few bytes of the last record would leave some over, which the
    // field checks alone would not show.
    EXPECT_TRUE(in.AtEnd());

    ASSERT_TRUE(readInfo && readExternal && readCall && readAction && readCondition && readParameter);
    EXPECT_EQ(readInfo->GetName(), "Mixer");
    EXPECT_EQ(readInfo->GetId(), -3);
    EXPECT_EQ(readInfo->GetFileName(), "/plant/subs/Mixer.isb");
    EXPECT_EQ(readInfo->GetCheckDefinitions(), 1);
    EXPECT_EQ(readInfo->GetFileModificationTime(), 1700000000) << "a missing file keeps its time";
    EXPECT_EQ(readInfo->GetLocalSpaceNeeded(), 96u);
    EXPECT_EQ(readInfo->GetModificationTimestamp(), 1600000000);
    EXPECT_EQ(readInfo->GetOnlineFirstReference(), 1);
    EXPECT_EQ(readInfo->GetCodeDownloaded(), 0);
    ASSERT_EQ(readInfo->GetOperands().GetCount(), 2u);
    // The list hands out its elements by a base type. The cast proves that the element was created
    // again as its own class, which the checks of the name and the result flag need.
    auto* status = dynamic_cast<NxSubOperandDescription*>(readInfo->GetOperands().GetAt(1));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetOperandPseudoName(), "Status");
    EXPECT_EQ(status->GetSubResult(), 1);
    EXPECT_EQ(status->GetTypeMask(), W3(0x8));
    EXPECT_EQ(status->GetWorkingWords(), (std::array<int32_t, 4>{0, -1, 0, -1})) << "never stored";
    ASSERT_EQ(readInfo->GetCallList().GetCount(), 1u);
    EXPECT_EQ(readInfo->GetCallList().GetAt(0)->GetName(), "Valve");
    EXPECT_EQ(readExternal->GetName(), "PUMP.START");
    EXPECT_EQ(readExternal->GetFileModificationTime(), 1650000000);
    EXPECT_EQ(readCall->GetCommandName(), "Mixer");
    EXPECT_EQ(readCall->GetNumberOfOperands(), 2);
    EXPECT_EQ(readCall->GetIdOfDefinition(), -3);
    EXPECT_EQ(readCall->GetOperandCount(), 1);
    EXPECT_EQ(readAction->GetExternalDefFile(), "/plant/pumps.xid");
    EXPECT_EQ(readAction->GetCommandName(), "PUMP.START");
    EXPECT_EQ(readAction->IsCalledByName(), 1);
    EXPECT_EQ(readCondition->GetCommandName(), "PUMP.RUNNING?") << "no definition with its id is loaded";
    EXPECT_EQ(readCondition->GetExternalDefFile(), "/plant/pumps.xid");
    EXPECT_EQ(readCondition->GetIdOfDefinition(), -21);
    EXPECT_EQ(readParameter->GetOperandPseudoName(), "Level");
    EXPECT_EQ(readParameter->GetPrompt(), "Prompt Level");
}

// Each block writes a record by hand in the layout of one older schema: the class's own fields
// first, then the class mark of its base and the base part. Fields the schema lacks must come out
// with their defaults. The integer types are spelled out because they decide how many bytes are
// written.
TEST_F(SubroutineRecords, OlderSchemasKeepTheDefaults) {
    {
        // Schema 2 has the local space, a 64-bit time and the operands, but neither the two online
        // flags nor the call list.
        OldRecord record("NxSubroutineInfo", 2);
        *record << uint32_t{64} << int64_t{1234};
        // Even an empty list has to be written, because the reader expects a list at this place
        // and would otherwise take the base part for it.
        NxSubroutineInfo::OperandList().Serialize(*record);
        NxExternalDefInfo base;
        base.SetName("Old");
        (*record).SerializeClass(NX_RUNTIME_CLASS(NxExternalDefInfo));
        // Naming the class calls exactly its version of Serialize, which writes the base part
        // without a tag of its own; the class mark has just been written separately.
        base.NxExternalDefInfo::Serialize(*record);
        std::unique_ptr<NxSubroutineInfo> info = record.Read<NxSubroutineInfo>();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->GetName(), "Old");
        EXPECT_EQ(info->GetLocalSpaceNeeded(), 64u);
        EXPECT_EQ(info->GetOnlineFirstReference(), 0);
        EXPECT_EQ(info->GetCodeDownloaded(), 1) << "schema 2 entries are taken as downloaded";
        EXPECT_EQ(info->GetCallList().GetCount(), 0u);
    }
    {
        // Schema 4 adds the two flags after the time and still has no call list. They are written
        // as 1 and 0, the reverse of the defaults checked for schema 2, so a reader that skipped
        // them would fail here.
        OldRecord record("NxSubroutineInfo", 4);
        *record << uint32_t{64} << int64_t{1234} << int32_t{1} << int32_t{0};
        NxSubroutineInfo::OperandList().Serialize(*record);
        NxExternalDefInfo base;
        (*record).SerializeClass(NX_RUNTIME_CLASS(NxExternalDefInfo));
        base.NxExternalDefInfo::Serialize(*record);
        std::unique_ptr<NxSubroutineInfo> info = record.Read<NxSubroutineInfo>();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->GetOnlineFirstReference(), 1);
        EXPECT_EQ(info->GetCodeDownloaded(), 0);
        EXPECT_EQ(info->GetCallList().GetCount(), 0u);
    }
    {
        // Here the base part is an NxLumenItem, which supplies the name, while the file name and
        // one integer belong to the class itself.
        OldRecord record("NxExternalDefInfo", 2);
        *record << std::string("/x.xid") << int32_t{1};
        NxLumenItem item;
        item.SetName("X.GO");
        (*record).SerializeClass(NX_RUNTIME_CLASS(NxLumenItem));
        item.NxLumenItem::Serialize(*record);
        std::unique_ptr<NxExternalDefInfo> info = record.Read<NxExternalDefInfo>();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->GetName(), "X.GO");
        EXPECT_EQ(info->GetFileName(), "/x.xid");
        EXPECT_EQ(info->GetFileModificationTime(), 0) << "schema 2 holds no time";
    }
    {
        // The own part of this schema is the pseudo name alone. The result flag is absent, so the
        // parameter must read as one that is not a result.
        OldRecord record("NxSubOperandDescription", 2);
        *record << std::string("Rate");
        NxOperandDescription base;
        base.SetPrompt("Rate");
        (*record).SerializeClass(NX_RUNTIME_CLASS(NxOperandDescription));
        base.NxOperandDescription::Serialize(*record);
        std::unique_ptr<NxSubOperandDescription> parameter = record.Read<NxSubOperandDescription>();
        ASSERT_TRUE(parameter);
        EXPECT_EQ(parameter->GetOperandPseudoName(), "Rate");
        EXPECT_EQ(parameter->GetSubResult(), 0);
    }
}

TEST_F(SubroutineRecords, StoringTakesTheTimeOfAnExistingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Mixer.isb");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1500000000);
    {
        QFile touch(path);
        ASSERT_TRUE(touch.open(QIODevice::ReadWrite));
        // Qt can change the time only while the file is open, hence the second opening. ReadWrite
        // leaves the content as it is, and the file is closed again before the entry is stored.
        ASSERT_TRUE(touch.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    NxSubroutineInfo info = Entry();
    // Replaces the path that Entry() sets, so that this time the entry points to a file that
    // exists.
    info.SetFileName(NxFileName(path.toStdString()));
    NxArchive out;
    out.WriteObject(&info);
    // Storing changes the entry in memory too: it started with 1700000000 from Entry() and now
    // holds the time of the file, the same value the record has.
    EXPECT_EQ(info.GetFileModificationTime(), 1500000000);
    NxArchive in(out.TakeBuffer());
    std::unique_ptr<NxSubroutineInfo> read(in.ReadObjectAs<NxSubroutineInfo>());
    EXPECT_EQ(read->GetFileModificationTime(), 1500000000);
}

TEST_F(SubroutineRecords, CopiesAndAssignments) {
    const NxSubroutineInfo source = Entry();
    NxSubroutineInfo assigned;
    // The target starts with an operand of its own, so the count of 2 below shows that assignment
    // replaces the list; appending would give 3.
    assigned.GetOperands().AddTail(Parameter("Old", W3(0x1), 0));
    assigned = source;
    std::unique_ptr<NxLumenItem> clone = source.Clone();
    // The assigned entry and the clone go through the same checks. Clone() returns a base pointer,
    // and the cast yields null if the object behind it is of another class, which the first check
    // catches.
    for (const NxSubroutineInfo* copy : {static_cast<const NxSubroutineInfo*>(&assigned),
                                         dynamic_cast<const NxSubroutineInfo*>(clone.get())}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetName(), "Mixer");
        EXPECT_EQ(copy->GetFileName(), "/plant/subs/Mixer.isb");
        EXPECT_EQ(copy->GetLocalSpaceNeeded(), 96u);
        ASSERT_EQ(copy->GetOperands().GetCount(), 2u);
        EXPECT_NE(copy->GetOperands().GetAt(0), source.GetOperands().GetAt(0)) << "lists are copies";
        // Copying in memory keeps the working words, here the 7 from Parameter(), unlike storing
        // and reading back.
        EXPECT_EQ(static_cast<NxSubOperandDescription*>(copy->GetOperands().GetAt(0))->GetWorkingWords()[0],
                  7);
        EXPECT_EQ(copy->GetCallList().GetCount(), 1u);
    }

    NxExternalDefCondition condition;
    condition.SetIdOfDefinition(-21);
    condition.SetDescription("running");
    condition.SetExternalInstructionName("PUMP.RUNNING?");
    condition.SetNumberOfOperands(3);
    condition.SetExternalDefFile("/plant/pumps.xid");
    // Clone() carries everything, including the command name, the number of operands and the
    // definition file. The assignment further down does not, so code that needs a full duplicate
    // has to clone.
    std::unique_ptr<NxInstruction> conditionClone = condition.Clone();
    auto* cloned = dynamic_cast<NxExternalDefCondition*>(conditionClone.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetCommandName(), "PUMP.RUNNING?");
    EXPECT_EQ(cloned->GetNumberOfOperands(), 3);
    EXPECT_EQ(cloned->GetExternalDefFile(), "/plant/pumps.xid");
    // A new object, so the fields that assignment leaves alone still show their initial empty text
    // and 0.
    NxExternalDefCondition target;
    target = condition;
    EXPECT_EQ(target.GetIdOfDefinition(), -21);
    EXPECT_EQ(target.GetDescription(), "running");
    EXPECT_EQ(target.GetCommandName(), "") << "assignment copies the instruction part only";
    EXPECT_EQ(target.GetNumberOfOperands(), 0);
    EXPECT_EQ(target.GetExternalDefFile(), "");
}

TEST_F(SubroutineRecords, ShortNames) {
    // Both numbers fit a hash that starts at 5381, takes hash * 33 + character for each character
    // and keeps 16 bits. For "abc" that gives 177670, 5863208 and 193485963, whose low 16 bits are
    // 23691. An empty name leaves the start value.
    const std::pair<const char*, const char*> cases[] = {{"abc", "_s23691"}, {"", "_s5381"}};
    for (const auto& [name, shortName] : cases) {
        NxSubroutineInfo info;
        info.SetName(name);
        EXPECT_EQ(info.GetShortName(), shortName) << '"' << name << '"';
    }
}

TEST_F(SubroutineRecords, ParameterVariableKinds) {
    // Each row holds a kind and the mask expected for it. A single literal kind turns into the
    // matching variable kind, such as 0x1 into 0x8. A mask that combines two literal kinds (0x1
    // and 0x2 make 0x3) or is already a variable comes back unchanged.
    const std::tuple<const char*, NxTypeMask, NxTypeMask> variables[] = {
        {"integer literal", W3(0x1), W3(0x8)},   {"64-bit literal", W3(0x8000), W3(0x4000)},
        {"float literal", W3(0x2), W3(0x10)},    {"string literal", W3(0x4), W3(0x40)},
        {"two literal kinds", W3(0x3), W3(0x3)}, {"a variable", W3(0x10), W3(0x10)},
    };
    for (const auto& [name, kind, expected] : variables)
        EXPECT_EQ(GetParameterVariableMask(kind), expected) << name;
}

TEST_F(SubroutineRecords, TheFirstReferenceInOnlineModeIsMarked) {
    // The columns are the mode of the last reference, the number of references before it and the
    // expected mark. The last row shows that the mark is for the first reference of all, not for
    // the first one made while online.
    const std::tuple<const char*, int, int, int> cases[] = {
        {"first in Configure", NxAppCore::modeConfigure, 0, 0},
        {"first in Debug", NxAppCore::modeDebug, 0, 0},
        {"first in Online", NxAppCore::modeOnline, 0, 1},
        {"second in Online", NxAppCore::modeOnline, 1, 0},
    };
    for (const auto& [name, mode, earlier, marked] : cases) {
        NxSubroutineInfo info;
        // The previous row leaves its own mode behind, and earlier references made in Online mode
        // would set the mark themselves.
        m_app.SetMode(NxAppCore::modeConfigure);
        for (int i = 0; i < earlier; ++i)
            info.AddReference(-1);
        m_app.SetMode(mode);
        // AddReference returns the new count, so one earlier reference gives 2 here.
        EXPECT_EQ(info.AddReference(-1), earlier + 1) << name;
        EXPECT_EQ(info.GetOnlineFirstReference(), marked) << name;
    }
    m_app.SetMode(NxAppCore::modeConfigure);
}

TEST_F(SubroutineRecords, TheDatabaseEntryOfAParameter) {
    InstructionTestItem local("Speed", 40, W3(0x10), /*isGlobal=*/0);
    // The two references are the "2" expected in the first row below.
    local.AddReference(-1);
    local.AddReference(-1);
    // Stored in the scope of the same subroutine that PrintDatabaseEntry is given below; that is
    // where the entry looks for the variable behind the parameter.
    Store(local, NxScopeSubroutine, kSubroutine);
    struct Case {
        const char* name;
        NxTypeMask kind;
        const char* count;
    };
    // The count is printed only if both name and kind match the stored item. The right name with
    // another kind, or a name that is not there, gives "Unknown".
    const Case cases[] = {
        {"Speed", W3(0x10), "2"}, {"Speed", W3(0x8), "Unknown"}, {"Missing", W3(0x10), "Unknown"}};
    for (const Case& c : cases) {
        NxRecordingReport report;
        NxSubOperandDescription parameter;
        parameter.SetOperandPseudoName(c.name);
        parameter.SetTypeMask(c.kind);
        parameter.SetPrompt("Rate");
        parameter.PrintDatabaseEntry(report, kSubroutine);
        // Name and type are padded with spaces to 52 characters, so "Speed" is followed by 47. The
        // subtraction is unsigned, so names in the table must not be longer than 52.
        const std::string name = std::string(c.name) + std::string(52 - std::strlen(c.name), ' ');
        const std::string type = GetTypeName(c.kind, 0);
        EXPECT_EQ(report.Text(), "NAME: " + name + "PROMPT:     Rate\r\nTYPE: " + type +
                                     std::string(52 - type.size(), ' ') + "REF. COUNT: " + c.count +
                                     "\r\n\r\n")
            << c.name << " " << c.count;
        // The text comparison ignores styles, so the style of the first run is checked separately.
        EXPECT_EQ(report.Runs()[0].style, NxRichTextDocument::bold);
    }
}

} // namespace
