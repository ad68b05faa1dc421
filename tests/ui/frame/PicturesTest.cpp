// The program's pictures come from the resource file at one and two image pixels per point: the
// icons by resource id, and the mode toolbar drawn crisp at the screen's device pixel ratio.
// CTest runs this suite twice: at the ratio 1 of the offscreen screen and again with
// QT_SCALE_FACTOR=2 (entry ui_frame_pixel_ratio_2), where the toolbar must show the two-pixel
// pictures rather than the one-pixel ones blown up.

#include "ui/controls/DialogTestSupport.h"

#include "ui/controls/NxLazyIconEngine.h"
#include "ui/controls/NxResourceIcons.h"
#include "ui/frame/NxToolBar.h"
#include "ui/frame/NxToolBarPictures.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Whether the picture shows somewhere in the shot: every pixel the picture covers fully has the
// picture's colour there (the rest blends with the ground).
bool ShowsPicture(const QImage& shot, const QImage& picture) {
    const QImage wanted = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage seen = shot.convertToFormat(QImage::Format_ARGB32);
    for (int top = 0; top + wanted.height() <= seen.height(); ++top)
        for (int left = 0; left + wanted.width() <= seen.width(); ++left) {
            bool all = true;
            for (int y = 0; all && y < wanted.height(); ++y)
                for (int x = 0; all && x < wanted.width(); ++x) {
                    const QRgb pixel = wanted.pixel(x, y);
                    all = qAlpha(pixel) != 255 || seen.pixel(left + x, top + y) == pixel;
                }
            if (all)
                return true;
        }
    return false;
}

