#pragma once
// Text that is ASCII by construction (a number, a fixed keyword, a hexadecimal digest): it reads
// the same in the code page and in Unicode, so it crosses to and from Qt without the code page's
// table. Anything a user or the file system could have written goes through NxCodePage instead.

#include <string>
#include <string_view>

#include <QByteArray>
#include <QString>

namespace NxAscii {

inline QString ToQString(std::string_view ascii) {
    return QString::fromLatin1(ascii.data(), static_cast<qsizetype>(ascii.size()));
}
inline std::string FromQString(const QString& ascii) {
    const QByteArray bytes = ascii.toLatin1();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}
inline std::string FromBytes(const QByteArray& ascii) {
    return std::string(ascii.constData(), static_cast<size_t>(ascii.size()));
}

} // namespace NxAscii
