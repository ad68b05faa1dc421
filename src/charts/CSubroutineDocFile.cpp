// The subroutine file: its head rows by schema, the header peek the instruction catalogue and
// the strategy use, the call-list file beside it, and the sizes the subroutine's locals need.

#include "charts/CSubroutineDoc.h"

#include "core/MessageService.h"
#include "core/NxLumenItem.h"
#include "core/NxTypeMaskWords.h"
#include "core/NxXmlDump.h"
#include "database/NxAppDatabase.h"
#include "database/NxDataDude.h"
#include "definitions/NxSubroutineHeaderSeam.h"
#include "instructions/NxExternalDefInfo.h"
#include "instructions/NxSubOperandDescription.h"
#include "instructions/NxSubroutineInfo.h"
#include "items/NxLumenTable.h"
#include "items/NxStringTable.h"
#include "items/NxStringVariable.h"
#include "platform/archive/NxArchive.h"
#include "platform/archive/NxArchiveException.h"
#include "platform/archive/NxRuntimeClass.h"
#include "platform/text/NxNativePath.h"
#include "platform/text/NxTextFileReader.h"

#include <QFileInfo>
#include <QString>

#include <ctime>

namespace words = NxTypeMaskWords;

namespace {

// The schemas from which rows are present.
constexpr int kSchemaTime = 4;
// A row is read when the file's schema is at least its constant. A file of schema 8, for example,
// has the time, the usage lists and the first reserved row, but not the second reserved row, the
// feature flags or the call count.
constexpr int kSchemaUsageLists = 6;
constexpr int kSchemaReserved16 = 7;
constexpr int kSchemaStatusParameter = 8; // older files get the status parameter appended
constexpr int kSchemaReserved17 = 9;
constexpr int kSchemaFeatureFlags = 10;
constexpr int kSchemaCallCount = 12;
// Unlike the constants above, this one is compared for equality: only files of exactly schema 2
// are trimmed.
constexpr int kSchemaTrimmedParameters = 2;

// Written to fill the row that began with schema 7. On loading, the value is read only to move
// past it.
constexpr uint32_t kReserved16Value = 0xFFFFFFFF;

// Word1, Word2 and Word3 differ only in the mask argument they fill. A constant passed to the
// wrong one would name entirely different kinds, so each must go with the word it was defined for.
NxTypeMask Word1(uint32_t bits) {
    return NxTypeMask(0, bits, 0, 0, 0);
}
NxTypeMask Word2(uint32_t bits) {
    return NxTypeMask(0, 0, bits, 0, 0);
}
NxTypeMask Word3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}

int64_t Now() {
    return static_cast<int64_t>(std::time(nullptr));
}

// Files of schema 2 lose the trailing parameters that accept no kind.
template <class List> void TrimKindlessTail(List& parameters) {
    // The tail is taken off to be inspected and put back if it accepts a kind. With masks A,
    // empty, B, empty, the last entry goes and the first three stay: an empty one in the middle is
    // kept, so the positions of the others do not shift. A list of nothing but empty masks ends up
    // empty.
    while (parameters.GetCount() > 0) {
        std::unique_ptr<NxSubOperandDescription> last = parameters.RemoveTail();
        if (last->GetTypeMask().IsNonEmpty()) {
            parameters.AddTail(std::move(last));
            return;
        }
    }
}

// The archive error's number as the header message names it.
int CauseNumber(const NxArchiveException& error) {
    // The numbers are indexes into the texts of HeaderExceptionText, so both must change together.
    // A badIndex, for example, gives 5, "Invalid file format.", and the -1 at the end falls
    // outside the table and picks its fallback text.
    switch (error.GetCause()) {
    case NxArchiveException::generic:
    case NxArchiveException::badFile:
        return 1;
    case NxArchiveException::endOfFile:
        return 3;
    case NxArchiveException::badIndex:
    case NxArchiveException::badCount:
        return 5;
    case NxArchiveException::badClass:
        return 6;
    case NxArchiveException::badSchema:
        return 7;
    }
    return -1;
}

