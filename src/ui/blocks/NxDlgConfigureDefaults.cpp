/*
 * Edits one record of appearance defaults and, at OK, passes it on to the other owners that are
 * ticked. Colours, fonts and justifications are changed straight in the record through the
 * pointers of SwatchTable, as soon as a chooser or menu is confirmed. Check boxes and sizes go
 * through member fields instead: CopyFieldsFromRecord loads them, DoDataExchange moves them to and
 * from the controls, and OnOK writes them back. Mouse clicks on swatches and labels reach the
 * choosers through the event filter.
 */
#include "ui/blocks/NxDlgConfigureDefaults.h"

#include "application/NxDefaultsOwners.h"
#include "application/NxLumenApp.h"
#include "core/NxGrid.h"
#include "platform/strings/NxStrings.h"
#include "platform/text/NxCodePage.h"
#include "ui/blocks/NxPropertySwatch.h"
#include "ui/controls/NxDataValidation.h"
#include "ui/controls/NxFindControl.h"
#include "ui_NxDlgConfigureDefaults.h"

#include <QActionGroup>
#include <QMenu>
#include <QMouseEvent>

namespace {

// Captions by the record's kind.
constexpr int kCaptions[] = {1000, 1001, 1002, 1003};

// A size rounded down to the 16-unit grid.
int32_t OnGrid(int64_t value) {
    // For example, 100 becomes 96, while 96 stays 96.
    return NxGrid::AlignTo16(static_cast<int>(value));
}

} // namespace

// The record is held by reference and must outlive the dialog. The fields are copied from it here,
// before the base class's OnInitDialog runs, so that the controls can be filled from them.
NxDlgConfigureDefaults::NxDlgConfigureDefaults(QWidget* parent, NxLumenDefaults& record)
    : NxLumenDialog(kTemplateId, parent), m_Record(record),
      m_ui(std::make_unique<Ui::NxDlgConfigureDefaults>()) {
    m_ui->setupUi(this);
    WireStandardButtons();
    connect(m_ui->resetAllButton, &QPushButton::clicked, this, &NxDlgConfigureDefaults::OnResetAll);
    CopyFieldsFromRecord();
    for (const SwatchFields& fields : SwatchTable())
        Swatch(fields.id)->installEventFilter(this);
    for (QWidget* label :
         {m_ui->actionConnectionLabel, m_ui->trueLabel, m_ui->falseLabel, m_ui->scriptConnectionLabel})
        label->installEventFilter(this);
}

NxDlgConfigureDefaults::~NxDlgConfigureDefaults() = default;

// Ties each swatch id to the record fields it shows. The entries point into m_Record, so a write
// through them changes the record at once, and the table can be rebuilt on each call at no risk of
// holding old values. A font entry's fill is the same field that its block's colour swatch edits,
// which is why one change can alter two swatches. A new swatch needs a row here to be drawn,
// clicked and edited.
std::vector<NxDlgConfigureDefaults::SwatchFields> NxDlgConfigureDefaults::SwatchTable() {
    NxLumenDefaults& r = m_Record;
    return {
        {kBackgroundId, &r.m_crefFlowchartBackground, nullptr, nullptr, nullptr},
        {kGridColorId, &r.m_crefGrid, nullptr, nullptr, nullptr},
        {kActionColorId, &r.m_crefActionBlock, nullptr, nullptr, nullptr},
        {kActionFontId, &r.m_crefActionBlockFont, &r.m_fontActionBlock, &r.m_crefActionBlock,
         &r.m_ActionBlockJustification},
        {kActionConnectionId, &r.m_crefActionConnection, nullptr, nullptr, nullptr},
        {kScriptColorId, &r.m_crefScriptBlock, nullptr, nullptr, nullptr},
        {kScriptFontId, &r.m_crefScriptBlockFont, &r.m_fontScriptBlock, &r.m_crefScriptBlock,
         &r.m_ScriptBlockJustification},
        {kScriptConnectionId, &r.m_crefScriptConnection, nullptr, nullptr, nullptr},
        {kConditionColorId, &r.m_crefConditionBlock, nullptr, nullptr, nullptr},
        {kConditionFontId, &r.m_crefConditionBlockFont, &r.m_fontConditionBlock, &r.m_crefConditionBlock,
         &r.m_ConditionBlockJustification},
        {kTrueId, &r.m_crefTrueConnection, nullptr, nullptr, nullptr},
        {kFalseId, &r.m_crefFalseConnection, nullptr, nullptr, nullptr},
        {kContinueColorId, &r.m_crefContinueBlock, nullptr, nullptr, nullptr},
        {kContinueFontId, &r.m_crefContinueBlockFont, &r.m_fontContinueBlock, &r.m_crefContinueBlock,
         &r.m_ContinueBlockJustification},
        // The text sample stands on the flowchart's background.
        {kTextFontId, &r.m_crefText, &r.m_fontText, &r.m_crefFlowchartBackground, &r.m_TextJustification},
    };
}

