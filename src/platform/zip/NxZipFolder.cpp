#include "platform/zip/NxZipFolder.h"

#include "platform/text/NxCodePage.h"
#include "platform/text/NxNativePath.h"
#include "platform/zip/NxZipLibrary.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

// zlib's fastest level: an archive is made on every download and close when the options ask
// for it. It deflates several times faster than the default level (6); the zip comes out about
// an eighth larger.
constexpr zip_uint32_t kDeflateLevel = 1;

bool SyncFile(const std::string& path) {
    const int handle = open(path.c_str(), O_RDONLY);
    if (handle < 0)
        return false;
    const bool synced = fsync(handle) == 0;
    return close(handle) == 0 && synced;
}

} // namespace

int NxZipFolder(const QString& folder, const QString& nativeZipPath, std::string* error) {
    const auto fail = [error](const std::string& reason) {
        if (error)
            *error = reason;
        return 1;
    };
    const QDir root(folder);
    if (!root.exists())
        return fail("the folder to archive is missing");
    const NxZipCalls* zip = NxZipLibrary::Calls(error);
    if (!zip)
        return 1;
    const std::string zipPath = NxNativePath::ToFileSystemBytes(nativeZipPath);
    const std::string partial = zipPath + ".partial";
    std::remove(partial.c_str());
    int openError = 0;
    zip_t* archive = zip->open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
    if (!archive)
        return fail("the zip file cannot be created (zip error " + std::to_string(openError) + ")");
    QDirIterator walk(root.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                      QDirIterator::Subdirectories);
    std::string failed;
    while (failed.empty() && walk.hasNext()) {
        const QString path = walk.next();
        const QString relativeName = root.relativeFilePath(path);
        // The entry names are UTF-8, as the zip's UTF-8 flag below says.
        const QByteArray relativeUtf8 = relativeName.toUtf8();
        const std::string relative(relativeUtf8.constData(), static_cast<size_t>(relativeUtf8.size()));
        if (walk.fileInfo().isDir()) {
            if (zip->dirAdd(archive, relative.c_str(), ZIP_FL_ENC_UTF_8) < 0)
                failed = "cannot add the folder " + NxCodePage::FromQStringLossy(relativeName);
            continue;
        }
        const std::string native = NxNativePath::ToFileSystemBytes(path);
        // Length 0: to the end of the file.
        zip_source_t* source = zip->sourceFile(archive, native.c_str(), 0, 0);
        const zip_int64_t index =
            source ? zip->fileAdd(archive, relative.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                   : -1;
        if (index < 0 || zip->setFileCompression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                                 kDeflateLevel) != 0)
            failed = "cannot add the file " + NxCodePage::FromQStringLossy(relativeName);
        if (index < 0 && source)
            zip->sourceFree(source);
    }
    if (!failed.empty()) {
        zip->discard(archive);
        std::remove(partial.c_str());
        return fail(failed);
    }
    if (zip->close(archive) != 0) {
        zip->discard(archive);
        std::remove(partial.c_str());
        return fail("the zip file cannot be written");
    }
    // The finished zip reaches the disk before it takes its name: a crash leaves either no
    // archive or a whole one.
    if (!SyncFile(partial) || std::rename(partial.c_str(), zipPath.c_str()) != 0) {
        std::remove(partial.c_str());
        return fail("the finished zip file cannot be synced and put in place");
    }
    return 0;
}
