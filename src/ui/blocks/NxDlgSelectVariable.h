#pragma once
// "Select Variable": the script editor's chooser of an item name. A list of item types
// ("All Valid Types" first) filters the list of names of the script's scope: the strategy's for
// a chart's script, the subroutine's own for a subroutine's. Each list has a field above it
// where typing selects the first row that begins with the text. OK (or a double click on a
// name) hands back the selected name.

#include "core/NxTypeMask.h"
#include "ui/controls/NxLumenDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace Ui {
class NxDlgSelectVariable;
}

class NxDocument;

class NxDlgSelectVariable : public NxLumenDialog {
public:
    static constexpr int kTemplateId = 305;
    static constexpr int kTypeListId = 1214;
    static constexpr int kNameListId = 1215;
    static constexpr int kHelpTopic = 4007;
    static constexpr const char* kAllValidTypes = "All Valid Types";

    // The kinds offered in a chart's script (every valid kind but the literals) and in a
    // subroutine's script.
    static NxTypeMask StrategyKinds();
    static NxTypeMask SubroutineKinds();

    // The document is the strategy document or the subroutine document of the script.
    NxDlgSelectVariable(QWidget* parent, NxDocument* document);
    ~NxDlgSelectVariable() override;

    void OnInitDialog() override;
    void OnOK() override;
    int GetHelpTopicId() const override { return kHelpTopic; }

    // The type list's selection changed: the names of the selected type, keeping the typed name.
    void OnSelChangeType();
    // The name field was left: under "All Valid Types" the type list moves to the name's type.
    void OnKillFocusName();

    // The result: the chosen name, empty when no name row was selected.
    std::string m_strSelectedName;

    // The masks of the type rows and the names' masks, in row order.
    const std::vector<NxTypeMask>& GetTypeMasks() const { return m_TypeMasks; }
    const std::vector<NxTypeMask>& GetNameMasks() const { return m_NameMasks; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillNames(const NxTypeMask& mask);
    void OnTypeTyped(const QString& text);
    void OnNameTyped(const QString& text);

    std::unique_ptr<Ui::NxDlgSelectVariable> m_ui;
    NxDocument* m_pDocument;
    int m_nScopeKind = 0;
    int m_nScopeId = -1;
    std::vector<NxTypeMask> m_TypeMasks;
    std::vector<NxTypeMask> m_NameMasks;
    int m_nLastTypeSel = -1;
    int m_nLastNameSel = -1;
};
