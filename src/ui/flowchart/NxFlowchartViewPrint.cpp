// The flowchart view's printing: the page layout of all graphics over one or more pages, scaled
// by the page set-up, a header on each page, and the print preview.

#include "ui/flowchart/NxFlowchartView.h"

#include "application/NxLumenApp.h"
#include "charts/NxFlowchartDocument.h"
#include "core/MessageService.h"
#include "database/NxDataDude.h"
#include "platform/gdi/NxLogicalMapping.h"
#include "platform/gdi/NxQtPainter.h"
#include "ui/flowchart/QtChartUiHooks.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

namespace {

// Logical units around the graphics on paper.
constexpr int kPrintMargin = 32;
// The left edge of the printed area, as a share of the printable width.
constexpr double kLeftMargin = 0.055;
// In percent. OnBeginPrinting clamps to it the first scale it works out, whatever the scale mode.
constexpr int kMaxAdjustScale = 800;
// In percent. ComputePrintSize clamps to it when the chart is fitted to pages, and its result then
// replaces the scale from OnBeginPrinting.
constexpr int kMaxFitScale = 600;

constexpr const char* kNoPrintableArea =
    "The printer reports no printable area for the flowchart: nothing was printed.";
constexpr const char* kPrinterNotStarted = "The printer could not be started: nothing was printed.";

// The 12-point header font for a device of that vertical resolution.
NxLogFont HeaderFont(const NxPrintInfo& info) {
    NxLogFont font;
    // A negative lfHeight asks for a character height rather than a cell height. At 600 dpi, 12
    // points give 12 * 600 / 72 = 100, so the height is -100.
    font.lfHeight = -static_cast<int32_t>(std::lround(12.0 * info.m_sizeDpi.cy / 72.0));
    font.lfWeight = 400;
    std::strncpy(font.lfFaceName, "Arial", NxLogFont::kFaceSize - 1);
    return font;
}

int Trunc(double value) {
    return NxTruncateToInt32(value);
}

// The printed size of the extent at the page set-up's percentage (single precision, as the
// layout has always measured it).
NxSize AdjustedSize(const NxRect& extent, const NxPrintInfo& info, int percent) {
    // At 100 percent, 100 logical units make one inch. An extent 1000 units wide at 600 dpi and 50
    // percent measures 1000 / 100 * 600 * 50 / 100 = 3000 device units.
    const auto measure = [percent](int units, int dpi) {
        return Trunc(static_cast<float>(units) / 100.0f * static_cast<float>(dpi) *
                     static_cast<float>(percent) / 100.0f);
    };
    return {measure(extent.Width(), info.m_sizeDpi.cx), measure(extent.Height(), info.m_sizeDpi.cy)};
}

} // namespace

// ---- The print commands ----

// The program's chart hooks keep the current printer; without them a job has a printer of its own.
void NxFlowchartView::PrintFlowchart() {
    NxLumenApp* app = NxGetApp();
    // When the hooks are of this type they run the whole job, so the return keeps the chart from
    // being printed a second time below.
    if (auto* hooks = app ? dynamic_cast<QtChartUiHooks*>(&app->GetUiHooks().Charts()) : nullptr) {
        hooks->PrintFlowchart(this, /*preview=*/0);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    PrintFlowchart(printer);
}

// Returns false both when the user cancels the dialog and when PrintPages can't start or lay out
// the job, so a caller can't tell the two apart.
bool NxFlowchartView::PrintFlowchart(QPrinter& printer) {
    NxPrintInfo info;
    if (!OnPreparePrinting(info, printer))
        return false;
    return PrintPages(printer, info);
}

void NxFlowchartView::PrintPreviewFlowchart() {
    QPrinter printer(QPrinter::HighResolution);
    PrintPreviewFlowchart(printer);
}

void NxFlowchartView::PrintPreviewFlowchart(QPrinter& printer) {
    NxPrintInfo info;
    // Must be set before OnPreparePrinting, which then loads the page set-up but asks no printer
    // dialog and returns true.
    info.m_bPreview = 1;
    OnPreparePrinting(info, printer);
    ShowDialogBar(0);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    // The preview asks for the pages again whenever its printer settings change.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [this, info](QPrinter* target) {
        // Each request works on a fresh copy, because PrintPages writes the device size, the page
        // count and the current page into the job. The captured info stays as it was prepared.
        NxPrintInfo job = info;
        PrintPages(*target, job);
    });
    // Blocks until the preview is closed. Only then may OnEndPrintPreview bring back the dialog
    // bar that was hidden above.
    dialog.exec();
    OnEndPrintPreview();
}

