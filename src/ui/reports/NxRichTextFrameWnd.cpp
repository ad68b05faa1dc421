/*
 * Puts a toolbar above a report's text view and routes the window's commands. Each command is a
 * QAction that carries its id as data; triggering it, from the toolbar or a claimed key, ends in
 * RunCommand, which keeps Find for the view and passes other ids to the installed handler. Closing
 * is reported through a second callback, which runs from the event loop after the close event has
 * returned.
 */
#include "ui/reports/NxRichTextFrameWnd.h"

#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxOwnKeys.h"
#include "ui/reports/NxRichTextView.h"

#include <QAction>
#include <QCloseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr QSize kImageSize(16, 15);

// The toolbar's pictures (16 x 15), drawn: a disk, a printer and a magnifier.
void BeginImage(QPainter& painter, QPixmap& image) {
    // A new pixmap has undefined contents, so it is cleared before anything is painted on it.
    image.fill(Qt::transparent);
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
}

QIcon SaveIcon() {
    QPixmap image(kImageSize);
    QPainter painter;
    BeginImage(painter, image);
    painter.setPen(QColor(40, 40, 90));
    painter.setBrush(QColor(70, 90, 170));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 12), 1.5, 1.5);
    painter.setBrush(QColor(235, 235, 240));
    painter.drawRect(QRectF(4.5, 1.5, 7, 5));
    painter.setBrush(QColor(200, 205, 215));
    painter.drawRect(QRectF(4.5, 9.5, 7, 4));
    // Painting ends before the icon takes the pixmap, so that the icon copies a finished picture
    // no painter still holds.
    painter.end();
    return QIcon(image);
}

QIcon PrintIcon() {
    QPixmap image(kImageSize);
    QPainter painter;
    BeginImage(painter, image);
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(4.5, 0.5, 7, 6));
    painter.setBrush(QColor(170, 170, 175));
    painter.drawRoundedRect(QRectF(0.5, 5.5, 15, 6), 1.5, 1.5);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(3.5, 9.5, 9, 5));
    painter.setPen(QColor(120, 120, 120));
    painter.drawLine(QPointF(5, 11.5), QPointF(11, 11.5));
    painter.drawLine(QPointF(5, 13), QPointF(10, 13));
    painter.end();
    return QIcon(image);
}

QIcon FindIcon() {
    QPixmap image(kImageSize);
    QPainter painter;
    BeginImage(painter, image);
    painter.setPen(QPen(QColor(60, 60, 60), 1.5));
    painter.setBrush(QColor(200, 225, 245));
    painter.drawEllipse(QRectF(1.5, 1.5, 8, 8));
    painter.setPen(QPen(QColor(90, 60, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(9, 9), QPointF(14, 13.5));
    painter.end();
    return QIcon(image);
}

// The tip and status text of a command from its "status\ntip" string.
void SetCommandTexts(QAction* action, int id) {
    const QString texts = NxCodePage::ToQString(NxStrings::Get(id));
    // For "Save the report\nSave" the status text is "Save the report" and the text and tip are
    // "Save"; a string without a line break serves for all three.
    const qsizetype split = texts.indexOf(u'\n');
    action->setStatusTip(split < 0 ? texts : texts.left(split));
    action->setText(split < 0 ? texts : texts.mid(split + 1));
    action->setToolTip(action->text());
}

} // namespace

NxRichTextFrameWnd::NxRichTextFrameWnd(QWidget* parent)
    : QWidget(parent), m_pToolBar(new QToolBar(this)), m_pView(new NxRichTextView(this)) {
    setObjectName(QStringLiteral("reportFrame"));
    m_pToolBar->setObjectName(QStringLiteral("reportToolBar"));
    m_pToolBar->setProperty(kControlIdProperty, kToolBarId);
    m_pToolBar->setIconSize(kImageSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pToolBar);
    layout->addWidget(m_pView);

    m_pToolBar->addAction(AddCommand(kSaveCommand, SaveIcon(), this));
    m_pToolBar->addAction(AddCommand(kPrintCommand, PrintIcon(), this));
    QAction* find = AddCommand(NxRichTextView::kFindCommand, FindIcon(), this);
    m_pToolBar->addAction(find);
    // Help gets no button, but as a child of the window it is still found by GetCommand.
    QAction* help = AddCommand(kHelpCommand, QIcon(), this);
    // Find and Help are the report's keys while the focus is in its window, though the main
    // window holding it has its own Find and Help on the same keys.
    auto* keys = new NxOwnKeys(*this);
    keys->Claim(QKeySequence::Find, [find] { find->trigger(); });
    keys->Claim(QKeySequence::HelpContents, [help] { help->trigger(); });
    resize(720, 480);
}

QAction* NxRichTextFrameWnd::AddCommand(int id, const QIcon& icon, QWidget* owner) {
    auto* action = new QAction(icon, QString(), owner);
    action->setData(id);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    SetCommandTexts(action, id);
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    return action;
}

QAction* NxRichTextFrameWnd::GetCommand(int id) const {
    // The search also reaches actions deeper in the child widgets. One without data reads as id 0,
    // so 0 cannot serve as a command id.
    for (QAction* action : findChildren<QAction*>())
        if (action->data().toInt() == id)
            return action;
    return nullptr;
}

void NxRichTextFrameWnd::RunCommand(int id) {
    // Find works without a handler; other commands do nothing until one is set.
    if (id == NxRichTextView::kFindCommand)
        m_pView->OnEditFind();
    else if (m_handler)
        m_handler(id);
}

void NxRichTextFrameWnd::closeEvent(QCloseEvent* event) {
    // A report is never saved on closing.
    event->accept();
    // The timer holds its own copy of the callback, because the call may destroy this window and
    // m_closed with it. With the window as the timer's context, the call is dropped if the window
    // is deleted first.
    if (m_closed)
        QTimer::singleShot(0, this, [closed = m_closed] { closed(); });
}
