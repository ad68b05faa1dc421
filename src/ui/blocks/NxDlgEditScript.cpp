/*
 * Edits the code of one script block, as a tab inside another window, as a separate editor window
 * or as a modal dialog, and also shows it read-only in Debug mode. The constructors build the
 * widgets, OnInitDialog loads the code, and a timer then keeps the title, the caret position and
 * the toolbar in step with the editor. Text reaches the block only through OnOK, which outside
 * modal use also stores it in the database and marks the flowchart as changed. The block's
 * reference counts are taken out while it is edited; FinishClosing puts them back once, whichever
 * way the editor ends.
 */
#include "ui/blocks/NxDlgEditScript.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/CSubroutineDoc.h"
#include "charts/NxScriptBlock.h"
#include "compiler/script/ScriptCompileContext.h"
#include "compiler/script/ScriptParser.h"
#include "core/CursorService.h"
#include "core/MessageService.h"
#include "core/NxShellLaunch.h"
#include "database/NxDataDude.h"
#include "database/NxNameConflictCheck.h"
#include "definitions/NxDefinitionLists.h"
#include "definitions/NxSubroutineCommandHelp.h"
#include "instructions/NxSubroutineInfo.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "platform/text/NxNoCase.h"
#include "strategy/CStrategyDoc.h"
#include "strategy/NxDebugDudeSeam.h"
#include "ui/blocks/NxBlockEditorAnnouncer.h"
#include "ui/blocks/NxDlgSelectInstruction.h"
#include "ui/blocks/NxDlgSelectVariable.h"
#include "ui/blocks/NxEditorCtrl.h"
#include "ui/blocks/NxScriptEditorList.h"
#include "ui/blocks/NxScriptInsertText.h"
#include "ui/controls/NxMessageBeep.h"
#include "ui/controls/NxWindowShortcuts.h"
#include "ui/frame/NxBlockEditorHost.h"
#include "ui_NxDlgEditScript.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// Milliseconds between two runs of OnTimer.
constexpr int kTimerPeriod = 250;
constexpr int kUiConnection = 0;
constexpr const char* kCodePageMessage =
    "The script holds characters that cannot be stored in a script block. Change or remove them, then "
    "save again.";

// The text the compiler reports is the script's: each message with the line it names.
class OutputErrorList : public NxScriptErrorList {
public:
    // The list is held by reference, so it must outlive this object; OnTestCompile keeps both for
    // the length of one compile.
    explicit OutputErrorList(QListWidget& list) : m_list(list) {}
    void AddLine(const std::string& text, int line) override {
        auto* item = new QListWidgetItem(NxCodePage::ToQString(text), &m_list);
        // The line travels with the item under Qt::UserRole, where OnTestCompile and
        // OnDblClkOutput read it back. Lines count from 1, and a value below 1 means that the
        // message names no line.
        item->setData(Qt::UserRole, line);
    }

private:
    QListWidget& m_list;
};

// A toolbar picture of our own: the command's short sign on a small tile.
QIcon ToolIcon(const char* sign, QColor tint) {
    // At a pixel ratio of 2 the 32 by 30 pixels become 16 by 15 logical units, which is the
    // toolbar's icon size. The ratio is set before the painter starts, so the drawing below works
    // in logical units.
    QPixmap pixmap(32, 30);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(tint.darker(150));
    painter.setBrush(tint.lighter(170));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 14), 2.5, 2.5);
    QFont font = painter.font();
    // Signs of two characters, such as "Ct", need the smaller font to fit on the tile.
    font.setPixelSize(std::strlen(sign) > 1 ? 7 : 10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(tint.darker(200));
    painter.drawText(QRectF(0, 0, 16, 15), Qt::AlignCenter, QString::fromLatin1(sign));
    return QIcon(pixmap);
}

// The document the choosers offer the items and commands of: the subroutine's for a
// subroutine's block, else the strategy's.
NxDocument* ChooserDocument(int ownerKind, int ownerId) {
    NxLumenApp* app = NxGetApp();
    if (!app)
        return nullptr;
    if (ownerKind == NxInstructionBlock::ownerSubroutine)
        return app->FindSubroutineDoc(ownerId);
    return app->GetStrategyDoc();
}

// The tabbed chart window that shows the widget as a tab; null when none does.
NxBlockEditorHost* TabbedFrameOf(QWidget* widget) {
    // The search starts at the parent, so the widget itself is not considered, and the nearest
    // matching ancestor wins.
    for (QWidget* parent = widget ? widget->parentWidget() : nullptr; parent; parent = parent->parentWidget())
        if (auto* frame = dynamic_cast<NxBlockEditorHost*>(parent))
            return frame;
    return nullptr;
}

struct ToolbarEntry {
    int command;
    const char* text; // the string resource: button text, line feed, tooltip
    const char* sign;
    QColor tint;
    const char* label; // the text label shown in a wide window
};

} // namespace

// Takes ownership of the block, which must not be null because SetUp reads it at once. Members are
// initialised in the order of their declaration, so m_pOwnedBlock has to be declared ahead of
// m_pBlock.
NxDlgEditScript::NxDlgEditScript(QWidget* parent, std::unique_ptr<NxScriptBlock> block, int documentMode,
                                 int startLine, Use use)
    : NxLumenDialog(use == useEmbedded ? kEmbeddedTemplateId : kTemplateId, parent),
      m_pOwnedBlock(std::move(block)), m_pBlock(m_pOwnedBlock.get()), m_nDocMode(documentMode), m_nUse(use),
      m_nStartLine(startLine) {
    SetUp();
}

