/*
 * Turns one three-line text record into an I/O unit type and answers questions about its columns
 * and module positions. ReadRecord fetches the lines and hands them to ParseRecordLines, which
 * does the field parsing and range checks. The constructor fixes the number of part number
 * columns, so it has to run after the file header's columns are known to the application object. A
 * refused record can leave the object partly filled, since members are assigned while parsing goes
 * on.
 */
#include "definitions/NxIoUnitAddressDefinition.h"

#include "definitions/NxAppDefinitions.h"
#include "definitions/NxRecordFields.h"
#include "platform/text/NxTextFileReader.h"

#include <algorithm>

NX_IMPLEMENT_DYNAMIC(NxIoUnitAddressDefinition, NxDefinition, 0)

namespace {

// Without an application object there are no columns, so the definition gets an empty part number
// list.
int CurrentUnitColumnCount() {
    const NxAppDefinitions* app = NxGetAppDefinitions();
    return app ? app->GetUnitColumnCount() : 0;
}

} // namespace

NxIoUnitAddressDefinition::NxIoUnitAddressDefinition()
    : NxIoUnitAddressDefinition(CurrentUnitColumnCount()) {}

// A negative count is raised to 0 before the cast, because as size_t it would become a huge vector
// size.
NxIoUnitAddressDefinition::NxIoUnitAddressDefinition(int columnCount)
    : m_PartNumbers(static_cast<size_t>(std::max(columnCount, 0))) {}

NxLumenString NxIoUnitAddressDefinition::GetPartNumber(int column) const {
    if (column < 0 || column >= GetPartNumberCount())
        return {};
    return m_PartNumbers[static_cast<size_t>(column)];
}

uint32_t NxIoUnitAddressDefinition::GetPositionMaskForModuleClass(int moduleClass) const {
    if (moduleClass == 1)
        return m_dwFourChannelPositionMask;
    if (moduleClass == 2)
        return m_dwOutputPositionMask | m_dwInputPositionMask;
    return 0;
}

int NxIoUnitAddressDefinition::ReadRecord(NxTextFileReader& file) {
    std::string lines[3];
    // A record cut short by the end of the file gives 0, the same result as a malformed one.
    for (std::string& line : lines) {
        if (!NxRecordFields::ReadLine(file, line))
            return 0;
    }
    if (!ParseRecordLines(lines[0], lines[1], lines[2]))
        return 0;
    // Moves past blank lines so that the next read starts at the following record's first line.
    file.SkipWhitespace();
    return 1;
}

int NxIoUnitAddressDefinition::ParseRecordLines(std::string_view first, std::string_view second,
                                                std::string_view third) {
    constexpr std::string_view sep = ";";
    std::string text;

    NxRecordFields head(first);
    uint32_t flags = 0;
    if (!head.TakeHex64(sep, m_nCode) || !head.TakeHex(sep, flags))
        return 0;
    SetFlags(flags);
    if (!head.TakeText(sep, text))
        return 0;
    m_strName = text;
    if (!head.TakeText(sep, text))
        return 0;
    m_strTypeDescription = text;
    if (!head.TakeText(sep, text))
        return 0;
    m_strSecondText = text;

    NxRecordFields variants(second);
    int32_t connectionMask = 0;
    if (!variants.TakeDecimal(sep, connectionMask))
        return 0;
    m_byConnectionMask = static_cast<uint8_t>(connectionMask);
    // Unmarked columns have no field in the line, so a field is taken only for a set bit. With
    // mask 10 (binary 1010) and four columns, the two fields go to columns 1 and 3, while 0 and 2
    // stay empty.
    for (size_t column = 0; column < m_PartNumbers.size() && column < 8; ++column) {
        if (!(m_byConnectionMask & (1u << column)))
            continue;
        if (!variants.TakeText(sep, text))
            return 0;
        m_PartNumbers[column] = text;
    }

    NxRecordFields numbers(third);
    int32_t pidLoops = 0;
    int32_t addressSpan = 0;
    if (!numbers.TakeDecimal(sep, m_nChannelCount) || !numbers.TakeDecimal(sep, m_nModuleCount) ||
        !numbers.TakeHex(sep, m_dwOutputPositionMask) || !numbers.TakeHex(sep, m_dwInputPositionMask) ||
        !numbers.TakeHex(sep, m_dwFourChannelPositionMask) || !numbers.TakeHex(sep, m_dwDigitalPointKinds) ||
        !numbers.TakeHex(sep, m_dwOptionWord) || !numbers.TakeDecimal(sep, m_nEventReactionCount) ||
        !numbers.TakeDecimal(sep, pidLoops) || !numbers.TakeDecimal(sep, addressSpan))
        return 0;
    // 16 channels on 4 positions pass; 4 channels on 8 positions are refused. With 0 channels the
    // two counts are not compared, so 0 channels on 4 positions also pass.
    if (m_nChannelCount < 0 || m_nChannelCount > MaxChannels || m_nModuleCount < 0 ||
        m_nModuleCount > MaxModules ||
        (m_nChannelCount > 0 && (m_nModuleCount == 0 || m_nModuleCount > m_nChannelCount)) ||
        m_nEventReactionCount < 0 || m_nEventReactionCount > MaxEventReactions)
        return 0;
    m_byPidLoopCount = static_cast<uint8_t>(pidLoops);
    m_byAddressSpan = static_cast<uint8_t>(addressSpan);
    return 1;
}
