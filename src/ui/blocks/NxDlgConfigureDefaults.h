#pragma once
// "Configure Properties": one appearance defaults record (the program's, the strategy's, a
// chart's or a subroutine's) with its colours and fonts on swatches, its sizes in fields, and
// "Also Apply To" boxes that give the result to further owners at OK. A click on a swatch (or
// on the label beside a connection swatch) opens its colour or font chooser; a right click on a
// font swatch opens the Justify menu. The dialog edits the caller's copy; the caller keeps it
// only on OK.

#include "core/NxLumenDefaults.h"
#include "ui/controls/NxLumenDialog.h"

#include <memory>

class NxPropertySwatch;
class QMenu;

namespace Ui {
class NxDlgConfigureDefaults;
}

class NxDlgConfigureDefaults : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 2251;
    static constexpr int kHelpTopic = 29001;
    // Swatches.
    static constexpr int kBackgroundId = 3151, kGridColorId = 3152, kActionColorId = 3155,
                         kActionFontId = 3158, kActionConnectionId = 3202, kScriptColorId = 3168,
                         kScriptFontId = 3211, kScriptConnectionId = 3212, kConditionColorId = 3161,
                         kConditionFontId = 3162, kTrueId = 3203, kFalseId = 3204, kContinueColorId = 3166,
                         kContinueFontId = 3167, kTextFontId = 3172;
    // Labels that open their swatch's chooser.
    static constexpr int kTrueLabelId = 3205, kFalseLabelId = 3206, kScriptConnectionLabelId = 3213;
    // Fields and boxes.
    static constexpr int kDisplayGridId = 3153, kBlockIdsId = 3174, kSmoothScrollingId = 3181,
                         kActionWidthId = 3154, kActionHeightId = 3156, kConditionWidthId = 3157,
                         kConditionHeightId = 3160, kScriptWidthId = 3159, kScriptHeightId = 3163,
                         kContinueWidthId = 3164, kContinueHeightId = 3165, kTextWidthId = 3169,
                         kTextHeightId = 3170, kStrategyId = 3173, kProgramWideId = 3175, kAllChartsId = 3176,
                         kAllSubsId = 3178, kResetAllId = 3177;
    // The Justify menu's commands.
    static constexpr int kJustifyCenter = 34952, kJustifyRight = 34953, kJustifyLeft = 34954;

    NxDlgConfigureDefaults(QWidget* parent, NxLumenDefaults& record);
    ~NxDlgConfigureDefaults() override;

    void OnInitDialog() override;
    void DoDataExchange(NxDataExchange& exchange) override;
    void OnOK() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    void OnResetAll();
    // Sets the justification of the font swatch's group (0 left, 1 centre, 2 right).
    void SetJustification(int swatchId, int justification);
    // The chooser of the swatch (or of the label beside it); other ids do nothing.
    void ChooseFor(int id);
    // The Justify menu, made when a font swatch is right-clicked; null before.
    QMenu* GetJustifyMenu() const { return m_pJustifyMenu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The record's fields a swatch shows and edits.
    struct SwatchFields {
        int id;
        NxColorRef* color; // the colour, or the font's colour
        NxLogFont* font;   // null for a colour swatch
        NxColorRef* fill;  // a font swatch's background
        int32_t* justification;
    };
    std::vector<SwatchFields> SwatchTable();
    NxPropertySwatch* Swatch(int id) const;
    // The swatch a click on the widget stands for; 0 for none.
    int SwatchIdOf(QObject* widget) const;
    void CopyFieldsFromRecord();
    void RefreshSwatches();
    void OpenJustifyMenu(int swatchId, const QPoint& globalPosition);

    NxLumenDefaults& m_Record;
    int32_t m_bDisplayGrid = 0;
    int32_t m_bDisplayBlockNumbers = 0;
    int32_t m_bSmoothScrolling = 0;
    int32_t m_bStrategy = 0;
    int32_t m_bProgramWide = 0;
    int32_t m_bAllCharts = 0;
    int32_t m_bAllSubs = 0;
    int32_t m_nActionWidth = 0;
    int32_t m_nActionHeight = 0;
    int32_t m_nScriptWidth = 0;
    int32_t m_nScriptHeight = 0;
    uint32_t m_nConditionWidth = 0;
    uint32_t m_nConditionHeight = 0;
    uint32_t m_nContinueWidth = 0;
    uint32_t m_nContinueHeight = 0;
    uint32_t m_nTextWidth = 0;
    uint32_t m_nTextHeight = 0;
    QMenu* m_pJustifyMenu = nullptr;
    std::unique_ptr<Ui::NxDlgConfigureDefaults> m_ui;
};
