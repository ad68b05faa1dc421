#pragma once
// A control engine of the strategy: its name, its address text and, while a copy serves as a
// connection record of the debugger, the communication handle of the connection.
//
// So far the class holds what the debugger's connections use; the file lists, the port tables
// and the tag-database record come with the tag database.

#include "core/Linkwire.h"
#include "core/NxLumenString.h"
#include "platform/archive/NxObject.h"

#include <cstdint>
#include <memory>

class NxVintraController : public NxObject {
    NX_DECLARE_SERIAL(NxVintraController)
public:
    NxVintraController() = default;
    NxVintraController(const NxLumenString& name, const NxLumenString& address);
    // Copies name, address, handle and tree item; the engine option starts at 0.
    NxVintraController(const NxVintraController& other);
    NxVintraController& operator=(const NxVintraController&) = delete;
    ~NxVintraController() override = default;

    // Copies name, address, handle and tree item of the other engine (not its engine option);
    // answers this engine.
    virtual NxVintraController& CopyFrom(const NxVintraController& other);
    // A new copy made by the copy constructor.
    virtual std::unique_ptr<NxVintraController> Clone() const;

    const NxLumenString& GetName() const { return m_strName; }
    void SetName(const NxLumenString& name) { m_strName = name; }
    const NxLumenString& GetAddress() const { return m_strAddress; }
    void SetAddress(const NxLumenString& address) { m_strAddress = address; }
    uint32_t GetTreeItem() const { return m_hTreeItem; }
    void SetTreeItem(uint32_t item) { m_hTreeItem = item; }
    int32_t GetEngineOption() const { return m_nEngineOption; }
    void SetEngineOption(int32_t option) { m_nEngineOption = option; }

    // The mode the communication library keeps for the engine name (2 a redundant pair), 0
    // when it has none.
    int32_t GetEngineMode() const;
    // The start value of the engine's redundancy status (offset 785 of the block) when the
    // library fills the block, else 1.
    int32_t GetRedundancyStartValue() const;

    // The communication handle while the record serves as a connection record; 0 when closed.
    LwHandle m_hConnection = 0;

private:
    NxLumenString m_strName;
    NxLumenString m_strAddress;
    uint32_t m_hTreeItem = 0;
    int32_t m_nEngineOption = 0;
};