// Modal use borrows the caller's block. The caller must keep it alive while the dialog is open, as
// the title and the saving work on it directly.
NxDlgEditScript::NxDlgEditScript(QWidget* parent, NxScriptBlock& block, int documentMode, int startLine)
    : NxLumenDialog(kTemplateId, parent), m_pBlock(&block), m_nDocMode(documentMode), m_nUse(useModal),
      m_nStartLine(startLine) {
    SetUp();
}

// Catches an editor that is destroyed without OnOK, reject or Close. The timer is a child widget's
// sibling in the Qt object tree and still exists here, because the base class deletes children
// later.
NxDlgEditScript::~NxDlgEditScript() {
    FinishClosing();
    if (m_bAnnounced)
        NxBlockEditorAnnouncer::Get().AnnounceClosing(*this);
}

// The flag pairs the two announcements: the destructor announces the closing only for an editor
// whose opening was announced.
void NxDlgEditScript::AnnounceOpening() {
    m_bAnnounced = true;
    NxBlockEditorAnnouncer::Get().AnnounceOpening(*this);
}

NxEditorCtrl& NxDlgEditScript::Editor() const {
    return *m_ui->editor;
}

// Common part of both constructors. The widgets must exist before the connections and the toolbar
// are made, and the ids are copied from the block because later lookups of the stored block and
// its document use them.
void NxDlgEditScript::SetUp() {
    m_ui = std::make_unique<Ui::NxDlgEditScript>();
    m_ui->setupUi(this);
    m_nOwnerKind = m_pBlock->GetOwnerKind();
    m_nOwnerId = m_pBlock->GetOwnerId();
    m_nBlockId = m_pBlock->GetId();
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    if (m_nUse == useEmbedded) {
        // Makes the dialog an ordinary child widget, so that it can sit in a tab instead of
        // opening as a window of its own.
        setWindowFlags(Qt::Widget);
        m_ui->saveButton->setText(QStringLiteral("OK"));
    }
    WireStandardButtons();
    if (m_nUse != useEmbedded)
        RememberPlace(kPlaceName);
    connect(m_ui->commandHelpButton, &QPushButton::clicked, this, &NxDlgEditScript::OnCommandHelpButton);
    connect(m_ui->outputList, &QListWidget::itemDoubleClicked, this, &NxDlgEditScript::OnDblClkOutput);
    connect(m_ui->editor, &NxEditorCtrl::KeyForwarded, this, &NxDlgEditScript::OnEditorKey);
    connect(m_ui->editor, &NxEditorCtrl::BreakpointLineClicked, this,
            &NxDlgEditScript::ToggleScriptBreakpoint);
    connect(m_ui->editor, &NxEditorCtrl::InspectRequested, this, &NxDlgEditScript::OnInspect);
    CreateToolbar();
    // Only separate editor windows enter the list of open script editors; FinishClosing removes
    // the editor from it.
    if (m_nUse == useEdit)
        NxScriptEditorList::Add(this);
}

// ---- Opening ----

void NxDlgEditScript::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    // Takes the block's references out of the counts for the time of editing. The flag records
    // that they are owed, so that OnOK or FinishClosing puts them back exactly once. Modal use
    // leaves the counts alone.
    if (!IsDebugMode() && m_nUse != useModal) {
        m_pBlock->UpdateRefCounts(0, nullptr);
        m_bReferencesOut = true;
    }
    if (!IsDebugMode()) {
        // The toolbar buttons for these four commands are created without a key, so these
        // shortcuts are what makes the keys in their tooltips work.
        const std::pair<QKeySequence, void (NxDlgEditScript::*)()> keys[] = {
            {QKeySequence(Qt::ALT | Qt::Key_V), &NxDlgEditScript::OnInsertVariable},
            {QKeySequence(Qt::ALT | Qt::Key_A), &NxDlgEditScript::OnInsertAction},
            {QKeySequence(Qt::ALT | Qt::Key_C), &NxDlgEditScript::OnInsertCondition},
            {QKeySequence(Qt::Key_F7), &NxDlgEditScript::OnTestCompile}};
        for (const auto& [key, handler] : keys) {
            auto* shortcut = new QShortcut(key, this);
            // Limits the key to this editor and its children, so that several editors in one
            // window do not compete for it.
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            connect(shortcut, &QShortcut::activated, this, handler);
        }
    }
    QFont courier(QStringLiteral("Courier"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSize(10);
    m_ui->outputList->setFont(courier);
    Editor().SetScriptText(m_pBlock->GetCode());
    // Loading the text counts as an edit. Without these two calls the editor would start as
    // modified, and Undo could go back to an empty script.
    Editor().setModified(false);
    Editor().SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    if (IsDebugMode()) {
        Editor().setReadOnly(true);
        // Markers belong to lines of the text, so they can be set only after the script has been
        // loaded.
        RestoreBreakpointMarkers();
    }
    Editor().SetBlock(*m_pBlock);
    GoToLine(m_nStartLine);
    // A start position counts from 0, unlike m_nStartLine, which counts from 1. It is applied
    // second, so it wins when both are given.
    if (m_nStartPositionLine >= 0)
        SelectFoundText(m_nStartPositionLine, m_nStartPositionColumn);
    setWindowTitle(BuildTitle());
    ApplyLayout();
    Editor().setFocus();
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &NxDlgEditScript::OnTimer);
    m_pTimer->start(kTimerPeriod);
    // Runs once at once, so that the line and column and the button states are right before the
    // first period has passed.
    OnTimer();
}

