#include "application/NxLumenApp.h"

#include "charts/NxScriptScanner.h"
#include "compiler/NxInstructionEmitEnvironment.h"
#include "compiler/script/NxScriptBlockScanner.h"
#include "database/NxDataDude.h"
#include "debugger/link/LinkwireTcp.h"
#include "io/discovery/NxControllerDefinitions.h"
#include "platform/settings/Settings.h"
#include "platform/system/NxHeapPolicy.h"
#include "strategy/NxReferenceCounting.h"

#include <QCoreApplication>

NxLumenApp::NxLumenApp()
    : m_pEmitEnvironment(std::make_unique<NxInstructionEmitEnvironment>()),
      m_pChartTemplate(std::make_unique<NxFlowchartMultiDocTemplate>(
          NxFlowchartMultiDocTemplate::kChartDocStrings, [] { return std::make_unique<CChartDoc>(); })),
      m_pStrategyTemplate(std::make_unique<NxStrategyMultiDocTemplate>()) {
    NxKeepFreedMemoryForReuse();
    NxSetControllerDefinitions(&NxControllerDefinitionsLibrary());
    SetLinkwire(std::make_unique<LinkwireTcp>());
    NxSetInstructionEmitSeam(m_pEmitEnvironment.get());
    // Script blocks count their references and find their features through the compiler.
    NxSetScriptScanner(std::make_unique<NxScriptBlockScanner>());
    m_pScriptReferences = std::make_unique<NxStrategyScriptBlockReferences>();
    GetDataDude().SetScriptBlockReferences(m_pScriptReferences.get());
}
NxLumenApp::~NxLumenApp() {
    if (NxGetControllerDefinitions() == &NxControllerDefinitionsLibrary())
        NxSetControllerDefinitions(nullptr);
    GetDataDude().SetScriptBlockReferences(nullptr);
    if (&NxGetInstructionEmitSeam() == m_pEmitEnvironment.get())
        NxSetInstructionEmitSeam(nullptr);
    NxSetScriptScanner(nullptr);
}

// Every application object is an NxLumenApp: the layers' constructors are protected.
NxLumenApp* NxGetApp() {
    return static_cast<NxLumenApp*>(NxGetAppCore());
}

CChartDoc* NxLumenApp::FindChartDoc(int chartId) const {
    for (NxDocument* document : m_pChartTemplate->GetDocuments())
        if (auto* chart = dynamic_cast<CChartDoc*>(document); chart && chart->GetId() == chartId)
            return chart;
    return nullptr;
}

int NxLumenApp::Run(const QStringList& arguments) {
    if (QCoreApplication::instance())
        SetProgramFolder(QCoreApplication::applicationDirPath());
    // The recent files, the colours of the colour dialogs, the program-wide flowchart defaults
    // and the start-up parameters.
    LoadRecentFileList();
    LoadCustomColors();
    GetDefaults().ReadFromRegistry(GetSettings());
    ReadStartupParameters();
    // A strategy with a command runs in batch mode, with nobody at the screen.
    qsizetype refused = 0;
    SetCommandLine(JoinCommandLine(arguments, &refused));
    if (IsBatchCommandLine(arguments))
        return refused ? RefuseBatchArgument(arguments, refused) : RunBatch();
    // Each step shows its own failure; the first one ends the program.
    if (!LoadStartupDefinitions(GetDefinitionFolder()))
        return kStartupFailed;
    LoadScriptLanguage();
    // A file given on the command line opens in the main window.
    return RunMainWindow(arguments.mid(1));
}
