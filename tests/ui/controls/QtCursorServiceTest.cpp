// The wait cursor of the user interface: the override cursor while guards live, the arrow
// over a modal window that opens meanwhile, nothing left behind.

#include "ui/controls/QtCursorService.h"

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "test_ui_controls";
    static char* argv[] = {name, nullptr};
    if (!qApp)
        new QApplication(argc, argv);
    return *qobject_cast<QApplication*>(qApp);
}

// The shape of the application's override cursor; -1 for none.
int OverrideShape() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor ? cursor->shape() : -1;
}

TEST(QtCursorServiceTest, TheWaitCursorShowsWhileGuardsLiveAndAModalWindowGetsTheArrow) {
    App();
    QtCursorService service;
    ASSERT_EQ(OverrideShape(), -1);
    service.BeginWait();
    service.BeginWait();
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor);

    QDialog question;
    question.setModal(true);
    question.show();
    EXPECT_EQ(OverrideShape(), Qt::ArrowCursor) << "the user answers the question with the arrow";
    QDialog other; // a modeless window changes nothing
    other.show();
    EXPECT_EQ(OverrideShape(), Qt::ArrowCursor);
    question.hide();
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    other.hide();

    service.EndWait();
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor) << "an inner guard ended";
    // A modal window still open when the operation ends leaves nothing behind.
    question.show();
    service.EndWait();
    EXPECT_EQ(OverrideShape(), -1);
    question.hide();
    EXPECT_EQ(OverrideShape(), -1);
}

} // namespace