// Debug mode gets an empty toolbar rather than none, so ApplyLayout and ToolbarAction can use the
// pointer without a check.
void NxDlgEditScript::CreateToolbar() {
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName(QStringLiteral("scriptToolBar"));
    m_pToolBar->setProperty("controlId", kToolBarId);
    m_pToolBar->setIconSize(QSize(16, 15));
    m_pToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_ui->dialogLayout->insertWidget(0, m_pToolBar);
    if (IsDebugMode())
        return;
    NxEditorCtrl* editor = m_ui->editor;
    const QColor script(70, 120, 200), edit(90, 90, 90), mark(60, 150, 90);
    // Builds one button from an entry. The text is split at the line feed: "Cut\nCut (Ctrl-X)"
    // gives the name "Cut" and the tooltip "Cut (Ctrl-X)". The command id and the label are kept
    // as properties, for ToolbarAction and UpdateToolbarLabels to find.
    const auto add = [&](const ToolbarEntry& entry, std::function<void()> handler, QKeySequence key = {}) {
        const QString resource = QString::fromLatin1(entry.text);
        QAction* action =
            m_pToolBar->addAction(ToolIcon(entry.sign, entry.tint), resource.section('\n', 0, 0));
        action->setToolTip(resource.section('\n', 1));
        action->setProperty("commandId", entry.command);
        action->setProperty("label", QString::fromLatin1(entry.label));
        if (!key.isEmpty()) {
            action->setShortcut(key);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // The action is added to the dialog too, so that its shortcut works while the focus is
            // in the editor and not just on the toolbar.
            addAction(action);
        }
        connect(action, &QAction::triggered, this, std::move(handler));
    };
    add({kInsertAction, "Insert Action Command\nInsert Action Command (Alt-A)", "A", script, "Actions"},
        [this] { OnInsertAction(); });
    add({kInsertCondition, "Insert Condition Command\nInsert Condition Command (Alt-C)", "C", script,
         "Conditions"},
        [this] { OnInsertCondition(); });
    add({kInsertVariable, "Insert Variable\nInsert Variable (Alt-V)", "V", script, "Variables"},
        [this] { OnInsertVariable(); });
    m_pToolBar->addSeparator();
    add({kTestCompile, "Test Compile\nTest Compile (F7)", "F7", QColor(200, 130, 40), "Test Compile"},
        [this] { OnTestCompile(); });
    m_pToolBar->addSeparator();
    add({kCut, "Cut\nCut (Ctrl-X)", "Ct", edit, ""}, [editor] { editor->cut(); });
    add({kCopy, "Copy\nCopy (Ctrl-C)", "Cp", edit, ""}, [this] { OnCopy(); });
    add({kPaste, "Paste\nPaste (Ctrl-V)", "Ps", edit, ""}, [editor] { editor->paste(); });
    m_pToolBar->addSeparator();
    add({kUndo, "Undo\nUndo (Ctrl+Z)", "Un", edit, ""}, [editor] { editor->undo(); });
    add({kRedo, "Redo\nRedo (Ctrl+Y)", "Re", edit, ""}, [editor] { editor->redo(); });
    m_pToolBar->addSeparator();
    add(
        {kFind, "Find\nFind (Ctrl+F)", "F", edit, ""},
        [this, editor] {
            bool ok = false;
            const QString what =
                QInputDialog::getText(this, QStringLiteral("Find"), QStringLiteral("Find what:"),
                                      QLineEdit::Normal, editor->GetWordAtCaret(), &ok);
            // Plain text search from the caret, ignoring case and matching parts of words; the
            // last argument lets it wrap around at the end. Only a search without a match beeps.
            if (ok && !what.isEmpty() && !editor->findFirst(what, false, false, false, true))
                NxMessageBeep(MB_ICONEXCLAMATION);
        },
        QKeySequence(Qt::CTRL | Qt::Key_F));
    add(
        {kReplace, "Replace\nReplace (Ctrl+H)", "R", edit, ""},
        [this, editor] {
            bool ok = false;
            const QString what =
                QInputDialog::getText(this, QStringLiteral("Replace"), QStringLiteral("Find what:"),
                                      QLineEdit::Normal, editor->GetWordAtCaret(), &ok);
            if (!ok || what.isEmpty())
                return;
            // An empty replacement is accepted and deletes the matches; only Cancel stops here,
            // which is why ok is tested and not the text.
            const QString with = QInputDialog::getText(
                this, QStringLiteral("Replace"), QStringLiteral("Replace with:"), QLineEdit::Normal, {}, &ok);
            if (!ok)
                return;
            // Groups the replacements into one undo step.
            editor->beginUndoAction();
            for (bool found = editor->findFirst(what, false, false, false, false, true, 0, 0); found;
                 found = editor->findNext())
                editor->replace(with);
            editor->endUndoAction();
        },
        QKeySequence(Qt::CTRL | Qt::Key_H));
    m_pToolBar->addSeparator();
    // The bookmark keys are the editor's own.
    add({kToggleBookmark, "Toggle Bookmark\nToggle Bookmark (Ctrl-F2)", "B", mark, ""},
        [editor] { editor->ToggleBookmark(); });
    add({kClearBookmarks, "Clear All Bookmarks\nClear All Bookmarks (Ctrl+Shift+F2)", "B0", mark, ""},
        [editor] { editor->ClearBookmarks(); });
    add({kNextBookmark, "Next Bookmark\nNext Bookmark (F2)", "B>", mark, ""},
        [editor] { editor->NextBookmark(); });
    add({kPreviousBookmark, "Previous Bookmark\nPrevious Bookmark (Shift+F2)", "B<", mark, ""},
        [editor] { editor->PreviousBookmark(); });
    m_pToolBar->addSeparator();
    add({kToggleWhitespace, "Toggle Whitespace\nToggle Whitespace", "ws", edit, ""},
        [editor] { editor->ToggleWhitespace(); });
    add({kIncreaseIndent, "Increase Indent\nIncrease Indent", ">>", edit, ""},
        [editor] { editor->IndentSelection(true); });
    add({kDecreaseIndent, "Decrease Indent\nDecrease Indent", "<<", edit, ""},
        [editor] { editor->IndentSelection(false); });
}

