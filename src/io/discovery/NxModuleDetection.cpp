/*
 * Finds the modules fitted in an I/O unit by reading an id word for each module position over the
 * network, and enters them in the unit's configuration. DetectModules first settles the address,
 * which for a loopback unit comes from the active controller's definition, then connects and
 * requires a known check word before it scans. Each id goes through ClassifyModuleId, and points
 * are created on request. The definition reader is a shared pointer that must be set before a
 * loopback unit can be detected.
 */
#include "io/discovery/NxModuleDetection.h"

#include "core/MessageService.h"
#include "core/NxTypeMaskWords.h"
#include "database/NxStrategyDocumentSeam.h"
#include "database/NxVintraController.h"
#include "io/NxIoAccess.h"
#include "io/NxIoDocumentSeam.h"
#include "io/NxIoUnit.h"
#include "io/discovery/NxControllerDefinitionSeam.h"
#include "io/discovery/NxMemMapClient.h"
#include "platform/system/NxClock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace words = NxTypeMaskWords;

namespace {

// Null until NxSetControllerDefinitions is called. The pointer is stored and replaced without
// being deleted, so the reader must outlive its use here.
NxControllerDefinitionSeam* g_controllerDefinitions = nullptr;

constexpr uint32_t kCheckWordValues[] = {0x101, 0x107};

// The address of the active controller, for a unit configured at the loopback address; false
// (with the message shown) when it cannot be had.
bool ActiveControllerAddress(std::string& host) {
    NxIoDocumentSeam* document = NxGetIoDocument();
    NxVintraController* controller = document ? document->GetActiveController() : nullptr;
    if (!controller) {
        NxMessageBox(
            "This strategy does not have an active controller configured. Since the address of the I/O "
            "Unit is configured to be the loopback adapter, automatic detection of modules cannot be "
            "done at this time.",
            MB_OK | MB_ICONERROR);
        return false;
    }
    std::vector<uint8_t> record;
    NxControllerDefinitionSeam* definitions = NxGetControllerDefinitions();
    // The size test requires at least one byte at the address offset, so the subtraction below
    // cannot wrap.
    if (!definitions || definitions->ReadCDef(controller->GetName(), record) != 0 ||
        record.size() <= NxControllerDefinitionSeam::kAddressOffset) {
        NxMessageBox(
            "The active controller definition cannot be accessed. Since the address of the I/O Unit is "
            "configured to be the loopback adapter, automatic detection of modules cannot be done at "
            "this time.",
            MB_OK | MB_ICONERROR);
        return false;
    }
    const char* text =
        reinterpret_cast<const char*>(record.data() + NxControllerDefinitionSeam::kAddressOffset);
    // The address ends at the first zero byte or, without one, at the end of the record.
    host.assign(text, strnlen(text, record.size() - NxControllerDefinitionSeam::kAddressOffset));
    return true;
}

} // namespace

NxControllerDefinitionSeam* NxGetControllerDefinitions() {
    return g_controllerDefinitions;
}

void NxSetControllerDefinitions(NxControllerDefinitionSeam* reader) {
    g_controllerDefinitions = reader;
}

