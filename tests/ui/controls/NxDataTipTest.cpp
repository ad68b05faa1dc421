// The data tip with a hand-driven hover timer and pointer.

#include "ui/controls/NxDataTip.h"
#include "ui/controls/DialogTestSupport.h"

#include <QLineEdit>
#include <QMouseEvent>

namespace {

// A tip whose timer only records and whose pointer stands where the test puts it.
class HandTip : public NxDataTip {
public:
    int m_nStarts = 0;
    bool m_bRunning = false;
    QPoint m_Cursor;
    // Runs the timer out as if 500 ms had passed.
    void Elapse() {
        if (m_bRunning)
            OnTimer();
    }

protected:
    void StartTimer(int milliseconds) override {
        EXPECT_EQ(milliseconds, 500);
        ++m_nStarts;
        m_bRunning = true;
    }
    void StopTimer() override { m_bRunning = false; }
    QPoint CursorPos() const override { return m_Cursor; }
};

class DataTipTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        m_owner.setGeometry(100, 100, 300, 200);
        m_owner.show();
        ASSERT_TRUE(m_tip.Create(&m_owner));
    }
    // Feeds a point and rests the pointer there until the tip shows.
    void Rest(HandTip& tip, const QPoint& client, const QString& text = "Integer 32 Variable") {
        tip.SetTipText(text, client);
        tip.m_Cursor = m_owner.mapToGlobal(client);
        tip.Elapse();
    }
    static void Move(QWidget* target, const QPoint& screen) {
        QMouseEvent move(QEvent::MouseMove, target->mapFromGlobal(screen), screen, Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }

    QWidget m_owner;
    HandTip m_tip;
};

TEST_F(DataTipTest, AppearsOnlyAfterThePointerRestsAndSamePointsChangeNothing) {
    // A pointer that keeps moving: every new point restarts the timer, the tip never shows.
    for (int x = 10; x < 15; ++x) {
        m_tip.SetTipText("Float Variable", {x, 20});
        m_tip.m_Cursor = m_owner.mapToGlobal(QPoint(x + 1, 20));
        m_tip.Elapse();
    }
    EXPECT_EQ(m_tip.m_nStarts, 5);
    EXPECT_FALSE(m_tip.IsShown());

    // The same point again neither takes the new text nor restarts the timer.
    m_tip.SetTipText("first", {40, 40});
    m_tip.SetTipText("second", {40, 40});
    EXPECT_EQ(m_tip.m_nStarts, 6);
    EXPECT_EQ(m_tip.GetText(), "first");
    // Outside the owner, disabled, or an empty list: nothing at all.
    m_tip.SetTipText("outside", {300, 10});
    m_tip.SetTipLines({}, {41, 41});
    m_tip.SetEnabled(false);
    m_tip.SetTipText("disabled", {42, 42});
    m_tip.SetEnabled(true);
    EXPECT_EQ(m_tip.m_nStarts, 6);

    m_tip.m_Cursor = m_owner.mapToGlobal(QPoint(40, 40));
    m_tip.Elapse();
    ASSERT_TRUE(m_tip.IsShown());
    EXPECT_EQ(NxDataTip::Current(), &m_tip);
    // Placed at the point + (10, 5), grown by 4 pixels left and right and 2 above and below.
    const QPoint at = m_owner.mapToGlobal(QPoint(40, 40));
    const QSize text = m_tip.GetWindow()->fontMetrics().size(Qt::TextSingleLine, "first");
    EXPECT_EQ(m_tip.GetWindow()->geometry(), QRect(at + QPoint(10 - 4, 5 - 2), text + QSize(8, 4)));
    WriteSnapshot(m_tip.GetWindow(), "NxDataTip");
}

TEST_F(DataTipTest, LeavingTheSquareAKeyOrAButtonHidesIt) {
    struct Case {
        const char* name;
        QPoint move;
        bool stays;
    } cases[] = {
        {"twoLeft", {-2, 0}, true},  {"twoUp", {0, -2}, true},   {"oneRightDown", {1, 1}, true},
        {"twoRight", {2, 0}, false}, {"twoDown", {0, 2}, false},
    };
    int y = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint client(50, y += 10);
        Rest(m_tip, client);
        ASSERT_TRUE(m_tip.IsShown());
        Move(m_tip.GetWindow(), m_owner.mapToGlobal(client) + c.move);
        EXPECT_EQ(m_tip.IsShown(), c.stays);
        m_tip.Hide();
    }

    // Any key hides the tip and still reaches its target.
    QLineEdit target;
    target.show();
    Rest(m_tip, {60, 60});
    QTest::keyClick(&target, Qt::Key_A);
    EXPECT_FALSE(m_tip.IsShown());
    EXPECT_EQ(target.text(), "a");
    EXPECT_EQ(NxDataTip::Current(), nullptr);

    Rest(m_tip, {61, 61});
    QTest::mousePress(&m_owner, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(m_tip.IsShown());
}

TEST_F(DataTipTest, OneTipAtATimeAndLinesStacked) {
    HandTip other;
    ASSERT_TRUE(other.Create(&m_owner));
    Rest(m_tip, {20, 20});
    const QStringList lines = {"Integer 32 Variable", "Float Table", "String Variable"};
    other.SetTipLines(lines, {80, 80});
    other.m_Cursor = m_owner.mapToGlobal(QPoint(80, 80));
    other.Elapse();
    EXPECT_TRUE(other.IsShown());
    EXPECT_FALSE(m_tip.IsShown());
    EXPECT_EQ(NxDataTip::Current(), &other);
    // The widest line by the line height times the number of lines, grown as one line is.
    const QFontMetrics metrics = other.GetWindow()->fontMetrics();
    EXPECT_EQ(other.GetWindow()->size(),
              QSize(metrics.horizontalAdvance("Integer 32 Variable") + 8, metrics.height() * 3 + 4));
    EXPECT_TRUE(other.GetText().isEmpty());
    WriteSnapshot(other.GetWindow(), "NxDataTip-lines");
    other.DestroyWindow();
    EXPECT_EQ(NxDataTip::Current(), nullptr);
}

} // namespace
