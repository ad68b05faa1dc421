#pragma once
// One command of the catalogue: its name, id and group, the controller words the code emitter
// writes, where the word stands among the operands, its script name, the options it requires,
// its help topic and one operand description per operand.
//
// Command files hold ';'-terminated records: a header line of comma-separated fields, then
// one line per operand. A record holding "/*" is a comment; a record whose first letters are
// "END" ends the file.

#include "core/NxFileName.h"
#include "definitions/NxDefinition.h"
#include "definitions/NxOperandDescription.h"
#include "definitions/NxOperandList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class NxTextFileReader;

class NxInstructionDefinition : public NxDefinition {
    NX_DECLARE_DYNAMIC(NxInstructionDefinition)
public:
    // Requirement bits of the flags word (the options a strategy must have for the command).
    static constexpr uint32_t RequiresQaAsserts = 0x1;
    static constexpr uint32_t RequiresLegacyEthernetIo = 0x2;
    static constexpr uint32_t RequiresLegacyHdd = 0x4;
    static constexpr uint32_t RequiresLegacyVintra = 0x8;
    static constexpr uint32_t RefusedWithRedundancy = 0x10000;

    // Where a definition came from.
    enum Origin { FromDefinitionFile = 0, FromExtensionFile = 1, FromSubroutineFile = 2 };

    // A record of this many characters or more refuses the whole file.
    static constexpr size_t MaxRecordLength = 1024;

    NxInstructionDefinition() = default;
    NxInstructionDefinition(const NxInstructionDefinition& other);
    NxInstructionDefinition& operator=(const NxInstructionDefinition& other);
    ~NxInstructionDefinition() override = default;

    // A copy of the same class, owned by the caller.
    virtual std::unique_ptr<NxInstructionDefinition> Clone() const;

    // Record readers. Result 1 with endFlag 0: a definition was read; 1 with endFlag 1: the
    // file has ended (this object holds nothing useful); 0: the record is bad.
    virtual int ReadExtensionRecord(NxTextFileReader& file, int& endFlag);
    virtual int ReadDefinitionRecord(NxTextFileReader& file, int& endFlag, int hasRequirementField);
    // The call of the subroutine in the file: group and operands from the file's head, the
    // file title as name, as word and script name with every character but letters and digits
    // made '_'. endFlag is always 0; 0 when the head cannot be read.
    virtual int BuildFromSubroutine(NxFileName path, int& endFlag);

    // 1 when a strategy with these option bits may use the command; else 0, and the bit that
    // decides is stored in missing (when given).
    virtual int CheckRequirements(int32_t options, int32_t* missing) const;

    virtual int ReadNextRecord(NxTextFileReader& file, int origin, int& endFlag, int hasRequirementField);
    // Parses the text of one record (without its ';').
    virtual int ParseRecord(std::string record, int origin, int hasRequirementField);

    // Text filters of the record parser.
    // Commas of the first line that holds one (earlier lines without a comma are passed over).
    static int CountLineCommas(std::string_view text);
    static bool IsCommentRecord(std::string_view text);
    // At most maxLetters of the letters A-Z and a-z, in order.
    static std::string CopyLetters(std::string_view text, size_t maxLetters);
    // At most size - 1 of the characters 32 to 127, in order.
    static std::string CopyPrintable(std::string_view text, size_t size);
    // At most maxDigits hexadecimal digits in order, or "0" when the text holds none; answers
    // whether a digit was found.
    static bool CopyHexDigits(std::string_view text, size_t maxDigits, std::string& digits);

    uint16_t GetGroup() const { return m_nGroup; }
    void SetGroup(uint16_t group) { m_nGroup = group; }
    const NxLumenString& GetForthWord0() const { return m_strForthWord0; }
    const NxLumenString& GetForthWord1() const { return m_strForthWord1; }
    const NxLumenString& GetForthWord2() const { return m_strForthWord2; }
    const NxLumenString& GetScriptName() const { return m_strScriptName; }
    uint8_t GetOperandCount() const { return m_byOperandCount; }
    int32_t GetHelpId() const { return m_nHelpId; }
    uint8_t GetWordPosition() const { return m_byWordPosition; }
    int32_t GetSelectorOperand() const { return m_nSelectorOperand; }
    uint64_t GetUnitTypeFilter() const { return m_UnitTypeFilter; }
    const NxOperandList<NxOperandDescription>& GetOperands() const { return m_Operands; }
    NxOperandList<NxOperandDescription>& GetOperands() { return m_Operands; }
    int32_t GetOrigin() const { return m_nOrigin; }
    void SetOrigin(int32_t origin) { m_nOrigin = origin; }
    const NxFileName& GetFileName() const { return m_FileName; }
    void SetFileName(NxFileName path) { m_FileName = std::move(path); }
    uint32_t GetOptionWord() const { return m_nOptionWord; }

protected:
    uint16_t m_nGroup = 0;
    NxLumenString m_strForthWord0;
    NxLumenString m_strForthWord1;
    NxLumenString m_strForthWord2;
    NxLumenString m_strScriptName;
    uint8_t m_byOperandCount = 0;
    int32_t m_nHelpId = 0;
    uint8_t m_byWordPosition = 0;
    int32_t m_nSelectorOperand = -1;
    uint64_t m_UnitTypeFilter = ~uint64_t(0);
    NxOperandList<NxOperandDescription> m_Operands;
    int32_t m_nOrigin = FromDefinitionFile;
    NxFileName m_FileName;
    uint32_t m_nOptionWord = 0;

private:
    void CopyFields(const NxInstructionDefinition& other);
};
