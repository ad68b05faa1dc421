#pragma once
// A fixture with an application object, a scripted message service, the communication
// library with short time-outs and a controller-names folder of its own, and a fake control
// engine on 127.0.0.1 defined under the name "Plant".

#include "application/NxLumenApp.h"
#include "debugger/link/LinkwireTcp.h"
#include "engine/FakeControlEngine.h"
#include "fakes/ScriptedMessageService.h"
#include "platform/settings/NxControllerNames.h"
#include "platform/system/NxClock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

// A clock whose tick moves only by hand and whose pauses are recorded, not slept.
class RecordingClock : public NxClock {
public:
    uint32_t GetTickCount() override { return m_tick; }
    void Sleep(int milliseconds) override {
        std::lock_guard lock(m_mutex);
        m_sleeps.push_back(milliseconds);
    }
    void Advance(uint32_t milliseconds) { m_tick += milliseconds; }
    std::vector<int> Sleeps() const {
        std::lock_guard lock(m_mutex);
        return m_sleeps;
    }

private:
    std::atomic<uint32_t> m_tick{1000};
    mutable std::mutex m_mutex;
    std::vector<int> m_sleeps;
};

// Posted events need an application object of Qt's; the first test that needs one makes it.
inline void EnsureCoreApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test_debugger";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

// The application with the strategy document and the open chart and subroutine documents of
// the test's choosing.
class LinkTestApp : public NxLumenApp {
public:
    CStrategyDoc* GetStrategyDoc() const override { return m_pStrategyDoc; }
    CChartDoc* FindChartDoc(int id) const override {
        auto found = m_charts.find(id);
        return found == m_charts.end() ? nullptr : found->second;
    }
    CSubroutineDoc* FindSubroutineDoc(int id) const override {
        auto found = m_subroutines.find(id);
        return found == m_subroutines.end() ? nullptr : found->second;
    }
    CSubroutineDoc* FindSubroutineDocByPath(const NxFileName& path) const override {
        for (const auto& [id, document] : m_subroutines)
            if (document->GetPathName() == path)
                return document;
        return nullptr;
    }
    CStrategyDoc* m_pStrategyDoc = nullptr;
    std::map<int, CChartDoc*> m_charts;
    std::map<int, CSubroutineDoc*> m_subroutines;
};

class EngineLinkTest : public ::testing::Test {
protected:
    // Limits no loaded machine reaches: a reply or a connection that comes at all comes well
    // within them. A case that waits for a time-out on purpose sets nShortReplyTimeout itself.
    static constexpr int nReplyTimeout = 30000;
    static constexpr int nConnectTimeout = 30000;
    static constexpr int nShortReplyTimeout = 300;

    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_engine.Start());
        m_messages = &m_app.SetMessageService(std::make_unique<ScriptedMessageService>());
        m_link = &m_app.SetLinkwire(std::make_unique<LinkwireTcp>());
        m_link->SetControllerNamesFolder(m_folder.path());
        m_link->SetConnectTimeout(nConnectTimeout);
        m_link->SetDefaultReplyTimeout(nReplyTimeout);
        ASSERT_TRUE(NxControllerNames(m_folder.path()).WriteAddress("Plant", m_engine.Address()));
    }

    // Opens a handle to the fake engine.
    LwHandle Open(uint32_t flags = 0) {
        char definition[kLwDefinitionSize];
        EXPECT_EQ(m_link->LwMakeDefinition(definition, m_engine.Address().c_str(), "Plant"), 0);
        LwHandle handle = 0;
        EXPECT_EQ(m_link->LwOpen(&handle, definition, flags), 0);
        return handle;
    }

    QTemporaryDir m_folder;
    FakeControlEngine m_engine;
    LinkTestApp m_app;
    ScriptedMessageService* m_messages = nullptr;
    LinkwireTcp* m_link = nullptr;
};
