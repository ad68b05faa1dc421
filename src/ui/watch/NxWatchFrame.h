#pragma once
// The frame of a watch window: a dock window of the main window (at the bottom unless the file
// says it floated) holding the watch view. Closing it asks the document first. While floating,
// its placement is its geometry; docked, the dock record says where.

#include "platform/docview/NxFrame.h"

#include <QDockWidget>

class NxWatchDoc;
class NxWatchFile;
class NxWatchView;
class QMainWindow;

class NxWatchFrame : public QDockWidget, public NxFrame {
public:
    // Dock bar ids of the dock record: top, left, right, bottom, floating.
    static constexpr int32_t kTopDockBar = 59419;
    static constexpr int32_t kLeftDockBar = 59420;
    static constexpr int32_t kRightDockBar = 59421;

    NxWatchFrame(QMainWindow& mainWindow, NxWatchDoc& document);
    ~NxWatchFrame() override;

    NxWatchView& View() const { return *m_pView; }
    // Where the frame is docked, into the file's dock fields and record.
    void GetDockPlace(NxWatchFile& file) const;
    // Whether the window sits on another dock bar than the file says, floating counting as a
    // bar of its own; a file that never placed the window counts as docked at the bottom.
    bool DockBarChanged(const NxWatchFile& file) const;
    // Docks the frame at the bottom with the stored height, or floats it when the file says so.
    void RestoreDockPlace(const NxWatchFile& file);

    // ---- NxFrame ----
    NxWindowPlacement GetWindowPlacement() const override;
    void SetWindowPlacement(const NxWindowPlacement& placement) override;
    bool IsWindowVisible() const override { return isVisible(); }
    bool IsIconic() const override { return false; }
    void ShowWindow(uint32_t command) override;
    void ActivateFrame() override;
    void BringToTop() override { raise(); }
    NxView* GetActiveView() const override;
    void OnUpdateFrameTitle() override;
    void DestroyFrame() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMainWindow& m_mainWindow;
    NxWatchDoc* m_pDocument;
    NxWatchView* m_pView = nullptr;
    NxWindowPlacement m_placement;
};
