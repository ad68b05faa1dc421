/*
 * Builds the toolbar from one static table, kButtons, whose row index is the button position used
 * throughout. The constructor turns the rows into actions kept in m_actions, and a triggered
 * action sends its row's command id through commandTriggered. ShowModeButtons, SetWideTexts and
 * SetCheckedMode then change only the visibility, text and checked state of those actions. The
 * first three positions are self-painted mode buttons in an exclusive group; the rest are ordinary
 * buttons and separators.
 */
#include "ui/frame/NxToolBar.h"

#include "core/NxCommandIds.h"
#include "ui/frame/NxCommandCatalogue.h"
#include "ui/frame/NxToolBarPictures.h"

#include <QActionGroup>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>

namespace {

// Read by ShowModeButtons for positions from 4 up; "never" matches none of its conditions, so such
// a button is hidden in every mode.
enum class Shown { always, notDebug, debug, never };

struct ButtonRow {
    int command; // 0: separator
    int image;
    const char* wideText; // shown only while the toolbar is wide; null: no text
    Shown shown;
    const char* tip;
};

// The row order is the order on the toolbar. The three modes must stay in rows 0 to 2 and their
// separator in row 3, because the code below tells them apart by position. A row missing at the
// end would be zero-filled and become a separator.
const ButtonRow kButtons[NxToolBar::kButtonCount] = {
    {NxCommandId::kConfigureMode, 16, nullptr, Shown::always, "Configure Mode"},
    {NxCommandId::kDebugMode, 17, nullptr, Shown::always, "Debug Mode"},
    {NxCommandId::kOnlineMode, 18, nullptr, Shown::always, "Online Mode"},
    {0, 0, nullptr, Shown::always, nullptr},
    {NxCommandId::kNewStrategy, 0, nullptr, Shown::notDebug, "New Strategy"},
    {NxCommandId::kOpenStrategy, 1, nullptr, Shown::notDebug, "Open Strategy"},
    {NxCommandId::kSaveStrategy, 2, nullptr, Shown::notDebug, "Save Strategy"},
    {0, 0, nullptr, Shown::notDebug, nullptr},
    {NxCommandId::kCut, 3, nullptr, Shown::notDebug, "Cut"},
    {NxCommandId::kCopy, 4, nullptr, Shown::notDebug, "Copy"},
    {NxCommandId::kPaste, 5, nullptr, Shown::notDebug, "Paste"},
    {NxCommandId::kDelete, 6, nullptr, Shown::notDebug, "Delete"},
    {0, 0, nullptr, Shown::notDebug, nullptr},
    {NxCommandId::kFind, 7, nullptr, Shown::always, "Find"},
    {NxCommandId::kReplace, 8, nullptr, Shown::notDebug, "Find and Replace"},
    {0, 0, nullptr, Shown::always, nullptr},
    {NxCommandId::kRun, 28, "Run Strategy", Shown::debug, "Run Strategy"},
    {NxCommandId::kStop, 29, "Stop Strategy", Shown::debug, "Stop Strategy"},
    {0, 0, nullptr, Shown::debug, nullptr},
    {NxCommandId::kPauseChart, 30, "Pause Chart", Shown::debug, "Pause Chart"},
    {NxCommandId::kStepInto, 46, "Into", Shown::debug, "Step Into"},
    {NxCommandId::kStepOver, 47, "Over", Shown::debug, "Step Over"},
    {NxCommandId::kStepOut, 48, "Out", Shown::debug, "Step Out"},
    {NxCommandId::kAutoStepChart, 32, "Autostep", Shown::debug, "Auto Step Chart"},
    {NxCommandId::kBreakpointTool, 33, "Breakpoint", Shown::debug, "Breakpoint Tool"},
    {NxCommandId::kSelectTool, 22, nullptr, Shown::always, "Select Tool"},
    {NxCommandId::kHandTool, 52, nullptr, Shown::notDebug, "Pan Tool"},
    {NxCommandId::kActionBlockTool, 23, nullptr, Shown::notDebug, "Action Block Tool"},
    {NxCommandId::kScriptBlockTool, 45, nullptr, Shown::notDebug, "VelkScript Block Tool"},
    {NxCommandId::kConditionBlockTool, 24, nullptr, Shown::notDebug, "Condition Block Tool"},
    {NxCommandId::kContinueBlockTool, 25, nullptr, Shown::notDebug, "Continue Block Tool"},
    {NxCommandId::kSyncBlockTool, 53, nullptr, Shown::never, "Sync Block Tool"},
    {NxCommandId::kLineTool, 26, nullptr, Shown::notDebug, "Connect Tool"},
    {NxCommandId::kTextTool, 27, nullptr, Shown::notDebug, "Text Tool"},
    {0, 0, nullptr, Shown::notDebug, nullptr},
    {NxCommandId::kCompileActiveView, 19, "Compile View", Shown::notDebug, "Compile Active View"},
    {NxCommandId::kCompileAll, 21, "Compile All", Shown::notDebug, "Compile All"},
};

// Indexed by mode, like the two colour tables below, so the order must match the first three rows
// of kButtons.
const char* const kModeTexts[3] = {"Config", "Debug", "Online"};
// Text colours of the mode buttons: bright while hot or checked, dim otherwise.
const QColor kModeBright[3] = {QColor(255, 255, 0), QColor(0, 255, 255), QColor(255, 128, 0)};
const QColor kModeDim[3] = {QColor(128, 128, 0), QColor(0, 128, 128), QColor(128, 64, 0)};

// A mode switch: black, its image (the hot one while hot or checked), its bold text in the
// mode's colour, and its part of the group's frame.
class NxModeButton : public QToolButton {
public:
    NxModeButton(int index, QWidget* parent) : QToolButton(parent), m_index(index) {}

