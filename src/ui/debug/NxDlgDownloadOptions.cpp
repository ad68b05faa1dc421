/*
 * Edits the files to download before and after the strategy runs. Each side pairs the engine's
 * list with a working copy; adding, removing and typing change only the copy, and OnOK moves both
 * copies back when something differs. A path enters through the file dialog or by typing it and
 * leaving the field, which the event filter notices. FillCombo rebuilds a side's combo box after
 * its list changes, and the combo keeps the list's order so that an index means the same in both.
 */
#include "ui/debug/NxDlgDownloadOptions.h"

#include "application/NxLumenApp.h"
#include "core/MessageService.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "platform/text/NxFormat.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxComboBox.h"
#include "ui/controls/NxDataExchange.h"
#include "ui/controls/NxFindControl.h"
#include "ui_NxDlgDownloadOptions.h"
#include "ui_NxDlgDownloadOptionsAfterOnly.h"

#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QTimer>

namespace {

// The text holds one %d, which OnEditLeft fills with kMaxFiles.
constexpr int kStringListFull = 61853;

} // namespace

// Called for the base class argument, before the dialog exists, so it must not touch any member.
// Without an application core the after-only form is chosen.
int NxDlgDownloadOptions::ChooseTemplate() {
    const NxAppCore* app = NxGetAppCore();
    return app && app->GetEnableDownloadBefore() ? kBeforeTemplateId : kAfterOnlyTemplateId;
}

NxDlgDownloadOptions::NxDlgDownloadOptions(FileList& beforeRun, FileList& afterRun, int* changed,
                                           QWidget* parent)
    : NxLumenDialog(ChooseTemplate(), parent), m_pChanged(changed), m_nTemplate(GetTemplateId()) {
    // Cleared at once, so a cancelled dialog leaves the caller with 0. The pointer may be null.
    if (m_pChanged)
        *m_pChanged = 0;
    // Nothing reaches the engine before OK.
    m_Before.engine = &beforeRun;
    m_Before.working = WorkingList::CopyOf(beforeRun);
    m_After.engine = &afterRun;
    m_After.working = WorkingList::CopyOf(afterRun);

    // One form per template; both hold the same controls under the same names.
    auto build = [this](auto&& form) {
        // The form object is a temporary, but the widgets it creates are children of the dialog
        // and outlive it; that is why their pointers can be kept in the two sides.
        form.setupUi(this);
        m_Before.combo = form.beforeCombo;
        m_Before.add = form.beforeAddButton;
        m_Before.remove = form.beforeRemoveButton;
        m_After.combo = form.afterCombo;
        m_After.add = form.afterAddButton;
        m_After.remove = form.afterRemoveButton;
    };
    if (m_nTemplate == kBeforeTemplateId)
        build(Ui::NxDlgDownloadOptions());
    else
        build(Ui::NxDlgDownloadOptionsAfterOnly());
    WireStandardButtons();
    for (Side* side : {&m_Before, &m_After}) {
        const bool before = side == &m_Before;
        connect(side->add, &QPushButton::clicked, this, [this, before] { OnAdd(before); });
        connect(side->remove, &QPushButton::clicked, this, [this, before] { OnRemove(before); });
        // activated reports only choices made by the user. Code that calls setCurrentIndex has to
        // set the Remove button itself, as OnAdd and OnRemove do.
        connect(side->combo, &QComboBox::activated, this, [this, side](int index) {
            m_nLastSelected = index;
            side->remove->setEnabled(index >= 0);
        });
    }
}

NxDlgDownloadOptions::~NxDlgDownloadOptions() = default;

