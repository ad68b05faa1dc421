#pragma once
// The base of the live views of one analog or digital point: the unit that owns the point, the
// collapsed and expanded layouts (">>" or the caption's minimise and maximise boxes toggle them;
// a view closed collapsed keeps the expanded place), the links to the point's details and its
// unit, Apply enabled only while paused, Escape ending a pause without writing, and the write of
// the changed record.

#include "debugger/engine/NxLiveValueRecords.h"
#include "ui/inspect/NxLiveInspectDialog.h"

#include <memory>

class CLinkButton;
class NxIoPoint;
class NxIoUnit;
class NxResizeButton;
class QPushButton;

class NxLivePointView : public NxLiveInspectDialog {
public:
    ~NxLivePointView() override;

    bool IsCollapsed() const { return m_bCollapsed; }
    void ToggleExpanded();
    virtual void OnApply() = 0;
    // Inspects the unit that owns the point.
    void OnOpenParent();

protected:
    struct Controls {
        NxResizeButton* expandButton;
        QPushButton* applyButton;
        QPushButton* watchButton;
        CLinkButton* moreInfoLink;
        CLinkButton* openParentLink;
    };

    NxLivePointView(int templateId, const NxIoPoint& point, const char* placeName);

    // Wires expand, Apply, Watch and Open Parent; called once the form is set up.
    void BindControls(const Controls& controls);
    // The texts and pictures of the two links.
    void ShowLinks();
    // 0 the expanded layout, 1 the collapsed one.
    virtual void ApplyLayout(int mode) = 0;
    bool IsNewerFamilyUnit() const;
    void Resume();
    // Sends the record to the point, then scans again.
    void WritePointAndResume(const NxPointRecord& record);

    void OnDestroy() override;
    void SetScanning(bool on) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    std::unique_ptr<NxIoUnit> m_pIoUnit;
    NxPointRecord m_lastValues{};
    bool m_bCollapsed = true;
    int m_nExpandedHeight = 0;

private:
    Controls m_Controls{};
};
