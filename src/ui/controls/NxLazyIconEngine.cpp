/*
 * Sorts picture files into two groups by name and decodes a group only when a request needs it.
 * Painting, measuring and pixmap calls pass through Loaded, which fills the shared m_icon and lets
 * that icon do the work. Each group is read at most once per engine.
 */
#include "ui/controls/NxLazyIconEngine.h"

#include <QImageReader>
#include <QPainter>
#include <QPixmap>

namespace {
// Larger than any picture: asks for every picture of the icon.
constexpr int kAnySize = 1 << 24;
} // namespace

NxLazyIconEngine::NxLazyIconEngine(const QStringList& files) {
    for (const QString& file : files)
        (file.endsWith(QLatin1String("@2x.png")) ? m_double : m_single).append(file);
}

void NxLazyIconEngine::Read(const QStringList& files) {
    for (const QString& file : files) {
        // The format is named: guessing it from the content asks every image handler in turn.
        // The reader gives a NAME@2x.png picture the device pixel ratio 2.
        QImageReader reader(file, "png");
        QImage image;
        ++m_filesRead;
        // An unreadable picture is logged and skipped, so the rest still load; it already counts
        // in m_filesRead.
        if (!reader.read(&image)) {
            qWarning("The picture %s could not be read: %s", qUtf8Printable(file),
                     qUtf8Printable(reader.errorString()));
            continue;
        }
        // Width and height grow separately: 16x32 and 32x16 give 32x32.
        if (image.devicePixelRatio() == 1.0)
            m_largestSingle = m_largestSingle.expandedTo(image.size());
        m_icon.addPixmap(QPixmap::fromImage(std::move(image)));
    }
}

// Single pictures must be read first, because the size test needs m_largestSingle. With 16x16 the
// largest, a request for 24x24 at ratio 1 also reads the double ones. With no single picture read,
// the size stays invalid (-1), so a request for 16x16 reads them too.
const QIcon& NxLazyIconEngine::Loaded(const QSize& size, qreal ratio) {
    if (!m_singleRead) {
        // Set before reading, so files that failed are not tried again at every paint.
        m_singleRead = true;
        Read(m_single);
    }
    const bool beyondSingle =
        size.width() > m_largestSingle.width() || size.height() > m_largestSingle.height();
    if (!m_doubleRead && (ratio > 1.0 || beyondSingle)) {
        m_doubleRead = true;
        Read(m_double);
    }
    return m_icon;
}

const QIcon& NxLazyIconEngine::LoadedAll() {
    return Loaded(QSize(kAnySize, kAnySize));
}

void NxLazyIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    Loaded(rect.size() * ratio, ratio).paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize NxLazyIconEngine::actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return Loaded(size).actualSize(size, mode, state);
}

QPixmap NxLazyIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return Loaded(size).pixmap(size, 1.0, mode, state);
}

QPixmap NxLazyIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) {
    // The size is in image pixels: the icon asks for its size times the ratio.
    if (!(scale > 1.0))
        return pixmap(size, mode, state);
    // Loaded compares image pixels, while the icon wants points: 32x32 at scale 2 becomes 16x16 at
    // ratio 2.
    return Loaded(size, scale).pixmap(size / scale, scale, mode, state);
}

QList<QSize> NxLazyIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) {
    return LoadedAll().availableSizes(mode, state);
}

bool NxLazyIconEngine::isNull() {
    // Answered from the file names alone, so asking reads nothing.
    return m_single.isEmpty() && m_double.isEmpty();
}

QString NxLazyIconEngine::key() const {
    return QStringLiteral("NxLazyIconEngine");
}

QIconEngine* NxLazyIconEngine::clone() const {
    // The copy takes the pictures and flags along and does not read again what was read.
    return new NxLazyIconEngine(*this);
}