// The conversion the call applies to a parameter of the kind.
int32_t CallConversionType(const NxSubOperandDescription& parameter) {
    const NxTypeMask& mask = parameter.GetTypeMask();
    // The order decides when a parameter accepts several kinds: one that takes both 32-bit integer
    // and float literals gets 3, not 1. A result parameter's own conversion type is used only if
    // none of the three literal kinds matched.
    if (mask.Intersects(Word3(words::kInteger32Literal)))
        return 3;
    if (mask.Intersects(Word3(words::kInteger64Literal)))
        return 12;
    if (mask.Intersects(Word3(words::kFloatLiteral)))
        return 1;
    if (parameter.GetSubResult())
        return parameter.GetConversionType();
    return 0;
}

uint32_t ElementCount(const NxLumenItem& item) {
    const auto* table = dynamic_cast<const NxLumenTable*>(&item);
    // An item that is not a table counts as having no elements, which leaves only the fixed part
    // of the size in LocalItemSize.
    return table ? table->GetNumberOfElements() : 0;
}

// The bytes of controller memory a local item of the subroutine takes, by its whole kind.
uint32_t LocalItemSize(const NxLumenItem& item) {
    // The exact comparisons come first, and the two broad tests for numeric tables and numeric
    // variables come last. Moved up, the broad tests would also catch timers and 64-bit items and
    // give them too small a size.
    const NxTypeMask kind = item.GetTypeMask();
    if (kind == Word3(words::kDownTimerVariable) || kind == Word3(words::kUpTimerVariable))
        return 33;
    if (kind == Word3(words::kInteger64Variable))
        return 17;
    if (kind == Word3(words::kStringVariable)) {
        const auto* text = dynamic_cast<const NxStringVariable*>(&item);
        // The longest text plus 15 bytes: a variable for up to 20 characters takes 35.
        return (text ? text->GetMaxStringLength() : 0u) + 15u;
    }
    if (kind == Word3(words::kPointer))
        return 19;
    if (kind == Word3(words::kInteger64Table))
        return 8 * ElementCount(item) + 15;
    if (kind == Word3(words::kStringTable)) {
        const auto* table = dynamic_cast<const NxStringTable*>(&item);
        // Each element takes 4 bytes beyond its longest text. Five elements of up to 10 characters
        // need 14 * 5 + 15 = 85 bytes.
        return ((table ? table->GetMaxStringLength() : 0u) + 4u) * ElementCount(item) + 15;
    }
    if (kind == Word3(words::kPointerTable))
        return 10 * ElementCount(item) + 15;
    // Numeric tables other than the 64-bit ones take 4 bytes per element, so 10 elements need 55
    // bytes where a 64-bit table of the same length needs 95.
    if (kind.Intersects(Word3(words::kNumericTables)))
        return 4 * ElementCount(item) + 15;
    if (kind.Intersects(Word3(words::kNumericVariables)))
        return 13;
    // A kind not covered above adds nothing to the total, so a new kind of local item needs its
    // own case here to be counted.
    return 0;
}

// The header reader as the instruction catalogue reaches it.
class SubroutineHeaderReader : public NxSubroutineHeaderSeam {
public:
    SubroutineHeaderReader() { Install(this); }
    ~SubroutineHeaderReader() override { Install(nullptr); }
    int ReadHeader(const NxFileName& path, uint16_t* group,
                   NxOperandList<NxOperandDescription>* operands) const override {
        // The catalogue needs just the group and the operands; null for the other outputs tells
        // the reader to skip them.
        return CSubroutineDoc::ReadSubroutineFileHeader(path, nullptr, group, operands, nullptr, nullptr,
                                                        nullptr);
    }
};
// Constructing this object is what installs the reader, so it has to exist although nothing refers
// to it by name. Its destructor takes the reader out again when the program ends.
const SubroutineHeaderReader g_headerReader;

} // namespace