// Finds a button by its command id. In Debug mode the toolbar is empty and the result is null, so
// callers must check it.
QAction* NxDlgEditScript::ToolbarAction(int command) const {
    for (QAction* action : m_pToolBar->actions())
        if (action->property("commandId").toInt() == command)
            return action;
    return nullptr;
}

void NxDlgEditScript::ApplyLayout() {
    // Debug mode has no toolbar, no Save and no output; the debugger's tab keeps only the
    // editor, Command Help and the line and column.
    const bool edit = !IsDebugMode();
    const bool embedded = m_nUse == useEmbedded;
    m_pToolBar->setVisible(edit);
    m_ui->etchedLine->setVisible(edit);
    m_ui->saveButton->setVisible(edit);
    m_ui->outputLabel->setVisible(edit);
    m_ui->outputList->setVisible(edit);
    m_ui->outputGap->changeSize(0, edit ? 5 : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (!edit)
        m_ui->cancelButton->setText(QStringLiteral("Close"));
    // A tab has no Cancel or Close button of its own; Escape in the editor still reaches reject.
    m_ui->cancelButton->setVisible(!embedded);
    m_ui->helpButton->setVisible(!embedded);
    m_ui->codeLabel->setVisible(!embedded);
    UpdateToolbarLabels();
}

void NxDlgEditScript::resizeEvent(QResizeEvent* event) {
    NxLumenDialog::resizeEvent(event);
    UpdateToolbarLabels();
}

// Switches between bare icons and icons with labels when the width crosses kLabelsWidth. A resize
// may arrive before the toolbar exists, hence the null check.
void NxDlgEditScript::UpdateToolbarLabels() {
    if (!m_pToolBar || IsDebugMode())
        return;
    const int wanted = width() > kLabelsWidth ? 1 : 0;
    // The last state is remembered, so resizing on the same side of the limit does not touch the
    // buttons.
    if (wanted == m_nToolbarLabels)
        return;
    m_nToolbarLabels = wanted;
    for (QAction* action : m_pToolBar->actions()) {
        const QString label = action->property("label").toString();
        auto* button = qobject_cast<QToolButton*>(m_pToolBar->widgetForAction(action));
        if (label.isEmpty() || !button)
            continue;
        // A button shows the action's icon text beside its picture, so the short label, such as
        // "Actions", replaces the longer name while the window is wide. Commands with an empty
        // label were skipped above and stay icons.
        action->setIconText(wanted ? label : action->text());
        button->setToolButtonStyle(wanted ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    }
}

// Marks the lines of this block that have a breakpoint in the strategy's slots.
void NxDlgEditScript::RestoreBreakpointMarkers() {
    NxLumenApp* app = NxGetApp();
    CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    if (!strategy)
        return;
    const int key = BreakpointOwnerKey();
    for (int slot = 0; slot < kBreakpointSlots; ++slot) {
        const NxBreakpointRecord record = strategy->GetBreakpoint(slot);
        if (record.kind == 2 && record.flowchartId == key && record.blockId == m_nBlockId)
            Editor().ToggleMarker(record.extra - 1, NxEditorCtrl::kBreakpointMarker);
    }
}

// Gives the flowchart id under which breakpoints are recorded. A chart of the strategy uses its
// own id. A subroutine uses the id of the strategy's entry for it, found by the document's path;
// -1 means that the strategy or the subroutine is not open, or that the strategy does not include
// it.
int NxDlgEditScript::BreakpointOwnerKey() const {
    if (m_nOwnerKind != NxInstructionBlock::ownerSubroutine)
        return m_nOwnerId;
    NxLumenApp* app = NxGetApp();
    CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    CSubroutineDoc* subroutine = app ? app->FindSubroutineDoc(m_nOwnerId) : nullptr;
    NxSubroutineInfo entry;
    if (!strategy || !subroutine || !strategy->FindIncludedSubroutine(subroutine->GetPathName(), &entry))
        return -1;
    return entry.GetId();
}

// ---- Lines, title, timer ----

void NxDlgEditScript::GoToLine(int line) {
    if (line < 1)
        return;
    Editor().GoToLine(line - 1);
}

void NxDlgEditScript::ShowExecutionLine(int line) {
    Editor().SetExecutionLine(line - 1);
}

// Text that cannot be converted to the code page counts as modified. This way OnOK reaches its
// conversion check and tells the user, instead of closing as if nothing had changed.
bool NxDlgEditScript::IsModified() const {
    std::string text;
    return !Editor().GetScriptText(text) || text != m_pBlock->GetCode();
}

// Takes a line and column counted from 0 and selects the word around them. Scintilla works with
// positions in the whole text, so the pair is converted first. Away from a word, start and end
// coincide and the selection is empty.
void NxDlgEditScript::SelectFoundText(int line, int column) {
    Editor().setCursorPosition(line, column);
    int from = 0, to = 0;
    const long position = Editor().positionFromLineIndex(line, column);
    from = static_cast<int>(Editor().SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION,
                                                   static_cast<unsigned long>(position), 1L));
    to = static_cast<int>(Editor().SendScintilla(QsciScintillaBase::SCI_WORDENDPOSITION,
                                                 static_cast<unsigned long>(position), 1L));
    Editor().SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(from),
                           static_cast<long>(to));
    activateWindow();
}

