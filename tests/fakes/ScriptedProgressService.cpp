/*
 * Opens progress windows that write each call into a Record, or logging windows that the service
 * keeps for the test. The service and the window share ownership of the record, so it can still be
 * read after the operation has destroyed the window. The cancel counts are handed over at opening,
 * so changing them later does not reach windows already open.
 */
#include "fakes/ScriptedProgressService.h"

namespace {

class ScriptedProgressWindow : public ProgressWindow {
public:
    ScriptedProgressWindow(std::shared_ptr<ScriptedProgressService::Record> record, int cancelAfterPumps)
        : m_record(std::move(record)), m_cancelAfterPumps(cancelAfterPumps) {
        // With a count of 0 the window is cancelled before its first pump.
        m_record->cancelled = m_cancelAfterPumps == 0;
    }
    ~ScriptedProgressWindow() override { m_record->closed = true; }

    void SetRange(int lower, int upper) override {
        m_record->lower = lower;
        m_record->upper = upper;
    }
    void SetStep(int step) override { m_record->step = step; }
    void SetPos(int position) override { m_record->position = position; }
    void OffsetPos(int delta) override { m_record->position += delta; }
    void StepIt() override {
        m_record->position += m_record->step;
        ++m_record->steps;
    }
    void SetStatusText(const std::string& text) override { m_record->statusTexts.push_back(text); }
    int PumpMessages() override {
        ++m_record->pumps;
        // With a count of 2 the first pump leaves cancelled as it is and the second sets it.
        if (m_cancelAfterPumps >= 0 && m_record->pumps >= m_cancelAfterPumps)
            m_record->cancelled = true;
        return 0;
    }
    bool IsCancelled() const override { return m_record->cancelled; }

private:
    std::shared_ptr<ScriptedProgressService::Record> m_record;
    int m_cancelAfterPumps;
};

} // namespace

std::unique_ptr<ProgressWindow> ScriptedProgressService::Open(const std::string& title, int layoutKind) {
    // A failed opening leaves no record behind.
    if (m_failToOpen)
        return nullptr;
    auto record = std::make_shared<Record>();
    record->title = title;
    record->layoutKind = layoutKind;
    m_records.push_back(record);
    return std::make_unique<ScriptedProgressWindow>(std::move(record), m_cancelAfterPumps);
}

std::shared_ptr<LoggingProgressWindow> ScriptedProgressService::OpenLogging(const std::string& title) {
    if (m_failToOpen)
        return nullptr;
    auto window = std::make_shared<ScriptedLoggingProgressWindow>();
    window->CancelAfterSteps(m_loggingCancelAfterSteps);
    m_logging.push_back(window);
    m_loggingTitles.push_back(title);
    return window;
}