// The one-pixel picture blown up to two pixels per point, as a screen without a two-pixel
// picture would show it.
QImage BlownUp(const QPixmap& onePixel) {
    return onePixel.toImage().scaled(onePixel.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

TEST(Pictures, EveryIconHasEachSizeAtOneAndTwoPixelsPerPoint) {
    DialogTestApp();
    struct Row {
        const char* name;
        int id;
        std::vector<int> sizes;
    };
    const Row rows[] = {
        {"programIcon", 128, {16, 32, 64}}, {"buildLogIcon", 978, {16, 32, 64}}, {"turningFrame1", 960, {16}},
        {"turningFrame4", 963, {16}},       {"turningFrame5", 973, {16}},        {"turningFrame8", 976, {16}},
    };
    for (const Row& row : rows) {
        const QIcon icon = NxResourceIcon(row.id);
        ASSERT_FALSE(icon.isNull()) << row.name;
        for (int size : row.sizes)
            for (qreal ratio : {1.0, 2.0}) {
                const QPixmap pixmap = icon.pixmap(QSize(size, size), ratio);
                EXPECT_EQ(pixmap.size(), QSize(size, size) * ratio)
                    << row.name << " " << size << " at " << ratio;
                EXPECT_EQ(pixmap.devicePixelRatio(), ratio) << row.name << " " << size;
            }
    }
    // The turning frames differ from one another: the icon turns.
    EXPECT_NE(NxResourceIcon(960).pixmap(16, 16).toImage(), NxResourceIcon(961).pixmap(16, 16).toImage());
    EXPECT_TRUE(NxResourceIcon(4711).isNull()) << "an id without pictures";
}

// The program makes its icons at start and draws few of them: an icon reads its pictures when
// first drawn, the two-pixel ones only for a ratio above 1 or a size beyond the one-pixel ones.
TEST(Pictures, AnIconReadsItsPicturesOnlyWhenDrawnAtTheirRatio) {
    DialogTestApp();
    const QStringList files{":/icons/128/16.png", ":/icons/128/16@2x.png", ":/icons/128/32.png",
                            ":/icons/128/32@2x.png"};
    struct Row {
        const char* name;
        std::function<void(const QIcon&)> use;
        int filesRead;
    };
    const Row rows[] = {
        {"made", [](const QIcon&) {}, 0},
        {"at ratio 1", [](const QIcon& icon) { icon.pixmap(QSize(16, 16), 1.0); }, 2},
        {"painted at ratio 1",
         [](const QIcon& icon) {
             QImage image(16, 16, QImage::Format_ARGB32);
             QPainter painter(&image);
             icon.paint(&painter, QRect(0, 0, 16, 16));
         },
         2},
        {"at ratio 2", [](const QIcon& icon) { icon.pixmap(QSize(16, 16), 2.0); }, 4},
        {"painted at ratio 2",
         [](const QIcon& icon) {
             QImage image(32, 32, QImage::Format_ARGB32);
             image.setDevicePixelRatio(2.0);
             QPainter painter(&image);
             icon.paint(&painter, QRect(0, 0, 16, 16));
         },
         4},
        {"larger than the one-pixel pictures", [](const QIcon& icon) { icon.pixmap(QSize(64, 64), 1.0); }, 4},
    };
    for (const Row& row : rows) {
        auto* engine = new NxLazyIconEngine(files);
        const QIcon icon(engine);
        EXPECT_FALSE(icon.isNull()) << row.name;
        row.use(icon);
        EXPECT_EQ(engine->FilesRead(), row.filesRead) << row.name;
    }
}

TEST(Pictures, EveryToolbarButtonHasItsPictureAndTheModePicturesAHotOne) {
    DialogTestApp();
    NxToolBar toolBar;
    for (int position = 3; position < NxToolBar::kButtonCount; ++position)
        if (NxToolBar::CommandAt(position) != 0) {
            EXPECT_FALSE(toolBar.ActionAt(position)->icon().isNull()) << "button " << position;
        }
    for (int mode = 16; mode <= 18; ++mode)
        EXPECT_NE(NxToolBar::ButtonImage(mode, true), NxToolBar::ButtonImage(mode, false)) << mode;
    EXPECT_EQ(NxToolBar::ButtonImage(28, true), NxToolBar::ButtonImage(28, false))
        << "run looks the same hot";
    EXPECT_TRUE(NxToolBarPictures::Picture(60, false, 1.0).isNull()) << "an image number without a picture";
}

TEST(Pictures, TwoPixelPicturesAreDrawnAgainNotBlownUp) {
    DialogTestApp();
    for (int image : {18, 24, 28, 33}) {
        const QPixmap one = NxToolBarPictures::Picture(image, true, 1.0);
        const QPixmap two = NxToolBarPictures::Picture(image, true, 2.0);
        EXPECT_EQ(one.size(), QSize(16, 16)) << image;
        EXPECT_EQ(two.size(), QSize(32, 32)) << image;
        EXPECT_EQ(two.devicePixelRatio(), 2.0) << image;
        EXPECT_NE(two.toImage().convertToFormat(QImage::Format_ARGB32),
                  BlownUp(one).convertToFormat(QImage::Format_ARGB32))
            << image;
    }
}

// The Online button's lightning bolt, in two-pixel picture coordinates: a pixel on the bolt's
// slanted edge that is lit when the bolt is drawn at two pixels per point and dark in the
// one-pixel bolt blown up.
constexpr QPoint kBoltEdge(7, 16);

TEST(Pictures, TheToolbarShowsThePicturesOfTheScreensPixelRatio) {
    DialogTestApp();
    const qreal ratio = qApp->devicePixelRatio();
    NxToolBar toolBar;
    toolBar.resize(1000, 40);
    toolBar.SetCheckedMode(2);
    toolBar.show();
    for (int mode : {1, 0}) {
        toolBar.ShowModeButtons(mode);
        QApplication::processEvents();
        for (int position = 4; position < NxToolBar::kButtonCount; ++position) {
            if (NxToolBar::CommandAt(position) == 0 || !toolBar.ActionAt(position)->isVisible())
                continue;
            QWidget* button = toolBar.WidgetAt(position);
            ASSERT_NE(button, nullptr) << position;
            const QPixmap shot = button->grab();
            EXPECT_EQ(shot.devicePixelRatio(), ratio);
            const QPixmap picture = toolBar.ActionAt(position)->icon().pixmap(QSize(16, 16), ratio);
            EXPECT_TRUE(ShowsPicture(shot.toImage(), picture.toImage())) << "button " << position;
        }
    }

    // The mode button draws its picture two pixels in from its left edge, centred in height.
    QWidget* online = toolBar.WidgetAt(2);
    const QImage shot = online->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPixmap bolt = NxToolBarPictures::Picture(18, /*hot=*/true, ratio);
    QImage expected(bolt.size(), QImage::Format_RGB32);
    expected.setDevicePixelRatio(ratio);
    expected.fill(Qt::black);
    QPainter(&expected).drawPixmap(0, 0, bolt);
    const QPoint at = QPoint(2, (online->height() - NxToolBar::kImageSize) / 2) * ratio;
    EXPECT_EQ(shot.copy(QRect(at, bolt.size())), expected);
    if (ratio == 2.0) {
        const QColor lit(255, 128, 0);
        EXPECT_EQ(shot.pixelColor(at + kBoltEdge), lit);
        EXPECT_EQ(BlownUp(NxToolBarPictures::Picture(18, true, 1.0)).pixelColor(kBoltEdge).rgb(),
                  QColor(Qt::black).rgb())
            << "the probe lies on the edge";
    }
    WriteSnapshot(&toolBar, ratio == 2.0 ? "NxToolBar-ratio2" : "NxToolBar-ratio1");
}

} // namespace
