// defstamp: writes and checks the check words of the shipped definition files.
//
// Usage:
//   defstamp FILE...          computes each file's check word and writes it over the
//                             hexadecimal number that starts the file (put a placeholder such
//                             as "0" on the first line of a new file); the rest of the file is
//                             kept byte for byte.
//   defstamp --check FILE...  reports whether the word stored at the start of each file is the
//                             one the program computes; exit status 1 when any file fails.
//
// The words are computed by ComputeDefinitionFileCheck, the function the program verifies the
// files with at start-up. Exit status: 0 success, 1 a file failed, 2 usage error.

#include "platform/system/NxDefinitionFileCheck.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"
#include "platform/text/NxTextFileReader.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// Length of the hexadecimal number that starts the bytes ("0x" prefix allowed), 0 when none.
size_t LeadingHexLength(std::string_view bytes) {
    size_t start = 0;
    if (bytes.size() > 2 && bytes[0] == '0' && (bytes[1] == 'x' || bytes[1] == 'X') && NxIsHexDigit(bytes[2]))
        start = 2;
    size_t end = start;
    while (end < bytes.size() && NxIsHexDigit(bytes[end]))
        ++end;
    return end == start ? 0 : end;
}

bool StampFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot open: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    const QByteArray original = file.readAll();
    file.close();
    const std::string_view bytes(original.constData(), static_cast<size_t>(original.size()));
    const size_t numberLength = LeadingHexLength(bytes);
    if (numberLength == 0) {
        std::fprintf(stderr,
                     "%s: does not start with a check word; put a placeholder such as 0 on its first line\n",
                     qPrintable(path));
        return false;
    }
    const uint32_t word = ComputeDefinitionTextCheck(bytes);
    const std::string stamped = NxFormat("%X", word) + std::string(bytes.substr(numberLength));

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(stamped.data(), static_cast<qint64>(stamped.size())) !=
            static_cast<qint64>(stamped.size()) ||
        !out.commit()) {
        std::fprintf(stderr, "%s: cannot write: %s\n", qPrintable(path), qPrintable(out.errorString()));
        return false;
    }
    std::printf("%s: %X\n", qPrintable(path), word);
    return true;
}

bool CheckFile(const QString& path) {
    NxTextFileReader reader;
    if (!reader.Open(path)) {
        std::fprintf(stderr, "%s\n", qPrintable(reader.GetErrorText()));
        return false;
    }
    uint32_t stored = 0;
    if (!reader.ScanHex(stored)) {
        std::fprintf(stderr, "%s: no check word at the start of the file\n", qPrintable(path));
        return false;
    }
    const uint32_t computed = ComputeDefinitionFileCheck(path);
    if (stored != computed) {
        std::fprintf(stderr, "%s: stored check word %X, computed %X\n", qPrintable(path), stored, computed);
        return false;
    }
    std::printf("%s: ok\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    bool check = false;
    int first = 1;
    if (argc > 1 && std::string_view(argv[1]) == "--check") {
        check = true;
        first = 2;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: defstamp FILE...\n       defstamp --check FILE...\n");
        return 2;
    }
    bool allGood = true;
    for (int i = first; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (!(check ? CheckFile(path) : StampFile(path)))
            allGood = false;
    }
    return allGood ? 0 : 1;
}
