/*
 * Turns one comma-separated line into a variable item and, for integer variables and tables, the
 * public-access groups that follow it. ReadVariableLine makes a LineReader for the one call; Read
 * checks type, name and description, then goes on to the timer, pointer or value branch. A fault
 * in those first fields, or an invalid character in a string value, is reported and leaves the
 * result without an item, while a missing initialisation kind, width or length is reported and
 * replaced by a default. The database serves only to look up a pointer's initial item.
 */
#include "tools/variables/NxVariableLine.h"

#include "application/NxBatchKeywords.h"
#include "core/NxHexText.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxDataDude.h"
#include "definitions/NxTypeMaskNames.h"
#include "items/NxFloatTable.h"
#include "items/NxFloatVariable.h"
#include "items/NxInteger64Table.h"
#include "items/NxInteger64Variable.h"
#include "items/NxIntegerTable.h"
#include "items/NxIntegerVariable.h"
#include "items/NxPointerVariable.h"
#include "items/NxStreamVariable.h"
#include "items/NxStringTable.h"
#include "items/NxStringVariable.h"
#include "items/NxTimerVariable.h"
#include "language/NxReservedWords.h"
#include "platform/strings/NxStrings.h"
#include "platform/system/NxTextFields.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"
#include "platform/text/NxScan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

using namespace NxTypeMaskWords;

namespace {

constexpr size_t kMaxDescription = 127;
constexpr int64_t kMaxStringWidth = 1024;
constexpr int64_t kMaxTableLength = 1000000;
// One below the end limit, so there is room for at least one index after the highest start index.
constexpr uint32_t kMaxStartIndex = 999998;
constexpr uint32_t kMaxEndIndex = 999999;
constexpr int kStringUpTimer = 913;

NxTypeMask Word3(uint32_t bits) {
    return NxTypeMask(0, 0, 0, bits, 0);
}

bool IsTable(uint32_t kind) {
    return kind == kInteger32Table || kind == kInteger64Table || kind == kFloatTable || kind == kStringTable;
}

// The leading decimal integer of the text (blanks and a sign allowed); 0 when there is none.
int64_t LeadingInteger(const std::string& text) {
    // Reads up to the first character that is not a digit: 12abc gives 12, abc gives 0, and a
    // number beyond 64 bits stops at the int64_t limit.
    return std::strtoll(text.c_str(), nullptr, 10);
}

// The field's number as the file's unsigned fields are read: a negative number wraps, so a
// written -1 is above every limit.
uint32_t UnsignedField(const std::string& text) {
    return static_cast<uint32_t>(LeadingInteger(text));
}

// An integer initial value and the text the item keeps: hexadecimal as the variable editor
// takes it (the text as written), else the leading decimal integer within the type's range.
template <class T> std::pair<T, NxLumenString> IntegerValue(const std::string& text) {
    constexpr bool wide = sizeof(T) == 8;
    if (wide ? IsHex64Text(text) : IsHex32Text(text)) {
        T value = 0;
        NxScan(text, wide ? "%I64x" : "%x", &value);
        return {value, text};
    }
    // Numbers out of range are pinned before the cast: 3000000000 read as a 32-bit value gives
    // 2147483647.
    const T value = static_cast<T>(std::clamp<int64_t>(LeadingInteger(text), std::numeric_limits<T>::min(),
                                                       std::numeric_limits<T>::max()));
    // The text is made from the value, so 12abc is kept as 12.
    return {value, NxFormat(wide ? "%I64d" : "%d", value)};
}

float FloatValue(const std::string& text) {
    const auto value = static_cast<float>(std::strtod(text.c_str(), nullptr));
    // strtod also takes inf and nan, and 1e400 overflows to infinity; these become 0.
    return std::isfinite(value) ? value : 0.0f;
}

NxVintraString Bytes(const std::string& text) {
    // The length is narrowed to 16 bits, so the callers limit the text first, by ReadWidth or by
    // the stream width.
    return NxVintraString(text.data(), static_cast<uint16_t>(text.size()));
}

// Reads a single line. It copies the line and its fields but only refers to the database and the
// callback, so it must not outlive either.
class LineReader {
public:
    LineReader(std::string_view line, NxDataDude& database,
               const std::function<void(const NxLumenString&)>& report)
        : m_line(line), m_fields(SplitDelimitedFields(line, ',')), m_database(database), m_report(report) {}

