/*
 * Holds a control engine's settings and converts them to a fixed-size record and back.
 * LoadFromDatabaseRecord and ToDatabaseRecord mirror each other through paired helpers, so a
 * change of layout on one side must be made on the other. Copies are made by the copy constructor
 * or CopyFrom, which share CopyPortValues for the port tables. Whether an engine is active is
 * asked of the open strategy document, mode and redundancy are asked of the communication library
 * by engine name, and the download estimate reads file sizes from disk.
 */
#include "database/NxVintraController.h"

#include "core/MessageService.h"
#include "core/NxAppCore.h"
#include "core/NxRecordBytes.h"
#include "database/NxAppDatabase.h"
#include "database/NxStrategyDocumentSeam.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxFormat.h"

#include <QFileInfo>

#include <algorithm>

NX_IMPLEMENT_SERIAL(NxVintraController, NxObject, 4)

using namespace NxRecordBytes;

namespace {

constexpr int kStringRunFileMissing = 2567;
constexpr int kStringDownloadFileMissing = 2752;

// 1500 plus 400 per 64 KiB of the file, truncated; the size is the low 32 bits taken as signed.
int32_t FileDownloadTime(const QFileInfo& file) {
    // A file of 100000 bytes gives 100000 / 65536 * 400 + 1500 = 2110.35, so 2110.
    const auto size = static_cast<int32_t>(static_cast<uint32_t>(file.size()));
    return static_cast<int32_t>(size / 65536.0 * 400.0 + 1500.0);
}

void PutTable(std::span<uint8_t> record, size_t offset, const NxVintraController::PortTable& table) {
    // The 33 entries take 132 bytes, so the baud rates at 5662 end right before table 2 at 5794.
    for (size_t p = 0; p < table.size(); ++p)
        PutInt32(record, offset + 4 * p, table[p]);
}

void GetTable(std::span<const uint8_t> record, size_t offset, NxVintraController::PortTable& table) {
    for (size_t p = 0; p < table.size(); ++p)
        table[p] = GetInt32(record, offset + 4 * p);
}

void PutFiles(std::span<uint8_t> record, size_t countOffset, size_t filesOffset,
              const NxVintraController::FileList& files) {
    // The slots hold ten paths: 518 + 10 * 257 = 3088, where the after-run count begins. An
    // eleventh path would overwrite that count, so the list is cut before the loop and the stored
    // count is the cut one.
    const auto count =
        static_cast<int32_t>(std::min<size_t>(files.GetCount(), NxVintraController::kMaxFiles));
    for (int32_t f = 0; f < count; ++f)
        PutText(record, filesOffset + f * NxVintraController::kTextFieldSize,
                NxVintraController::kTextFieldSize, *files.GetAt(f));
    PutInt32(record, countOffset, count);
}

void GetFiles(std::span<const uint8_t> record, size_t countOffset, size_t filesOffset,
              NxVintraController::FileList& files) {
    // The stored count is not relied on: 12 reads ten paths and -1 reads none, which keeps the
    // loop inside the slots. Paths are appended in record order, so the list has to be empty
    // beforehand.
    const int32_t count = std::clamp(GetInt32(record, countOffset), 0, NxVintraController::kMaxFiles);
    for (int32_t f = 0; f < count; ++f)
        files.AddTail(
            std::make_unique<NxFileName>(GetText(record, filesOffset + f * NxVintraController::kTextFieldSize,
                                                 NxVintraController::kTextFieldSize - 1)));
}

} // namespace

int32_t NxVintraController::DefaultPortValue3(int port) {
    if (port >= 0 && port <= 3)
        return 0;
    if (port >= 8 && port <= 10)
        return 3;
    // Ports 4 to 7 and 11 to 32 end here, as does a number outside the table.
    return 7;
}

// The port tables have no initializers in the class, so each one must be filled here. The lists
// are created at once because the accessors and the record functions dereference them without a
// null check.
NxVintraController::NxVintraController()
    : m_pBeforeRunFiles(std::make_unique<FileList>()), m_pAfterRunFiles(std::make_unique<FileList>()) {
    m_arrnPortBaudRate.fill(115200);
    m_arrnPortValue2.fill(1);
    for (int p = 0; p < kPortCount; ++p)
        m_arrnPortValue3[p] = DefaultPortValue3(p);
    m_arrnPortValue4.fill(0);
    m_arrnPortValue5.fill(0);
    m_arrnPortValue6.fill(0);
}