// Looked up on each call rather than stored, since the flowchart may be closed while the editor is
// open. The result can be null.
NxFlowchartDocument* NxDlgEditScript::OwnerDocument() const {
    return NxFlowchartDocument::FindOpen(m_nOwnerKind, m_nOwnerId);
}

QString NxDlgEditScript::BuildTitle() const {
    std::string title = "VelkScript - ";
    if (const NxFlowchartDocument* document = OwnerDocument())
        title += document->GetTitle();
    NxLumenString text(title);
    // The star in the document's title marks the chart's own changes. It is removed along with
    // trailing blanks, so that a star at the end of this title refers to the script alone.
    text.ReplaceChar('*', ' ');
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    text += " - ";
    text += m_pBlock->GetName().JoinLines();
    // A block name that already contains its "Block " text is not numbered again. For a chart
    // "Main *" and block 7 named "Entry", the title ends in "Main - Entry - Block 7".
    if (text.find("Block ") == std::string::npos)
        text += NxFormat(" - Block %d", m_nBlockId);
    if (IsModified())
        text += " *";
    return NxCodePage::ToQString(text);
}

void NxDlgEditScript::OnTimer() {
    int line = 0, index = 0;
    Editor().getCursorPosition(&line, &index);
    const std::string lineColumn = NxFormat("Ln %d, Col %d", line + 1, index + 1);
    // The field is written only when the text differs, which spares a repaint on each tick while
    // the caret rests.
    if (lineColumn != m_strLineCol) {
        m_ui->lineColumnEdit->setText(NxCodePage::ToQString(lineColumn));
        m_strLineCol = lineColumn;
    }
    // In Debug mode the text is read-only and the toolbar is empty, so the title and the button
    // states need no refresh.
    if (IsDebugMode())
        return;
    const QString title = BuildTitle();
    if (title != windowTitle())
        setWindowTitle(title);
    UpdateToolbarStates();
}

void NxDlgEditScript::UpdateToolbarStates() {
    NxEditorCtrl& editor = Editor();
    const bool selected = editor.hasSelectedText();
    const bool writable = !editor.isReadOnly();
    const auto enable = [this](int command, bool on) {
        if (QAction* action = ToolbarAction(command))
            action->setEnabled(on);
    };
    enable(kCut, writable && selected);
    enable(kCopy, selected);
    // Scintilla is asked whether pasting is possible at present, so the button follows the
    // clipboard too.
    enable(kPaste, writable && editor.SendScintilla(QsciScintillaBase::SCI_CANPASTE) != 0);
    enable(kUndo, writable && editor.isUndoAvailable());
    enable(kRedo, writable && editor.isRedoAvailable());
    const bool bookmarks = editor.HasBookmarks();
    enable(kClearBookmarks, bookmarks);
    enable(kNextBookmark, bookmarks);
    enable(kPreviousBookmark, bookmarks);
    // Indenting takes a selection over more than one line.
    bool indent = writable && selected;
    if (selected) {
        int first = 0, firstIndex = 0, last = 0, lastIndex = 0;
        editor.getSelection(&first, &firstIndex, &last, &lastIndex);
        indent = indent && first != last;
    }
    enable(kIncreaseIndent, indent);
    enable(kDecreaseIndent, indent);
}

// ---- Keys ----

void NxDlgEditScript::OnEditorKey(int key) {
    if (key == Qt::Key_F9) {
        // F9 sets breakpoints in Debug mode only.
        if (!IsDebugMode())
            return;
        int line = 0, index = 0;
        Editor().getCursorPosition(&line, &index);
        ToggleScriptBreakpoint(line + 1);
        return;
    }
    if (key == Qt::Key_Escape)
        reject();
}

