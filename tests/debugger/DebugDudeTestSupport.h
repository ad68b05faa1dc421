#pragma once
// A debugger engine connected to the fake control engine "Plant" (connection 0 on m_Primary),
// with a recording clock and its communication log in the test's folder.

#include "LinkTestSupport.h"
#include "fakes/ScriptedDownloadProgress.h"

#include "debugger/engine/NxDebugDude.h"
#include "fakes/DebuggerProcessState.h"
#include "strategy/CStrategyDoc.h"

#include <QCoreApplication>
#include <QFile>

#include <atomic>
#include <thread>

// Counts the aborts it is told of.
class TestDebugDude : public NxDebugDude {
public:
    void NotifyAbort() override { ++m_nAborts; }
    std::atomic<int> m_nAborts{0};
};

class DebugDudeTest : public EngineLinkTest {
protected:
    void SetUp() override {
        EngineLinkTest::SetUp();
        ResetDebuggerProcessState();
        g_bDebuggerPolling = 1;
        m_dude.SetClock(m_clock);
        m_dude.GetTapline().SetFolder(m_folder.path());
    }
    void TearDown() override {
        m_dude.CloseConnections();
        ResetDebuggerProcessState();
    }

    // Connects in the mode; the engine entry names the fake engine.
    int Connect(int mode = 0) {
        const NxVintraController engine("Plant", m_engine.Address());
        int connected = 0;
        return m_dude.ConnectController(&engine, mode, &connected);
    }
    void StartLog() {
        m_dude.m_bLogEnabled = 1;
        m_dude.UpdateLog();
    }
    // The log file's bytes.
    std::string Log() {
        QFile file(m_dude.GetTapline().LogFilePath("Zel Control"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
    std::vector<std::string> LogLines() {
        std::vector<std::string> lines;
        const std::string log = Log();
        size_t start = 0;
        for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(log.substr(start, end - start));
        return lines;
    }

    RecordingClock m_clock;
    TestDebugDude m_dude;
};

// Runs the work on a worker thread while the window runs modally (as a download sequence does),
// then ends the window; keeps events flowing until the worker has returned.
template <class Work> int RunUnderWindow(ScriptedDownloadProgress& dialog, Work work) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        while (!dialog.IsInitialised())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        work();
        NxPostDownloadProgress(&dialog, WM_DOWNLOAD_PROGRESS, 5, 0, 0);
        done = true;
    });
    const int result = dialog.RunModal();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
    QCoreApplication::processEvents();
    return result;
}
