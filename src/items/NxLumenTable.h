#pragma once
// The base of every table kind (float, 32-bit and 64-bit integer, string and pointer tables):
// a variable that holds a fixed number of elements on the controller. Only one initial value
// is ever stored (element 0); every element starts from it.
//
// Tag-database record part, after the variable part (little-endian):
//   228 number of elements (uint32), 232 debugger index (uint32), 236 init-all flag (int32);
// each kind appends its own fields from byte 240.

#include "items/NxLumenVariable.h"
#include "items/NxPublicTagNames.h"

#include <cstdint>
#include <functional>
#include <string>

class NxPublicAccessRepresentationList;

class NxLumenTable : public NxLumenVariable {
    NX_DECLARE_SERIAL(NxLumenTable)
public:
    static constexpr size_t kRecordNumberOfElementsOffset = 228;
    static constexpr size_t kRecordDebuggerIndexOffset = 232;
    static constexpr size_t kRecordInitAllOffset = 236;
    static constexpr size_t kRecordTableFieldsOffset = 240;
    // The longest table a strategy can hold (the Edit Variable dialog's limit). A file that
    // gives a table more elements is refused before the table is used.
    static constexpr uint32_t kMaxNumberOfElements = 1000000;

    // Length 0, debugger index 0 and the init-all flag set; the owning document is set last (a
    // local table refuses -1 and keeps its default).
    explicit NxLumenTable(bool isGlobal = true, int scope = NxVariableScope::Global,
                          int initKind = NxInitKind::OnDownload, int owningDocumentId = -1);
    // NxRecordException for a record with more than kMaxNumberOfElements elements.
    explicit NxLumenTable(std::span<const uint8_t> record);
    NxLumenTable(const NxLumenTable& other) = default;
    NxLumenTable& operator=(const NxLumenTable& other) = default;
    ~NxLumenTable() override;

    // Loading raises the archive error badCount for more than kMaxNumberOfElements elements.
    void Serialize(NxArchive& ar) override;
    void ToRecord(std::span<uint8_t> record) const override;
    // The base writes only the array entry of pass 3, "}name ,", the numeric tables' sign.
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    // The table inspection window, whatever the element kind.
    NxInspectionWindow* Inspect() override;
    // The variable part (NxLumenVariable::IsEqualTo), then the lengths; the debugger index and
    // the init-all flag take no part.
    bool IsEqualTo(const NxLumenVariable& other) const override;
    // Puts a "MAX LENGTH:" line (the length, or "Unknown" for 0) before the extra lines.
    void PrintDetails(NxLumenString& out, const NxLumenString& extraLines) const override;

    uint32_t GetNumberOfElements() const { return m_dwNumberOfElements; }
    // Unchecked: the Edit Variable dialog keeps lengths within 1 to 1000000.
    void SetNumberOfElements(uint32_t count) { m_dwNumberOfElements = count; }
    void GetNumberOfElementsText(NxLumenString& out) const;
    uint32_t GetDebuggerIndex() const { return m_dwDebuggerIndex; }
    // Set for every table the system creates; a 0 read from a file stays 0, and the table then
    // initialises element by element.
    int IsInitAllEntriesToSameValue() const { return m_bInitAllEntriesToSameValue; }

protected:
    // The refusal of a table length read from a file, naming the table; empty when it fits.
    std::string DescribeBadNumberOfElements() const;

    // The lines of a numeric table kind for one pass. declaringWord is the kind's word
    // ("FTABLE"), value the initial value as the controller reads it, storeWord the word that
    // stores one element ("TABLE!"). Empty for a pass the table does not answer.
    std::string FormatNumericTableLines(int pass, const char* declaringWord, const std::string& value,
                                        const char* storeWord) const;
    // WriteControllerCode of a numeric table kind: 0 for a file that is not open; a subroutine
    // passed parameter writes nothing; other tables write the lines of FormatNumericTableLines.
    int WriteNumericTableCode(NxTextFileWriter& file, int pass, const char* declaringWord,
                              const std::string& value, const char* storeWord) const;
    // One row of the database report in the kind's format (name, type word, count, the
    // initialisation word, the reference count), then the line break and the description block.
    void AppendNumericReportRow(NxRichTextDocument& report, int withDescription, const char* rowFormat,
                                const char* typeWord) const;
    // "keyword, value, count" and the public-access columns of the table's representations.
    void FormatNumericExportFields(NxLumenString& out, const NxLumenString& valueText) const;
    // Pass 8: adds the public tag name of one representation to the application's list. The
    // form is the bit form when bitPosition is not -1, else the range form when endIndex is not
    // -1, else the element form; ".rw" follows when writable is 1. Nothing is added for a
    // subroutine parameter or in another pass. Answers 0 for a file that is not open, else 1.
    int AddTablePublicTagName(const NxTextFileWriter& file, int pass, int writable, int startIndex,
                              int endIndex, int bitPosition, NxPublicTagForm rangeForm,
                              NxPublicTagForm elementForm, NxPublicTagForm bitForm) const;
    // The pass-8 walk of the kinds' AddPublicTagNames: for every representation of the list
    // whose owner mask equals the table's mask and whose owner id is the table's id, in list
    // order, calls addName (writable, startIndex, endIndex, bitPosition) with the view's
    // arguments: all elements 0 to length - 1, a range, one element (end -1), or, when
    // withBitView, one bit of one element (end -1); view 3 of a kind without it adds nothing.
    // Answers 0 at the first 0 from addName, else 1.
    int AddRepresentationTagNames(const NxPublicAccessRepresentationList& list, bool withBitView,
                                  const std::function<int(int, int, int, int)>& addName) const;

    uint32_t m_dwNumberOfElements = 0;
    uint32_t m_dwDebuggerIndex = 0;
    int32_t m_bInitAllEntriesToSameValue = 1;
};