const NxRuntimeClass& CSubroutineDoc::ArchiveClass() {
    // A static inside the function is made on the first call, so the registration below can use it
    // while the program's other static objects are still being set up. Both Serialize and the
    // header reader pass this same record to the archive.
    static const NxRuntimeClass rc("CSubroutineDoc", kSchema | NxVersionableSchema, nullptr, nullptr);
    return rc;
}

namespace {
// Registered when the program starts, so an archive can name the class before any is made.
[[maybe_unused]] const NxRuntimeClass& kRegisterCSubroutineDocClass = CSubroutineDoc::ArchiveClass();
} // namespace

void CSubroutineDoc::AppendStatusParameter() {
    auto status = std::make_unique<NxSubOperandDescription>();
    status->SetTypeMask(Word3(words::kInteger32Variable));
    status->SetConversionType(10);
    status->SetPrompt("Put Status In");
    // The type, conversion 10 and the result mark belong together: CallConversionType returns a
    // parameter's own conversion only when it is marked as a result.
    status->SetOperandPseudoName("Not Available");
    status->SetSubResult(1);
    m_pParameters->AddTail(std::move(status));
}

// The order of the rows is the file format. Storing always writes the newest layout, while loading
// tests the schema for rows that came later, so a new row needs a new schema and a test in the
// loading half. ReadSubroutineFileHeader repeats the first rows up to the used subroutines, and a
// change to those must be made there too.
void CSubroutineDoc::Serialize(NxArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteClass(&ArchiveClass());
        m_strVelkControlVersionLastSavedBy = kVersionText;
        // Only a subroutine waiting for a compile gets a new time. Saving one that is already
        // compiled keeps the old stamp.
        if (m_bNeedsToBeCompiled)
            m_ModificationTimestamp = Now();
        NxXmlDump::OpenObject("<CSubroutineDoc>");
        ar << m_bNeedsToBeCompiled << m_strDescription << m_strVelkControlVersionLastSavedBy
           << m_wInstructionGroup;
        m_pParameters->Serialize(ar);
        ar << m_dwLocalVariableSpaceNeeded << m_bUseStrategyIncludes << m_ModificationTimestamp;
        m_IncludedSubroutines->Serialize(ar);
        m_IncludedActionFiles->Serialize(ar);
        m_IncludedConditionFiles->Serialize(ar);
        m_UsedSubroutines->Serialize(ar);
        m_UsedActionFiles->Serialize(ar);
        m_UsedConditionFiles->Serialize(ar);
        // The two constants fill the reserved rows of schema 7 and schema 9; loading expects both
        // before the feature flags.
        ar << kReserved16Value << uint32_t(0) << m_nDisplayFilters;
        for (int32_t value : m_nReservedIntegers)
            ar << value;
        for (float value : m_fReservedReals)
            ar << value;
        for (const NxLumenString& text : m_strReservedTexts)
            ar << text;
        ar << m_nNumSubsCalledByThisSub;
        NxXmlDump::WriteField(&m_bNeedsToBeCompiled, "m_bNeedsToBeCompiled");
        NxXmlDump::WriteText(&m_strDescription, "m_strDescription");
        NxXmlDump::WriteText(&m_strVelkControlVersionLastSavedBy, "m_strVelkControlVersionLastSavedBy");
        NxXmlDump::WriteField(&m_wInstructionGroup, "m_wInstructionGroup");
        NxXmlDump::WriteField(&m_dwLocalVariableSpaceNeeded, "m_dwLocalVariableSpaceNeeded");
        NxXmlDump::WriteField(&m_bUseStrategyIncludes, "m_bUseStrategyIncludes");
        NxXmlDump::WriteTimeStamp(&m_ModificationTimestamp, "m_ModificationTimestamp");
        NxXmlDump::WriteField(&m_nDisplayFilters, "m_nDisplayFilters");
        NxXmlDump::WriteField(&m_nNumSubsCalledByThisSub, "m_nNumSubsCalledByThisSub");
        // The flowchart part follows the subroutine's own rows, as it does on loading. It runs
        // before CloseObject so that whatever it adds to the dump stays inside this element.
        NxFlowchartDocument::Serialize(ar);
        NxXmlDump::CloseObject("</CSubroutineDoc>");
        return;
    }
    ar.ReadClass(&ArchiveClass());
    const int schema = static_cast<int>(ar.GetObjectSchema());
    m_nLoadedSchema = schema;
    ar >> m_bNeedsToBeCompiled;
    m_strDescription = ar.ReadString();
    m_strVelkControlVersionLastSavedBy = ar.ReadString();
    // The next save overwrites the member just read with the current version text, so the version
    // found in the file is kept separately.
    m_strFileVersion = m_strVelkControlVersionLastSavedBy;
    ar >> m_wInstructionGroup;
    m_pParameters->Serialize(ar);
    if (schema == kSchemaTrimmedParameters)
        TrimKindlessTail(*m_pParameters);
    ar >> m_dwLocalVariableSpaceNeeded >> m_bUseStrategyIncludes;
    // Files older than schema 4 hold no time, so the moment of loading stands in for it.
    if (schema >= kSchemaTime)
        ar >> m_ModificationTimestamp;
    else
        m_ModificationTimestamp = Now();
    m_IncludedSubroutines->Serialize(ar);
    m_IncludedActionFiles->Serialize(ar);
    m_IncludedConditionFiles->Serialize(ar);
    if (schema >= kSchemaUsageLists) {
        m_UsedSubroutines->Serialize(ar);
        m_UsedActionFiles->Serialize(ar);
        m_UsedConditionFiles->Serialize(ar);
    }
    // One variable serves both reserved rows. Its value is not used; the reads only keep the
    // archive in step with the rows that follow.
    uint32_t reserved = 0;
    if (schema >= kSchemaReserved16)
        ar >> reserved;
    // This must come after the trimming, so that the status parameter is the last one. A schema 2
    // file with one real and one empty parameter ends up with the real one followed by the status.
    if (schema < kSchemaStatusParameter)
        AppendStatusParameter();
    if (schema >= kSchemaReserved17)
        ar >> reserved;
    if (schema >= kSchemaFeatureFlags) {
        ar >> m_nDisplayFilters;
        for (int32_t& value : m_nReservedIntegers)
            ar >> value;
        for (float& value : m_fReservedReals)
            ar >> value;
        for (NxLumenString& text : m_strReservedTexts)
            text = ar.ReadString();
    }
    // Schema 10 is included on purpose of the comparison: such a file has stored flags, and those
    // derived from its parameters are added to them. Files of a later schema rely on the stored
    // flags alone.
    if (schema <= kSchemaFeatureFlags)
        AddFeatureFlags(GetParameterFeatureFlags());
    if (schema >= kSchemaCallCount)
        ar >> m_nNumSubsCalledByThisSub;
    NxFlowchartDocument::Serialize(ar);
    // Linking comes last because it needs the lists and the flowchart to be read. A load path that
    // was set takes precedence over the document's own path.
    LinkToStrategyAfterLoad(m_strLoadPath.empty() ? GetPathName() : m_strLoadPath);
}

