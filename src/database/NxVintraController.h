#pragma once
// A control engine of the strategy: its name, its address text, the files downloaded before
// and after the strategy's run file, and six tables of port values (one value per port 0 to
// 32). While a copy serves as a connection record of the debugger it also carries the
// communication handle of the connection.
//
// The engine persists only as its 6458-byte tag-database record (its archive form writes and
// reads nothing):
//   0 name (257, NUL-terminated), 257 address (257), 514 before-run count, 518 ten before-run
//   paths of 257, 3088 after-run count, 3092 ten after-run paths, 5662 baud rates, 5794 port
//   table 2, 5926 table 4, 6058 table 5, 6190 table 6 (33 int32 each), 6322 port options,
//   6326 table 3 (last, although third in memory).
// Texts longer than 256 bytes are cut and lists longer than 10 files are cut to 10 when
// written; a read never goes beyond a field, and a stored count outside 0..10 reads as 0..10.

#include "core/Linkwire.h"
#include "core/NxFileName.h"
#include "core/NxLumenString.h"
#include "core/NxObjectPtrList.h"
#include "core/NxTreeHandle.h"
#include "platform/archive/NxObject.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class NxVintraController : public NxObject {
    NX_DECLARE_SERIAL(NxVintraController)
public:
    using FileList = NxObjectPtrList<NxFileName>;
    using PortTable = std::array<int32_t, 33>;

    static constexpr size_t kRecordSize = 6458;
    static constexpr int kPortCount = 33;
    static constexpr size_t kTextFieldSize = 257;
    static constexpr int kMaxFiles = 10;
    // Record offsets.
    static constexpr size_t kNameOffset = 0;
    static constexpr size_t kAddressOffset = 257;
    static constexpr size_t kBeforeCountOffset = 514;
    static constexpr size_t kBeforeFilesOffset = 518;
    static constexpr size_t kAfterCountOffset = 3088;
    static constexpr size_t kAfterFilesOffset = 3092;
    static constexpr size_t kBaudRateOffset = 5662;
    static constexpr size_t kPortValue2Offset = 5794;
    static constexpr size_t kPortValue4Offset = 5926;
    static constexpr size_t kPortValue5Offset = 6058;
    static constexpr size_t kPortValue6Offset = 6190;
    static constexpr size_t kPortOptionsOffset = 6322;
    static constexpr size_t kPortValue3Offset = 6326;
    // The two marks: port table 4 entry 32 (files to download changed) and port table 5 entry
    // 32 (port set-up pending).
    static constexpr int kMarkEntry = 32;

    // The default port value of table 3 for a port: 0 for ports 0 to 3, 3 for 8 to 10, else 7.
    static int32_t DefaultPortValue3(int port);

    NxVintraController();
    NxVintraController(const NxLumenString& name, const NxLumenString& address);
    // Copies everything but the engine option (which starts at 0); the lists are cloned.
    NxVintraController(const NxVintraController& other);
    NxVintraController& operator=(const NxVintraController&) = delete;
    ~NxVintraController() override;

    // From a tag-database record (of at least kRecordSize bytes; std::out_of_range for a
    // shorter one): handle and tree item 0, engine option 0.
    static std::unique_ptr<NxVintraController> LoadFromDatabaseRecord(std::span<const uint8_t> record);
    // Fills a record of kRecordSize bytes (cleared first).
    void ToDatabaseRecord(std::span<uint8_t> record) const;

    // Copies name, address, handle, tree item, both lists (cloned) and the port values of the
    // other engine (not its engine option); answers this engine.
    virtual NxVintraController& CopyFrom(const NxVintraController& other);
    // A new copy made by the copy constructor.
    virtual std::unique_ptr<NxVintraController> Clone() const;

    // Names and address texts equal (exact comparison).
    bool IsEqualTo(const NxVintraController& other) const;
    // Whether the open strategy's active engine has this engine's name (exact); false without
    // an active engine.
    bool IsActiveEngine() const;
    // When this is the active engine, every port record of the strategy gets the kind its
    // number stands for.
    void ResetStrategyPortsIfActive() const;

    const NxLumenString& GetName() const { return m_strName; }
    void SetName(const NxLumenString& name) { m_strName = name; }
    const NxLumenString& GetAddress() const { return m_strAddress; }
    void SetAddress(const NxLumenString& address) { m_strAddress = address; }
    NxTreeHandle GetTreeItem() const { return m_hTreeItem; }
    void SetTreeItem(NxTreeHandle item) { m_hTreeItem = item; }
    int32_t GetEngineOption() const { return m_nEngineOption; }
    void SetEngineOption(int32_t option) { m_nEngineOption = option; }
    FileList& GetBeforeRunFiles() { return *m_pBeforeRunFiles; }
    const FileList& GetBeforeRunFiles() const { return *m_pBeforeRunFiles; }
    FileList& GetAfterRunFiles() { return *m_pAfterRunFiles; }
    const FileList& GetAfterRunFiles() const { return *m_pAfterRunFiles; }

    // The mode the communication library keeps for the engine name (2 a redundant pair), 0
    // when it has none.
    int32_t GetEngineMode() const;
    // The start value of the engine's redundancy status (offset 785 of the block) when the
    // library fills the block, else 1.
    int32_t GetRedundancyStartValue() const;

    // A time limit in milliseconds for downloading the run file and the engine's before-run
    // and after-run files: each file counts 1500 plus 400 per 64 KiB, the sum times 5. A
    // missing file is named to the user (2567 for the run file, 2752 for the others), the
    // time becomes 0 and the answer false.
    bool EstimateDownloadTime(NxFileName runFile, int32_t& milliseconds) const;

    // The communication handle while the record serves as a connection record; 0 when closed.
    LwHandle m_hConnection = 0;

    PortTable m_arrnPortBaudRate;
    PortTable m_arrnPortValue2;
    PortTable m_arrnPortValue3;
    PortTable m_arrnPortValue4;
    PortTable m_arrnPortValue5;
    PortTable m_arrnPortValue6;
    int32_t m_nPortOptions = 0;

private:
    void CopyPortValues(const NxVintraController& other);

    NxLumenString m_strName;
    NxLumenString m_strAddress;
    NxTreeHandle m_hTreeItem = 0;
    std::unique_ptr<FileList> m_pBeforeRunFiles;
    std::unique_ptr<FileList> m_pAfterRunFiles;
    int32_t m_nEngineOption = 0;
};
