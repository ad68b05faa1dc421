#pragma once
// The built zel-fake-engine run by a test, and a debugger clock that moves its time.
// The program's path is NxFakeEngineProgram() of NxTestPaths.h.

#include "NxTestPaths.h"
#include "core/Linkwire.h"
#include "platform/system/NxClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <string>

// The program with no rules file and the options given, serving until the object goes; its
// time moves only by FAKE.TICK.
class FakeEngineProcess {
public:
    explicit FakeEngineProcess(const QStringList& options = {}) {
        m_process.start(QString::fromStdString(NxFakeEngineProgram()),
                        QStringList{QStringLiteral("--tick"), QStringLiteral("0")} + options);
        if (!m_process.waitForReadyRead(30000))
            return;
        const QString line = QString::fromLatin1(m_process.readLine()).trimmed();
        if (line.startsWith(QStringLiteral("listening on ")))
            m_address = line.mid(13).toStdString();
    }
    FakeEngineProcess(const FakeEngineProcess&) = delete;
    FakeEngineProcess& operator=(const FakeEngineProcess&) = delete;
    ~FakeEngineProcess() {
        m_process.terminate();
        m_process.waitForFinished(30000);
    }
    // "127.0.0.1:<port>"; empty when the program did not start.
    const std::string& Address() const { return m_address; }

private:
    QProcess m_process;
    std::string m_address;
};

// The debugger's clock: a pause moves the engine's time one tick per 100 ms asked (at least
// one), over a connection of its own; its tick moves 10 ms a look. Counts the ticks sent, so a
// test can bound a wait by engine time instead of wall time.
class FakeEngineClock : public NxClock {
public:
    FakeEngineClock(Linkwire& link, LwHandle handle) : m_link(link), m_handle(handle) {}
    uint32_t GetTickCount() override { return m_tick += 10; }
    void Sleep(int milliseconds) override { Tick(std::max(1, milliseconds / 100)); }
    void Tick(int count) {
        char reply[64];
        const std::string command = std::to_string(count) + " FAKE.TICK";
        m_link.LwTransactText(m_handle, command.c_str(), reply, sizeof reply);
        m_nTicks += count;
    }
    int Ticks() const { return m_nTicks; }

private:
    Linkwire& m_link;
    LwHandle m_handle;
    std::atomic<uint32_t> m_tick{1000};
    std::atomic<int> m_nTicks{0};
};

// Lets the program work and the engine's time move until the condition holds. The wait is
// bounded by engine ticks; but the program's own threads (the debugger's poll, the watch
// windows' reads) need processor time to answer, which a loaded machine may not give them within
// those ticks. So the wait goes on past them, yielding between ticks, for a generous minute:
// a slow scheduler makes it longer, never makes it fail.
template <class Condition>
bool AwaitEngineTicks(FakeEngineClock& clock, Condition condition, int ticks = 400) {
    QElapsedTimer waited;
    waited.start();
    for (int tick = 0; tick < ticks || waited.elapsed() < 60000; ++tick) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (condition())
            return true;
        if (tick >= ticks)
            QThread::msleep(10);
        clock.Tick(1);
    }
    return condition();
}