namespace NxModuleDetection {

// Tests bit patterns in order, and the first match wins: both bits of a mask must be set, and
// other bits are ignored. 0x70000000 contains both 0x50000000 and 0x60000000 and so counts as
// digital input; 0xA8000000 is analog output although its serial bit is set. Reordering the tests
// would change such results. kind is untouched when nothing matches.
bool ClassifyModuleId(uint32_t moduleId, NxTypeMask& kind) {
    if ((moduleId & 0x50000000u) == 0x50000000u)
        kind = NxTypeMask(words::kPlainDigitalInput, 0, 0, 0, 0);
    else if ((moduleId & 0x90000000u) == 0x90000000u)
        kind = NxTypeMask(words::kPlainDigitalOutput, 0, 0, 0, 0);
    else if ((moduleId & 0x60000000u) == 0x60000000u)
        kind = NxTypeMask(0, words::kAnalogInput, 0, 0, 0);
    else if ((moduleId & 0xA0000000u) == 0xA0000000u)
        kind = NxTypeMask(0, words::kAnalogOutput, 0, 0, 0);
    else if (moduleId & 0x08000000u)
        kind = NxTypeMask(0, words::kSerialChannel, 0, 0, 0);
    else
        return false;
    return true;
}

// Gives a whole number of milliseconds from 1 to 0xFFFFFFFF: 2.5 becomes 2500, 0.0004 rounds to 0
// and is raised to 1. Zero, negative, infinite and NaN inputs give 1. The upper limit is tested
// before the cast, since converting an out-of-range double is undefined.
uint32_t DetectionTimeoutMs(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0)
        return 1;
    const double ms = std::round(static_cast<double>(seconds) * 1000.0);
    return ms >= 4294967295.0 ? 0xFFFFFFFFu : std::max<uint32_t>(1u, static_cast<uint32_t>(ms));
}

// Returns the number of modules entered, which may be 0, or -1 when the scan could not start.
int DetectModules(NxIoUnit& unit, int withPoints, const std::string& nameFormat) {
    std::string host = unit.GetHostname();
    // Compares exact text, so another spelling such as "localhost" is passed to the client as it
    // is.
    if (host == "127.0.0.1" || host == "::1") {
        if (!ActiveControllerAddress(host))
            return -1;
    }
    const uint32_t timeoutMs = DetectionTimeoutMs(unit.GetCommunicationTimeout());

    NxMemMapClient client;
    int result =
        client.OpenNetwork(host, unit.GetEthernetPort(), timeoutMs, /*clearOnOpen=*/1, /*socketType=*/1);
    if (result == NxMemMapResult::Success) {
        // CheckOpen ends the wait itself once the open time-out has passed.
        do {
            result = client.CheckOpen();
        } while (result == NxMemMapResult::Connecting);
    }
    if (result != NxMemMapResult::Success)
        return -1;
    client.SetTimeout(timeoutMs);
    uint32_t checkWord = 0;
    if (client.ReadQuadlet(kCheckWordAddress, checkWord) != NxMemMapResult::Success ||
        (checkWord != kCheckWordValues[0] && checkWord != kCheckWordValues[1]))
        return -1;

    int found = 0;
    for (int position = 0; position < kModulePositions; ++position) {
        const NxIoSlot* slot = unit.GetModuleSlot(position);
        // Only positions with id -1 are filled; a module already configured is kept and its
        // position is not read.
        if (!slot || slot->m_nId != -1)
            continue;
        uint32_t moduleId = 0;
        if (client.ReadQuadlet(kModuleIdBase + kModuleStride * static_cast<uint32_t>(position), moduleId) !=
                NxMemMapResult::Success ||
            moduleId == 0)
            continue;
        // An id of no known module kind is not entered: the position stays empty.
        NxTypeMask kind;
        if (!ClassifyModuleId(moduleId, kind))
            continue;
        unit.SetModuleSlot(position, kind, static_cast<int>(moduleId));
        ++found;
        // Done for each module entered, so a scan that finds nothing new does not set these flags.
        if (NxStrategyDocumentSeam* document = NxIoAccess::StrategyDocument()) {
            document->SetModifiedFlag(1);
            document->SetNeedsCompile(1);
        }
        if (withPoints) {
            if (moduleId == kUnpointedModuleA || moduleId == kUnpointedModuleB) {
                // Channels are numbered across the whole unit: with 4 channels per module,
                // position 3 starts at channel 12. For these two ids the channels are set to an
                // empty type and id -1 instead of getting points.
                const int first = position * unit.GetChannelsPerModule();
                for (int channel = first; channel < first + kUnpointedChannels; ++channel)
                    unit.SetChannelSlot(channel, NxTypeMask(), -1);
            } else {
                unit.AutoCreatePoints(position, nameFormat);
            }
        }
        NxClock::System().Sleep(1);
    }
    client.Close();
    return found;
}

} // namespace NxModuleDetection