    NxVariableLine Read();

private:
    // Fields count from 1. One past the end reads as empty, so the rest of the class treats a
    // missing field and an empty one alike; the static string keeps the returned reference valid.
    const std::string& Field(size_t number) const {
        static const std::string none;
        return number >= 1 && number <= m_fields.size() ? m_fields[number - 1] : none;
    }
    // "<text> - field, line" and "<text> - line".
    void Report(const char* text, const std::string& field) const {
        m_report(NxFormat("%s - %s, %s", text, field.c_str(), m_line.c_str()));
    }
    void ReportLine(const char* text) const { m_report(NxFormat("%s - %s", text, m_line.c_str())); }

    int ReadInitKind() const;
    std::unique_ptr<NxLumenVariable> ReadPointer(uint32_t kind, int initKind) const;
    // The string value of field 5 without its quotes; false (reported) when it holds a
    // character a string may not hold.
    bool ReadStringValue(std::string& value, const std::string& field) const;
    uint16_t ReadWidth(std::string& value, size_t at) const;
    uint32_t ReadTableLength(size_t at) const;
    // groupsAfter is set to the last field before the public-access groups and left at the
    // caller's 0 for kinds without groups.
    std::unique_ptr<NxLumenVariable> ReadValueKind(uint32_t kind, int initKind, size_t& groupsAfter) const;
    void ReadGroups(uint32_t kind, size_t after, NxVariableLine& read) const;