NxVintraController::NxVintraController(const NxLumenString& name, const NxLumenString& address)
    : NxVintraController() {
    m_strName = name;
    m_strAddress = address;
}

// A new member has to be added here and in CopyFrom; a new port table belongs in CopyPortValues,
// which serves both.
NxVintraController::NxVintraController(const NxVintraController& other)
    : NxObject(other), m_hConnection(other.m_hConnection), m_strName(other.m_strName),
      m_strAddress(other.m_strAddress), m_hTreeItem(other.m_hTreeItem),
      m_pBeforeRunFiles(other.m_pBeforeRunFiles->Clone()), m_pAfterRunFiles(other.m_pAfterRunFiles->Clone()) {
    CopyPortValues(other);
}

NxVintraController::~NxVintraController() = default;

void NxVintraController::CopyPortValues(const NxVintraController& other) {
    m_arrnPortBaudRate = other.m_arrnPortBaudRate;
    m_arrnPortValue2 = other.m_arrnPortValue2;
    m_arrnPortValue3 = other.m_arrnPortValue3;
    m_arrnPortValue4 = other.m_arrnPortValue4;
    m_arrnPortValue5 = other.m_arrnPortValue5;
    m_arrnPortValue6 = other.m_arrnPortValue6;
    m_nPortOptions = other.m_nPortOptions;
}

std::unique_ptr<NxVintraController>
NxVintraController::LoadFromDatabaseRecord(std::span<const uint8_t> record) {
    // The helpers read at fixed offsets, so the length is checked once before them. The last
    // field, table 3, ends at 6326 + 132 = 6458, exactly the record size.
    if (record.size() < kRecordSize)
        throw std::out_of_range("a control engine record is 6458 bytes");
    // The default constructor supplies the empty lists that GetFiles appends to.
    auto engine = std::make_unique<NxVintraController>();
    engine->m_strName = GetText(record, kNameOffset, kTextFieldSize - 1);
    engine->m_strAddress = GetText(record, kAddressOffset, kTextFieldSize - 1);
    GetFiles(record, kBeforeCountOffset, kBeforeFilesOffset, *engine->m_pBeforeRunFiles);
    GetFiles(record, kAfterCountOffset, kAfterFilesOffset, *engine->m_pAfterRunFiles);
    GetTable(record, kBaudRateOffset, engine->m_arrnPortBaudRate);
    GetTable(record, kPortValue2Offset, engine->m_arrnPortValue2);
    GetTable(record, kPortValue4Offset, engine->m_arrnPortValue4);
    GetTable(record, kPortValue5Offset, engine->m_arrnPortValue5);
    GetTable(record, kPortValue6Offset, engine->m_arrnPortValue6);
    engine->m_nPortOptions = GetInt32(record, kPortOptionsOffset);
    GetTable(record, kPortValue3Offset, engine->m_arrnPortValue3);
    return engine;
}

void NxVintraController::ToDatabaseRecord(std::span<uint8_t> record) const {
    if (record.size() < kRecordSize)
        throw std::out_of_range("a control engine record is 6458 bytes");
    // Clearing first leaves file slots beyond the stored count as zeros instead of old buffer
    // contents. A longer buffer keeps its bytes after the record.
    std::fill(record.begin(), record.begin() + kRecordSize, uint8_t{0});
    PutText(record, kNameOffset, kTextFieldSize, m_strName);
    PutText(record, kAddressOffset, kTextFieldSize, m_strAddress);
    PutFiles(record, kBeforeCountOffset, kBeforeFilesOffset, *m_pBeforeRunFiles);
    PutFiles(record, kAfterCountOffset, kAfterFilesOffset, *m_pAfterRunFiles);
    PutTable(record, kBaudRateOffset, m_arrnPortBaudRate);
    PutTable(record, kPortValue2Offset, m_arrnPortValue2);
    PutTable(record, kPortValue4Offset, m_arrnPortValue4);
    PutTable(record, kPortValue5Offset, m_arrnPortValue5);
    PutTable(record, kPortValue6Offset, m_arrnPortValue6);
    PutInt32(record, kPortOptionsOffset, m_nPortOptions);
    PutTable(record, kPortValue3Offset, m_arrnPortValue3);
}

