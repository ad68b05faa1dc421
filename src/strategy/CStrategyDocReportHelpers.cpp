// What the bill-of-materials report asks of the strategy document: the key of an I/O brain and
// the tally column of a controller port, and the section titles of the report.

#include "strategy/CStrategyDoc.h"

#include "core/NxRichTextDocument.h"
#include "platform/strings/NxStrings.h"

uint32_t CStrategyDoc::MakePortAddressWord(uint32_t port, uint32_t number) {
    return ((port & 0xFFu) << 16) | (number & 0xFFFFu);
}

int64_t CStrategyDoc::MakeInt64(int32_t high, int32_t low) {
    // The low half is sign-extended before it is added, wrapping as two's complement.
    const uint64_t sum = (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) +
                         static_cast<uint64_t>(static_cast<int64_t>(low));
    return static_cast<int64_t>(sum);
}

int CStrategyDoc::GetPortColumn(uint32_t port, int32_t count) {
    uint32_t mask = 0;
    if (port <= 3)
        mask = 0x2;
    else if (port >= 8 && port <= 10)
        mask = 0x8;
    for (int position = 0; position < count && position < 32; ++position)
        if (mask & (1u << position))
            return position;
    return -1;
}

void CStrategyDoc::WriteReportSectionTitle(NxRichTextDocument& report, uint32_t stringId) {
    const NxLumenString title = NxStrings::Get(static_cast<int>(stringId));
    report.AppendNewLines(1);
    report.AppendString(title, NxRichTextDocument::bold | NxRichTextDocument::underline, 0);
    report.AppendNewLine();
}
