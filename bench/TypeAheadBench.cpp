// The type-ahead combo field over a list of 20,000 names: the keys of the last name typed one by
// one, each key selecting the first entry that begins with the text so far (the last key's
// search runs through the whole list). Baseline in the same run: the same keys sent to a bare
// QLineEdit, each followed by QComboBox::findText of the text so far and the entry made current.
// Times are the median of 20 passes of each, in the processor time of the thread; goal: at most
// twice the baseline. Exits non-zero when the goal is missed or a pass ends on another entry.
//
//   TypeAheadBench

#include "BenchFigures.h"
#include "ui/controls/NxFindControl.h"
#include "ui/controls/NxLumenDialog.h"
#include "ui/controls/NxTypeMaskCombo.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstdio>
#include <vector>

namespace {

constexpr int kNames = 20000;
constexpr int kPasses = 20;
constexpr int kComboId = 1100;
constexpr double kGoalRatio = 2.0;
const QString kTyped = QStringLiteral("Tag19999");

void TypeKeys(QWidget& field) {
    for (QChar ch : kTyped) {
        QKeyEvent press(QEvent::KeyPress, ch.unicode(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&field, &press);
        QKeyEvent release(QEvent::KeyRelease, ch.unicode(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(&field, &release);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    QStringList names;
    for (int i = 0; i < kNames; ++i)
        names << QStringLiteral("Tag%1").arg(i, 5, 10, QChar('0'));

    NxLumenDialog dialog(204, nullptr);
    auto* layout = new QVBoxLayout(&dialog);
    auto* combo = new QComboBox(&dialog);
    combo->setProperty(kControlIdProperty, kComboId);
    combo->addItems(names);
    layout->addWidget(combo);
    // The field becomes the combo's own line edit.
    auto* field = new NxTypeMaskCombo(&dialog, 1101, 0, kComboId);

    QWidget bare;
    auto* bareLayout = new QVBoxLayout(&bare);
    auto* bareCombo = new QComboBox(&bare);
    bareCombo->addItems(names);
    bareLayout->addWidget(bareCombo);
    auto* bareField = new QLineEdit(&bare);
    bareLayout->addWidget(bareField);
    QObject::connect(bareField, &QLineEdit::textEdited, bareCombo, [bareCombo](const QString& text) {
        bareCombo->setCurrentIndex(bareCombo->findText(text, Qt::MatchStartsWith));
    });

    dialog.show();
    bare.show();
    QCoreApplication::processEvents();

    std::vector<double> ours, baseline;
    for (int pass = 0; pass < kPasses; ++pass) {
        combo->setCurrentIndex(0);
        field->clear();
        double start = ThreadSeconds();
        TypeKeys(*field);
        ours.push_back((ThreadSeconds() - start) * 1000.0);

        bareField->clear();
        bareCombo->setCurrentIndex(0);
        start = ThreadSeconds();
        TypeKeys(*bareField);
        baseline.push_back((ThreadSeconds() - start) * 1000.0);

        if (combo->currentIndex() != kNames - 1 || bareCombo->currentIndex() != kNames - 1) {
            std::fprintf(stderr, "TypeAheadBench: a pass ended on another entry (%d, bare %d)\n",
                         combo->currentIndex(), bareCombo->currentIndex());
            return 2;
        }
    }
    const double ratio = PairedRatio(ours, baseline);
    std::printf(
        "type-ahead of %lld keys over %d names: %.2f ms; bare QLineEdit and QComboBox::findText: %.2f ms; "
        "ratio %.2f (goal <= %.1f)\n",
        static_cast<long long>(kTyped.size()), kNames, Median(ours), Median(baseline), ratio, kGoalRatio);
    return ratio <= kGoalRatio ? 0 : 1;
}
