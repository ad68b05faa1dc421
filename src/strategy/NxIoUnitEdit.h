#pragma once
// What the I/O unit editor's OK does with the entries it edited: the checks in the order the
// editor makes them, the question before a change of the unit's type, the committed unit of the
// class that suits the chosen type, and storing it. The editor edits an NxIoUnitEntries record
// and reports a refusal at the field it names; nothing is stored until every check passed and
// Store runs (the points that a widened 64-channel unit moves are written there too).

#include <memory>
#include <optional>
#include <string>

class CStrategyDoc;
class NxIoUnit;
class NxIoUnitAddressDefinition;

// The entries of the editor. working carries every control's value (name, description, type
// mask and code, port, addresses, time-outs, tries, enable and watchdog).
struct NxIoUnitEntries {
    int addMode = 1;
    std::unique_ptr<NxIoUnit> given;                 // edit mode: the unit as it was opened (never written)
    std::unique_ptr<NxIoUnit> working;               // what the controls edit
    const NxIoUnitAddressDefinition* type = nullptr; // the selected type, null for none
    std::string ethernetPortText;
    std::string primaryAddress;
    int serialAddress = -1; // the selected serial address entry, -1 for none
    int serialAddressAvailable = 0;
    int temperatureFlag = 0; // 1 Fahrenheit, 0 Celsius
    // The tries as typed: written into the working unit only once checked, since the unit's
    // setter no longer takes a value after the count has become 0.
    int tries = 3;

    // Set by the steps below.
    int widened = 0;         // the type change widened the working unit to 512 channels
    int changed = 1;         // edit mode: 0 when nothing changed
    int descriptionOnly = 0; // edit mode: only the description changed
    int kindChanged = 0;     // a mixed unit's type mask changed
};

// The field a refusal is shown at.
enum class NxIoUnitField {
    name,
    ethernetPort,
    type,
    address,
    serialAddress,
    watchdogTimeout,
    communicationTimeout,
    tries
};

// A refused entry: the message (a string id; 0 for none: a beep, or a question the user
// declined) shown at the field; selectText asks for the field's text to be selected.
struct NxIoUnitRefusal {
    int messageId = 0;
    NxIoUnitField field = NxIoUnitField::name;
    bool beep = false;
    bool selectText = false;
};

namespace NxIoUnitEdit {

// The port values above this are refused (the port is a 16-bit field).
inline constexpr unsigned kMaxEthernetPort = 65535;

// The checks of the name, the Ethernet port, the type, the address and the time-outs and tries,
// in that order; the first that fails. Also writes the checked values into the working unit
// (an empty description becomes one blank, the address and host name, the tries).
std::optional<NxIoUnitRefusal> Check(NxIoUnitEntries& entries, CStrategyDoc& document);
// Edit mode, when the type mask changed: refuses (message box) a change that would break the
// digital features of points on the unit, then asks the user; on Yes a 64-channel unit's working
// copy is widened to 512 channels. False to stay in the editor.
bool ConfirmTypeChange(NxIoUnitEntries& entries);
// The committed unit, of the class of the selected type's category, with the tables of a new
// unit and the event/reaction groups of the type; sets changed, descriptionOnly and kindChanged.
// Null without a selected type.
std::unique_ptr<NxIoUnit> BuildCommittedUnit(NxIoUnitEntries& entries);
// Whether a new unit of this kind offers the automatic module detection.
bool OffersModuleDetection(const NxIoUnitEntries& entries, const NxIoUnit& committed);
// Add mode: the next unit id for the committed unit; false when none can be drawn.
bool AllocateUnitId(NxIoUnit& committed);
// Adds (add mode) or writes back (edit mode, when changed) the committed unit, with the points a
// widening moved, and marks the strategy. A new unit's id and name go to the application's
// pending new item when its kinds meet the unit's. 0 when the database refused.
int Store(NxIoUnitEntries& entries, NxIoUnit& committed, CStrategyDoc& document);
// The I/O unit list's enable-all command: every unit's enable flag becomes enabled, each unit
// written back; the strategy is marked modified and in need of a compile.
void EnableAllUnits(int enabled, CStrategyDoc& document);
// The report after a detection that was asked for: the modules found and the channels created,
// or "The device could not be contacted." when no module is in the unit.
std::string DetectionReport(const NxIoUnit& unit, bool channelsCreated);

} // namespace NxIoUnitEdit
