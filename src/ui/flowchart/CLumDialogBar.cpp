/*
 * Shows a flowchart's debug status and passes zoom requests to its view. Status words come in
 * through SetChartStatus, where small functions turn their bits into a text id and a colour for
 * each field. Zoom requests leave through OnZoomChosen for list entries and OnZoomEntered for
 * typed text, both reaching the view through the host. ShowZoom works the other way and only
 * rewrites the box's text. m_bDeveloper is shared by the status and visibility code and is set by
 * a mouse release with Ctrl+Shift.
 */
#include "ui/flowchart/CLumDialogBar.h"

#include "ui_CLumDialogBar.h"

#include "charts/NxFlowchartDocument.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxAscii.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxScan.h"
#include "ui/controls/NxBalloon.h"
#include "ui/controls/NxSysColors.h"
#include "ui/flowchart/NxFlowchartViewWidget.h"
#include "ui/flowchart/NxFlowchartWnd.h"

#include <QMouseEvent>

const char* const CLumDialogBar::kShortcutsText =
    "\nPan                      Space + Left Mouse Button\n\nZoom to 100%                  Z\nZoom to Fit "
    "and "
    "Center   F\nZoom In                             +\nZoom Out                          -\n\nCenter on "
    "Block...          J\nCenter on Block 0          0 or Numeric Keypad 0\nMove to Top Left           "
    "Numeric Keypad 7\nMove to Top                   Numeric Keypad 8\nMove to Top Right         Numeric "
    "Keypad 9\nMove to Left                   Numeric Keypad 4\nMove to Center              Numeric Keypad "
    "5\nMove to Right                 Numeric Keypad 6\nMove to Bottom Left     Numeric Keypad 1\nMove to "
    "Bottom             Numeric Keypad 2\nMove to Bottom Right   Numeric Keypad 3\n\nBlock Preview           "
    " "
    "Middle-click on Block\n";

namespace {

// One list entry: the text shown and the number stored with it. "Zoom to fit" carries -1, which is
// passed to SetZoom like the percentages.
struct ZoomChoice {
    const char* text;
    int percent;
};

// The blanks in front of the numbers line the percentages up in the list.
const ZoomChoice kZoomChoices[] = {
    {"200%", 200}, {"150%", 150}, {"100%", 100}, {" 90%", 90}, {" 80%", 80},
    {" 70%", 70},  {" 60%", 60},  {" 50%", 50},  {" 40%", 40}, {" 30%", 30},
    {" 20%", 20},  {" 10%", 10},  {"  5%", 5},   {"  2%", 2},  {"Zoom to fit", -1},
};

// What a status field shows: a text of the string table in a colour (0x00BBGGRR).
struct FieldState {
    int stringId;
    NxColorRef colour;
};

// The order of the tests is the priority: pending hides suspended, which hides running. So 0x23
// shows pending, 0x03 suspended, 0x01 running and 0x00 stopped. With blue in the high byte,
// 0xFFFF00 is cyan and 0x0000FF is red.
FieldState RunState(uint32_t status) {
    if (status & 0x20)
        return {2502, 0xFFFF00}; // pending
    if (status & 0x02)
        return {902, 0xFF00FF}; // suspended
    if (status & 0x01)
        return {901, 0x00FF00}; // running
    return {900, 0x0000FF};     // stopped
}

// The automatic flag counts only while bit 0x04 is set; with the bit clear, the field shows step
// off whatever the flag says.
FieldState StepMode(uint32_t status, int autoStep) {
    if (!(status & 0x04))
        return {2505, 0x00FFFF}; // step off
    if (autoStep)
        return {2503, 0xFF00FF}; // step auto
    return {2504, 0xFFFF00};     // step on
}

// Depends on bit 0x08 alone, so run state and step mode do not affect this field.
FieldState BreakpointState(uint32_t status) {
    if (status & 0x08)
        return {2506, 0xFFFF00};
    return {2507, 0x00FFFF};
}

constexpr NxColorRef kTimeColour = 0xFFFFFF;

void Show(NxDialogBarEditControl& field, const FieldState& state) {
    field.SetStatusText(NxCodePage::ToQString(NxStrings::Get(state.stringId)), ToQColor(state.colour));
}

} // namespace

CLumDialogBar::CLumDialogBar(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::CLumDialogBar>()) {
    m_ui->setupUi(this);
    setAutoFillBackground(true);
    // Hides the four fields and, as m_bDeveloper is still 0, the developer line too.
    ShowStatusFields(0);
    FillZoomList();
    m_ui->shortcutsLink->SetText(QStringLiteral("Shortcuts"));
    m_ui->shortcutsLink->SetMargin(1);
    m_ui->shortcutsLink->SetBitmap(kShortcutsBitmap, 16, 16, NxRGB(0x80, 0x00, 0x80));
    m_ui->shortcutsLink->SetImageIndex(2);
    m_ui->shortcutsLink->SizeToContent();
    connect(m_ui->shortcutsLink, &QAbstractButton::clicked, this, &CLumDialogBar::OnShortcuts);
    // Qt emits activated for the user's choices only, so filling the list or calling ShowZoom does
    // not send a zoom request back to the view.
    connect(m_ui->zoomBox, &QComboBox::activated, this, &CLumDialogBar::OnZoomChosen);
    connect(m_ui->zoomBox, &NxComboBoxEnter::EnterPressed, this, &CLumDialogBar::OnZoomEntered);
}

CLumDialogBar::~CLumDialogBar() = default;

// The percentage is stored as the item's user data, where OnZoomChosen reads it by index, so the
// display text never has to be parsed.
void CLumDialogBar::FillZoomList() {
    for (const ZoomChoice& choice : kZoomChoices)
        m_ui->zoomBox->addItem(QString::fromLatin1(choice.text), choice.percent);
}