// While debugging in a separate window, a key is first offered to the owner window's shortcuts;
// what they do not take is handled as in other dialogs.
void NxDlgEditScript::keyPressEvent(QKeyEvent* event) {
    if (IsDebugMode() && RunOwnerShortcut(*event)) {
        event->accept();
        return;
    }
    NxLumenDialog::keyPressEvent(event);
}

bool NxDlgEditScript::RunOwnerShortcut(const QKeyEvent& event) {
    // The debugger's tab lives in the owner window, whose shortcuts reach it anyway.
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    // Without an owner window, or when the dialog is not a window itself, nothing is triggered and
    // the key takes the normal path.
    if (!isWindow() || !owner || owner == this)
        return false;
    return NxTriggerWindowShortcut(*owner, event);
}

void NxDlgEditScript::OnCopy() {
    // Copy with Shift held adds the script as an HTML block.
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier)
        Editor().CopyAsHtml();
    else
        Editor().copy();
}

// ---- Insert ----

void NxDlgEditScript::InsertChosenText(const std::string& text) {
    Editor().setFocus();
    if (text.empty() || Editor().isReadOnly())
        return;
    int line = 0, index = 0;
    Editor().getCursorPosition(&line, &index);
    Editor().insertAt(NxCodePage::ToQString(text), line, index);
}

void NxDlgEditScript::OnInsertVariable() {
    if (IsDebugMode())
        return;
    NxDlgSelectVariable dialog(this, ChooserDocument(m_nOwnerKind, m_nOwnerId));
    const bool ok = dialog.exec() == QDialog::Accepted;
    InsertChosenText(ok ? dialog.m_strSelectedName : std::string());
}

// Shared by both insert commands. The action flag selects the chooser's starting list and which of
// its two results is read. On Cancel, or without a definition, the text stays empty and
// InsertChosenText only restores the focus.
void NxDlgEditScript::InsertCommand(bool action) {
    if (IsDebugMode())
        return;
    NxDlgSelectInstruction dialog(this, NxDlgSelectInstruction::modeScript, action ? 1 : 0,
                                  ChooserDocument(m_nOwnerKind, m_nOwnerId), nullptr);
    std::string text;
    if (dialog.exec() == QDialog::Accepted) {
        const NxInstructionDefinition* definition =
            action ? static_cast<const NxInstructionDefinition*>(dialog.m_pActionDefinition)
                   : static_cast<const NxInstructionDefinition*>(dialog.m_pConditionDefinition);
        if (definition)
            text = BuildScriptInsertText(*definition, !action, dialog.m_bIncludeParameterHelps != 0);
    }
    InsertChosenText(text);
}

void NxDlgEditScript::OnInsertAction() {
    InsertCommand(true);
}

void NxDlgEditScript::OnInsertCondition() {
    InsertCommand(false);
}

// ---- Test Compile ----

void NxDlgEditScript::OutputLine(const QString& text, int line) {
    auto* item = new QListWidgetItem(text, m_ui->outputList);
    item->setData(Qt::UserRole, line);
}

// Compiles the text as it stands in the editor, without saving it to the block. Messages go to the
// output list, each with the line it names or 0.
void NxDlgEditScript::OnTestCompile() {
    if (IsDebugMode())
        return;
    const NxWaitCursor wait;
    QListWidget& output = *m_ui->outputList;
    output.clear();
    std::string text;
    // The compiler works on the converted text, so a script that cannot be converted ends here
    // with the same message as saving gives.
    if (!Editor().GetScriptText(text)) {
        OutputLine(QString::fromLatin1(kCodePageMessage), 0);
        return;
    }
    PumpMessages();
    NxNameConflictCheck conflicts;
    // Name conflicts are reported instead of compiling. Their lines carry 0, so a double click on
    // them does nothing.
    if (!conflicts.Check(0, -1)) {
        const QString report = NxCodePage::ToQString(conflicts.GetReport());
        for (const QString& piece : report.split('\n'))
            if (!piece.isEmpty())
                OutputLine(piece, 0);
    } else {
        PumpMessages();
        OutputLine(QStringLiteral("Compiling..."), 0);
        OutputErrorList errors(output);
        // The controller code goes nowhere: without an output file the compile drops it.
        if (!BeginScriptCompile(m_pBlock, text, &errors, nullptr, m_nOwnerKind, m_nOwnerId, nullptr)) {
            OutputLine(QStringLiteral("Another compile is running; try again when it has ended."), 0);
        } else {
            yyparse();
            OutputLine(NxCodePage::ToQString(NxFormat("%d error(s), %d warning(s)", GetScriptErrorCount(),
                                                      GetScriptWarningCount())),
                       0);
            EndScriptCompile();
        }
    }
    // Makes the last line current, which after a compile is the one with the totals, and so
    // scrolls it into view.
    output.setCurrentRow(output.count() - 1);
    // The editor keeps the focus, its caret at the start of the first line a message names: a
    // fix typed at once goes into the script (a double click on a message still selects its line).
    for (int row = 0; row < output.count(); ++row) {
        const int line = output.item(row)->data(Qt::UserRole).toInt();
        if (line < 1)
            continue;
        Editor().setCursorPosition(line - 1, 0);
        Editor().ensureLineVisible(line - 1);
        break;
    }
    Editor().setFocus();
}

