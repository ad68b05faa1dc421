#pragma once
// "Configure Subroutine Parameters": the passed parameters, the instruction group and the
// comment of a subroutine. All edits go to a copy of the parameter list; OK hands the copy, the
// group and the comment to the subroutine (ApplyParameterEdit), which rebuilds the parameters'
// local variables. The status parameter always stays last, greyed; the list
// holds at most 13 entries and always shows 13 rows.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "ui/controls/NxLumenDialog.h"

#include <memory>
#include <vector>

class CSubroutineDoc;
class NxSubOperandDescription;
class QTreeWidgetItem;

namespace Ui {
class NxDlgSubroutineConfigure;
}

class NxDlgSubroutineConfigure : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 4701;
    static constexpr int kGroupId = 5601;
    static constexpr int kCommentId = 5627;
    static constexpr int kNameId = 5630;
    static constexpr int kScriptNameId = 5631;
    static constexpr int kListId = 5636;
    static constexpr int kAddId = 5637;
    static constexpr int kModifyId = 5638;
    static constexpr int kDeleteId = 5639;
    static constexpr int kSpinId = 5640;
    static constexpr int kHelpTopic = 5504;
    static constexpr int kMaxEntries = 13;
    // The kinds a parameter may have here (pointers left out).
    static const NxTypeMask kOfferedKinds;

    NxDlgSubroutineConfigure(CSubroutineDoc& subroutine, QWidget* parent);
    ~NxDlgSubroutineConfigure() override;

    void OnInitDialog() override;
    void OnDestroy() override;
    void OnOK() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    // The subroutine's name with every character but a letter or digit made "_".
    static NxLumenString ScriptNameOf(const NxLumenString& name);

    // Whether the list was edited since the dialog opened.
    int IsModified() const { return m_bModified; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillGroupCombo();
    void MarkReferencedParameters();
    // Refills the 13 rows and selects the row (row 0 when out of range).
    void FillRows(int select);
    void ReadSelectedRow();
    void UpdateButtons();
    // The parameter of the row; null for an empty row or none.
    NxSubOperandDescription* ParameterAt(int row) const;
    bool IsOnline() const;

    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnMoveUp() { Move(-1); }
    void OnMoveDown() { Move(1); }
    void Move(int step);
    void OnDoubleClick();

    CSubroutineDoc& m_Subroutine;
    NxLumenString m_strSubroutineName;
    NxLumenString m_strScriptName;
    NxLumenString m_strComment;
    std::vector<std::unique_ptr<NxSubOperandDescription>> m_Parameters;
    int m_nSelectedRow = -1;
    int m_bModified = 0;
    std::vector<NxTypeMask> m_TypeMasks;
    std::vector<NxLumenString> m_TypeNames;
    std::unique_ptr<Ui::NxDlgSubroutineConfigure> m_ui;
};