NxFlowchartViewWidget* CLumDialogBar::View() const {
    return m_pHost ? m_pHost->GetView() : nullptr;
}

// ---- Status fields ----

void CLumDialogBar::ShowStatusFields(int show) {
    // Only exactly 1 shows the fields; another nonzero value hides them.
    const bool visible = show == 1;
    m_ui->runStateField->setVisible(visible);
    m_ui->stepModeField->setVisible(visible);
    m_ui->breakpointField->setVisible(visible);
    m_ui->timeField->setVisible(visible);
    m_ui->developerLine->setVisible(m_bDeveloper != 0);
}

// Without a chart, automatic stepping counts as off. For status 0x05 and no chart, the fields show
// running, step on and the text for a clear breakpoint bit.
void CLumDialogBar::SetChartStatus(const NxLumenString& text, uint32_t status,
                                   const NxFlowchartDocument* chart) {
    Show(*m_ui->runStateField, RunState(status));
    Show(*m_ui->stepModeField, StepMode(status, chart ? chart->GetAutoStep() : 0));
    Show(*m_ui->breakpointField, BreakpointState(status));
    // The line is filled only once revealed, so after the reveal its text waits for the next
    // status. Status 5 prints as 0x00000005. The cast gives both branches of the conditional the
    // type std::string.
    if (m_bDeveloper)
        SetDeveloperText(NxFormat("?BITSTAT: 0x%08X  BLOCK?: ", status) +
                         (text.empty() ? std::string("N/A") : static_cast<const std::string&>(text)));
}

void CLumDialogBar::SetElapsedTime(float seconds) {
    // For 1.5 seconds the number part is "1.500 ", and the unit from the string table follows it.
    const std::string text = NxFormat("%5.3f ", static_cast<double>(seconds)) + NxStrings::Get(2627);
    m_ui->timeField->SetStatusText(NxCodePage::ToQString(text), ToQColor(kTimeColour));
}

void CLumDialogBar::ClearElapsedTime() {
    m_ui->timeField->SetStatusText(QString(), ToQColor(kTimeColour));
}

void CLumDialogBar::SetDeveloperText(const NxLumenString& text) {
    const QString shown = NxCodePage::ToQString(text);
    if (m_ui->developerLine->text() != shown)
        m_ui->developerLine->setText(shown);
}

// ---- Zoom ----

void CLumDialogBar::ShowZoom(int percent) {
    // The width of three matches the blanks in the list texts: 50 gives " 50%" and 5 gives "  5%".
    m_ui->zoomBox->setEditText(NxCodePage::ToQString(NxFormat("%3d%%", percent)));
}

void CLumDialogBar::OnZoomChosen(int index) {
    NxFlowchartViewWidget* view = View();
    if (!view || index < 0)
        return;
    // The zoom already in force is not set again (the box also reports a typed text that
    // matches a choice as chosen).
    const int percent = m_ui->zoomBox->itemData(index).toInt();
    if (percent != view->GetZoom())
        view->SetZoom(percent);
    // Gives the keyboard back to the view, so that its shortcut keys work again instead of typing
    // into the box.
    view->setFocus();
}

void CLumDialogBar::OnZoomEntered() {
    NxFlowchartViewWidget* view = View();
    if (!view)
        return;
    // "%d" skips leading blanks and stops at the first non-digit, so "150%" reads 150.
    int32_t percent = 0;
    // Text that does not start with a number, such as "abc" or an empty box, leaves the zoom alone
    // and puts the current value back in the box.
    if (NxScan(NxAscii::FromQString(m_ui->zoomBox->currentText()), "%d", &percent) == 1)
        view->SetZoom(percent);
    else
        ShowZoom(view->GetZoom());
    view->setFocus();
}

// ---- Layout ----

void CLumDialogBar::RepositionRightControls() {
    if (!m_pHost)
        return;
    // The form's layout keeps the zoom box and the link at the right edge; the host's resize is
    // laid out now rather than before the next paint.
    layout()->activate();
    update();
}

// Adds each control's width and its gap. Fields of 70, 60, 80 and 90 with a zoom box of 100 give 2
// + 72 + 62 + 82 + 94 + 102 = 414. Hidden fields count as well, so there is room when debugging
// shows them.
QSize CLumDialogBar::MinimumTrackingSize() const {
    const int width = 2 + (m_ui->runStateField->width() + 2) + (m_ui->stepModeField->width() + 2) +
                      (m_ui->breakpointField->width() + 2) + (m_ui->timeField->width() + 4) +
                      (m_ui->zoomBox->width() + 2);
    return {width, m_ui->zoomBox->height() + 8};
}

// ---- Shortcuts and the developer line ----

void CLumDialogBar::OnShortcuts() {
    ShowBalloonMessage(m_ui->shortcutsLink, kShortcutsText, kShortcutsTitle, NxBalloonIcon::information);
}

void CLumDialogBar::mouseReleaseEvent(QMouseEvent* event) {
    const Qt::KeyboardModifiers keys = Qt::ControlModifier | Qt::ShiftModifier;
    // Compares with the whole mask because a plain nonzero test would accept Ctrl or Shift alone.
    // Further modifiers such as Alt are masked out and do not matter.
    if ((event->modifiers() & keys) == keys)
        RevealDeveloperLine();
    QWidget::mouseReleaseEvent(event);
}

// Nothing here sets the flag back, so the line stays revealed for the life of the bar and later
// ShowStatusFields calls keep it visible.
void CLumDialogBar::RevealDeveloperLine() {
    m_bDeveloper = 1;
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(10);
    font.setStyleHint(QFont::TypeWriter);
    m_ui->developerLine->setFont(font);
    m_ui->developerLine->setEnabled(true);
    m_ui->developerLine->show();
}