void NxDlgDownloadOptions::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    // Only the width may change: at least what shows every button, the height as it starts.
    adjustSize();
    // Taken after adjustSize, then used as both minimum and maximum so that the height cannot
    // change.
    m_nFixedHeight = height();
    setMinimumSize(minimumSizeHint().width(), m_nFixedHeight);
    setMaximumHeight(m_nFixedHeight);
    if (m_nTemplate == kAfterOnlyTemplateId)
        RestoreWindowPosition(kPlaceName, false);
    const bool online = NxGetAppCore() && NxGetAppCore()->GetMode() == 2;
    for (Side* side : {&m_Before, &m_After}) {
        side->edit = new NxComboBox(this, 0, side->combo->property(kControlIdProperty).toInt());
        side->edit->SetInputKind(NxComboBox::kAnyText);
        side->edit->SetAllowBlank(1);
        // The combo box holds the focus for its edit field.
        side->combo->installEventFilter(this);
        // The edit object must exist by now, since FillCombo also clears its text.
        FillCombo(*side);
        side->remove->setEnabled(false);
        // In mode 2 typing and Add are turned off here, and OK further down.
        if (online) {
            side->edit->setReadOnly(true);
            side->edit->setEnabled(false);
            side->add->setEnabled(false);
        }
    }
    // This form has the controls of the before side too, but does not offer them. FillCombo
    // already keeps its Add button off; here the whole side is disabled.
    if (m_nTemplate == kAfterOnlyTemplateId)
        for (QWidget* control : {static_cast<QWidget*>(m_Before.combo), static_cast<QWidget*>(m_Before.add),
                                 static_cast<QWidget*>(m_Before.remove)})
            control->setEnabled(false);
    if (online)
        FindControl(this, kOkId)->setEnabled(false);
    // Until this is set, the event filter ignores focus changes, so building the dialog cannot set
    // off the question about a typed path.
    m_bInitialised = true;
}

// Leaves nothing selected and the text empty; callers select an entry afterwards if they want one.
void NxDlgDownloadOptions::FillCombo(Side& side) {
    side.combo->clear();
    for (NxFileName* file : side.working->Elements())
        side.combo->addItem(NxCodePage::ToQString(*file));
    side.combo->setCurrentIndex(-1);
    if (side.edit)
        side.edit->clear();
    const bool online = NxGetAppCore() && NxGetAppCore()->GetMode() == 2;
    const bool offered = &side == &m_After || m_nTemplate == kBeforeTemplateId;
    // Add goes off when the list reaches kMaxFiles and comes back once a file is removed. This is
    // what keeps OnAdd within the limit, as it makes no count check of its own.
    side.add->setEnabled(offered && !online && side.working->GetCount() < kMaxFiles);
}

bool NxDlgDownloadOptions::Holds(const WorkingList& list, const NxLumenString& path) {
    for (const NxFileName* file : list.Elements())
        if (*file == path)
            return true;
    return false;
}

void NxDlgDownloadOptions::MarkStrategyModified() {
    if (NxLumenApp* app = NxGetApp())
        if (CStrategyDoc* document = app->GetStrategyDoc())
            document->SetModifiedFlag(1);
}

// Adds without any check: the caller must already have ruled out a duplicate and a full list. The
// selection is made after FillCombo, which would clear it.
void NxDlgDownloadOptions::Append(Side& side, const NxFileName& path, bool selectAdded) {
    side.working->AddTail(std::make_unique<NxFileName>(path));
    FillCombo(side);
    if (selectAdded) {
        side.combo->setCurrentIndex(side.combo->count() - 1);
        m_nLastSelected = side.combo->currentIndex();
    }
}

void NxDlgDownloadOptions::OnAdd(bool before) {
    Side& side = SideOf(before);
    FileDialogRequest request;
    request.title = NxStrings::Get(before ? 237 : 238);
    request.filter = "All Files (*.*)|*.*||";
    request.options = FileDialogRequest::fileMustExist | FileDialogRequest::hideReadOnly;
    NxAppCore* app = NxGetAppCore();
    const std::vector<std::string> chosen =
        app ? app->GetFileDialogService().GetOpenFileNames(request) : std::vector<std::string>{};
    // An empty answer means that no file was chosen or there is no application core; nothing
    // changes then.
    if (chosen.empty())
        return;
    const NxFileName path(chosen.front());
    // A path the list already holds is dropped; the strategy counts as modified either way.
    if (!Holds(*side.working, path)) {
        Append(side, path, true);
        side.remove->setEnabled(true);
    }
    MarkStrategyModified();
}