// Null when no control has the id or the control is not a swatch.
NxPropertySwatch* NxDlgConfigureDefaults::Swatch(int id) const {
    return dynamic_cast<NxPropertySwatch*>(FindControl(this, id));
}

// The four connection labels answer with the id of the swatch beside them, so that a click on
// either opens the same chooser. A swatch answers with its "controlId" property. Since 0 means no
// swatch, it cannot serve as a swatch id.
int NxDlgConfigureDefaults::SwatchIdOf(QObject* widget) const {
    if (widget == m_ui->actionConnectionLabel)
        return kActionConnectionId;
    if (widget == m_ui->trueLabel)
        return kTrueId;
    if (widget == m_ui->falseLabel)
        return kFalseId;
    if (widget == m_ui->scriptConnectionLabel)
        return kScriptConnectionId;
    auto* swatch = qobject_cast<QWidget*>(widget);
    return swatch && dynamic_cast<NxPropertySwatch*>(swatch) ? swatch->property("controlId").toInt() : 0;
}

// Takes over the check boxes and sizes alone; colours, fonts and justifications have no copy in
// the dialog.
void NxDlgConfigureDefaults::CopyFieldsFromRecord() {
    m_bDisplayGrid = m_Record.m_bDisplayGrid;
    m_bDisplayBlockNumbers = m_Record.m_bDisplayBlockNumbers;
    m_bSmoothScrolling = m_Record.m_bSmoothScrolling;
    m_nActionWidth = m_Record.m_szActionBlock.cx;
    m_nActionHeight = m_Record.m_szActionBlock.cy;
    m_nScriptWidth = m_Record.m_szScriptBlock.cx;
    m_nScriptHeight = m_Record.m_szScriptBlock.cy;
    m_nConditionWidth = static_cast<uint32_t>(m_Record.m_szConditionBlock.cx);
    m_nConditionHeight = static_cast<uint32_t>(m_Record.m_szConditionBlock.cy);
    m_nContinueWidth = static_cast<uint32_t>(m_Record.m_szContinueBlock.cx);
    m_nContinueHeight = static_cast<uint32_t>(m_Record.m_szContinueBlock.cy);
    m_nTextWidth = static_cast<uint32_t>(m_Record.m_szText.cx);
    m_nTextHeight = static_cast<uint32_t>(m_Record.m_szText.cy);
}

void NxDlgConfigureDefaults::OnInitDialog() {
    NxLumenDialog::OnInitDialog();
    const int kind = m_Record.m_DefaultsKind;
    // The kind indexes kCaptions, so a value outside 0 to 3 must not get that far; the window then
    // keeps the title it has.
    if (kind >= 0 && kind <= 3)
        setWindowTitle(NxCodePage::ToQString(NxStrings::Get(kCaptions[kind])));
    const NxLumenApp* app = NxGetApp();
    const bool strategyOpen = app && app->GetStrategyDoc();
    // A box is disabled when its target is the record being edited or cannot be reached. The
    // program's own record switches off the program-wide box and falls through to the test that
    // subroutines share: without an open strategy, the strategy and its charts cannot be targets.
    // A strategy's record switches off the strategy box.
    switch (kind) {
    case NxLumenDefaults::application:
        m_ui->programWideCheck->setEnabled(false);
        [[fallthrough]];
    case NxLumenDefaults::subroutine:
        if (!strategyOpen)
            for (QWidget* box : {m_ui->strategyCheck, m_ui->allChartsCheck, m_ui->allSubsCheck})
                box->setEnabled(false);
        break;
    case NxLumenDefaults::strategy:
        m_ui->strategyCheck->setEnabled(false);
        break;
    default:
        break;
    }
    m_ui->allSubsCheck->setEnabled(false);
    m_ui->allSubsCheck->hide();
    RefreshSwatches();
}

