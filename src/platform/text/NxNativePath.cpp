/*
 * Carries paths and texts between model bytes, QString and the system's byte encodings. Model
 * paths go through NxCodePage, system text through Qt's local 8-bit conversions and file names
 * through QFile's encodeName and decodeName. When ToModelPath returns nothing, RefusalText repeats
 * the search with FromUnicode, the test that failed there, to find the letter to name.
 */
#include "platform/text/NxNativePath.h"

#include "platform/text/NxCodePage.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace NxNativePath {

QString FromModelPath(std::string_view modelPath) {
    QString path = NxCodePage::ToQString(modelPath);
    // toNativeSeparators turns '/' into '\' on Windows but leaves '\' alone elsewhere, so both
    // separators are brought to '/' first.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::toNativeSeparators(path);
}

std::optional<std::string> ToModelPath(const QString& nativePath) {
    return NxCodePage::FromQString(nativePath);
}

QString RefusalText(const QString& nativePath) {
    QString letter;
    for (qsizetype index = 0; index < nativePath.size(); ++index) {
        const QChar ch = nativePath.at(index);
        if (NxCodePage::FromUnicode(ch.unicode()))
            continue;
        // A letter beyond the 16-bit plane is two units: name it whole.
        const bool pair = ch.isHighSurrogate() && index + 1 < nativePath.size();
        letter = nativePath.mid(index, pair ? 2 : 1);
        break;
    }
    // Both texts go in through one arg call, so a "%2" within the path is not taken for the
    // letter's place.
    return QStringLiteral(
               "The path \"%1\" cannot hold a strategy: its letter \"%2\" is not in the Windows-1252 "
               "code page, in which strategy files store their paths. Choose a folder and file "
               "name without such letters.")
        .arg(QDir::toNativeSeparators(nativePath), letter);
}

std::string RefusalMessage(const QString& nativePath) {
    return NxCodePage::FromQStringLossy(RefusalText(nativePath));
}

QString FromSystemText(const char* text) {
    return QString::fromLocal8Bit(text);
}

std::string ToSystemText(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

std::string ToFileSystemBytes(const QString& nativePath) {
    const QByteArray bytes = QFile::encodeName(nativePath);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString FromFileSystemBytes(std::string_view bytes) {
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

} // namespace NxNativePath