void NxFlowchartView::OnEndPrintPreview() {
    ShowDialogBar(1);
}

bool NxFlowchartView::OnPreparePrinting(NxPrintInfo& info, QPrinter& printer) {
    NxLumenApp* app = NxGetApp();
    if (app) {
        // While the strategy prints all its graphics, each job goes straight to the printer,
        // without a dialog for every chart.
        if (const CStrategyDoc* strategy = app->GetStrategyDoc();
            strategy && strategy->IsPrintingAllGraphics())
            info.m_bDirect = 1;
        // The layout reads this copy, not the application's set-up. It is taken before the early
        // return below, so that direct jobs and previews get the current settings too. Without an
        // application the view keeps the set-up it had.
        m_PrintSetup.CopyFrom(app->GetPageSetup());
    }
    if (info.m_bDirect || info.m_bPreview)
        return true;
    // A dialog function set on the view takes the place of the standard dialog, and its answer
    // decides whether the job goes on.
    if (m_printDialog)
        return m_printDialog(printer);
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
}

// ---- The print loop ----

bool NxFlowchartView::PrintPages(QPrinter& printer, NxPrintInfo& info) {
    // The size and resolution are read from the printer after the dialog, since the user may have
    // changed the paper or the printer there. The header font and the whole layout are measured
    // from them.
    info.m_sizeDevice = {printer.width(), printer.height()};
    info.m_sizeDpi = {printer.logicalDpiX(), printer.logicalDpiY()};
    if (info.m_sizeDevice.cx <= 0 || info.m_sizeDevice.cy <= 0) {
        NxMessageBox(kNoPrintableArea, MB_OK | MB_ICONSTOP);
        return false;
    }
    QPainter device;
    if (!device.begin(&printer)) {
        NxMessageBox(kPrinterNotStarted, MB_OK | MB_ICONSTOP);
        return false;
    }
    NxQtPainter painter(device, /*printing=*/true, info.m_bPreview != 0);
    // The layout comes after the painter has begun, because the header's height is measured with
    // the painter. If it fails, the job is aborted before the painter ends, so that no empty page
    // is sent.
    if (!OnBeginPrinting(painter, info)) {
        printer.abort();
        device.end();
        return false;
    }
    // OnBeginPrinting sets the highest page, so the range can't be read any earlier.
    int first = info.m_nMinPage;
    int last = info.GetMaxPage();
    // A range chosen in the print dialog.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // The chosen range is cut to the pages that exist: with 6 pages, a choice of 3 to 9 prints
        // 3 to 6. The pages keep their numbers in the full layout, so page 3 still shows its own
        // part of the chart.
        first = std::max(first, printer.fromPage());
        last = std::min(last, printer.toPage());
    }
    for (int page = first; page <= last; ++page) {
        // Beginning the painter has already opened the first sheet, so a new one is needed only
        // from the second page on.
        if (page > first)
            printer.newPage();
        // OnPrepareDC works out the page's column and row from this number, and OnPrint uses them,
        // so the three steps must keep this order.
        info.m_nCurPage = page;
        OnPrepareDC(painter, &info);
        OnPrint(painter, info);
    }
    device.end();
    return true;
}

// ---- Layout ----

