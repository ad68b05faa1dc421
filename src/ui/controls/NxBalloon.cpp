#include "ui/controls/NxBalloon.h"

#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kArrowHeight = 10;

// Whether a compositor is known to draw the windows, so a window's transparent parts show what
// lies behind. An X display without one shows them black; nothing portable tells whether one
// runs there, so only the platforms that always composite get the see-through corners.
bool CompositorKnownToRun() {
    const QString platform = QGuiApplication::platformName();
    return platform.startsWith(QStringLiteral("wayland")) || platform == QStringLiteral("windows") ||
           platform == QStringLiteral("cocoa");
}

// The balloon window: a tool-tip style window drawn as a rounded box with an arrow at the top
// left that points at the control's lower edge.
class NxBalloonTip : public QWidget {
public:
    NxBalloonTip(QWidget* control, const QString& title, const QString& text, NxBalloonIcon icon)
        : QWidget(control ? control->window() : nullptr,
                  Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
        setObjectName(QStringLiteral("balloonTip"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_DeleteOnClose);
        // Without a compositor the window stays opaque and is cut to its outline instead.
        setAttribute(Qt::WA_TranslucentBackground, CompositorKnownToRun());
        setFocusPolicy(Qt::NoFocus);

        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(10, 8 + kArrowHeight, 10, 8);
        auto* head = new QHBoxLayout;
        if (icon != NxBalloonIcon::none) {
            auto* iconLabel = new QLabel(this);
            iconLabel->setObjectName(QStringLiteral("balloonIcon"));
            iconLabel->setPixmap(StandardIcon(icon).pixmap(16, 16));
            head->addWidget(iconLabel);
        }
        auto* titleLabel = new QLabel(title, this);
        titleLabel->setObjectName(QStringLiteral("balloonTitle"));
        QFont bold = titleLabel->font();
        bold.setBold(true);
        titleLabel->setFont(bold);
        head->addWidget(titleLabel, 1);
        outer->addLayout(head);
        auto* textLabel = new QLabel(text, this);
        textLabel->setObjectName(QStringLiteral("balloonText"));
        textLabel->setWordWrap(true);
        textLabel->setMaximumWidth(320);
        outer->addWidget(textLabel);
        for (QLabel* label : findChildren<QLabel*>())
            label->setFocusPolicy(Qt::NoFocus);

        QTimer::singleShot(kBalloonTimeoutMs, this, &QWidget::close);
        qApp->installEventFilter(this);
    }
    ~NxBalloonTip() override { qApp->removeEventFilter(this); }

    static QIcon StandardIcon(NxBalloonIcon icon) {
        QStyle* style = QApplication::style();
        switch (icon) {
        case NxBalloonIcon::question:
            return style->standardIcon(QStyle::SP_MessageBoxQuestion);
        case NxBalloonIcon::information:
            return style->standardIcon(QStyle::SP_MessageBoxInformation);
        case NxBalloonIcon::warning:
            return style->standardIcon(QStyle::SP_MessageBoxWarning);
        case NxBalloonIcon::none:
            break;
        }
        return {};
    }

    // Under the control's lower edge, a little to the right of its left edge, kept on screen.
    std::string m_strTitle;
    std::string m_strMessage;

    void PlaceAt(const QWidget* control) {
        adjustSize();
        QPoint tip = control
                         ? control->mapToGlobal(QPoint(std::min(16, control->width() / 2), control->height()))
                         : QPoint(0, 0);
        QPoint topLeft(tip.x() - 16, tip.y());
        if (const QScreen* screen = control ? control->screen() : nullptr) {
            const QRect area = screen->availableGeometry();
            topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - width())));
        }
        move(topLeft);
        m_arrowX = tip.x() - topLeft.x();
        CutToOutline();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            // The next input ends the balloon; the input itself goes on to its target.
            QTimer::singleShot(0, this, &QWidget::close);
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }

    // The rounded box with the arrow on its top edge.
    QPainterPath Outline() const {
        const QRectF box = QRectF(rect()).adjusted(0.5, kArrowHeight + 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(box, 6, 6);
        QPainterPath arrow;
        const qreal x = std::clamp<qreal>(m_arrowX, 12, width() - 12);
        arrow.moveTo(x - 8, box.top() + 1);
        arrow.lineTo(x, 0.5);
        arrow.lineTo(x + 8, box.top() + 1);
        arrow.closeSubpath();
        return path.united(arrow);
    }

    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        CutToOutline();
    }

    void CutToOutline() {
        if (!testAttribute(Qt::WA_TranslucentBackground))
            setMask(QRegion(Outline().toFillPolygon().toPolygon(), Qt::WindingFill));
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath path = Outline();
        // Outside the outline an opaque window is cut away by its mask; where a platform ignores
        // masks it shows the balloon's own colour, never black.
        if (!testAttribute(Qt::WA_TranslucentBackground))
            painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
        painter.setPen(palette().color(QPalette::ToolTipText));
        painter.setBrush(palette().color(QPalette::ToolTipBase));
        painter.drawPath(path);
    }

private:
    int m_arrowX = 16;
};

QPointer<NxBalloonTip>& Current() {
    static QPointer<NxBalloonTip> balloon;
    return balloon;
}

} // namespace

namespace {

void ShowBalloon(QWidget* control, const QString& text, const std::string& title, NxBalloonIcon icon) {
    if (Current())
        delete Current().data();
    auto* balloon = new NxBalloonTip(control, NxCodePage::ToQString(title), text, icon);
    balloon->m_strTitle = title;
    balloon->m_strMessage = NxCodePage::FromUtf16(text.toStdU16String());
    balloon->PlaceAt(control);
    balloon->show();
    Current() = balloon;
}

} // namespace

void ShowBalloonMessage(QWidget* control, const std::string& text, const std::string& title,
                        NxBalloonIcon icon) {
    ShowBalloon(control, NxCodePage::ToQString(text), title, icon);
}

void ShowBalloonUnicodeText(QWidget* control, const QString& text, NxBalloonIcon icon) {
    ShowBalloon(control, text, NxStrings::Get(57344), icon);
}

void ShowBalloonText(QWidget* control, const std::string& text, NxBalloonIcon icon) {
    ShowBalloonMessage(control, text, NxStrings::Get(57344), icon);
}

void ShowBalloonTextId(QWidget* control, int stringId, NxBalloonIcon icon) {
    ShowBalloonText(control, NxStrings::Get(stringId), icon);
}

QWidget* CurrentBalloon() {
    // A balloon that closed is gone, also before its window is deleted.
    return Current() && Current()->isVisible() ? Current().data() : nullptr;
}

std::string GetBalloonTitle() {
    return CurrentBalloon() ? Current()->m_strTitle : std::string();
}

std::string GetBalloonMessage() {
    return CurrentBalloon() ? Current()->m_strMessage : std::string();
}