uint32_t CSubroutineDoc::GetParameterFeatureFlags() const {
    const NxTypeMask legacyVintra = Word1(words::kLegacyVintraItems) | Word2(words::kOlderUnits);
    const NxTypeMask legacyEthernet = Word2(words::kLegacyEthernetUnits);
    uint32_t bits = 0;
    // The bits of all parameters are collected, whatever their order. One parameter matching the
    // first mask and another matching the second give 0x8 | 0x6 = 0xE; with no match the result is
    // 0.
    for (size_t i = 0; i < m_pParameters->GetCount(); ++i) {
        const NxSubOperandDescription* parameter = m_pParameters->GetAt(i);
        if (parameter->GetTypeMask().Intersects(legacyVintra))
            bits |= 0x8;
        if (parameter->GetTypeMask().Intersects(legacyEthernet))
            bits |= 0x2 | 0x4;
    }
    return bits;
}

std::string CSubroutineDoc::HeaderExceptionText(const std::string& path, int cause) {
    static const char* const kCauses[] = {"No error occurred.",
                                          "Unspecified error.",
                                          "Tried to write into an archive opened for loading.",
                                          "Reached end of file while reading an object.",
                                          "Tried to read from an archive opened for storing.",
                                          "Invalid file format.",
                                          "Tried to read an object into an object of the wrong type.",
                                          "Tried to read an object with a different version of the class. "};
    // The range test covers the -1 that CauseNumber returns for a cause it does not know.
    const char* text = cause >= 0 && cause < static_cast<int>(std::size(kCauses))
                           ? kCauses[cause]
                           : "No exception specified. ";
    return "The following exception occured while accessing file \n\"" + path + "\".\n\n" + text;
}