bool NxFlowchartView::OnBeginPrinting(NxPainter& painter, NxPrintInfo& info) {
    m_timePrint = static_cast<int64_t>(std::time(nullptr));
    const int header = GetPrintHeaderHeight(painter, info);
    const NxSize device = info.m_sizeDevice;
    // The header's height is kept free at the bottom as well as at the top. On a device of 5000 by
    // 7000 with a header of 110, the area runs from 275 to 5000 across and from 110 to 6890 down.
    m_rectPrintArea = {Trunc(device.cx * kLeftMargin), header, device.cx, device.cy - header};
    // A header that takes half the page or more leaves no area. Stopping here also keeps the
    // divisions by the area's width and height in CountPrintPages from meeting a zero.
    if (m_rectPrintArea.Width() <= 0 || m_rectPrintArea.Height() <= 0) {
        NxMessageBox(kNoPrintableArea, MB_OK | MB_ICONSTOP);
        return false;
    }
    m_rectPrintExtent = GraphicsExtent(kPrintMargin);
    // CountPrintPages also stores the pages across and down in m_sizePrintPages, which the two
    // scales below read, so it must run first.
    info.SetMaxPage(CountPrintPages(info));

    // The percentage at which the extent fills all the pages across. With an area 2800 wide, 2
    // pages and an extent of 1000 units it is 2800 * 100 * 2 / 1000 = 560. The smaller of the two
    // directions wins, so that the chart fits both ways.
    const double across =
        Trunc(m_rectPrintArea.Width() * 100.0 * m_sizePrintPages.cx / m_rectPrintExtent.Width());
    const double down =
        Trunc(m_rectPrintArea.Height() * 100.0 * m_sizePrintPages.cy / m_rectPrintExtent.Height());
    // At least 1 percent: a scale of 0 would leave nothing to divide a page by.
    const double scale = std::clamp(std::min(across, down), 1.0, static_cast<double>(kMaxAdjustScale));
    m_fPrintScale = static_cast<float>(scale / 100.0);
    // In adjust mode this leaves the scale just set alone. In fit mode it works out another from
    // the chart's proportions.
    ComputePrintSize(info);
    return true;
}

int NxFlowchartView::CountPrintPages(const NxPrintInfo& info) {
    if (m_PrintSetup.m_nScaleMode == NxPageSetup::kAdjustTo) {
        // A started page counts as a whole one: a size of 3000 on an area 2800 wide takes 2 pages
        // across.
        const NxSize size = AdjustedSize(m_rectPrintExtent, info, m_PrintSetup.m_nPercent);
        m_sizePrintPages = {
            static_cast<int>(std::ceil(static_cast<double>(size.cx) / m_rectPrintArea.Width())),
            static_cast<int>(std::ceil(static_cast<double>(size.cy) / m_rectPrintArea.Height()))};
    } else {
        m_sizePrintPages = {m_PrintSetup.m_byPagesWide, m_PrintSetup.m_byPagesTall};
    }
    return m_sizePrintPages.cx * m_sizePrintPages.cy;
}

void NxFlowchartView::ComputePrintSize(const NxPrintInfo& info) {
    const NxRect& extent = m_rectPrintExtent;
    if (m_PrintSetup.m_nScaleMode == NxPageSetup::kAdjustTo) {
        const NxSize size = AdjustedSize(extent, info, m_PrintSetup.m_nPercent);
        m_sizePrintTotal = size;
        return;
    }
    // Fit: the chart keeps its proportions within the pages across and down.
    int width = m_PrintSetup.m_byPagesWide * m_rectPrintArea.Width();
    // Starts from the full width and falls back to the full height if the chart gets too tall. An
    // extent of 1000 by 2000 on one page of 4000 by 6000 would be 8000 high, so the height becomes
    // 6000 and the width 3000, a scale of 300 percent.
    int height = Trunc(static_cast<double>(extent.Height()) / extent.Width() * width);
    if (m_PrintSetup.m_byPagesTall * m_rectPrintArea.Height() < height) {
        height = m_PrintSetup.m_byPagesTall * m_rectPrintArea.Height();
        width = Trunc(static_cast<double>(extent.Width()) / extent.Height() * height);
    }
    m_sizePrintTotal = {width, height};
    const double scale =
        std::min(Trunc(width * 100.0 / extent.Width()), Trunc(height * 100.0 / extent.Height()));
    m_fPrintScale = static_cast<float>(std::clamp(scale, 1.0, static_cast<double>(kMaxFitScale)) / 100.0);
}

