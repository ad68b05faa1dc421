#pragma once
// One print job of a view as the print loop hands it from step to step: whether the print
// dialog is skipped, whether the pages go to the preview, the page range and the page being
// printed, and what the printing device reports (its printable size in device pixels and its
// resolution in pixels per inch).

#include "platform/gdi/NxGdiTypes.h"

struct NxPrintInfo {
    // Print straight to the current printer without the print dialog.
    int m_bDirect = 0;
    int m_bPreview = 0;
    int m_nMinPage = 1;
    int m_nMaxPage = 1;
    // The page being printed, from 1.
    int m_nCurPage = 1;
    // The printable width and height (HORZRES, VERTRES).
    NxSize m_sizeDevice;
    // Pixels per inch across and down (LOGPIXELSX, LOGPIXELSY).
    NxSize m_sizeDpi{96, 96};

    void SetMaxPage(int page) { m_nMaxPage = page; }
    int GetMaxPage() const { return m_nMaxPage; }
};
