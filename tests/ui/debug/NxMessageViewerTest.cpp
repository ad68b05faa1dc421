// The communication-log viewer follows its file, offscreen.

#include "ui/debug/NxMessageViewer.h"
#include "ui/controls/DialogTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void Append(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::Append) {
    QFile file(path);
    ASSERT_TRUE(file.open(mode));
    file.write(bytes);
}

TEST(NxMessageViewer, FollowsTheLogAndStartsOverWithANewOne) {
    DialogTestApp();
    QTemporaryDir dir;
    const QString log = dir.filePath("Zel Control.log");
    // The viewer may start before the debugger has opened the log.
    NxMessageViewer viewer(log, 60000);
    EXPECT_TRUE(viewer.toPlainText().isEmpty());

    Append(log, "TX: ANY.TASKS?\n");
    viewer.Refresh();
    Append(log, QByteArray("RX: 0 \x01\x00\xff\n", 10));
    viewer.Refresh();
    EXPECT_EQ(viewer.toPlainText(), "TX: ANY.TASKS?\nRX: 0 ...\n") << "bytes outside text show as dots";

    // A shorter file is a new log.
    Append(log, "TX: Rev\n", QIODevice::WriteOnly | QIODevice::Truncate);
    viewer.Refresh();
    EXPECT_EQ(viewer.toPlainText(), "TX: Rev\n");
    EXPECT_TRUE(viewer.isReadOnly());
    viewer.show();
    WriteSnapshot(&viewer, "NxMessageViewer");
}

} // namespace
