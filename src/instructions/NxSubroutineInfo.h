#pragma once
// The strategy's entry for one included subroutine file: what the strategy needs to know of
// the subroutine without opening it (the call's operand descriptions, the local memory it
// needs, the time of its file, the subroutines it calls) and two Online-mode flags. A
// subroutine document keeps its own list of them while no strategy is open.

#include "core/NxLumenObject.h"
#include "core/NxLumenObjectList.h"
#include "definitions/NxOperandDescription.h"
#include "definitions/NxOperandList.h"
#include "instructions/NxExternalDefInfo.h"

#include <cstdint>
#include <memory>

class NxSubroutineInfo : public NxExternalDefInfo {
    NX_DECLARE_SERIAL(NxSubroutineInfo)
public:
    using OperandList = NxOperandList<NxOperandDescription>;
    using CallList = NxLumenObjectList<NxLumenObject>;

    NxSubroutineInfo();
    // The base part and every member; the two lists become copies of the other's.
    NxSubroutineInfo(const NxSubroutineInfo& other);
    NxSubroutineInfo& operator=(const NxSubroutineInfo& other);
    ~NxSubroutineInfo() override;

    // Local space, file time, the two flags (online-first from schema 3, downloaded from
    // schema 4: older entries are taken as downloaded), the operands, the call list (from
    // schema 5), then the NxExternalDefInfo part.
    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxLumenItem> Clone() const override;
    // The base count; the first reference made in Online mode sets the online-first flag.
    int AddReference(int documentId) override;

    // The name the controller knows the subroutine by when short names are used: "_s" and the
    // 16-bit hash of the name in decimal. Two names may share one; nothing detects it.
    NxLumenString GetShortName() const;

    uint32_t GetLocalSpaceNeeded() const { return m_dwLocalSpaceNeeded; }
    void SetLocalSpaceNeeded(uint32_t size) { m_dwLocalSpaceNeeded = size; }
    int64_t GetModificationTimestamp() const { return m_ModificationTimestamp; }
    void SetModificationTimestamp(int64_t time) { m_ModificationTimestamp = time; }
    int32_t GetOnlineFirstReference() const { return m_bOnlineFirstReference; }
    void SetOnlineFirstReference(int32_t flag) { m_bOnlineFirstReference = flag; }
    int32_t GetCodeDownloaded() const { return m_bCodeDownloaded; }
    void SetCodeDownloaded(int32_t flag) { m_bCodeDownloaded = flag; }
    OperandList& GetOperands() { return *m_pOperands; }
    const OperandList& GetOperands() const { return *m_pOperands; }
    CallList& GetCallList() { return *m_CallList; }
    const CallList& GetCallList() const { return *m_CallList; }

private:
    uint32_t m_dwLocalSpaceNeeded = 0;
    int64_t m_ModificationTimestamp = 0;
    int32_t m_bOnlineFirstReference = 0;
    int32_t m_bCodeDownloaded = 0;
    std::unique_ptr<OperandList> m_pOperands;
    std::unique_ptr<CallList> m_CallList;
};
