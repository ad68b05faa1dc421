#pragma once
// A progress bar for work whose length cannot be told. Themed (decided at construction), it is
// the style's own busy bar; classic, it draws one block that travels back and forth across the
// bar, stepped every 50 ms by a timer of the user-interface thread. Stopped, it shows the bar
// full: the drawn bar every block, the native one the range 0 to 100 at 100.

#include <QProgressBar>
#include <QTimer>

class NxBusyProgressCtrl : public QProgressBar {
public:
    explicit NxBusyProgressCtrl(QWidget* parent = nullptr);
    ~NxBusyProgressCtrl() override;

    void Start();
    void Stop();

    // One step of the drawn bar: turns at the last block and at the first, then moves.
    void Step();

    bool IsNative() const { return m_bNative != 0; }
    bool IsRunning() const { return m_bRunning; }
    int GetBlockCount() const { return m_nBlockCount; }
    // -1 no block; the block count or more: every block.
    int GetPosition() const { return m_nPosition; }
    int GetDirection() const { return m_nDirection; }

    static constexpr int kIntervalMs = 50;
    static constexpr int kBlockWidth = 11;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CountBlocks();

    int32_t m_bNative = 0;
    int32_t m_nBlockCount = 10;
    int32_t m_nDirection = 1;
    int32_t m_nPosition = -1;
    bool m_bRunning = false;
    QTimer m_Timer;
};