void NxDlgDownloadOptions::OnRemove(bool before) {
    Side& side = SideOf(before);
    const int index = side.combo->currentIndex();
    // Guards the cast and the removal below: -1 means that no entry is selected.
    if (index < 0 || static_cast<size_t>(index) >= side.working->GetCount())
        return;
    side.working->TakeOwned(static_cast<size_t>(index)); // deleted here
    FillCombo(side);
    // The first remaining entry becomes current, or none when the list is now empty, and Remove
    // follows suit.
    side.combo->setCurrentIndex(side.combo->count() > 0 ? 0 : -1);
    side.remove->setEnabled(side.combo->currentIndex() >= 0);
}

// Only watches: the event always goes on to the base class, so the combo box still handles its
// loss of focus.
bool NxDlgDownloadOptions::eventFilter(QObject* watched, QEvent* event) {
    // The field's own focus leaving (not the window's, nor a popup's).
    if (event->type() == QEvent::FocusOut && m_bInitialised &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        for (Side* side : {&m_Before, &m_After})
            if (watched == side->combo)
                OnEditLeft(*side);
    return NxLumenDialog::eventFilter(watched, event);
}

// Decides what becomes of a typed path once the field loses the focus. It returns silently for
// Cancel, for an unreadable or empty text, for a path already listed and for an existing file; a
// full list gets a message, and only then is the user asked whether to add the missing file.
void NxDlgDownloadOptions::OnEditLeft(Side& side) {
    // Leaving for Cancel asks nothing.
    if (QWidget* next = QApplication::focusWidget(); next && ControlIdOf(next) == 2)
        return;
    // A path the code page cannot hold is refused, the balloon naming the character.
    NxFileName typed;
    if (!ReadControlText(side.edit, typed) || typed.empty() || Holds(*side.working, typed))
        return;
    // A typed path of a file that exists is not added.
    if (QFileInfo(typed.ToNativePath()).isFile())
        return;
    // A full list refuses a typed path as it refuses Add: the engine keeps no more files.
    if (side.working->GetCount() >= kMaxFiles) {
        NxMessageBox(NxFormat(NxStrings::Get(kStringListFull).c_str(), static_cast<int>(kMaxFiles)),
                     MB_OK | MB_ICONEXCLAMATION);
        side.combo->setCurrentIndex(side.combo->count() > 0 ? 0 : -1);
        return;
    }
    // Yes adds the path, No drops it and shows the first entry if there is one, and any other
    // answer sends the user back to the field.
    const int answer = NxMessageBox(2653, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) {
        Append(side, typed, true);
        side.combo->setCurrentIndex(0);
    } else if (answer == IDNO) {
        side.combo->setCurrentIndex(side.combo->count() > 0 ? 0 : -1);
    } else {
        // The focus is still on its way to another control while this runs, so it is taken back
        // only from the event loop. The timer is dropped if the combo box is destroyed first.
        QTimer::singleShot(0, side.combo, [combo = side.combo] { combo->setFocus(); });
    }
}

// Compares counts, then membership; order does not count. A, B against A, C differs because B is
// missing, while A, B against B, A does not.
bool NxDlgDownloadOptions::ListsDiffer(const FileList& engine, const WorkingList& working) {
    if (engine.GetCount() != working.GetCount())
        return true;
    for (size_t index = 0; index < engine.GetCount(); ++index)
        if (!Holds(working, *engine.GetAt(index)))
            return true;
    return false;
}

void NxDlgDownloadOptions::OnOK() {
    const bool changed =
        ListsDiffer(*m_Before.engine, *m_Before.working) || ListsDiffer(*m_After.engine, *m_After.working);
    if (changed) {
        // A change on one side rewrites both. Taking entry 0 each time keeps the order and passes
        // the file objects to the engine's list without copying, leaving the working lists empty.
        for (Side* side : {&m_Before, &m_After}) {
            side->engine->DeleteAll();
            while (side->working->GetCount() > 0)
                side->engine->AddTail(side->working->TakeOwned(0));
        }
        if (m_pChanged)
            *m_pChanged = 1;
    }
    // Comes last, so the engine's lists and the changed mark are already in place when the dialog
    // closes.
    NxLumenDialog::OnOK();
}

void NxDlgDownloadOptions::OnDestroy() {
    SaveWindowPosition(kPlaceName);
}
