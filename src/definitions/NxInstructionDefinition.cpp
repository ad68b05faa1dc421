#include "definitions/NxInstructionDefinition.h"

#include "definitions/NxSubroutineHeaderSeam.h"
#include "platform/text/NxNoCase.h"
#include "platform/text/NxScan.h"
#include "platform/text/NxTextFileReader.h"

#include <cstring>

NX_IMPLEMENT_DYNAMIC(NxInstructionDefinition, NxDefinition, 0)

namespace {

// Field widths of the record grammar (buffer sizes: text fields keep size - 1 characters).
constexpr size_t kNameSize = 200;
constexpr size_t kWordSize = 151;
constexpr size_t kPromptSize = 26;
constexpr size_t kHexDigits = 10;
constexpr size_t kHex64Digits = 18;

// The comma thresholds of a header line.
constexpr int kCommasForWord1 = 11;
constexpr int kCommasForScriptName = 12;
constexpr int kCommasForOptionWord = 13;
constexpr int kCommasForSelector = 14;

// An operand line with more commas after its first field than this carries a prefix, and
// with one more also a suffix.
constexpr int kCommasForPrefix = 5;
constexpr int kCommasForSuffix = 6;

// Splits a record in the manner of the C library tokenizer: a field starts at the first
// character that is not a separator and ends before the next separator, which becomes a NUL;
// runs of separators delimit no empty field. The buffer is the record itself, so comma counts
// taken later see the NULs written so far, as they would in place.
class RecordTokenizer {
public:
    // The separators are one or two bytes: a loop over them, not a search.
    static bool IsSeparator(std::string_view separators, char ch) {
        for (const char separator : separators)
            if (ch == separator)
                return true;
        return false;
    }

    explicit RecordTokenizer(std::string& buffer) : m_buffer(buffer) {}

    // The next field, or false when the text is used up.
    bool Next(std::string_view separators, size_t& start, std::string_view& field) {
        const size_t size = m_buffer.size();
        while (m_pos < size && m_buffer[m_pos] != '\0' && IsSeparator(separators, m_buffer[m_pos]))
            ++m_pos;
        if (m_pos >= size || m_buffer[m_pos] == '\0') {
            m_pos = size;
            return false;
        }
        start = m_pos;
        size_t end = m_pos;
        while (end < size && m_buffer[end] != '\0' && !IsSeparator(separators, m_buffer[end]))
            ++end;
        field = std::string_view(m_buffer).substr(start, end - start);
        if (end < size && m_buffer[end] != '\0') {
            m_buffer[end] = '\0';
            m_pos = end + 1;
        } else {
            m_pos = end;
        }
        return true;
    }

    bool Next(std::string_view separators, std::string_view& field) {
        size_t start = 0;
        return Next(separators, start, field);
    }

    // The text from index on, up to the first NUL (the end of the buffer for an index beyond it).
    std::string_view TextFrom(size_t index) const {
        if (index >= m_buffer.size())
            return {};
        std::string_view rest = std::string_view(m_buffer).substr(index);
        return rest.substr(0, rest.find('\0'));
    }

private:
    std::string& m_buffer;
    size_t m_pos = 0;
};

constexpr std::string_view kComma = ",";
constexpr std::string_view kCommaOrBlank = ", ";

// A decimal field: its hexadecimal digits read as a decimal number, so signs and blanks are
// dropped and reading stops at the first of a-f. No digits read as 0.
int32_t ReadDecimal(std::string_view field, bool* found = nullptr) {
    std::string digits;
    const bool any = NxInstructionDefinition::CopyHexDigits(field, kHexDigits, digits);
    if (found)
        *found = any;
    int32_t value = 0;
    NxScanDecimal(digits, value);
    return value;
}

uint32_t ReadHex32(std::string_view field, bool* found = nullptr) {
    std::string digits;
    const bool any = NxInstructionDefinition::CopyHexDigits(field, kHexDigits, digits);
    if (found)
        *found = any;
    uint32_t value = 0;
    NxScanHex(digits, value);
    return value;
}

uint64_t ReadHex64(std::string_view field, bool* found = nullptr) {
    std::string digits;
    const bool any = NxInstructionDefinition::CopyHexDigits(field, kHex64Digits, digits);
    if (found)
        *found = any;
    uint64_t value = 0;
    NxScanHex64(digits, value);
    return value;
}

// The text of a record as the string functions see it: up to its first NUL byte.
std::string_view AsCText(const std::string& text) {
    return std::string_view(text).substr(0, std::min(text.size(), std::strlen(text.c_str())));
}

} // namespace

NxInstructionDefinition::NxInstructionDefinition(const NxInstructionDefinition& other) : NxDefinition(other) {
    CopyFields(other);
}

NxInstructionDefinition& NxInstructionDefinition::operator=(const NxInstructionDefinition& other) {
    if (this == &other)
        return *this;
    NxDefinition::operator=(other);
    CopyFields(other);
    return *this;
}

