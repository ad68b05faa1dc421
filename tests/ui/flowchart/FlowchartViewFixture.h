#pragma once
// A chart shown in a flowchart view of 800 x 600 pixels inside its chart window, with a strategy
// document of the test's own, helpers that add blocks, connections and texts to the chart's
// database scope and read them back, and the mouse and keys sent to the view.

#include "ui/controls/DialogTestSupport.h"

#include "application/NxLumenApp.h"
#include "charts/CChartDoc.h"
#include "charts/NxActionBlock.h"
#include "charts/NxConnection.h"
#include "charts/NxGraphicText.h"
#include "database/NxDataDude.h"
#include "fakes/NxTestDocumentFrame.h"
#include "strategy/CStrategyDoc.h"
#include "ui/controls/NxMessageBeep.h"
#include "ui/flowchart/CLumDialogBar.h"
#include "ui/flowchart/CLumenChartView.h"
#include "ui/flowchart/NxChartViewCommandIds.h"
#include "ui/flowchart/NxFlowchartView.h"
#include "ui/flowchart/NxFlowchartWnd.h"
#include "ui/flowchart/QtChartUiHooks.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace viewfixture {

constexpr int kChartId = 5;

class RecordingChart : public CChartDoc {
public:
    using CChartDoc::CChartDoc;
    void SetNeedsCompile(int needsCompile) override {
        needsCompileCalls += needsCompile ? 1 : 0;
        CChartDoc::SetNeedsCompile(needsCompile);
    }
    int needsCompileCalls = 0;
};

// A document window whose active view is the one given.
class ViewFrame : public NxTestDocumentFrame {
public:
    NxView* GetActiveView() const override { return m_pView; }
    NxView* m_pView = nullptr;
};

// The application with its own strategy document and the active window the test chooses.
class ViewApp : public NxLumenApp {
public:
    CStrategyDoc* GetStrategyDoc() const override { return m_bStrategyOpen ? &m_Strategy : nullptr; }
    NxFrame* GetActiveFrame() const override { return m_pActiveFrame; }
    mutable CStrategyDoc m_Strategy;
    bool m_bStrategyOpen = true;
    NxFrame* m_pActiveFrame = nullptr;
};

class FlowchartViewFixture : public BasicDialogTest<ViewApp> {
protected:
    void SetUp() override {
        BasicDialogTest::SetUp();
        NxSetBeepHook([this](uint32_t) { ++beeps; });
        // The program's chart windows: in-place editor, block dialogs.
        m_app.GetUiHooks().SetCharts(std::make_unique<QtChartUiHooks>());
        database().AddScope("Main", NxScopeChart, kChartId, nullptr);
        chart.OnNewDocument();
        chart.GetDefaults().m_crefFlowchartBackground = 0xFFFFFF;
        host.SetView(view);
        chart.AddView(view);
        frame.m_pView = view;
        m_app.m_pActiveFrame = &frame;
        host.SetReady();
        host.show();
        const QSize border = view->size() - view->viewport()->size();
        host.resize(800 + border.width(), 600 + border.height() + host.GetDialogBar().height());
        QCoreApplication::processEvents();
        view->OnInitialUpdate();
    }
    void TearDown() override {
        NxSetBeepHook({});
        m_app.m_pActiveFrame = nullptr;
        chart.RemoveView(view);
    }

    NxDataDude& database() { return m_app.GetDataDude(); }

    template <class Block = NxActionBlock> void AddBlock(int id, const NxRect& r, const char* name = nullptr) {
        Block block;
        block.SetId(id);
        block.SetName(name ? std::string(name) : "B" + std::to_string(id));
        block.NxLumenBaseGraphic::SetRect(r.left, r.top, r.right, r.bottom);
        block.SetOwnerId(kChartId);
        database().AddGraphic(block, NxScopeChart, kChartId);
    }
    void AddConnection(int id, int kind, int from, int to, std::initializer_list<NxPoint> points) {
        NxConnection connection;
        connection.SetId(id);
        connection.SetSourceKind(kind);
        connection.SetDestinationKind(1);
        connection.SetSourceBlockId(from);
        connection.SetDestinationBlockId(to);
        for (NxPoint p : points)
            connection.AddVertex(p.x, p.y);
        database().AddGraphic(connection, NxScopeChart, kChartId);
        if (auto block = Graphic<NxInstructionBlock>(from)) {
            block->SetExit(kind == 3 ? 2 : 1);
            database().UpdateGraphic(*block, NxScopeChart, kChartId);
        }
    }
    void AddText(int id, const NxRect& r, const char* text) {
        NxGraphicText graphic(r);
        graphic.SetId(id);
        graphic.SetName(text);
        database().AddGraphic(graphic, NxScopeChart, kChartId);
    }
    // A copy of the stored graphic with the id as the class, or null.
    template <class T = NxLumenGraphic> std::unique_ptr<T> Graphic(int id) {
        NxDataDude::GraphicCopy copy;
        database().FindGraphicById(copy, id, NxScopeChart, kChartId);
        if (!dynamic_cast<T*>(copy.get()))
            return nullptr;
        return std::unique_ptr<T>(static_cast<T*>(copy.release()));
    }
    // Selects the stored graphics with the ids, alone.
    void SelectOnly(std::initializer_list<int> ids) {
        chart.ClearSelection();
        for (int id : ids) {
            auto graphic = Graphic(id);
            ASSERT_TRUE(graphic) << id;
            graphic->Select(1, &chart);
            database().UpdateGraphic(*graphic, NxScopeChart, kChartId);
        }
    }
    std::set<int> Selected() {
        std::set<int> ids;
        auto* selection = chart.GetSelection();
        for (size_t i = 0; i < selection->GetCount(); ++i)
            ids.insert(selection->GetAt(i)->GetId());
        return ids;
    }
    // The state the view's route gives a command.
    NxCmdUI StateOf(uint32_t id) {
        NxCmdUI ui(id);
        m_app.RouteUpdate(ui);
        return ui;
    }
    // The logical point in the middle of the view.
    NxPoint Centre() { return view->GetViewCenter(); }

    // ---- The mouse and keys, in viewport pixels ----
    void Mouse(QEvent::Type type, NxPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF local(at.x, at.y);
        QMouseEvent event(type, local, view->viewport()->mapToGlobal(local), button, buttons, modifiers);
        QCoreApplication::sendEvent(view->viewport(), &event);
    }
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = {}, bool autoRepeat = false) {
        QKeyEvent event(type, key, modifiers, text, autoRepeat);
        QCoreApplication::sendEvent(view, &event);
    }
    void Tap(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
        Key(QEvent::KeyPress, key, modifiers, text);
        Key(QEvent::KeyRelease, key, modifiers, text);
    }
    NxPoint DeviceOf(NxPoint logical) { return view->LogicalToDevice(logical); }

    RecordingChart chart{kChartId};
    ViewFrame frame;
    NxFlowchartWnd host;
    NxFlowchartView* view = NxMakeFlowchartView(frame, chart);
    int beeps = 0;
};

} // namespace viewfixture
