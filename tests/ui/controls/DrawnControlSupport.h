#pragma once
// What the tests of the drawn controls share: switching between the themed and the classic
// style, counting paints, probing pixels and pictures of a control in each of its states.

#include "DialogTestSupport.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>

#include <functional>

// Runs the test under the classic ("Windows") or the themed ("Fusion") style; the style is put
// back when the object ends.
class StyleScope {
public:
    explicit StyleScope(bool themed) : m_previous(QApplication::style()->name()) {
        QApplication::setStyle(QStyleFactory::create(themed ? "Fusion" : "Windows"));
    }
    ~StyleScope() { QApplication::setStyle(QStyleFactory::create(m_previous)); }

private:
    QString m_previous;
};

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

inline void ProcessEvents() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// What the widget shows, at one image pixel per widget pixel.
inline QImage Picture(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline void SendEnter(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QEnterEvent enter(at, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &enter);
}

inline void SendLeave(QWidget* widget) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

inline void SendKeyEvent(QWidget* widget, QEvent::Type type, Qt::Key key, bool autoRepeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString(),
                    autoRepeat);
    QApplication::sendEvent(widget, &event);
}

// The states pictures show.
enum class DrawnState { Normal, Hot, Pressed, Disabled, Focused };
constexpr DrawnState kDrawnStates[] = {DrawnState::Normal, DrawnState::Hot, DrawnState::Pressed,
                                       DrawnState::Disabled, DrawnState::Focused};
inline const char* DrawnStateName(DrawnState state) {
    switch (state) {
    case DrawnState::Normal:
        return "normal";
    case DrawnState::Hot:
        return "hot";
    case DrawnState::Pressed:
        return "pressed";
    case DrawnState::Disabled:
        return "disabled";
    case DrawnState::Focused:
        return "focused";
    }
    return "";
}

// One row of pictures: the control made afresh in each state, the state's name above it.
inline QImage StatesRow(const QString& title, const std::function<QWidget*(QWidget*)>& make) {
    std::vector<QImage> shots;
    for (DrawnState state : kDrawnStates) {
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(6, 6, 6, 6);
        QWidget* control = make(&host);
        layout->addWidget(control);
        ShowActive(&host);
        // Only the focused picture keeps the focus; the pointer starts outside the control.
        control->clearFocus();
        SendLeave(control);
        switch (state) {
        case DrawnState::Hot:
            SendEnter(control);
            break;
        case DrawnState::Pressed:
            if (auto* button = qobject_cast<QAbstractButton*>(control))
                button->setDown(true);
            break;
        case DrawnState::Disabled:
            control->setEnabled(false);
            SendEnter(control);
            break;
        case DrawnState::Focused:
            control->setFocus();
            break;
        case DrawnState::Normal:
            break;
        }
        ProcessEvents();
        QImage shot = host.grab().toImage();
        if (shot.width() < 72) {
            QImage wider(72, shot.height(), QImage::Format_RGB32);
            wider.fill(host.palette().color(QPalette::Window));
            QPainter painter(&wider);
            painter.drawImage((72 - shot.width()) / 2, 0, shot);
            painter.end();
            shot = wider;
        }
        shots.push_back(shot);
    }
    int width = 110;
    int height = 0;
    for (const QImage& shot : shots) {
        width += shot.width() + 8;
        height = std::max(height, shot.height());
    }
    QImage row(width, height + 20, QImage::Format_RGB32);
    row.fill(QColor(250, 250, 250));
    QPainter painter(&row);
    painter.drawText(QRect(4, 20, 104, height), Qt::AlignVCenter | Qt::TextWordWrap, title);
    int x = 110;
    for (size_t i = 0; i < shots.size(); ++i) {
        painter.drawText(QRect(x, 0, shots[i].width(), 18), Qt::AlignCenter, DrawnStateName(kDrawnStates[i]));
        painter.drawImage(x, 20, shots[i]);
        x += shots[i].width() + 8;
    }
    return row;
}

// Rows one under the other, written as <name>.png to ZEL_UI_SNAPSHOTS.
inline void WriteRowsSnapshot(const std::vector<QImage>& rows, const char* name) {
    const QByteArray folder = qgetenv("ZEL_UI_SNAPSHOTS");
    if (folder.isEmpty())
        return;
    int width = 0;
    int height = 0;
    for (const QImage& row : rows) {
        width = std::max(width, row.width());
        height += row.height() + 6;
    }
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(250, 250, 250));
    QPainter painter(&picture);
    int y = 0;
    for (const QImage& row : rows) {
        painter.drawImage(0, y, row);
        y += row.height() + 6;
    }
    painter.end();
    QDir().mkpath(QString::fromLocal8Bit(folder));
    picture.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name) + ".png"));
}

// Whether any pixel of the image has the colour.
inline bool HasColor(const QImage& image, const QColor& color) {
    const QRgb wanted = color.rgb();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == wanted)
                return true;
    return false;
}