void NxInstructionDefinition::CopyFields(const NxInstructionDefinition& other) {
    m_nGroup = other.m_nGroup;
    m_strForthWord0 = other.m_strForthWord0;
    m_strForthWord1 = other.m_strForthWord1;
    m_strForthWord2 = other.m_strForthWord2;
    m_strScriptName = other.m_strScriptName;
    m_byOperandCount = other.m_byOperandCount;
    m_nHelpId = other.m_nHelpId;
    m_byWordPosition = other.m_byWordPosition;
    m_nSelectorOperand = other.m_nSelectorOperand;
    m_UnitTypeFilter = other.m_UnitTypeFilter;
    m_Operands.CopyFrom(other.m_Operands);
    m_nOrigin = other.m_nOrigin;
    m_FileName = other.m_FileName;
    m_nOptionWord = other.m_nOptionWord;
}

std::unique_ptr<NxInstructionDefinition> NxInstructionDefinition::Clone() const {
    return std::make_unique<NxInstructionDefinition>(*this);
}

int NxInstructionDefinition::BuildFromSubroutine(NxFileName path, int& endFlag) {
    const NxSubroutineHeaderSeam* header = NxSubroutineHeaderSeam::Get();
    if (!header || !header->ReadHeader(path, &m_nGroup, &m_Operands))
        return 0;
    m_strForthWord0 = path.GetFileName(false);
    SetName(m_strForthWord0);
    m_strForthWord0.ReplaceNonAlnum('_');
    m_strForthWord2.clear();
    m_strScriptName = m_strForthWord0;
    m_byOperandCount = static_cast<uint8_t>(m_Operands.GetCount());
    m_byWordPosition = static_cast<uint8_t>(m_Operands.GetCount() - 1);
    m_nOrigin = FromSubroutineFile;
    m_FileName = std::move(path);
    endFlag = 0;
    return 1;
}

int NxInstructionDefinition::ReadExtensionRecord(NxTextFileReader& file, int& endFlag) {
    return ReadNextRecord(file, FromExtensionFile, endFlag, /*hasRequirementField=*/0);
}

int NxInstructionDefinition::ReadDefinitionRecord(NxTextFileReader& file, int& endFlag,
                                                  int hasRequirementField) {
    return ReadNextRecord(file, FromDefinitionFile, endFlag, hasRequirementField);
}

int NxInstructionDefinition::CheckRequirements(int32_t options, int32_t* missing) const {
    const uint32_t flags = GetFlags();
    const uint32_t optionBits = static_cast<uint32_t>(options);
    // A command that redundancy refuses depends on nothing else.
    if (flags & RefusedWithRedundancy) {
        if (!(optionBits & RefusedWithRedundancy))
            return 1;
        if (missing)
            *missing = static_cast<int32_t>(RefusedWithRedundancy);
        return 0;
    }
    if (flags == 0 || (flags & optionBits) != 0)
        return 1;
    if (missing) {
        *missing = 0;
        for (uint32_t bit :
             {RequiresQaAsserts, RequiresLegacyEthernetIo, RequiresLegacyHdd, RequiresLegacyVintra}) {
            if ((flags & bit) && !(optionBits & bit))
                *missing = static_cast<int32_t>(bit);
        }
    }
    return 0;
}

int NxInstructionDefinition::ReadNextRecord(NxTextFileReader& file, int origin, int& endFlag,
                                            int hasRequirementField) {
    endFlag = 0;
    for (;;) {
        // A record runs to its ';'. A byte 0xFF counts as the end of the file, as it did for the
        // C stream.
        const std::string_view rest = file.Rest();
        size_t stop = 0;
        while (stop < rest.size() && rest[stop] != ';' && rest[stop] != '\xFF')
            ++stop;
        const std::string_view read = rest.substr(0, stop);
        if (read.size() >= MaxRecordLength) {
            file.Advance(MaxRecordLength);
            return 0;
        }
        const bool atEnd = stop == rest.size() || rest[stop] == '\xFF';
        file.Advance(stop + 1); // at most to the end
        std::string record(read);
        const std::string_view text = AsCText(record);
        if (atEnd || CopyLetters(text, 10) == "END") {
            endFlag = 1;
            return 1;
        }
        if (IsCommentRecord(text))
            continue;
        return ParseRecord(std::move(record), origin, hasRequirementField);
    }
}

