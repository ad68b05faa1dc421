// The connection object of the debugger engine: its records, states and requests, and the
// engine's connection operations built on them.

#include "debugger/engine/NxDebugDude.h"

#include "core/Faultbook.h"
#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "core/NxRecordBytes.h"
#include "debugger/engine/NxArbiter.h"
#include "platform/system/NxClock.h"
#include "platform/text/NxFormat.h"

#include <cstring>

namespace {

constexpr const char* kBackgroundLinkFailed =
    "Unable to create connection for background downloading.\n\nMake sure the controller has been configured "
    "to allow background downloads.\nThis can be done in Zel Manager (for KORA Controllers),\nor trelm "
    "Manage "
    "(for ORIN Controllers) .";

// Texts of our own: an engine record the communication library cannot take.
constexpr const char* kAddressTooLong =
    "The address \"%s\" of the control engine \"%s\" has %d characters; the communication library "
    "takes addresses of at most %d characters: a host name, or an IP address alone when the engine "
    "listens on port %d.";
// The placeholders take the name, its length and the limit, in the order DefinitionProblem passes
// them.
constexpr const char* kNameTooLong =
    "The name of the control engine \"%s\" has %d characters; the communication library takes names "
    "of at most %d characters.";
constexpr const char* kChangeTheEngine = "\n\nChoose Configure > Control Engines... to change it.";
// Fills only the last placeholder of kAddressTooLong; nothing here opens a connection with it.
constexpr int kDefaultEnginePort = 22001;

Linkwire& Link() {
    return NxGetAppCore()->GetLinkwire();
}

} // namespace

using Helper = NxDebugDude::ControllerConnectionHelper;

Helper::ControllerConnectionHelper(NxDebugDude* owner) : m_pOwner(owner) {}

// The records are destroyed without closing their handles: request 4 has closed them.
Helper::~ControllerConnectionHelper() = default;

// Gives all four records the same engine, so which of them is used depends later on the mode and
// state. The lock keeps a lookup on another thread from seeing a half-copied record.
void Helper::SetController(const NxVintraController& engine) {
    {
        std::lock_guard lock(m_recordMutex);
        m_DownloadLink.CopyFrom(engine);
        m_Background.CopyFrom(engine);
        m_Secondary.CopyFrom(engine);
        m_Primary.CopyFrom(engine);
    }
    // Zeroed first, so that if the read fills in nothing, the kind below is 0 and the start falls
    // back to 4.
    std::memset(m_RedundancyStatus, 0, sizeof m_RedundancyStatus);
    Link().LwReadRedundancyStatus(engine.GetName().c_str(), m_RedundancyStatus);
    const bool carriesStart = NxRecordBytes::GetInt32(m_RedundancyStatus, kLwRedundancyKindOffset) == 2;
    // A status of kind 2 supplies its own start value; other kinds count as 4. In redundantPair
    // mode, Reconnect turns 4 into controller 1 and 5 into controller 2.
    m_nRedundancyStart =
        carriesStart ? NxRecordBytes::GetInt32(m_RedundancyStatus, kLwRedundancyStartOffset) : 4;
}

// Runs the state machine: closed, connected, openedForDownload, downloadFinished, picked, with a
// pick also possible straight from connected and request 4 leading back to closed. The result is 1
// only if the state changed, so a request that does not fit the current state and one whose
// opening failed both give 0.
int Helper::Request(int kind) {
    const int before = m_nState;
    switch (kind) {
    case 0: // reconnect
        if (before == closed && Reconnect())
            m_nState = connected;
        break;
    case 1: { // open
        if (before != connected)
            break;
        // A single engine downloads over the primary record that request 0 opened, so nothing more
        // is opened. A redundant pair opens a second record only when the selected controller is
        // not the active one.
        bool opened = false;
        if (m_nMode == singleEngine)
            opened = true;
        else if (m_nMode == backgroundDownload)
            opened = OpenRecord(&m_DownloadLink, kLwOpenBackground);
        else if (m_nMode == redundantPair)
            opened =
                m_nActiveController == m_nSelectedController ||
                OpenRecord(ControllerRecord(m_nSelectedController), ControllerFlags(m_nSelectedController));
        if (opened)
            m_nState = openedForDownload;
        break;
    }
    case 2: // finish
        if (before != openedForDownload)
            break;
        if (m_nMode == backgroundDownload) {
            CloseRecord(&m_DownloadLink);
        } else if (m_nMode == redundantPair) {
            int state = 0;
            // The state is still openedForDownload here, so connection 0 resolves to the selected
            // controller of the pair. The command goes out only if maintenance is pending, the
            // sync state could be read and that state is not an active one.
            if (m_bMaintenancePending && m_pOwner->ReadSyncData(1, &state, 0) &&
                !NxArbiter::IsActiveState(state)) {
                NxLumenString reply;
                m_pOwner->Transact("1 MAINT 2 MAINT 2 MAINT", reply, 10, 0);
            }
            // After the download the selected controller's record stays open and serves connection
            // 0; the other one is closed only if it is a different controller.
            if (m_nActiveController != m_nSelectedController)
                CloseRecord(ControllerRecord(m_nActiveController));
        }
        m_nState = downloadFinished;
        break;
    case 3: // pick
        // The controller to pick is the active one before a download and the selected one after
        // it. Zero means none.
        if (before == connected)
            m_nPickedController = m_nActiveController.load();
        else if (before == downloadFinished)
            m_nPickedController = m_nSelectedController.load();
        if (m_nPickedController > 0) {
            // The result of the opening is not looked at here: the state becomes picked either
            // way, which is why PickConnection also checks the handle.
            OpenRecord(&m_Background, ControllerFlags(m_nPickedController));
            m_nState = picked;
        }
        break;
    case 4: // close all
        if (before == closed)
            break;
        CloseAll();
        m_nState = closed;
        break;
    default:
        break;
    }
    return m_nState != before ? 1 : 0;
}

