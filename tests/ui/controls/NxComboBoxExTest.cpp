// The owner-drawn combo box, the off-screen drawing context and the loadable bitmap.

#include "DrawnControlSupport.h"

#include "ui/controls/NxBitmap.h"
#include "ui/controls/NxComboBoxEx.h"
#include "ui/controls/NxMemDC.h"
#include "ui/controls/NxSysColors.h"

#include <QAbstractItemView>
#include <QTemporaryDir>

namespace {

// Items are painted by calling DrawItem straight on an image, so the tests can compare single
// pixels without opening the drop-down list.
class NxComboBoxExTest : public DialogTest {
protected:
    // The item drawn into a picture of its own, with the state given.
    static QImage DrawItem(NxComboBoxEx& combo, int index, QStyle::State state, QSize size = {200, 18}) {
        QImage image(size, QImage::Format_RGB32);
        // A pixel the item leaves unpainted stays magenta, so the comparisons with the window
        // colour also catch gaps in the background.
        image.fill(Qt::magenta);
        QPainter painter(&image);
        combo.DrawItem(painter, QRect(QPoint(0, 0), size), index, state, false);
        painter.end();
        return image;
    }
};

TEST_F(NxComboBoxExTest, BlankHeadingDrawsOnlyAFullWidthRule) {
    NxComboBoxEx combo;
    combo.AddHeading(" ");
    combo.AddHeading("Other Possible Types");
    const QColor rule =
        MixColors(SysColor(&combo, NxSysColor::GrayText), 2, SysColor(&combo, NxSysColor::WindowText), 1);
    const QColor window = SysColor(&combo, NxSysColor::Window);

    // The picture is 18 pixels high by default, so the rule is expected in the row 18 / 2 = 9.
    const QImage blank = DrawItem(combo, 0, QStyle::State_None);
    for (int x = 0; x < blank.width(); ++x)
        ASSERT_EQ(blank.pixelColor(x, 9), rule) << "blank heading, x " << x;
    // Nothing but the rule and the window colour.
    for (int y = 0; y < blank.height(); ++y)
        for (int x = 0; x < blank.width(); ++x)
            ASSERT_TRUE(blank.pixelColor(x, y) == window || y == 9) << x << "," << y;

    QFont bold = combo.font();
    bold.setBold(true);
    // The title is measured in bold. Two pixels lie before the text and two after it, so a title
    // 100 pixels wide puts the first rule pixel at x 104.
    const int ruleLeft = 2 + QFontMetrics(bold).horizontalAdvance("Other Possible Types") + 2;
    const QImage titled = DrawItem(combo, 1, QStyle::State_None, {260, 18});
    EXPECT_EQ(titled.pixelColor(0, 9), window);
    EXPECT_EQ(titled.pixelColor(ruleLeft, 9), rule);
    EXPECT_EQ(titled.pixelColor(259, 9), rule);
    EXPECT_NE(titled.pixelColor(ruleLeft - 1, 9), rule);
}

// Both items get the same selected and focused state, so the usable one acts as the control: it
// takes the highlight, which shows that the missing highlight on the other comes from its being
// disabled.
TEST_F(NxComboBoxExTest, DisabledItemIsNeverDrawnSelectedOrFocused) {
    NxComboBoxEx combo;
    combo.AddItem("Usable", 1);
    combo.AddItem("Not usable", 2);
    combo.SetItemEnabled(1, false, 0);
    const QStyle::State selectedFocused = QStyle::State_Selected | QStyle::State_HasFocus;
    const QColor highlight = SysColor(&combo, NxSysColor::Highlight);
    const QColor window = SysColor(&combo, NxSysColor::Window);

    EXPECT_EQ(DrawItem(combo, 0, selectedFocused).pixelColor(150, 9), highlight);
    const QImage disabled = DrawItem(combo, 1, selectedFocused);
    EXPECT_FALSE(HasColor(disabled, highlight));
    // No focus frame: the corners keep the window colour.
    EXPECT_EQ(disabled.pixelColor(0, 0), window);
    EXPECT_EQ(disabled.pixelColor(199, 17), window);
    // Mode 0 greys it; the grey text shows.
    EXPECT_TRUE(HasColor(disabled, SysColor(&combo, NxSysColor::GrayText)));
    EXPECT_FALSE(combo.IsItemEnabled(1));
    EXPECT_EQ(combo.GetRecord(1)->grey, 1);
}

// The expected sizes are worked out here from font metrics, in three layouts. The second item is
// bold, so its main text has to be measured in another font than the first.
TEST_F(NxComboBoxExTest, ItemsAreMeasuredToTheirTexts) {
    const QString units[] = {"Plant", "Tank farm north"};
    const QString descriptions[] = {"8 analog, 16 digital", "Ethernet"};
    struct Case {
        const char* name;
        bool column;
        bool rule;
    };
    const Case cases[] = {
        {"column mode", true, false}, {"line mode", false, false}, {"line mode with rule", false, true}};
    for (const Case& c : cases) {
        QWidget host;
        auto* combo = new NxComboBoxEx(&host);
        combo->setGeometry(0, 0, 120, 24);
        combo->SetSecondaryInColumn(c.column);
        combo->SetRuleUnderItems(c.rule);
        ShowActive(&host);
        for (int i = 0; i < 2; ++i)
            combo->AddItem(units[i], i, &descriptions[i]);
        combo->SetItemBold(1, true);

        QFont bold = combo->font();
        bold.setBold(true);
        const QFontMetrics own(combo->font());
        const QSize main[2] = {{own.horizontalAdvance(units[0]), own.height()},
                               {QFontMetrics(bold).horizontalAdvance(units[1]), QFontMetrics(bold).height()}};
        const QSize second[2] = {{own.horizontalAdvance(descriptions[0]), own.height()},
                                 {own.horizontalAdvance(descriptions[1]), own.height()}};
        const int scrollBar = combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
        int widest = 0;
        for (int i = 0; i < 2; ++i) {
            const std::optional<NxComboItemRecord> record = combo->GetRecord(i);
            ASSERT_TRUE(record) << c.name;
            // In column mode the texts stand side by side: the widths add up plus 5, and the main
            // text gives the height. In line mode they are stacked: the wider one counts, and the
            // heights add up plus 7. A main text of 40 x 15 and a description of 90 x 15 give 135
            // x 15 or 90 x 37.
            QSize whole = c.column ? QSize(main[i].width() + second[i].width() + 5, main[i].height())
                                   : QSize(std::max(main[i].width(), second[i].width()),
                                           main[i].height() + second[i].height() + 7);
            if (c.rule)
                whole.rheight() += 2;
            EXPECT_EQ(record->whole, whole) << c.name << " item " << i;
            EXPECT_EQ(combo->MeasureItem(i), whole.height()) << c.name << " item " << i;
            // In a column the descriptions share one left edge, so the widest main text counts for
            // both items. With main texts 30 and 90 wide and a first description of 110, the first
            // item needs 90 + 110 + 20 = 220, not its own 30 + 110 + 5 = 145.
            widest = c.column ? std::max(widest,
                                         std::max(main[0].width(), main[1].width()) + second[i].width() + 20)
                              : std::max(widest, whole.width());
        }
        combo->FitDropWidth();
        if (c.column) {
            EXPECT_EQ(combo->GetDroppedWidth(), widest + scrollBar + 10) << c.name;
            EXPECT_EQ(combo->GetSecondColumnLeft(), std::max(main[0].width(), main[1].width()) + 20)
                << c.name;
        } else {
            // The control's width is compared before the extras are added: a widest text of 100
            // and a scroll bar of 16 give 120 + 16 + 10 = 146.
            EXPECT_EQ(combo->GetDroppedWidth(), std::max(120, widest) + scrollBar + 10) << c.name;
        }
        // Index -1 stands for no item and gets the height of the plain font, without extras for a
        // rule or a second line.
        EXPECT_EQ(combo->MeasureItem(-1), own.height()) << c.name;
    }
}

TEST_F(NxComboBoxExTest, FitDropWidthWithoutItemsRestoresTheFirstWidth) {
    QWidget host;
    auto* combo = new NxComboBoxEx(&host);
    combo->setGeometry(0, 0, 90, 24);
    ShowActive(&host);
    EXPECT_EQ(combo->GetMinDropWidth(), 90);
    const QString description = "a description much wider than the combo box itself";
    combo->AddItem("Unit", 7, &description);
    combo->FitDropWidth();
    EXPECT_GT(combo->GetDroppedWidth(), 90);
    // After clear() the width is fitted again by a call; ResetContent further down has to empty
    // the list and restore the width by itself.
    combo->clear();
    combo->FitDropWidth();
    EXPECT_EQ(combo->GetDroppedWidth(), 90);
    combo->AddItem("Unit", 7, &description);
    combo->FitDropWidth();
    combo->ResetContent();
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(combo->GetDroppedWidth(), 90);
}

TEST_F(NxComboBoxExTest, ValuesBelongToItemsWithRecords) {
    NxComboBoxEx combo;
    // This item has no record, so GetItemValue answers -1, unlike an item with a record but no
    // given value, which answers 0.
    combo.addItem("plain"); // no record
    combo.AddItem("Rack unit", 30);
    combo.AddItem("Small unit", 10);
    // Inserting at 1 moves the later items, and their records must move along: the order becomes
    // plain, Controller family, Rack unit, Small unit, which puts the value 10 at index 3.
    combo.InsertItem(1, "Controller family");
    EXPECT_EQ(combo.GetItemValue(0), -1);
    EXPECT_EQ(combo.GetItemValue(1), 0);
    EXPECT_EQ(combo.GetItemValue(3), 10);
    EXPECT_EQ(combo.SelectByValue(10), 3);
    EXPECT_EQ(combo.currentIndex(), 3);
    EXPECT_EQ(combo.SelectByValue(99), -1);
    combo.SetItemValue(1, 99);
    EXPECT_EQ(combo.SelectByValue(99), 1);
    // Mode 1: an enabled item becomes bold, a disabled one plain; grey cleared.
    combo.SetItemEnabled(2, true, 1);
    EXPECT_EQ(combo.GetRecord(2)->bold, 1);
    combo.SetItemEnabled(2, false, 1);
    EXPECT_EQ(combo.GetRecord(2)->bold, 0);
    EXPECT_EQ(combo.GetRecord(2)->grey, 0);
}

TEST_F(NxComboBoxExTest, MemoryContextCopiesItsPictureOnce) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter target(&image);
    {
        // The rectangle covers x 10 to 29 and y 5 to 14. The copy to the target happens when this
        // object goes out of scope, which is why it has a block of its own.
        NxMemDC memory(target, QRect(10, 5, 20, 10));
        ASSERT_TRUE(memory.IsMemoryUsed());
        // Drawing uses the target's coordinates; nothing reaches the target yet.
        memory.Painter().fillRect(QRect(10, 5, 20, 10), Qt::blue);
        memory.Painter().fillRect(QRect(0, 0, 40, 20), Qt::red); // outside the rectangle: cut
        EXPECT_EQ(image.pixelColor(15, 8), Qt::white);
    }
    // The target painter has to stay active until the memory context is gone, since the copy goes
    // through it.
    target.end();
    EXPECT_EQ(image.pixelColor(10, 5), Qt::red);
    EXPECT_EQ(image.pixelColor(29, 14), Qt::red);
    // The pixels just outside stay white: x 9 lies before the left edge, and x 30 after the last
    // column, 10 + 20 - 1 = 29.
    EXPECT_EQ(image.pixelColor(9, 5), Qt::white);
    EXPECT_EQ(image.pixelColor(30, 14), Qt::white);
}