// Runs in both directions: UpdateData(false) fills the controls and UpdateData(true) reads them
// back. Each range check follows the transfer of its own field, because it tests the value just
// read. Block sizes run from 48 by 32 up to 2048 by 2048, and text may go down to 16 by 16. The
// lower and upper limits are multiples of 16, so rounding to the grid in OnOK cannot push a valid
// size out of its range.
void NxDlgConfigureDefaults::DoDataExchange(NxDataExchange& dx) {
    DDX_Check(dx, m_ui->gridCheck, m_bDisplayGrid);
    DDX_Check(dx, m_ui->blockIdsCheck, m_bDisplayBlockNumbers);
    DDX_Check(dx, m_ui->smoothScrollingCheck, m_bSmoothScrolling);
    DDX_TextInt(dx, m_ui->actionWidthEdit, m_nActionWidth);
    DDV_MinMaxInt(dx, m_ui->actionWidthEdit, m_nActionWidth, 48, 2048);
    DDX_TextInt(dx, m_ui->scriptWidthEdit, m_nScriptWidth);
    DDV_MinMaxInt(dx, m_ui->scriptWidthEdit, m_nScriptWidth, 48, 2048);
    DDX_Check(dx, m_ui->strategyCheck, m_bStrategy);
    DDX_TextInt(dx, m_ui->actionHeightEdit, m_nActionHeight);
    DDV_MinMaxInt(dx, m_ui->actionHeightEdit, m_nActionHeight, 32, 2048);
    DDX_TextInt(dx, m_ui->scriptHeightEdit, m_nScriptHeight);
    DDV_MinMaxInt(dx, m_ui->scriptHeightEdit, m_nScriptHeight, 32, 2048);
    DDX_TextUInt(dx, m_ui->conditionWidthEdit, m_nConditionWidth);
    DDV_MinMaxUInt(dx, m_ui->conditionWidthEdit, m_nConditionWidth, 48, 2048);
    DDX_TextUInt(dx, m_ui->conditionHeightEdit, m_nConditionHeight);
    DDV_MinMaxUInt(dx, m_ui->conditionHeightEdit, m_nConditionHeight, 32, 2048);
    DDX_TextUInt(dx, m_ui->continueWidthEdit, m_nContinueWidth);
    DDV_MinMaxUInt(dx, m_ui->continueWidthEdit, m_nContinueWidth, 48, 2048);
    DDX_TextUInt(dx, m_ui->continueHeightEdit, m_nContinueHeight);
    DDV_MinMaxUInt(dx, m_ui->continueHeightEdit, m_nContinueHeight, 32, 2048);
    DDX_TextUInt(dx, m_ui->textWidthEdit, m_nTextWidth);
    DDV_MinMaxUInt(dx, m_ui->textWidthEdit, m_nTextWidth, 16, 2048);
    DDX_TextUInt(dx, m_ui->textHeightEdit, m_nTextHeight);
    DDV_MinMaxUInt(dx, m_ui->textHeightEdit, m_nTextHeight, 16, 2048);
    DDX_Check(dx, m_ui->programWideCheck, m_bProgramWide);
    DDX_Check(dx, m_ui->allChartsCheck, m_bAllCharts);
    DDX_Check(dx, m_ui->allSubsCheck, m_bAllSubs);
}

void NxDlgConfigureDefaults::RefreshSwatches() {
    for (const SwatchFields& fields : SwatchTable()) {
        NxPropertySwatch* swatch = Swatch(fields.id);
        if (!swatch)
            continue;
        // The font pointer decides the form of the swatch. Where it is set, fill and justification
        // are set too, so they are used without a test of their own; a new font row in the table
        // must fill in both.
        if (fields.font)
            swatch->ShowFont(*fields.font, *fields.color, *fields.fill, *fields.justification);
        else
            swatch->ShowColor(*fields.color);
    }
}

void NxDlgConfigureDefaults::ChooseFor(int id) {
    // The choosers are reached through the application's hooks, so without an application nothing
    // opens.
    NxAppCore* app = NxGetAppCore();
    if (!app)
        return;
    for (const SwatchFields& fields : SwatchTable()) {
        if (fields.id != id)
            continue;
        ChartUiHooks& choosers = app->GetUiHooks().Charts();
        if (fields.font) {
            // Cancel keeps the font as it was.
            NxLogFont font = *fields.font;
            // The chooser works on local copies, and the record is written after it is confirmed.
            // Font and colour are therefore taken over together or not at all.
            uint32_t color = *fields.color;
            if (!choosers.ChooseFont(font, color))
                return;
            *fields.font = font;
            *fields.color = color;
        } else {
            uint32_t color = *fields.color;
            // The custom colours are also edited as a copy. Cancel leaves the application's set as
            // it was, and confirming stores and saves it even if the chosen colour is the same.
            NxAppCore::CustomColors custom = app->GetCustomColors();
            if (!choosers.ChooseColor(color, custom))
                return;
            *fields.color = color;
            app->GetCustomColors() = custom;
            app->SaveCustomColors();
        }
        // A block's fill colour shows on its font sample too.
        RefreshSwatches();
        return;
    }
}

