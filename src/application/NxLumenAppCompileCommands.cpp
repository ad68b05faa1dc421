// The Compile menu's commands: compile the active chart or subroutine, the strategy's changes,
// all of it, and the control engine download file. Shift held when a command starts annotates
// the generated code with the instruction names; Ctrl held opens the generated file in the
// desktop's text editor afterwards.

#include "application/NxLumenApp.h"

#include "compiler/NxInstructionEmitEnvironment.h"
#include "compiler/build/NxChartCompile.h"
#include "compiler/build/NxSubroutineCompile.h"
#include "core/LoggingProgressWindow.h"
#include "core/MessageService.h"
#include "core/NxFileName.h"
#include "database/NxDataDude.h"
#include "database/NxNameConflictCheck.h"
#include "database/NxStrategyTree.h"
#include "platform/strings/NxStrings.h"

namespace {

constexpr int kCompileProgressCaption = 2121;

// Resets the annotate flag however the command ends.
class AnnotateScope {
public:
    AnnotateScope(NxInstructionEmitEnvironment& environment, bool on) : m_environment(environment) {
        m_environment.SetInstructionAnnotation(on ? 1 : 0);
    }
    ~AnnotateScope() { m_environment.SetInstructionAnnotation(0); }
    AnnotateScope(const AnnotateScope&) = delete;
    AnnotateScope& operator=(const AnnotateScope&) = delete;

private:
    NxInstructionEmitEnvironment& m_environment;
};

std::string ReplaceExtension(const std::string& path, const char* extension) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + extension;
}

// The name check over a scope; on conflicts its report is shown and false returned.
bool NamesAreUnique(int scopeKind, int scopeId) {
    NxNameConflictCheck check;
    if (check.Check(scopeKind, scopeId))
        return true;
    NxMessageBox(check.GetReport(), MB_OK);
    return false;
}

} // namespace

void NxLumenApp::OnCompileActiveView() {
    NxFrame* frame = GetActiveFrame();
    NxDocument* active = GetActiveDocument();
    if (!frame || !active)
        return;
    StrategyUiHooks& hooks = GetUiHooks().Strategy();
    AnnotateScope annotate(GetInstructionEmitEnvironment(), hooks.IsDeveloperKeyHeld());
    const bool openGenerated = hooks.IsControlKeyHeld();

    std::shared_ptr<LoggingProgressWindow> progress =
        GetProgressService().OpenLogging(NxStrings::Get(kCompileProgressCaption));
    CStrategyDoc* strategy = GetStrategyDoc();
    std::string generated;
    if (auto* chart = dynamic_cast<CChartDoc*>(active)) {
        OnFileSaveAll();
        if (!NamesAreUnique(NxScopeStrategy, -1))
            return;
        if (progress)
            progress->SetStatusText("Compiling chart...");
        if (strategy)
            strategy->CheckSubroutinesBeforeCompile();
        CompileChartDocument(*chart, progress.get());
        generated = ReplaceExtension(chart->GetPathName(), ".ccd");
    } else if (auto* subroutine = dynamic_cast<CSubroutineDoc*>(active)) {
        subroutine->OnSaveDocument(std::string());
        if (!NamesAreUnique(NxScopeSubroutine, subroutine->GetId()))
            return;
        if (progress)
            progress->SetStatusText("Compiling subroutine...");
        if (strategy)
            strategy->CheckSubroutinesBeforeCompile();
        CompileSubroutineDocument(*subroutine, progress.get());
        const std::string isc = subroutine->GetPathName().GetFileName(/*withExtension=*/false) + ".isc";
        generated = strategy ? strategy->GetStrategyFolder() + isc
                             : ReplaceExtension(subroutine->NxDocument::GetPathName(), ".isc");
    }
    if (progress) {
        progress->ShowSummary();
        // The log stays readable while it holds warnings or errors.
        if (progress->GetWarningCount() || progress->GetErrorCount())
            progress->WaitForClose();
    }
    if (openGenerated && !generated.empty())
        hooks.OpenInTextEditor(generated);
}

void NxLumenApp::OnCompileChanges() {
    CStrategyDoc* strategy = GetStrategyDoc();
    if (!strategy)
        return;
    AnnotateScope annotate(GetInstructionEmitEnvironment(), GetUiHooks().Strategy().IsDeveloperKeyHeld());
    strategy->CompileStrategy(/*force=*/0);
}

void NxLumenApp::OnCompileAll() {
    CStrategyDoc* strategy = GetStrategyDoc();
    if (!strategy)
        return;
    StrategyUiHooks& hooks = GetUiHooks().Strategy();
    AnnotateScope annotate(GetInstructionEmitEnvironment(), hooks.IsDeveloperKeyHeld());
    const bool openGenerated = hooks.IsControlKeyHeld();
    strategy->CompileStrategy(/*force=*/1);
    if (openGenerated)
        hooks.OpenInTextEditor(strategy->GetStrategyFolder() + strategy->GetStrategyStem() + ".crn");
}

void NxLumenApp::OnCompileDownloadFile() {
    CStrategyDoc* strategy = GetStrategyDoc();
    if (!strategy)
        return;
    // As the tree's own command: the engine selected in the tree, else the active one.
    NxStrategyTree* tree = strategy->GetStrategyTree();
    const NxVintraController* engine = tree ? tree->GetSelectedEngine() : nullptr;
    if (!engine)
        engine = strategy->GetActiveController();
    if (!engine)
        return;
    strategy->CreateDownloadFile(engine, /*force=*/1, /*withClosingCommands=*/1);
}
