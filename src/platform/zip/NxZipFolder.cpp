#include "platform/zip/NxZipFolder.h"

#include "platform/text/NxNativePath.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <zip.h>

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

int NxZipFolder(const QString& folder, const QString& nativeZipPath) {
    const QDir root(folder);
    if (!root.exists())
        return 1;
    const std::string zipPath = NxNativePath::ToFileSystemBytes(nativeZipPath);
    const std::string partial = zipPath + ".partial";
    std::remove(partial.c_str());
    int error = 0;
    zip_t* archive = zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return 1;
    QDirIterator walk(root.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                      QDirIterator::Subdirectories);
    bool ok = true;
    while (ok && walk.hasNext()) {
        const QString path = walk.next();
        // The entry names are UTF-8, as the zip's UTF-8 flag below says.
        const QByteArray relativeUtf8 = root.relativeFilePath(path).toUtf8();
        const std::string relative(relativeUtf8.constData(), static_cast<size_t>(relativeUtf8.size()));
        if (walk.fileInfo().isDir()) {
            ok = zip_dir_add(archive, relative.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
            continue;
        }
        const std::string native = NxNativePath::ToFileSystemBytes(path);
        // Length 0: to the end of the file.
        zip_source_t* source = zip_source_file(archive, native.c_str(), 0, 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, relative.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                   : -1;
        ok = index >= 0 && zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                                    kDeflateLevel) == 0;
        if (index < 0 && source)
            zip_source_free(source);
    }
    if (!ok) {
        zip_discard(archive);
        std::remove(partial.c_str());
        return 1;
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        std::remove(partial.c_str());
        return 1;
    }
    // The finished zip reaches the disk before it takes its name: a crash leaves either no
    // archive or a whole one.
    if (!SyncFile(partial) || std::rename(partial.c_str(), zipPath.c_str()) != 0) {
        std::remove(partial.c_str());
        return 1;
    }
    return 0;
}
