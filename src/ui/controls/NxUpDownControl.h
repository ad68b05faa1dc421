#pragma once
// An up-down control beside a field: a pair of arrow buttons that step a position in a range,
// wrapping from one end to the other unless told to stop at the ends. The buddy field's Up and
// Down keys step it too. The control only keeps the position; its owner shows what the position
// stands for.

#include <QWidget>

class QToolButton;

class NxUpDownControl : public QWidget {
    Q_OBJECT
public:
    explicit NxUpDownControl(QWidget* parent = nullptr);

    void SetRange(int lowest, int highest);
    int Lowest() const { return m_nLowest; }
    int Highest() const { return m_nHighest; }
    // Sets the position (clamped to the range) without signalling.
    void SetPosition(int position);
    int Position() const { return m_nPosition; }
    // The field whose Up and Down keys step the control.
    void SetBuddy(QWidget* buddy);
    // The amount one step moves (1 until set).
    void SetIncrement(int increment) { m_nIncrement = increment > 0 ? increment : 1; }
    // Whether a step past one end goes on at the other (true until set) or stops at the end.
    void SetWrap(bool wrap) { m_bWrap = wrap; }
    // One step up (+1) or down (-1); signals the new position.
    void Step(int direction);

signals:
    // The user moved the position.
    void PositionChanged(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QToolButton* m_pUp = nullptr;
    QToolButton* m_pDown = nullptr;
    int m_nLowest = 0;
    int m_nHighest = 100;
    int m_nPosition = 0;
    int m_nIncrement = 1;
    bool m_bWrap = true;
};
