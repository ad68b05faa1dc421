#pragma once
// "Add Subroutine Parameter" / "Edit Subroutine Parameter": a parameter's prompt, its name
// inside the subroutine and its type. OK checks the entries in order and settles a name that
// an item of the subroutine already has; in add mode a same-named local variable may become the
// parameter. Only a successful OK writes the parameter (its conversion marks included); the
// database and the subroutine document are only read.

#include "core/NxLumenString.h"
#include "core/NxTypeMask.h"
#include "ui/controls/NxLumenDialog.h"

#include <memory>
#include <vector>

class NxSubOperandDescription;

namespace Ui {
class NxDlgEditSubroutineParameter;
}

class NxDlgEditSubroutineParameter : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 5452;
    static constexpr int kPromptId = 6358;
    static constexpr int kTypeId = 6359;
    static constexpr int kNameId = 6360;
    static constexpr int kHelpTopic = 502;
    static constexpr int kPromptLimit = 16;
    static constexpr int kNameLimit = 50;
    // The kinds a parameter may have.
    static const NxTypeMask kOfferedKinds;

    enum Mode { modeEdit = 0, modeAdd = 1 };

    NxDlgEditSubroutineParameter(QWidget* parent, int mode, NxSubOperandDescription& parameter,
                                 int subroutineId);
    ~NxDlgEditSubroutineParameter() override;

    void OnInitDialog() override;
    void OnOK() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

private:
    // A same-named local variable the parameter is to take over.
    struct Conversion {
        int localId = -1;
        int referenceCount = 0;
    };
    // The checks of the name against the subroutine's items; false when refused (balloon or
    // No shown). conversion is set when a local variable is to become the parameter.
    bool CheckNameConflicts(const NxLumenString& name, const NxTypeMask& kind, Conversion& conversion);
    // The balloon of a failed check at the control, which takes the focus.
    void Refuse(QWidget* control, const std::string& text);

    int m_nMode;
    NxSubOperandDescription& m_Parameter;
    int m_nSubroutineId;
    std::vector<NxTypeMask> m_TypeMasks;
    std::vector<NxLumenString> m_TypeNames;
    std::unique_ptr<Ui::NxDlgEditSubroutineParameter> m_ui;
};
