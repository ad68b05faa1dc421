#pragma once
// A numeric constant written as an operand of an instruction: its name is the literal as
// written, its mask one of the numeric literal kinds (w3 0x1 integer 32, 0x8000 integer 64,
// 0x2 float). It has no fields beyond those of NxLumenItem.

#include "core/NxLumenItem.h"

class NxNumericLiteral : public NxLumenItem {
    NX_DECLARE_SERIAL(NxNumericLiteral)
public:
    // Dynamic creation by the archive makes a local literal (global flag 0) until the stored
    // flag is read.
    explicit NxNumericLiteral(int isGlobal = 0);
    NxNumericLiteral(const NxNumericLiteral& other) = default;
    NxNumericLiteral& operator=(const NxNumericLiteral& other) = default;
    ~NxNumericLiteral() override = default;

    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxLumenItem> Clone() const override;
};