int CSubroutineDoc::ReadSubroutineFileHeader(const std::string& path, int32_t* needsCompile, uint16_t* group,
                                             NxOperandList<NxOperandDescription>* operands,
                                             uint32_t* localSpace, int64_t* time,
                                             NxLumenObjectList<NxLumenObject>* usedSubroutines) {
    const QString native = NxNativePath::FromModelPath(path);
    const QFileInfo info(native);
    // A missing or unreadable file gives 0 without a message, whereas a file that opens but cannot
    // be parsed is reported to the user further down.
    if (!info.isFile() || !info.isReadable())
        return 0;
    try {
        NxArchive ar = NxArchive::FromFile(native);
        ar.ReadClass(&ArchiveClass());
        const int schema = static_cast<int>(ar.GetObjectSchema());
        int32_t storedNeedsCompile = 0;
        ar >> storedNeedsCompile;
        // The description and the version text are not wanted here, but must be read to reach the
        // group behind them.
        ar.ReadString();
        ar.ReadString();
        uint16_t storedGroup = 0;
        ar >> storedGroup;
        ParameterList parameters;
        parameters.Serialize(ar);
        if (schema == kSchemaTrimmedParameters)
            TrimKindlessTail(parameters);
        uint32_t storedSpace = 0;
        int32_t useIncludes = 0;
        int64_t storedTime = 0;
        ar >> storedSpace >> useIncludes;
        if (schema >= kSchemaTime)
            ar >> storedTime;
        else
            storedTime = Now();
        // These three lists are read only to be passed over, since the used subroutines lie behind
        // them in the file.
        SubroutineList subroutines(NxTypeMask(), NxLumenObjectListBase::sortedByName);
        ExternalDefList actions(NxTypeMask(), NxLumenObjectListBase::sortedByName);
        ExternalDefList conditions(NxTypeMask(), NxLumenObjectListBase::sortedByName);
        subroutines.Serialize(ar);
        actions.Serialize(ar);
        conditions.Serialize(ar);
        // For a file below schema 6 the caller's list is left as it was. Nothing behind this row
        // is read, which lets a caller peek at the head without loading the chart.
        if (usedSubroutines && schema >= kSchemaUsageLists)
            usedSubroutines->Serialize(ar);
        // From here on the archive is no longer needed: these outputs are set only once the rows
        // before them were read without an error. A null pointer means that the caller does not
        // want the value.
        if (needsCompile)
            *needsCompile = storedNeedsCompile;
        if (group)
            *group = storedGroup;
        if (operands) {
            // The old operands are dropped first, so that operand i always belongs to parameter i
            // of the file. Only the mask, the prompt and the conversion are carried over.
            operands->DeleteAll();
            for (size_t i = 0; i < parameters.GetCount(); ++i) {
                const NxSubOperandDescription* parameter = parameters.GetAt(i);
                auto operand = std::make_unique<NxOperandDescription>();
                operand->SetTypeMask(parameter->GetTypeMask());
                operand->SetPrompt(parameter->GetPrompt());
                operand->SetConversionType(CallConversionType(*parameter));
                operands->AddTail(std::move(operand));
            }
        }
        if (localSpace)
            *localSpace = storedSpace;
        if (time)
            *time = storedTime;
    } catch (const NxArchiveException& error) {
        NxMessageBox(HeaderExceptionText(path, CauseNumber(error)), MB_OK);
        return 0;
    }
    return 1;
}