// The message's line was stored with the item; headings, totals and conflict reports hold 0 and
// are ignored.
void NxDlgEditScript::OnDblClkOutput() {
    QListWidgetItem* item = m_ui->outputList->currentItem();
    const int line = item ? item->data(Qt::UserRole).toInt() : 0;
    if (line < 1)
        return;
    GoToLine(line);
    Editor().setFocus();
}

// ---- Command help and Inspect ----

int NxDlgEditScript::OnCommandHelpButton() {
    const std::optional<std::string> word = NxCodePage::FromQString(Editor().GetWordAtCaret());
    NxLumenApp* app = NxGetApp();
    if (word && !word->empty() && app) {
        NxDefinitionLists& lists = app->GetDefinitionLists();
        for (size_t i = 0; i < lists.m_Actions.GetCount(); ++i) {
            const NxInstructionDefinition& action = *lists.m_Actions.GetAt(i);
            if (NxCompareNoCase(action.GetScriptName(), *word) != 0)
                continue;
            // An action with a negative id stands for a subroutine. It has no help page to open,
            // so an entry is built from its definition, with one parameter for each operand.
            if (action.GetId() < 0) {
                NxSubroutineHelpEntry entry;
                entry.name = action.GetName();
                entry.scriptName = action.GetScriptName();
                entry.operandCount = action.GetOperandCount();
                entry.parameterCount = action.GetOperandCount();
                for (size_t k = 0; k < action.GetOperands().GetCount(); ++k)
                    entry.parameters.push_back({action.GetOperands().GetAt(k)->GetPrompt(),
                                                action.GetOperands().GetAt(k)->GetTypeMask()});
                return FormatSubroutineCommandHelp(entry);
            }
            if (action.GetHelpId() != 0)
                return ShowCommandHelp(static_cast<uint32_t>(action.GetHelpId()), 1);
            // A matching action without a help id ends this loop but not the search: a condition
            // of the same name may still supply help.
            break;
        }
        for (size_t i = 0; i < lists.m_Conditions.GetCount(); ++i) {
            const NxInstructionDefinition& condition = *lists.m_Conditions.GetAt(i);
            if (NxCompareNoCase(condition.GetScriptName(), *word) != 0)
                continue;
            if (condition.GetHelpId() != 0)
                return ShowCommandHelp(static_cast<uint32_t>(condition.GetHelpId()), 1);
            break;
        }
    }
    return ShowCommandHelp(0, 0);
}

void NxDlgEditScript::OnInspect() {
    NxLumenApp* app = NxGetApp();
    const std::optional<std::string> word = NxCodePage::FromQString(Editor().GetWordAtCaret());
    if (!app || !word || word->empty())
        return;
    const bool subroutine = m_nOwnerKind == NxInstructionBlock::ownerSubroutine;
    const int kind = subroutine ? NxScopeSubroutine : NxScopeStrategy;
    const int scopeId = subroutine ? m_nOwnerId : -1;
    NxDataDude& db = app->GetDataDude();
    // The name is checked first, so a word that is no item of this scope, such as a keyword, ends
    // quietly here.
    if (!db.FindNameInScope(*word, kind, scopeId))
        return;
    std::unique_ptr<NxLumenItem> item;
    // The item is a local object that is released when this method returns, after Inspect has come
    // back.
    if (db.FindItemByNameAnyKind(item, *word, kind, scopeId) && item)
        item->Inspect();
}

// ---- Breakpoints ----

void NxDlgEditScript::ToggleScriptBreakpoint(int line) {
    NxLumenApp* app = NxGetApp();
    CStrategyDoc* strategy = app ? app->GetStrategyDoc() : nullptr;
    NxDebugDudeSeam* engine = strategy ? strategy->GetDebugDude() : nullptr;
    if (!IsDebugMode() || !engine || line < 1)
        return;
    const NxBreakpointRecord record{2, BreakpointOwnerKey(), m_nBlockId, line};
    const bool chart = m_nOwnerKind != NxInstructionBlock::ownerSubroutine;
    int slot = strategy->FindBreakpoint(record);
    if (slot < 0) {
        // The slot is reserved first because the engine is given its number. If the engine
        // refuses, the slot is freed again, so no record remains without a breakpoint behind it.
        slot = strategy->AddBreakpoint(record);
        if (slot < 0)
            return; // all slots in use
        if (!engine->SetBlockBreakpoint(m_nOwnerKind, m_nOwnerId, m_nBlockId, line, slot, kUiConnection)) {
            NxMessageBeep(MB_ICONEXCLAMATION);
            strategy->FreeBreakpoint(slot);
            return;
        }
        m_pBlock->SetBreakpointFlags(NxInstructionBlock::kInstructionBreakpoint);
        if (chart)
            engine->SetChartBreakpointsEnabled(m_nOwnerId, 1, kUiConnection);
    } else {
        // When clearing, the engine goes first: the slot is freed for reuse only after the engine
        // has let go of it.
        if (!engine->ClearBreakpointSlot(slot, kUiConnection))
            return;
        strategy->FreeBreakpoint(slot);
        m_pBlock->ClearBreakpointFlags(NxInstructionBlock::kInstructionBreakpoint);
        // The slot has been freed by now, so the test sees just the remaining breakpoints. The
        // chart's breakpoints are switched off with the last one.
        if (chart && !strategy->HasBreakpointsIn(m_nOwnerId))
            engine->SetChartBreakpointsEnabled(m_nOwnerId, 0, kUiConnection);
    }
    Editor().setCursorPosition(line - 1, 0);
    Editor().ToggleMarker(line - 1, NxEditorCtrl::kBreakpointMarker);
    // The block's breakpoint mark goes into the database and the document's working copy.
    NxDataDude::GraphicCopy stored;
    // The lookup gives a copy, so changing the flag alone would have no lasting effect;
    // StoreGraphicIn writes it back.
    if (app->GetDataDude().FindGraphicById(stored, m_nBlockId, m_nOwnerKind, m_nOwnerId) && stored) {
        auto* block = dynamic_cast<NxInstructionBlock*>(stored.get());
        if (block) {
            if (m_pBlock->HasInstructionBreakpoint())
                block->SetBreakpointFlags(NxInstructionBlock::kInstructionBreakpoint);
            else
                block->ClearBreakpointFlags(NxInstructionBlock::kInstructionBreakpoint);
            NxFlowchartDocument::StoreGraphicIn(*block, m_nOwnerKind, m_nOwnerId);
        }
    }
}