TEST_F(NxComboBoxExTest, SecondBitmapLoadKeepsTheFirst) {
    QTemporaryDir folder;
    QImage first(30, 20, QImage::Format_RGB32);
    first.fill(Qt::green);
    QImage second(50, 40, QImage::Format_RGB32);
    second.fill(Qt::blue);
    const QString firstPath = folder.filePath("first.bmp");
    const QString secondPath = folder.filePath("second.bmp");
    ASSERT_TRUE(first.save(firstPath) && second.save(secondPath));
    QFile garbage(folder.filePath("garbage.bmp"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // The text starts with BM, the signature of a bitmap file, so the load has to fail on what
    // follows and not on the name or the first bytes.
    garbage.write("BM not a picture");
    garbage.close();

    NxBitmap bitmap;
    EXPECT_FALSE(bitmap.LoadBitmapFromFile(garbage.fileName()));
    EXPECT_TRUE(bitmap.IsNull());
    EXPECT_TRUE(bitmap.LoadBitmapFromFile(firstPath));
    EXPECT_FALSE(bitmap.LoadBitmapFromFile(secondPath));
    EXPECT_EQ(bitmap.GetSize(), QSize(30, 20));
    EXPECT_EQ(bitmap.GetImage().pixelColor(0, 0), Qt::green);
}

TEST_F(NxComboBoxExTest, ComboPictures) {
    for (const bool themed : {true, false}) {
        StyleScope style(themed);
        QWidget host;
        host.setWindowTitle("NxComboBoxEx");
        auto* combo = new NxComboBoxEx(&host);
        combo->setGeometry(8, 8, 220, 26);
        combo->SetSecondaryInColumn(true);
        combo->AddHeading("Current Type");
        const QString current = "16 analog channels";
        combo->AddItem("Plant unit A", 1, &current);
        combo->AddHeading(" ");
        combo->AddHeading("Other Possible Types");
        const QString descriptions[] = {"Ethernet, 8 modules", "Serial", "Retired model"};
        combo->AddItem("Tank farm unit", 2, &descriptions[0]);
        combo->AddItem("Pump house unit", 3, &descriptions[1]);
        combo->AddItem("Old rack", 4, &descriptions[2]);
        // Headings take up indexes too: 0, 2 and 3 are headings, so 6 is the retired model and 7
        // the last entry.
        combo->SetItemEnabled(6, false, 0);
        combo->AddItem("Looking for older products?", 5);
        combo->SetItemItalic(7, true);
        combo->FitDropWidth();
        combo->setCurrentIndex(1);
        host.resize(240, 42);
        ShowActive(&host);
        combo->setFocus();
        ProcessEvents();

        // The list as it drops: every item drawn by the combo box, one selected.
        const int listWidth = combo->GetDroppedWidth();
        int listHeight = 0;
        for (int i = 0; i < combo->count(); ++i)
            listHeight += combo->MeasureItem(i);
        // One pixel more on each side, filled with black, leaves a frame around the list, since
        // the items are drawn from x 1 and y 1.
        QImage list(listWidth + 2, listHeight + 2, QImage::Format_RGB32);
        list.fill(Qt::black);
        QPainter painter(&list);
        int y = 1;
        for (int i = 0; i < combo->count(); ++i) {
            const int height = combo->MeasureItem(i);
            const QStyle::State state =
                i == 4 ? (QStyle::State_Selected | QStyle::State_HasFocus) : QStyle::State_None;
            combo->DrawItem(painter, QRect(1, y, listWidth, height), i, state, false);
            y += height;
        }
        painter.end();
        const QImage closed = host.grab().toImage();
        QImage both(std::max(closed.width(), list.width()), closed.height() + list.height(),
                    QImage::Format_RGB32);
        both.fill(QColor(250, 250, 250));
        QPainter combine(&both);
        combine.drawImage(0, 0, closed);
        // Placed at x 8, the left edge of the combo box in its host, so the list lines up under
        // the closed control.
        combine.drawImage(8, closed.height(), list);
        combine.end();
        WriteRowsSnapshot({both}, themed ? "NxComboBoxExThemed" : "NxComboBoxExClassic");
    }
}

} // namespace
