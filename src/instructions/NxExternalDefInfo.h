#pragma once
// A strategy's entry for one command (or routine) that a file outside the program defines: the
// command's name and definition id as the item's name and id, the defining file, the flag that
// asks the re-linking to compare calls with their definitions, and the file's time. Included
// subroutines derive their entry from it (NxSubroutineInfo).

#include "core/NxFileName.h"
#include "core/NxLumenItem.h"

#include <cstdint>
#include <memory>

class NxExternalDefInfo : public NxLumenItem {
    NX_DECLARE_SERIAL(NxExternalDefInfo)
public:
    // A global item, empty path, time 0; the creator sets the check flag (1 for an entry made
    // from a file just loaded).
    NxExternalDefInfo();
    NxExternalDefInfo(const NxExternalDefInfo& other);
    ~NxExternalDefInfo() override;
    // The item part, then the flag, the path and the time.
    NxExternalDefInfo& operator=(const NxExternalDefInfo& other);

    // Path, flag, the time (refreshed from the file when storing; read from schema 3 on), then
    // the item part.
    void Serialize(NxArchive& ar) override;
    std::unique_ptr<NxLumenItem> Clone() const override;

    const NxFileName& GetFileName() const { return m_FileName; }
    void SetFileName(const NxFileName& path) { m_FileName = path; }
    int32_t GetCheckDefinitions() const { return m_bCheckDefinitions; }
    void SetCheckDefinitions(int32_t check) { m_bCheckDefinitions = check; }
    // Seconds since 1970 (UTC).
    int64_t GetFileModificationTime() const { return m_FileModificationTime; }
    void SetFileModificationTime(int64_t time) { m_FileModificationTime = time; }

protected:
    NxFileName m_FileName;
    int32_t m_bCheckDefinitions = 0;
    int64_t m_FileModificationTime = 0;
};