// A swatch without a justification field, or an unknown id, leaves the pointer null and no menu
// opens.
void NxDlgConfigureDefaults::OpenJustifyMenu(int swatchId, const QPoint& globalPosition) {
    int32_t* justification = nullptr;
    for (const SwatchFields& fields : SwatchTable())
        if (fields.id == swatchId)
            justification = fields.justification;
    if (!justification)
        return;
    if (!m_pJustifyMenu)
        m_pJustifyMenu = new QMenu(this);
    // One menu object serves all font swatches, so the previous swatch's entries and their
    // connections are cleared before new ones are added.
    m_pJustifyMenu->clear();
    m_pJustifyMenu->setTitle(QStringLiteral("Justify"));
    auto* choices = new QActionGroup(m_pJustifyMenu);
    const std::pair<const char*, int> items[] = {
        {"&Left", kJustifyLeft}, {"&Center", kJustifyCenter}, {"&Right", kJustifyRight}};
    // The position in the table is itself the value stored in the record: 0 left, 1 centre, 2
    // right. The order of the items must therefore stay as it is. The command ids are attached as
    // data and are not what gets stored; choosing "Right" stores 2, not 34953.
    for (int position = 0; position < 3; ++position) {
        QAction* action = m_pJustifyMenu->addAction(QString::fromLatin1(items[position].first));
        action->setData(items[position].second);
        action->setCheckable(true);
        action->setChecked(position == *justification);
        choices->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, swatchId, position] { SetJustification(swatchId, position); });
    }
    m_pJustifyMenu->exec(globalPosition);
}

// Ids of colour swatches have no justification field and change nothing.
void NxDlgConfigureDefaults::SetJustification(int swatchId, int justification) {
    for (const SwatchFields& fields : SwatchTable()) {
        if (fields.id == swatchId && fields.justification) {
            *fields.justification = justification;
            RefreshSwatches();
        }
    }
}

// The left button acts on release and the right button on press. Both return true, so the widget
// does not see an event that was acted on; other events pass through.
bool NxDlgConfigureDefaults::eventFilter(QObject* watched, QEvent* event) {
    const int id = SwatchIdOf(watched);
    if (id && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        ChooseFor(id);
        return true;
    }
    if (id && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // Only a font swatch has a menu; a colour swatch does nothing.
        OpenJustifyMenu(id, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return NxLumenDialog::eventFilter(watched, event);
}

void NxDlgConfigureDefaults::OnResetAll() {
    // The defaults are built for the same kind, so the record stays the program's, a strategy's, a
    // chart's or a subroutine's. The assignment replaces the contents of the caller's record in
    // place, which keeps the table's pointers valid.
    m_Record = NxLumenDefaults(m_Record.m_DefaultsKind);
    // The fields must be reloaded before UpdateData(false), or the controls would show the sizes
    // from before the reset and OnOK would write those back.
    CopyFieldsFromRecord();
    UpdateData(false);
    RefreshSwatches();
}

void NxDlgConfigureDefaults::OnOK() {
    // When a value fails its check, the dialog stays open and the sizes in the record are left
    // untouched.
    if (!UpdateData(true))
        return;
    m_Record.m_bDisplayGrid = m_bDisplayGrid;
    m_Record.m_bDisplayBlockNumbers = m_bDisplayBlockNumbers;
    m_Record.m_bSmoothScrolling = m_bSmoothScrolling;
    m_Record.m_szActionBlock = {OnGrid(m_nActionWidth), OnGrid(m_nActionHeight)};
    m_Record.m_szScriptBlock = {OnGrid(m_nScriptWidth), OnGrid(m_nScriptHeight)};
    m_Record.m_szConditionBlock = {OnGrid(m_nConditionWidth), OnGrid(m_nConditionHeight)};
    m_Record.m_szContinueBlock = {OnGrid(m_nContinueWidth), OnGrid(m_nContinueHeight)};
    m_Record.m_szText = {OnGrid(m_nTextWidth), OnGrid(m_nTextHeight)};
    // The targets are applied after the sizes are in the record, so that the other owners receive
    // the rounded values along with the colours and fonts.
    NxDefaultsTargets targets;
    targets.programWide = m_bProgramWide;
    targets.strategy = m_bStrategy;
    targets.allCharts = m_bAllCharts;
    ApplyDefaultsToOwners(m_Record, targets);
    QDialog::accept();
}