    std::string m_line;
    std::vector<std::string> m_fields;
    NxDataDude& m_database;
    const std::function<void(const NxLumenString&)>& m_report;
};

// A missing or unknown keyword is reported but does not drop the variable, which then gets
// initialisation on download.
int LineReader::ReadInitKind() const {
    const std::string& field = Field(4);
    if (field.empty()) {
        ReportLine("The Initialization Kind is missing");
        return NxInitKind::OnDownload;
    }
    const int kind = ParseInitKindKeyword(field);
    if (kind >= 0)
        return kind;
    Report("The Initialization Kind could not be validated", field);
    return NxInitKind::OnDownload;
}

// The target type starts as the keyword's kind without its pointer bit; field 5, unless empty or
// NULL, replaces it when it names a known type. Field 6 names the initial item, whose type mask
// must equal the target exactly. A fault in either field is reported and the pointer is made all
// the same, so the result is not null.
std::unique_ptr<NxLumenVariable> LineReader::ReadPointer(uint32_t kind, int initKind) const {
    NxTypeMask target = Word3(kind & ~kPointer);
    const std::string& targetField = Field(5);
    if (!targetField.empty() && !NxEqualsNoCase(targetField, "NULL")) {
        const NxTypeMask named = TypeMaskFromDefinitionName(targetField);
        if (named.IsNonEmpty())
            target = named;
        else
            Report("The Pointer Type cannot be validated", targetField);
    }
    int initId = -1;
    const std::string& itemField = Field(6);
    if (!itemField.empty()) {
        std::unique_ptr<NxLumenItem> found;
        m_database.FindItemByNameAnyKind(found, itemField, NxScopeStrategy, -1);
        if (!found)
            Report("The Initial Item cannot be found", itemField);
        else if (found->GetTypeMask() == target)
            initId = found->GetId();
        else
            Report("The Initial Item has the wrong type", itemField);
    }
    auto pointer = std::make_unique<NxPointerVariable>(-1, 0, -1, Word3(kPointer) | target);
    pointer->SetScope(NxVariableScope::Global);
    // A pointer is never persistent: that kind is refused and it keeps initialisation on download.
    pointer->SetInitKind(initKind);
    pointer->SetInitializerId(initId);
    return pointer;
}

bool LineReader::ReadStringValue(std::string& value, const std::string& field) const {
    value = field;
    StripEnclosingQuotes(value);
    // The variable editor's rule: the value goes into the controller code, where a double
    // quote or a control character would break it.
    if (NxStringVariable::IsValidValueText(value, NxInitKind::OnRun))
        return true;
    Report("The Initial Value holds an invalid character", field);
    return false;
}

uint16_t LineReader::ReadWidth(std::string& value, size_t at) const {
    // The width to use when the field is missing or out of range: an empty value gives 1, five
    // characters give 5, 2000 give 1024.
    const auto fallback = static_cast<int64_t>(std::clamp<size_t>(value.size(), 1, kMaxStringWidth));
    int64_t width = fallback;
    const std::string& field = Field(at);
    if (field.empty()) {
        ReportLine("The String Width is missing");
    } else {
        width = LeadingInteger(field);
        if (width < 1 || width > kMaxStringWidth) {
            Report("The String Width is out of range", field);
            width = fallback;
        }
    }
    // With a width of 3, HELLO is reported and cut to HEL; the item is kept. Because value can
    // shrink here, callers read the width before they turn the value into bytes.
    if (static_cast<int64_t>(value.size()) > width) {
        Report("The length of the Initial Value is longer than the max string width", Field(5));
        value.resize(static_cast<size_t>(width));
    }
    return static_cast<uint16_t>(width);
}

// A missing or refused length gives a table of one element, so the result is from 1 to 1000000.
uint32_t LineReader::ReadTableLength(size_t at) const {
    const std::string& field = Field(at);
    if (field.empty()) {
        ReportLine("The Table Length is missing");
        return 1;
    }
    const int64_t length = LeadingInteger(field);
    if (length < 0 || length > kMaxTableLength) {
        Report("The Table Length is too high", field);
        return 1;
    }
    if (length == 0) {
        Report("The Table Length is too low", field);
        return 1;
    }
    return static_cast<uint32_t>(length);
}

// Makes the item for a kind that is neither timer nor pointer. Null means no item: either a
// refused string value, which has been reported, or a kind with no case here, which has not.
std::unique_ptr<NxLumenVariable> LineReader::ReadValueKind(uint32_t kind, int initKind,
                                                           size_t& groupsAfter) const {
    const std::string& field = Field(5);
    if (field.empty())
        ReportLine("The Initial Value is missing");
    constexpr int global = NxVariableScope::Global;
    switch (kind) {
    case kInteger32Variable: {
        const auto [value, text] = IntegerValue<int32_t>(field);
        auto item = std::make_unique<NxIntegerVariable>(0, true, global, initKind);
        item->SetInitializeValue(value, text.c_str());
        groupsAfter = 5;
        return item;
    }
    case kInteger64Variable: {
        const auto [value, text] = IntegerValue<int64_t>(field);
        auto item = std::make_unique<NxInteger64Variable>(0, true, global, initKind);
        item->SetInitializeValue(value, text.c_str());
        groupsAfter = 5;
        return item;
    }
    case kFloatVariable: {
        auto item = std::make_unique<NxFloatVariable>(FloatValue(field), true, global, initKind);
        // Fields 6 and 7 are plain read and write flags here, so groupsAfter stays 0 and no groups
        // are read.
        if (LeadingInteger(Field(6)) == 1)
            item->SetPublicAccessRead();
        if (LeadingInteger(Field(7)) == 1)
            item->SetPublicAccessWrite();
        return item;
    }
    case kStringVariable: {
        std::string value;
        if (!ReadStringValue(value, field))
            return nullptr;
        const uint16_t width = ReadWidth(value, 6);
        auto item = std::make_unique<NxStringVariable>(Bytes(value), width, true, global, initKind);
        if (LeadingInteger(Field(7)) == 1)
            item->SetPublicAccessRead();
        if (LeadingInteger(Field(8)) == 1)
            item->SetPublicAccessWrite();
        return item;
    }
    case kCommunicationHandle: {
        // The export writes the connection text unquoted and last, so the rest of the line is
        // the value (connection texts hold commas).
        std::string value;
        if (!ReadStringValue(value, GetDelimitedField(m_line, 5, ',', true)))
            return nullptr;
        value.resize(std::min<size_t>(value.size(), NxStreamVariable::kWidth));
        auto item = std::make_unique<NxStreamVariable>(true, global, initKind);
        item->SetMaxStringLength(NxStreamVariable::kWidth);
        item->SetInitializeValue(Bytes(value));
        return item;
    }
    case kInteger32Table: {
        const auto [value, text] = IntegerValue<int32_t>(field);
        auto item = std::make_unique<NxIntegerTable>(true, global, initKind);
        item->SetInitializeValue(value, text.c_str());
        // The length follows the initial value directly; string tables have their width in between
        // and so take the length from field 7.
        item->SetNumberOfElements(ReadTableLength(6));
        groupsAfter = 6;
        return item;
    }
    case kInteger64Table: {
        const auto [value, text] = IntegerValue<int64_t>(field);
        auto item = std::make_unique<NxInteger64Table>(true, global, initKind);
        item->SetInitializeValue(value, text.c_str());
        item->SetNumberOfElements(ReadTableLength(6));
        groupsAfter = 6;
        return item;
    }
    case kFloatTable: {
        auto item = std::make_unique<NxFloatTable>(true, global, initKind);
        item->SetInitializeValue(FloatValue(field));
        item->SetNumberOfElements(ReadTableLength(6));
        groupsAfter = 6;
        return item;
    }
    case kStringTable: {
        std::string value;
        if (!ReadStringValue(value, field))
            return nullptr;
        auto item = std::make_unique<NxStringTable>(true, global, initKind);
        item->SetMaxStringLength(ReadWidth(value, 6));
        item->SetInitializeValue(Bytes(value));
        item->SetNumberOfElements(ReadTableLength(7));
        groupsAfter = 7;
        return item;
    }
    default:
        return nullptr;
    }
}

// The public-access groups after the field: a number, the marker 1, then the write flag, the
// view, and a bit (variables) or a start index and an end index or bit (tables); out-of-range
// values take 0, an end index is kept between the start index and 999,999.
void LineReader::ReadGroups(uint32_t kind, size_t after, NxVariableLine& read) const {
    const bool table = IsTable(kind);
    // An integer variable has its groups after field 5, so the first one takes fields 6 to 10 and
    // the next starts at 11. An integer table has them after field 6, and its first group takes
    // fields 7 to 12.
    const size_t groupSize = table ? 6 : 5;
    for (size_t i = after;; i += groupSize) {
        const std::string& number = Field(i + 1);
        const std::string& marker = Field(i + 2);
        // This also ends the loop at the end of the line, where Field gives empty text.
        if (number.empty() || marker.empty() || LeadingInteger(marker) != 1)
            return;
        auto group = std::make_unique<NxPublicAccessRepresentation>();
        group->m_nRepresentationNumber = static_cast<int32_t>(
            std::clamp<int64_t>(LeadingInteger(number), std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max()));
        group->m_OwnerTypeMask = Word3(kind);
        if (LeadingInteger(Field(i + 3)) == 1)
            group->m_bWriteCapability = 1;
        if (!Field(i + 4).empty()) {
            const uint32_t view = UnsignedField(Field(i + 4));
            // Views go up to 3 for tables and 2 for variables. The view has to be set before the
            // last field of a table group, whose meaning depends on it.
            group->m_dwRepresentAsSetting = view > (table ? 3u : 2u) ? 0 : view;
        }
        if (!Field(i + 5).empty()) {
            // The highest bit is 31 for a 32-bit variable and 63 for a 64-bit one; a written -1
            // wraps to 4294967295 and so gives 0.
            const uint32_t value = UnsignedField(Field(i + 5));
            if (table)
                group->m_dwStartIndex = value > kMaxStartIndex ? 0 : value;
            else
                group->m_dwBitPosition = value > (kind == kInteger32Variable ? 31u : 63u) ? 0 : value;
        }
        if (table && !Field(i + 6).empty()) {
            // The view decides what this field means. As an end index it is capped first and then
            // raised to the start: start 10 with end 5 gives 10, and a written -1 wraps and gives
            // 999999.
            const uint32_t value = UnsignedField(Field(i + 6));
            if (group->m_dwRepresentAsSetting == NxPublicAccessRepresentation::viewElementBit)
                group->m_dwBitPosition = value > 63 ? 0 : value;
            else
                group->m_dwEndIndex = std::max(std::min(value, kMaxEndIndex), group->m_dwStartIndex);
        }
        read.representations.push_back(std::move(group));
    }
}

// The first fault in type, name or description ends the reading with one report and an empty item.
// Later fields are read only once these have passed, and the item is handed over at the very end.
NxVariableLine LineReader::Read() {
    NxVariableLine read;
    const std::string& keyword = Field(1);
    const auto kind = static_cast<uint32_t>(ParseVariableTypeKeyword(keyword));
    if (kind == 0) {
        Report("The variable type could not be validated", keyword);
        return read;
    }
    const std::string& name = Field(2);
    if (name.empty()) {
        Report("The variable name could not be validated", name);
        return read;
    }
    if (!IsValidItemName(name)) {
        Report("The format of the variable name is incorrect", name);
        return read;
    }
    if (IsReservedScriptName(name, 1)) {
        Report("The variable name is reserved", name);
        return read;
    }
    const std::string& descriptionField = Field(3);
    if (descriptionField.empty()) {
        ReportLine("The variable description is missing");
        return read;
    }
    std::string description = descriptionField;
    StripEnclosingQuotes(description);
    if (description.size() > kMaxDescription) {
        Report("The variable description is too long", descriptionField);
        return read;
    }
    if (description.find('"') != std::string::npos) {
        Report("The variable description holds a double quote", descriptionField);
        return read;
    }

    std::unique_ptr<NxLumenVariable> item;
    // Timers have no initialisation kind or value on the line: field 4 is already the read flag,
    // and the kind is fixed to OnRun.
    if (kind == kDownTimerVariable || kind == kUpTimerVariable) {
        auto timer = std::make_unique<NxTimerVariable>(true, NxVariableScope::Global);
        if (kind == kUpTimerVariable) {
            timer->SetTypeMask(Word3(kUpTimerVariable));
            timer->SetTypeText(NxStrings::Get(kStringUpTimer));
        }
        timer->SetInitKind(NxInitKind::OnRun);
        if (LeadingInteger(Field(4)) == 1)
            timer->SetPublicAccessRead();
        item = std::move(timer);
    } else {
        const int initKind = ReadInitKind();
        // Tested as a bit, since a pointer kind can carry its target's bits as well; ReadValueKind
        // compares the other kinds whole.
        if (kind & kPointer) {
            item = ReadPointer(kind, initKind);
        } else {
            size_t groupsAfter = 0;
            item = ReadValueKind(kind, initKind, groupsAfter);
            if (!item)
                return read;
            // Done here for all value kinds, as ReadValueKind builds them with the global scope.
            // Pointers do not pass this way and stay global.
            if (initKind == NxInitKind::Persistent)
                item->SetScope(NxVariableScope::GlobalPersistent);
            if (groupsAfter > 0) {
                ReadGroups(kind, groupsAfter, read);
                if (!read.representations.empty())
                    item->SetPublicAccessRead();
            }
        }
    }
    // The item is not null here: timers and pointers are made in every case, and a null from
    // ReadValueKind has already returned.
    item->SetName(name);
    item->SetDescription(description);
    read.item = std::move(item);
    return read;
}

} // namespace

NxVariableLine ReadVariableLine(std::string_view line, NxDataDude& database,
                                const std::function<void(const NxLumenString&)>& report) {
    // The temporary reader lives until Read has returned, so the references it keeps to the
    // arguments hold for the whole reading.
    return LineReader(line, database, report).Read();
}
