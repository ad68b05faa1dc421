/*
 * Runs the chart dialogs modally and turns their outcome into 1 for OK and 0 for any other ending.
 * For colour, font, names and sort, the caller's arguments are written here only after OK. Text
 * editors need a view that is a widget and printing needs a flowchart view; a view of another type
 * yields null or no action. One printer is made on first use and shared by later print jobs.
 */
#include "ui/flowchart/QtChartUiHooks.h"

#include "platform/docview/NxView.h"
#include "ui/controls/NxDialogOwner.h"
#include "ui/flowchart/NxDlgChooseFont.h"
#include "ui/flowchart/NxDlgContinueBlockExit.h"
#include "ui/flowchart/NxDlgNameBlock.h"
#include "ui/flowchart/NxDlgNameFlowchart.h"
#include "ui/flowchart/NxDlgPrintingSort.h"
#include "ui/flowchart/NxFlowchartView.h"
#include "ui/flowchart/QtTextWin.h"

#include <QColorDialog>
#include <QPrinter>

namespace {

// A view that is null or not a widget falls back to the general dialog owner.
QWidget* ParentOf(NxView* view) {
    auto* widget = dynamic_cast<QWidget*>(view);
    return widget ? widget : NxDialogOwner();
}

} // namespace

int QtChartUiHooks::ChooseColor(uint32_t& color, std::array<uint32_t, 16>& customColors) {
    const auto toQt = [](uint32_t c) { return QColor(NxRedOf(c), NxGreenOf(c), NxBlueOf(c)); };
    // Qt keeps the custom colours in one table for the whole application, so all 16 are loaded
    // before the dialog is built.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, toQt(customColors[static_cast<size_t>(i)]));
    QColorDialog dialog(toQt(color), NxDialogOwner());
    dialog.setOption(QColorDialog::ShowAlphaChannel, false);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // The custom colours the user left in the dialog are read back; they are kept only on OK.
    std::array<uint32_t, 16> kept{};
    for (int i = 0; i < 16; ++i) {
        const QColor c = QColorDialog::customColor(i);
        kept[static_cast<size_t>(i)] = NxRGB(c.red(), c.green(), c.blue());
    }
    // After Cancel the caller's colours stay as they were; edits left in Qt's table are
    // overwritten by the next call's loading loop.
    if (!chosen)
        return 0;
    const QColor c = dialog.selectedColor();
    color = NxRGB(c.red(), c.green(), c.blue());
    customColors = kept;
    return 1;
}

int QtChartUiHooks::ChooseFont(NxLogFont& font, uint32_t& color) {
    NxDlgChooseFont dialog(font, color, NxDialogOwner());
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    font = dialog.GetFont();
    color = dialog.GetColor();
    return 1;
}

int QtChartUiHooks::EditBlockName(NxView* view, NxLumenString& name, int justification) {
    // The dialog gets the address of this copy, so Cancel leaves the caller's name unchanged.
    NxLumenString edited = name;
    NxDlgNameBlock dialog(&edited, justification, ParentOf(view));
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    name = edited;
    return 1;
}

int QtChartUiHooks::ChooseContinueTarget(NxView* view, int& targetId, int ownerKind, int ownerId) {
    // Here the dialog gets the address of the caller's targetId itself, so writing it is the
    // dialog's part.
    NxDlgContinueBlockExit dialog(ParentOf(view), &targetId, ownerKind, ownerId);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

std::unique_ptr<NxTextWin> QtChartUiHooks::CreateTextEditor(NxView* view, const NxRect& rect, uint32_t background,
                                                            int controlId) {
    auto* widget = dynamic_cast<QWidget*>(view);
    if (!widget)
        return nullptr;
    // The view owns the window; the chart text holds it through the handle.
    return std::make_unique<QtTextWinHandle>(new QtTextWin(widget, rect, background, controlId));
}

int QtChartUiHooks::EditFlowchartName(int kind, NxLumenString& name, NxLumenString& description) {
    NxDlgNameFlowchart dialog(kind, NxDialogOwner());
    dialog.m_strName = name;
    dialog.m_strDescription = description;
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    name = dialog.m_strName;
    description = dialog.m_strDescription;
    return 1;
}

// Defined where QPrinter is a complete type, which destroying the unique_ptr to it requires.
QtChartUiHooks::QtChartUiHooks() = default;
QtChartUiHooks::~QtChartUiHooks() = default;

QPrinter& QtChartUiHooks::GetCurrentPrinter() {
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_pPrinter;
}

void QtChartUiHooks::PrintFlowchart(NxView* view, int preview) {
    auto* flowchart = dynamic_cast<NxFlowchartView*>(view);
    if (!flowchart)
        return;
    // A preview returns here, before this method fetches the printer or calls the job starter.
    if (preview) {
        flowchart->PrintPreviewFlowchart();
        return;
    }
    QPrinter& printer = GetCurrentPrinter();
    if (m_jobStarter)
        m_jobStarter(printer);
    flowchart->PrintFlowchart(printer);
}

int QtChartUiHooks::ChooseInstructionsSort(int& byName) {
    NxDlgPrintingSort dialog(NxDialogOwner());
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    byName = dialog.m_nSortByName;
    return 1;
}