int NxInstructionDefinition::ParseRecord(std::string record, int origin, int hasRequirementField) {
    record.resize(AsCText(record).size());
    const int commas = CountLineCommas(record);
    RecordTokenizer fields(record);
    std::string_view field;

    if (!fields.Next(kComma, field))
        return 0;
    m_strName = CopyPrintable(field, kNameSize);
    if (!fields.Next(kComma, field))
        return 0;
    m_Id = ReadDecimal(field);
    if (!fields.Next(kComma, field))
        return 0;
    m_nGroup = static_cast<uint16_t>(ReadDecimal(field));
    if (hasRequirementField) {
        if (!fields.Next(kComma, field))
            return 0;
        SetFlags(ReadHex32(field));
    }
    if (!fields.Next(kComma, field))
        return 0;
    m_strForthWord0 = CopyPrintable(field, kWordSize);
    if (!fields.Next(kComma, field))
        return 0;
    m_strForthWord2 = CopyPrintable(field, kWordSize);
    if (!fields.Next(kComma, field))
        return 0;
    m_byOperandCount = static_cast<uint8_t>(ReadDecimal(field));
    if (commas > kCommasForSelector)
        return 0;
    if (!fields.Next(kComma, field))
        return 0;
    m_nHelpId = ReadDecimal(field);
    if (!fields.Next(kComma, field))
        return 0;
    m_byWordPosition = static_cast<uint8_t>(ReadDecimal(field));

    if (commas >= kCommasForWord1) {
        if (!fields.Next(kComma, field))
            return 0;
        m_strForthWord1 = CopyPrintable(field, kWordSize);
        if (!fields.Next(kComma, field))
            return 0;
        bool found = false;
        const uint64_t filter = ReadHex64(field, &found);
        if (found)
            m_UnitTypeFilter = filter;
    }
    if (commas >= kCommasForScriptName) {
        if (!fields.Next(kComma, field))
            return 0;
        m_strScriptName = CopyPrintable(field, kNameSize);
    }
    if (commas >= kCommasForOptionWord) {
        if (!fields.Next(kComma, field))
            return 0;
        bool found = false;
        const uint32_t option = ReadHex32(field, &found);
        if (found)
            m_nOptionWord = option;
    }
    if (commas >= kCommasForSelector) {
        if (!fields.Next(kComma, field))
            return 0;
        bool found = false;
        const int32_t selector = ReadDecimal(field, &found);
        if (found)
            m_nSelectorOperand = selector;
    }

    for (int operand = 0; operand < m_byOperandCount; ++operand) {
        auto description = std::make_unique<NxOperandDescription>();
        NxTypeMask& mask = description->GetTypeMask();

        size_t firstStart = 0;
        if (!fields.Next(kComma, firstStart, field))
            return 0;
        std::string digits;
        const size_t digitCount = CopyHexDigits(field, kHexDigits, digits) ? digits.size() : 0;
        uint32_t word = 0;
        NxScanHex(digits, word);
        // A word with bits outside its valid set stays 0; the record is still good.
        mask.SetWord(0, word);
        // The operand's own comma count. In the files each operand stands on a line of its own,
        // so its first field is a line break and its digits; this skips them and their comma.
        const int operandCommas = CountLineCommas(fields.TextFrom(firstStart + digitCount + 2));

        if (!fields.Next(kComma, field))
            return 0;
        mask.SetWord(1, ReadHex32(field));
        if (!fields.Next(kCommaOrBlank, field))
            return 0;
        const uint64_t unitTypes = ReadHex64(field);
        mask.SetWord(2, static_cast<uint32_t>(unitTypes));
        mask.SetWord(4, static_cast<uint32_t>(unitTypes >> 32));
        if (!fields.Next(kCommaOrBlank, field))
            return 0;
        mask.SetWord(3, ReadHex32(field));
        if (!fields.Next(kComma, field))
            return 0;
        description->SetConversionType(ReadDecimal(field));
        if (!fields.Next(kComma, field))
            return 0;
        description->SetPrompt(CopyPrintable(field, kPromptSize));
        if (operandCommas > kCommasForPrefix) {
            if (!fields.Next(kComma, field))
                return 0;
            description->SetForthPrefix(CopyPrintable(field, kPromptSize));
        }
        if (operandCommas > kCommasForSuffix) {
            if (!fields.Next(kComma, field))
                return 0;
            description->SetForthSuffix(CopyPrintable(field, kPromptSize));
        }
        m_Operands.AddTail(std::move(description));
    }
    m_nOrigin = origin;
    return 1;
}

int NxInstructionDefinition::CountLineCommas(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    int commas = 0;
    for (char ch : text) {
        if (ch == ',')
            ++commas;
        else if (ch == '\n' && commas > 0)
            break;
    }
    return commas;
}

bool NxInstructionDefinition::IsCommentRecord(std::string_view text) {
    return text.find("/*") != std::string_view::npos;
}

std::string NxInstructionDefinition::CopyLetters(std::string_view text, size_t maxLetters) {
    std::string letters;
    for (char ch : text) {
        if (letters.size() >= maxLetters)
            break;
        if (NxIsAsciiAlpha(ch))
            letters.push_back(ch);
    }
    return letters;
}

std::string NxInstructionDefinition::CopyPrintable(std::string_view text, size_t size) {
    std::string printable;
    for (char ch : text) {
        if (printable.size() + 1 >= size)
            break;
        const auto code = static_cast<unsigned char>(ch);
        if (code >= 32 && code <= 127)
            printable.push_back(ch);
    }
    return printable;
}

bool NxInstructionDefinition::CopyHexDigits(std::string_view text, size_t maxDigits, std::string& digits) {
    digits.clear();
    for (char ch : text) {
        if (digits.size() >= maxDigits)
            break;
        if (NxIsHexDigit(ch))
            digits.push_back(ch);
    }
    if (digits.empty()) {
        digits.assign(1, '0');
        return false;
    }
    return true;
}
