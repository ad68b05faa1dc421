// The chart export file: any bytes read as one. A read either fails with an archive error or
// gives content that writes to a file which reads back and writes to the same bytes; the
// import's check of the units a file brings takes whatever was read.

#include "FuzzSupport.h"

#include "platform/archive/NxArchive.h"
#include "platform/archive/NxArchiveException.h"
#include "tools/chartxfer/NxChartExportFile.h"
#include "tools/chartxfer/NxChartImportReader.h"

#include <memory>
#include <vector>

namespace {

std::unique_ptr<NxChartExportContent> Read(const uint8_t* data, size_t size) {
    auto content = std::make_unique<NxChartExportContent>();
    try {
        NxArchive in(data, size);
        if (content->Read(in) != NxChartExportContent::ReadResult::read)
            return nullptr;
    } catch (const NxArchiveException&) {
        return nullptr;
    }
    return content;
}

std::vector<uint8_t> Write(const NxChartExportContent& content) {
    NxArchive out;
    content.Write(out);
    return out.TakeBuffer();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::App();
    const std::unique_ptr<NxChartExportContent> read = Read(data, size);
    if (!read)
        return 0;
    NxChartImportReader::NeedsLegacyUnits(*read, 0);
    std::vector<uint8_t> file;
    try {
        file = Write(*read);
    } catch (const NxArchiveException& e) {
        std::fprintf(stderr, "%s\n", e.what());
        fuzz::Require(false, "a chart export file that was read writes again");
    }
    const std::unique_ptr<NxChartExportContent> again = Read(file.data(), file.size());
    fuzz::Require(again != nullptr, "a written chart export file reads");
    fuzz::Require(Write(*again) == file, "a chart export file writes the same bytes after a round trip");
    return 0;
}