    // Layouts ask for the hint hundreds of times while the main window is built; the text is
    // measured again only when the font changes.
    QSize sizeHint() const override {
        // m_hint starts as an invalid size, so the first call always measures.
        if (m_hint.isValid() && m_hintFont == font())
            return m_hint;
        // Measured in bold because paintEvent draws in bold; the plain font could give a width
        // that cuts the text off.
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        const int textWidth = metrics.horizontalAdvance(QString::fromLatin1(kModeTexts[m_index]));
        m_hintFont = font();
        // Picture, a gap of 5, the text and 6 spare: a text 40 wide gives 16 + 5 + 40 + 6 = 67. A
        // font 15 high gives 15 + 6 = 21, which the minimum raises to 22.
        m_hint = {NxToolBar::kImageSize + 5 + textWidth + 6, std::max(22, metrics.height() + 6)};
        return m_hint;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect r = rect();
        painter.fillRect(r, Qt::black);
        const bool bright = isChecked() || underMouse();
        // The mode pictures are numbered from 16 in mode order, so index 1 (Debug) takes picture
        // 17.
        const QPixmap picture = NxToolBarPictures::Picture(16 + m_index, bright, devicePixelRatioF());
        const int y = (r.height() - NxToolBar::kImageSize) / 2;
        painter.drawPixmap(r.left() + 2, r.top() + y, picture);
        // The group's frame: shadow along the top, highlight along the bottom.
        const QColor shadow = palette().color(QPalette::Dark);
        const QColor highlight = palette().color(QPalette::Light);
        const int left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
        painter.setPen(shadow);
        painter.drawLine(left, top, right, top);
        // Only the first button draws a left edge and only the last a right edge, so the three
        // side by side look like one framed control.
        if (m_index == 0)
            painter.drawLine(left, top, left, bottom);
        painter.setPen(highlight);
        painter.drawLine(left, bottom, right, bottom);
        if (m_index == 2)
            painter.drawLine(right, top, right, bottom);
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(bright ? kModeBright[m_index] : kModeDim[m_index]);
        const QRect textRect = r.adjusted(NxToolBar::kImageSize + 5, 0, 0, 0);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString::fromLatin1(kModeTexts[m_index]));
    }
    // The picture and text colour depend on underMouse(), so entering and leaving each ask for a
    // repaint.
    void enterEvent(QEnterEvent* event) override {
        QToolButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent* event) override {
        QToolButton::leaveEvent(event);
        update();
    }

private:
    int m_index;
    mutable QFont m_hintFont;
    mutable QSize m_hint;
};

} // namespace

// The position is not checked: it must be from 0 to kButtonCount - 1.
int NxToolBar::CommandAt(int position) {
    return kButtons[position].command;
}

