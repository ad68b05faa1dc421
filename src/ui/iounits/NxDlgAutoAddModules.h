#pragma once
// "Automatically Add Modules and Channels": offers to read the modules of a reachable I/O unit
// into the unit's empty module positions (NxModuleDetection), optionally creating their points
// named by a format. The unit is the caller's object, which the caller stores. The two check
// boxes are the application's start-up settings and stay changed whichever button ends the
// dialog; the name format reaches its setting only when a module was detected with channel
// creation on. Opened from the scan command (scan mode) it offers only Yes and Cancel.

#include "ui/controls/NxLumenDialog.h"

#include <memory>

namespace Ui {
class NxDlgAutoAddModules;
}

class NxIoUnit;

class NxDlgAutoAddModules : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 9601;
    static constexpr int kDetectId = 10501;
    static constexpr int kCreateChannelsId = 10502;
    static constexpr int kNameFormatId = 10503;
    static constexpr int kFormatInfoId = 10504;
    static constexpr int kNameFormatLabelId = 10505;
    // The results of exec.
    static constexpr int kYes = 6;
    static constexpr int kNo = 7;
    static constexpr int kCancel = 2;

    NxDlgAutoAddModules(QWidget* parent, NxIoUnit* unit, int scanMode);
    ~NxDlgAutoAddModules() override;

    // 1 until a detection reached the unit.
    int IsNotContacted() const { return m_bNotContacted; }

    void OnInitDialog() override;
    void UpdateControls();
    void OnDetectClicked();
    void OnCreateChannelsClicked();
    void OnFormatInfo();
    void OnYes();
    void OnNo();
    // Escape and closing the window answer Cancel, as the Cancel button does: the caller tells Cancel
    // (stay in the unit editor) from No (store the unit bare) by the result.
    void reject() override;

private:
    std::unique_ptr<Ui::NxDlgAutoAddModules> m_ui;
    NxIoUnit* m_pUnit;
    int m_bScanMode;
    int m_bNotContacted = 1;
};
