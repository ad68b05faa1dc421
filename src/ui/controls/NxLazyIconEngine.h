#pragma once
// An icon over picture files (NAME.png at one image pixel per point, NAME@2x.png at two) that
// reads a picture only when the icon is first drawn or measured at a size that needs it: the
// one-pixel pictures at the first use, the two-pixel ones when the icon is drawn for a device
// pixel ratio above 1 or asked for a size beyond every one-pixel picture. The program
// builds its toolbar's and its own icons at start, and reading every picture of every icon then
// (both sizes, the format guessed from the content) was a tenth of the start-up.

#include <QIconEngine>
#include <QStringList>

class NxLazyIconEngine : public QIconEngine {
public:
    // The pictures of the icon; names ending in "@2x.png" are the two-pixel ones.
    explicit NxLazyIconEngine(const QStringList& files);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QString key() const override;
    QIconEngine* clone() const override;

    // How many picture files were read so far.
    int FilesRead() const { return m_filesRead; }

private:
    // Reads the one-pixel pictures, and the two-pixel ones too for a ratio above 1 or a size
    // (in image pixels) larger than every one-pixel picture; the icon of what was read.
    const QIcon& Loaded(const QSize& size, qreal ratio = 1.0);
    const QIcon& LoadedAll();
    void Read(const QStringList& files);

    QStringList m_single;
    QStringList m_double;
    QIcon m_icon;
    QSize m_largestSingle;
    bool m_singleRead = false;
    bool m_doubleRead = false;
    int m_filesRead = 0;
};
