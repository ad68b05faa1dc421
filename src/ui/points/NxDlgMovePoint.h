#pragma once
// "Move Point" (801) and "Copy Point To" (802): the I/O units that can take a module, channel or
// point and, for the unit chosen, its free positions (NxMovePositions decides both). OK moves the
// module (through the batch mode's module move), moves the point after its checks and questions,
// or copies the point into every selected channel under a new name (NxDlgMovePointCommit.cpp,
// writing through NxIoPointMove).
// Every check and question comes before the database is written; a write the database refuses
// puts everything back and is reported, and the dialog stays open.

#include "io/NxIoPointMove.h"
#include "ui/controls/NxLumenDialog.h"
#include "ui/points/NxMovePositions.h"

#include <memory>

namespace Ui {
class NxDlgMovePoint;
}

class NxIoPoint;
class NxIoUnit;
class QListWidget;

// The window that opened the dialog learns that the module at the position moved away.
class NxModuleMovedNotify {
public:
    virtual ~NxModuleMovedNotify() = default;
    virtual void OnModuleMovedAway(int position) = 0;
};

class NxDlgMovePoint : public NxLumenDialog {
public:
    static constexpr int kMoveTemplateId = 801;
    static constexpr int kCopyTemplateId = 802;
    static constexpr int kUnitListId = 1701;
    static constexpr int kPositionListId = 1702;
    static constexpr int kPromptId = 1704;
    static constexpr int kCopyListId = 1705;

    NxDlgMovePoint(QWidget* parent, int sourceUnitId, int itemId, const NxTypeMask& kind, int pidRestricted,
                   int copy, int moduleMode, int slotIndex);
    ~NxDlgMovePoint() override;

    void OnInitDialog() override;
    void OnDestroy() override;
    void OnOK() override;
    int GetHelpTopicId() const override { return 6001; }

    void OnSelchangeUnitList();
    void OnDblclkPositionList();
    // Copies the point into the target unit's channel; 1 when the copy was made.
    int CopyPointTo(int targetUnitId, int channel);
    int CommitModuleMove();
    int CommitPointMove();

    int GetTargetUnitId() const { return m_nTargetUnitId; }
    int GetTargetChannel() const { return m_nTargetChannel; }
    const NxMovePositions::Item& GetItem() const { return m_Item; }

private:
    QListWidget& PositionList() const;
    void FillUnitList();
    void NotifyUnits(int targetUnitId);
    bool AskYes(const char* text) const;
    // Chooses the analog point's type at the target (step 5 of the move); false stops the move.
    bool ChooseAnalogType(const NxIoPoint& point, const NxIoUnit& source, const NxIoUnit& target,
                          int sourceModuleId, int targetModuleId, NxIoPointMove::Choice& choice);

    std::unique_ptr<Ui::NxDlgMovePoint> m_ui;
    NxMovePositions::Item m_Item;
    int m_bPidRestricted;
    int m_nTargetUnitId = -1;
    int m_nTargetChannel = -1;
    int m_bInitialised = 0;
    std::string m_strCaption;
    std::string m_strPrompt;
};