// Starts from controller 1 with nothing picked, then lets the redundancy start value of a pair
// override that. With a start of 5, controller 2 becomes both selected and active and maintenance
// is pending; a start other than 4 or 5 keeps controller 1 without maintenance.
int Helper::Reconnect() {
    m_nSelectedController = 1;
    m_nActiveController = 1;
    m_nPickedController = 0;
    m_bMaintenancePending = 0;
    if (m_nMode == redundantPair && (m_nRedundancyStart == 4 || m_nRedundancyStart == 5)) {
        const int controller = m_nRedundancyStart == 4 ? 1 : 2;
        m_nSelectedController = controller;
        m_nActiveController = controller;
        m_bMaintenancePending = 1;
    }
    return OpenRecord(ControllerRecord(m_nActiveController), ControllerFlags(m_nActiveController));
}

NxVintraController* Helper::SelectRecord(int connection) {
    std::lock_guard lock(m_recordMutex);
    return SelectRecordLocked(connection);
}

// Copies the handle while the lock is held, so the caller does not read the record while
// OpenRecord or CloseRecord swaps it.
LwHandle Helper::GetHandle(int connection) {
    std::lock_guard lock(m_recordMutex);
    const NxVintraController* record = SelectRecordLocked(connection);
    return record ? record->m_hConnection : 0;
}

// The caller must hold m_recordMutex. Connection 1 exists only in the picked state, connection 0
// follows state and mode, and other numbers give null.
NxVintraController* Helper::SelectRecordLocked(int connection) {
    if (connection == 1)
        return m_nState == picked ? &m_Background : nullptr;
    if (connection != 0)
        return nullptr;
    NxVintraController* record = nullptr;
    bool stamp = true;
    switch (m_nState) {
    case connected:
        record = m_nMode == redundantPair ? ControllerRecord(m_nActiveController) : &m_Primary;
        break;
    case openedForDownload:
        // While a download connection is open, only the single engine's lookups count as use; in
        // the other modes the last-use tick stays as it was.
        stamp = m_nMode == singleEngine;
        if (m_nMode == singleEngine)
            record = &m_Primary;
        else if (m_nMode == backgroundDownload)
            record = &m_DownloadLink;
        else if (m_nMode == redundantPair)
            record = ControllerRecord(m_nSelectedController);
        break;
    case downloadFinished:
    case picked:
        // Before a pick, the controller that stays open after the download serves.
        record = m_nMode == redundantPair
                     ? ControllerRecord(m_nPickedController > 0 ? m_nPickedController.load()
                                                                : m_nSelectedController.load())
                     : &m_Primary;
        break;
    default:
        record = &m_Primary;
        break;
    }
    if (record && stamp)
        m_dwLastUseTick = m_pOwner->GetClock().GetTickCount();
    return record;
}

uint32_t Helper::GetLastUseTick(int connection) const {
    return connection == 0 ? m_dwLastUseTick.load() : 0;
}

int Helper::IsOpen(int connection) const {
    std::lock_guard lock(m_recordMutex);
    if (connection == 0)
        return m_Primary.m_hConnection != 0;
    if (connection == 1)
        return m_Background.m_hConnection != 0;
    return 0;
}

NxLumenString Helper::GetEngineName() const {
    std::lock_guard lock(m_recordMutex);
    return m_Primary.GetName();
}

