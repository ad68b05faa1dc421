#pragma once
// The timer variable: a down timer (fourth mask word 0x20, "Down Timer") or an up timer (0x2000,
// "Up Timer"), told apart by the mask. A timer has no initial value: the controller starts it
// at 0.0. Its record is the 266-byte numeric-variable record with only the item and variable
// parts filled.

#include "items/NxLumenVariable.h"

class NxTimerVariable : public NxLumenVariable {
    NX_DECLARE_SERIAL(NxTimerVariable)
public:
    static constexpr size_t kRecordSize = 266;

    // A down timer of initialisation kind 0. An up timer is made by giving the new object the
    // up-timer mask and the type text "Up Timer" afterwards.
    explicit NxTimerVariable(bool isGlobal = true, int scope = NxVariableScope::Global,
                             int owningDocumentId = -1);
    // The type text follows the record's mask: "Down Timer" with the down-timer bit, else "Up Timer".
    explicit NxTimerVariable(std::span<const uint8_t> record);
    NxTimerVariable(const NxTimerVariable& other) = default;
    NxTimerVariable& operator=(const NxTimerVariable& other) = default;
    ~NxTimerVariable() override;

    void Serialize(NxArchive& ar) override;
    // A subroutine passed parameter (id below -1) writes nothing in any pass.
    int WriteControllerCode(NxTextFileWriter& file, int pass) override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    // "%d": 1 when published, else 0.
    void FormatExportFields(NxLumenString& out) const override;
    void FormatDatabaseReportLine(NxRichTextDocument& report, int withDescription) const override;

    bool IsDownTimer() const;
};