// ---- Closing ----

void NxDlgEditScript::OnOK() {
    if (!IsModified() || IsDebugMode()) {
        reject();
        return;
    }
    std::string text;
    if (!Editor().GetScriptText(text)) {
        NxMessageBox(kCodePageMessage, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_pBlock->SetCode(text);
    m_pBlock->FixNewLines();
    // Modal use ends with the caller's block changed; the counts, the database and the document
    // are left alone here.
    if (m_nUse == useModal) {
        NxLumenDialog::OnOK();
        return;
    }
    // The counts go back after SetCode, so they reflect the new code. Clearing the flag keeps
    // FinishClosing from adding them a second time.
    if (m_bReferencesOut) {
        m_pBlock->UpdateRefCounts(1, nullptr);
        m_bReferencesOut = false;
    }
    NxLumenApp* app = NxGetApp();
    NxFlowchartDocument* document = OwnerDocument();
    NxDataDude::GraphicCopy stored;
    if (app && app->GetDataDude().FindGraphicById(stored, m_nBlockId, m_nOwnerKind, m_nOwnerId) && stored) {
        // The block may have been selected or deselected on the chart since the editor opened.
        // Taking over the present state first keeps the copy below from bringing back the old one.
        m_pBlock->Select(stored->IsSelected(), nullptr);
        stored->AssignFrom(*m_pBlock);
        NxFlowchartDocument::StoreGraphicIn(*stored, m_nOwnerKind, m_nOwnerId);
    }
    if (document) {
        document->SetModifiedFlag(1);
        document->SetNeedsCompile(1);
    }
    FinishClosing();
    NxLumenDialog::OnOK();
}

// Asks about unsaved changes first. Yes goes through OnOK, No discards them, and another answer
// keeps the editor open.
void NxDlgEditScript::reject() {
    if (!IsDebugMode() && IsModified()) {
        const int answer = NxMessageBox(kUnsavedQuestion, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
        if (answer == IDYES) {
            OnOK();
            return;
        }
        if (answer != IDNO)
            return;
    }
    if (m_nUse == useEmbedded && IsDebugMode()) {
        // Closing the debugger's tab steps out of the block.
        if (NxFlowchartDocument* document = OwnerDocument())
            document->OnDebugStepOut();
    }
    FinishClosing();
    if (m_nUse == useEmbedded) {
        if (NxFlowchartDocument* document = OwnerDocument())
            if (document->GetBlockEditor() == this)
                document->SetBlockEditor(nullptr);
        Close();
        return;
    }
    NxLumenDialog::reject();
}

// Closes without asking about changes, so callers that want the question go through reject.
void NxDlgEditScript::Close() {
    FinishClosing();
    if (m_nUse == useEmbedded) {
        if (NxBlockEditorHost* frame = TabbedFrameOf(this))
            frame->RemoveTab(this);
        hide();
        // Deletion waits for the event loop, because the call may come from a signal or key
        // handler of this very editor that still has to return.
        deleteLater();
        return;
    }
    if (isVisible())
        done(QDialog::Rejected);
    else
        deleteLater();
}

// Cleanup shared by the ways of closing. Several of them run in one closing, such as reject, Close
// and then the destructor, so the flag lets the first call do the work and makes later ones
// harmless.
void NxDlgEditScript::FinishClosing() {
    if (m_bFinished)
        return;
    m_bFinished = true;
    if (m_pTimer)
        m_pTimer->stop();
    NxScriptEditorList::Remove(this);
    // Still set when the editor closes without saving; the references of the unchanged code are
    // then put back.
    if (m_bReferencesOut) {
        m_pBlock->UpdateRefCounts(1, nullptr);
        m_bReferencesOut = false;
    }
}

void NxDlgEditScript::OnDestroy() {
    FinishClosing();
}