NxVintraController& NxVintraController::CopyFrom(const NxVintraController& other) {
    if (&other == this)
        return *this;
    m_strName = other.m_strName;
    m_strAddress = other.m_strAddress;
    m_hConnection = other.m_hConnection;
    m_hTreeItem = other.m_hTreeItem;
    // The clones replace the old list objects, which are destroyed here; references obtained
    // earlier from the list accessors are invalid afterwards.
    m_pBeforeRunFiles = other.m_pBeforeRunFiles->Clone();
    m_pAfterRunFiles = other.m_pAfterRunFiles->Clone();
    CopyPortValues(other);
    return *this;
}

std::unique_ptr<NxVintraController> NxVintraController::Clone() const {
    return std::make_unique<NxVintraController>(*this);
}

bool NxVintraController::IsEqualTo(const NxVintraController& other) const {
    return m_strName == other.m_strName && m_strAddress == other.m_strAddress;
}

// Compares names and not object addresses, so a copy of the active engine counts as active too. A
// missing application, document or active engine each leads to false.
bool NxVintraController::IsActiveEngine() const {
    const NxAppDatabase* app = NxGetAppDatabase();
    NxStrategyDocumentSeam* document = app ? app->GetStrategyDoc() : nullptr;
    const NxVintraController* active = document ? document->GetActiveEngine() : nullptr;
    return active && active->m_strName == m_strName;
}

void NxVintraController::ResetStrategyPortsIfActive() const {
    if (!IsActiveEngine())
        return;
    // The application and the document need no null check, because IsActiveEngine has just
    // answered true through both.
    NxGetAppDatabase()->GetStrategyDoc()->ResetPortKinds();
}

int32_t NxVintraController::GetEngineMode() const {
    // The 0 stands when there is no application object or the library leaves the variable
    // untouched.
    int mode = 0;
    if (NxAppCore* app = NxGetAppCore())
        app->GetLinkwire().LwGetEngineMode(m_strName.c_str(), &mode);
    return mode;
}

int32_t NxVintraController::GetRedundancyStartValue() const {
    NxAppCore* app = NxGetAppCore();
    uint8_t block[kLwRedundancyStatusSize] = {};
    if (!app || !app->GetLinkwire().LwReadRedundancyStatus(m_strName.c_str(), block))
        return 1;
    return NxRecordBytes::GetInt32(block, kLwRedundancyStartOffset);
}

// Adds the times in a local total and stores the result only once all files were found. The first
// missing file ends the search, so the user sees one message even if several are missing.
bool NxVintraController::EstimateDownloadTime(NxFileName runFile, int32_t& milliseconds) const {
    milliseconds = 0;
    const QFileInfo run(runFile.ToNativePath());
    if (!run.exists()) {
        NxMessageBox(NxStrings::Get(kStringRunFileMissing) + runFile, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    int32_t total = FileDownloadTime(run);
    for (const FileList* list : {m_pBeforeRunFiles.get(), m_pAfterRunFiles.get()}) {
        for (size_t f = 0; f < list->GetCount(); ++f) {
            const NxFileName* file = list->GetAt(f);
            const QFileInfo info(file->ToNativePath());
            if (!info.exists()) {
                NxMessageBox(NxFormat(NxStrings::Get(kStringDownloadFileMissing).c_str(), file->c_str()),
                             MB_OK | MB_ICONEXCLAMATION);
                milliseconds = 0;
                return false;
            }
            total += FileDownloadTime(info);
        }
    }
    // A run file of 65536 bytes and one further file of 131072 bytes count 1900 + 2300 = 4200,
    // which gives 21000 milliseconds.
    milliseconds = total * 5;
    return true;
}
