// The marks of the program's menus: a command that is on shows a check mark alone, one that is
// off nothing at all, as the Mode menu shows its modes and the debug levels.

#include "ui/controls/DialogTestSupport.h"
#include "ui/frame/NxMenuMarkStyle.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// Whether the mark column of the action's row (its left 24 pixels, inside the row) shows
// anything but the row's background, read at the row's right end.
bool MarkColumnDrawn(const QImage& picture, const QRect& row) {
    for (int y = row.top() + 2; y < row.bottom() - 1; ++y) {
        const QRgb background = picture.pixel(row.right() - 3, y);
        for (int x = row.left() + 1; x < row.left() + 24; ++x)
            if (picture.pixel(x, y) != background)
                return true;
    }
    return false;
}

TEST(MenuMarkStyle, TheCurrentChoiceShowsAMarkAloneAndTheOthersNothing) {
    DialogTestApp();
    NxMenuMarkStyle style;
    QMenu menu;
    menu.setStyle(&style);
    QAction* configure = menu.addAction(QStringLiteral("&Configure"));
    QAction* debug = menu.addAction(QStringLiteral("&Debug"));
    menu.addSeparator();
    QAction* minimal = menu.addAction(QStringLiteral("&Minimal Debug"));
    QAction* full = menu.addAction(QStringLiteral("&Full Debug"));
    for (QAction* action : {configure, debug, minimal, full})
        action->setCheckable(true);
    debug->setChecked(true);
    full->setChecked(true);
    menu.adjustSize();
    const QImage picture = menu.grab().toImage();
    WriteSnapshot(&menu, "MenuMarkStyle");
    const struct {
        const char* name;
        QAction* action;
        bool marked;
    } rows[] = {
        {"mode not taken", configure, false},
        {"current mode", debug, true},
        {"level not taken", minimal, false},
        {"current level", full, true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MarkColumnDrawn(picture, menu.actionGeometry(row.action)), row.marked) << row.name;
}

} // namespace