// Returns 1 with the new handle stored in the record. On a failure after the null check it shows a
// message and closes all four records, not just this one.
int Helper::OpenRecord(NxVintraController* record, uint32_t openFlags) {
    if (!record)
        return 0;
    LwHandle handle = 0;
    {
        // A record opened again gives up its old handle first.
        std::lock_guard lock(m_recordMutex);
        // The record shows 0 from here on, so lookups cannot hand out a handle that is being
        // closed. The library calls run outside the lock, so lookups do not wait for them.
        std::swap(handle, record->m_hConnection);
    }
    if (handle)
        Link().LwClose(&handle);
    // The library answers such a record only "needs a name and an address": say what is wrong.
    if (const NxLumenString problem = NxDebugDude::DefinitionProblem(record->GetName(), record->GetAddress());
        !problem.empty()) {
        NxMessageBox(problem + kChangeTheEngine, MB_OK | MB_ICONEXCLAMATION);
        CloseAll();
        return 0;
    }
    char definition[kLwDefinitionSize] = {};
    int16_t status =
        Link().LwMakeDefinition(definition, record->GetAddress().c_str(), record->GetName().c_str());
    // A definition that could not be built skips the opening, and its status is the one reported
    // below.
    if (status == LwStatus::ok)
        status = Link().LwOpen(&handle, definition, openFlags);
    {
        std::lock_guard lock(m_recordMutex);
        record->m_hConnection = status == LwStatus::ok ? handle : 0;
    }
    if (status == LwStatus::ok)
        return 1;
    // The flag, not the record, chooses the message: background openings get the configuration
    // hint, others the library's status.
    if (openFlags & kLwOpenBackground)
        NxMessageBox(kBackgroundLinkFailed, MB_OK | MB_ICONEXCLAMATION);
    else
        FbShowErrorBox(static_cast<uint16_t>(status), 0, nullptr);
    CloseAll();
    return 0;
}

// The record's handle is 0 afterwards even if the library's close fails. A null record or one
// already closed gives 0 without a message.
int Helper::CloseRecord(NxVintraController* record) {
    if (!record)
        return 0;
    LwHandle handle = 0;
    {
        std::lock_guard lock(m_recordMutex);
        std::swap(handle, record->m_hConnection);
    }
    if (!handle)
        return 0;
    const int16_t status = Link().LwClose(&handle);
    if (status == LwStatus::ok)
        return 1;
    FbShowErrorBox(static_cast<uint16_t>(status), 0, nullptr);
    return 0;
}

// Records without a handle are skipped, so this works after a partial opening and can be repeated.
void Helper::CloseAll() {
    CloseRecord(&m_Background);
    CloseRecord(&m_Primary);
    CloseRecord(&m_Secondary);
    CloseRecord(&m_DownloadLink);
}

// ---- The engine's connection operations ----

NxLumenString NxDebugDude::DefinitionProblem(const NxLumenString& name, const NxLumenString& address) {
    // The limit is one below the size, which leaves room for the terminating zero. The name is
    // checked first, so when both are too long only the name is reported; an empty result means
    // both fit.
    if (name.size() > static_cast<size_t>(kLwNameSize - 1))
        return NxFormat(kNameTooLong, name.c_str(), static_cast<int>(name.size()), kLwNameSize - 1);
    if (address.size() > static_cast<size_t>(kLwAddressSize - 1))
        return NxFormat(kAddressTooLong, address.c_str(), name.c_str(), static_cast<int>(address.size()),
                        kLwAddressSize - 1, kDefaultEnginePort);
    return {};
}

int NxDebugDude::ConnectController(const NxVintraController* engine, int mode, int* connected) {
    if (!engine || m_ConnectionHelper.GetState() != ControllerConnectionHelper::closed)
        return 0;
    // The engine and the mode must be set before request 0, because Reconnect reads the mode and
    // the redundancy start to choose the controller.
    m_ConnectionHelper.SetController(*engine);
    m_ConnectionHelper.SetMode(mode);
    const int changed = m_ConnectionHelper.Request(0);
    if (connected)
        *connected = 1;
    return changed;
}

int NxDebugDude::OpenConnections() {
    return m_ConnectionHelper.Request(1);
}

int NxDebugDude::FinishConnections(int releaseFirst) {
    // The lock is released before request 2, which may close records and changes what connection 0
    // resolves to.
    if (releaseFirst)
        ReleaseEngineLock(0);
    return m_ConnectionHelper.Request(2);
}

int NxDebugDude::PickConnection() {
    const int changed = m_ConnectionHelper.Request(3);
    // A changed state alone does not prove that the background record opened, so its handle
    // decides.
    return changed && m_ConnectionHelper.IsOpen(1) ? 1 : 0;
}

int NxDebugDude::CloseConnections() {
    return m_ConnectionHelper.Request(4);
}