int NxFlowchartView::GetPrintHeaderHeight(NxPainter& painter, const NxPrintInfo& info) {
    if (!m_PrintSetup.m_bPrintHeader)
        return 0;
    const NxLogFont old = painter.SelectFont(HeaderFont(info));
    QString text;
    FormatPrintHeader(text, info);
    NxRect measured{0, 0, 0, 0};
    // DT_CALCRECT only measures: it sets the rectangle to the text's size and draws nothing.
    painter.DrawUnicodeText(text, measured, DT_CALCRECT);
    painter.SelectFont(old);
    // A tenth is added as space between the text and the line that PrintHeader draws at this
    // height: 100 becomes 110.
    return Trunc(measured.Height() * 1.1);
}

// Pages run across a row first.
void NxFlowchartView::OnPrepareDC(NxPainter&, const NxPrintInfo* info) {
    if (!info)
        return;
    // At least one column, so that the division below can't be by zero.
    const int columns = std::max(m_sizePrintPages.cx, 1);
    // Column and row both count from 1. With 3 columns, page 5 is column 2 of row 2.
    m_ptPrintPage = {(info->m_nCurPage - 1) % columns + 1, (info->m_nCurPage - 1) / columns + 1};
}

// ---- One page ----

void NxFlowchartView::OnPrint(NxQtPainter& painter, const NxPrintInfo& info) {
    // The header goes first, because PrintHeader resets the window origin and the clipping that
    // the lines below set for the chart.
    PrintHeader(painter, info, m_rectPrintArea.top);
    const NxRect& area = m_rectPrintArea;
    // The page's logical origin lands at the area's top left.
    painter.SetWindowOrg({-area.left, -area.top});
    // On paper the area runs to the page's bottom; the preview shows the area alone.
    painter.SelectClipRect(
        {area.left, area.top, area.right, info.m_bPreview ? area.bottom : info.m_sizeDevice.cy});
    const NxSize page{::DeviceToLogical(area.Width(), 0, m_fPrintScale),
                      ::DeviceToLogical(area.Height(), 0, m_fPrintScale)};
    // Each page starts one page size further into the extent. With the extent's left at -32 and
    // 500 units to a page, column 2 starts at 468.
    const NxPoint origin{m_rectPrintExtent.left + (m_ptPrintPage.x - 1) * page.cx,
                         m_rectPrintExtent.top + (m_ptPrintPage.y - 1) * page.cy};
    NxDataDude* database = NxGetAppDatabase() ? &NxGetAppDatabase()->GetDataDude() : nullptr;
    NxFlowchartDocument* document = GetFlowchartDocument();
    // Without a database or a document the page carries its header alone.
    if (database && document)
        database->DrawGraphics(painter, GetScopeKind(), document->GetId(), m_fPrintScale, origin.x, origin.y,
                               document->GetDefaults().m_bDisplayBlockNumbers);
    // The clipping and the origin are cleared so that they don't carry over to the next page.
    painter.SelectClipNone();
    painter.SetWindowOrg({0, 0});
}

void NxFlowchartView::PrintHeader(NxQtPainter& painter, const NxPrintInfo& info, int y) {
    if (!m_PrintSetup.m_bPrintHeader)
        return;
    painter.SetWindowOrg({0, 0});
    painter.SelectClipNone();
    const NxLogFont oldFont = painter.SelectFont(HeaderFont(info));
    const NxColorRef oldColor = painter.SetTextColor(0);
    QString text;
    FormatPrintHeader(text, info);
    // The text's place ends at y, the top of the print area, where the line below is drawn across
    // the area's width.
    NxRect place{m_rectPrintArea.left, 0, m_rectPrintArea.right, y};
    painter.DrawUnicodeText(text, place, DT_NOCLIP);
    const NxPen oldPen = painter.SelectPen(NxPen::Solid(1, 0));
    painter.MoveTo({m_rectPrintArea.left, y});
    painter.LineTo({m_rectPrintArea.right, y});
    painter.SelectPen(oldPen);
    painter.SetTextColor(oldColor);
    painter.SelectFont(oldFont);
}

void NxFlowchartView::FormatPrintHeader(QString&, const NxPrintInfo&) {}