void CSubroutineDoc::ReadSubroutineCallList(NxSubroutineInfo& entry) {
    NxFileName path = entry.GetFileName();
    // The call list lies beside the subroutine under the same name, with only the extension
    // replaced. The change is made on a local path, so the entry keeps its own file name.
    path.RenameExtension(".irf");
    NxTextFileReader file;
    if (!file.Open(path.ToNativePath()))
        return;
    NxSubroutineInfo::CallList& calls = entry.GetCallList();
    // The old calls are cleared only after the file was opened; without a readable file the entry
    // keeps the list it had.
    calls.DeleteAll();
    std::string line;
    while (file.ReadLine(line, 512)) {
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        NxLumenString name(line);
        // Each character that is not a letter or digit becomes an underscore, so a line "Pump
        // Control" is stored as Pump_Control.
        name.ReplaceNonAlnum('_');
        auto call = std::make_unique<NxLumenObject>();
        call->SetName(name);
        calls.Add(std::move(call));
    }
}

void CSubroutineDoc::ComputeLocalVariableSpace() {
    uint32_t total = 0;
    if (NxAppDatabase* app = NxGetAppDatabase()) {
        NxDataDude& db = app->GetDataDude();
        // The scope's lists in the order of the table; each item by its whole kind.
        for (uint32_t listKind : {words::kNumericVariables, words::kStringVariable, words::kPointer,
                                  words::kNumericTables, words::kStringTable, words::kPointerTable}) {
            std::unique_ptr<NxLumenItem> item;
            for (db.GetFirstItem(item, Word3(listKind), 2, m_Id, 0); item;
                 db.GetNextItem(item, Word3(listKind), 2, m_Id, 0)) {
                // Negative ids are left out here, and the parameters are counted separately in the
                // loop below.
                if (item->GetId() < 0)
                    continue;
                total += LocalItemSize(*item);
            }
        }
    }
    for (size_t i = 0; i < m_pParameters->GetCount(); ++i) {
        const NxTypeMask& kind = m_pParameters->GetAt(i)->GetTypeMask();
        // The whole mask must match, so a parameter that accepts several kinds adds nothing. One
        // 32-bit, one 64-bit and one string literal add 13 + 17 + 1039 = 1069 bytes; 1039 is what
        // LocalItemSize gives a string variable of 1024 characters.
        if (kind == Word3(words::kInteger32Literal) || kind == Word3(words::kFloatLiteral))
            total += 13;
        else if (kind == Word3(words::kInteger64Literal))
            total += 17;
        else if (kind == Word3(words::kStringLiteral))
            total += 1039;
    }
    // The old total is replaced, not added to, so the method can be run again after any edit.
    // Without an application database only the parameters are counted.
    m_dwLocalVariableSpaceNeeded = total;
}

int CSubroutineDoc::GetParameterCount() const {
    return static_cast<int>(m_pParameters->GetCount());
}

NxTypeMask CSubroutineDoc::GetParameterMask(int index) const {
    // An index outside the list gives an empty mask, so callers may ask for a position without
    // checking the count first.
    if (index < 0 || static_cast<size_t>(index) >= m_pParameters->GetCount())
        return {};
    return m_pParameters->GetAt(static_cast<size_t>(index))->GetTypeMask();
}

NxLumenString CSubroutineDoc::GetParameterName(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_pParameters->GetCount())
        return {};
    return m_pParameters->GetAt(static_cast<size_t>(index))->GetOperandPseudoName();
}