QImage NxToolBar::ButtonImage(int image, bool hot) {
    return NxToolBarPictures::Picture(image, hot, 1.0).toImage();
}

NxToolBar::NxToolBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("NxToolBar%1").arg(kControlId));
    setWindowTitle(QStringLiteral("Mode"));
    setIconSize(QSize(kImageSize, kImageSize));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_modeGroup = new QActionGroup(this);
    m_modeGroup->setExclusive(true);
    for (int position = 0; position < kButtonCount; ++position) {
        const ButtonRow& row = kButtons[position];
        QAction* action = nullptr;
        if (row.command == 0) {
            action = addSeparator();
        } else if (position < 3) {
            // The button shows and triggers its default action, so a mode is checked and connected
            // through an action like the other commands.
            auto* button = new NxModeButton(position, this);
            action = new QAction(this);
            action->setCheckable(true);
            action->setToolTip(QString::fromLatin1(row.tip));
            m_modeGroup->addAction(action);
            button->setDefaultAction(action);
            addWidget(button);
        } else {
            // The text starts empty; SetWideTexts fills it in for the rows that have one.
            action = addAction(NxToolBarPictures::Icon(row.image), QString());
            action->setToolTip(QString::fromLatin1(row.tip));
            // A chosen tool, Run or Stop shows pressed (the main frame's updates set it).
            action->setCheckable(NxCommandMarkOf(static_cast<uint32_t>(row.command)) != NxCommandMark::none);
        }
        if (row.command != 0) {
            // Copied into the lambda, so each action keeps its own command id after the loop moves
            // on.
            const int command = row.command;
            connect(action, &QAction::triggered, this, [this, command] { emit commandTriggered(command); });
        }
        m_actions[static_cast<size_t>(position)] = action;
    }
    // Configure starts as the checked mode. setChecked does not emit triggered, so no command is
    // sent here or from SetCheckedMode.
    m_actions[0]->setChecked(true);
    SetWideTexts(true);
}

// For a mode position the toolbar itself holds the action made by addWidget, not the one in
// m_actions, so widgetForAction would not find the button. It is searched for by its default
// action instead.
QWidget* NxToolBar::WidgetAt(int position) const {
    if (position < 3) {
        for (QToolButton* button : findChildren<QToolButton*>())
            if (button->defaultAction() == ActionAt(position))
                return button;
        return nullptr;
    }
    return widgetForAction(ActionAt(position));
}

void NxToolBar::ShowModeButtons(int mode) {
    const bool debug = mode == 1;
    // Positions 0 to 3, the mode buttons and the separator after them, stay visible in every mode.
    for (int position = 4; position < kButtonCount; ++position) {
        const Shown shown = kButtons[position].shown;
        // With mode 1, Run (debug) shows, Cut (notDebug) hides and Find (always) stays; with 0 or
        // 2, Run hides and Cut shows. The constructor does not apply this choice, so it takes
        // effect with the first call.
        const bool visible = shown == Shown::always || (shown == Shown::debug && debug) ||
                             (shown == Shown::notDebug && !debug);
        m_actions[static_cast<size_t>(position)]->setVisible(visible);
    }
    update();
}

void NxToolBar::SetWideTexts(bool wide) {
    for (int position = 4; position < kButtonCount; ++position) {
        const ButtonRow& row = kButtons[position];
        // Rows without a wide text are skipped and keep the empty text from the constructor, so
        // they show their picture alone.
        if (row.wideText)
            m_actions[static_cast<size_t>(position)]->setText(wide ? QString::fromLatin1(row.wideText)
                                                                   : QString());
    }
}

void NxToolBar::SetCheckedMode(int mode) {
    // A number outside 0 to 2 changes nothing. Checking one mode unchecks the previous one through
    // the exclusive group.
    if (mode >= 0 && mode < 3)
        m_actions[static_cast<size_t>(mode)]->setChecked(true);
}

void NxToolBar::resizeEvent(QResizeEvent* event) {
    // The limit itself counts as narrow: at 900 the texts are cleared, at 901 they are set.
    SetWideTexts(event->size().width() > kWideTextWidth);
    QToolBar::resizeEvent(event);
}
