/*
 * Turns one I/O unit into the texts of its list row. The unit's controller port is looked up in
 * the document, and the kind of that port decides how the port and address cells are written; the
 * other cells come straight from the unit.
 */
#include "ui/iounits/NxIoUnitListRow.h"

#include "definitions/NxTypeMaskNames.h"
#include "io/NxIoUnit.h"
#include "io/NxLumenPort.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"

namespace NxIoUnitListRow {
namespace {

const std::string& EnabledText(int enabled) {
    return NxStrings::Get(enabled ? 248 : 249);
}

} // namespace

std::vector<std::string> Cells(const NxIoUnit& unit, CStrategyDoc* document) {
    // Without a document or a matching port the kind falls back to kOtherPort, so the row keeps
    // "Invalid Port" and the numeric address.
    const NxLumenPort* port = document ? document->GetPort(unit.GetControllerPort()) : nullptr;
    const int kind = port ? port->GetPortKind() : NxLumenPort::kOtherPort;
    std::string portText = "Invalid Port";
    std::string address = std::to_string(unit.GetAddress());
    if (kind == NxLumenPort::kSerialPort) {
        portText = NxFormat(NxStrings::Get(203).c_str(), static_cast<int>(port->GetPortNumber()));
    } else if (kind == NxLumenPort::kEthernetPort) {
        // A serial row takes its number from the port, an Ethernet row from the unit. The address
        // then becomes the host name, followed by the backup if there is one, as in "a, b".
        portText = NxFormat(NxStrings::Get(424).c_str(), static_cast<int>(unit.GetEthernetPort()));
        address = unit.GetBackupHostname().empty()
                      ? std::string(unit.GetHostname())
                      : NxFormat("%s, %s", unit.GetHostname().c_str(), unit.GetBackupHostname().c_str());
    }
    // The order must match kHeadingIds, and the reference count must stay at index
    // kRefCountColumn.
    std::vector<std::string> cells = {unit.GetName(),
                                      GetTypeName(unit.GetTypeMask(), 0),
                                      portText,
                                      address,
                                      EnabledText(unit.IsWatchdogEnabled()),
                                      EnabledText(unit.IsEnabled()),
                                      std::to_string(unit.GetReferenceCount()),
                                      unit.GetDescription()};
    // The list takes no empty cell: one blank stands for nothing to show.
    for (std::string& cell : cells)
        if (cell.empty())
            cell = " ";
    return cells;
}

} // namespace NxIoUnitListRow
