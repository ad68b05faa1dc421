#pragma once
// The point views' fixture: the I/O unit fixture with the feature definitions the digital view
// looks up, and point records built as the engine posts them.

#include "UnitDisplayTestSupport.h"

#include "definitions/NxDigitalFeatureDefinition.h"
#include "ui/controls/NxUpDownControl.h"
#include "ui/inspect/NxPointValueBlock.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// A point record as the engine posts it: a strategy point, length 51, the values given.
struct PointValues {
    NxPointRecord record{};
    PointValues() {
        record.chartId = -1;
        record.isStrategyItem = 1;
        NxPointValueBlock::Write<int16_t>(record, 10, 51);
    }
    PointValues& Error(int16_t error) { return Set<int16_t>(NxPointValueBlock::kError, error); }
    PointValues& Status(uint8_t status) { return Set(NxPointValueBlock::kStatus, status); }
    PointValues& Bits(uint8_t ival, uint8_t xval) {
        Set(NxPointValueBlock::kIvalBits, ival);
        return Set(NxPointValueBlock::kXvalBits, xval);
    }
    template <class T> PointValues& Values(T ival, T xval) {
        Set(NxPointValueBlock::kIval, ival);
        return Set(NxPointValueBlock::kXval, xval);
    }
    PointValues& Values2(float ival, float xval) {
        Set(NxPointValueBlock::kIval2, ival);
        return Set(NxPointValueBlock::kXval2, xval);
    }
    template <class T> PointValues& Set(size_t offset, T value) {
        NxPointValueBlock::Write(record, offset, value);
        return *this;
    }
    // The 55 bytes the engine reads and writes.
    std::string Block() const { return std::string(reinterpret_cast<const char*>(record.block), sizeof record.block); }
};

class PointViewTest : public UnitTest {
protected:
    void AddFeature(bool input, uint32_t id, const std::string& name, const std::string& label) {
        auto definition = std::make_unique<NxDigitalFeatureDefinition>();
        ASSERT_EQ(definition->ParseRecordLine(NxFormat("%X,0,", id) + name + "," + label), 1);
        (input ? Lists().m_InputFeatures : Lists().m_OutputFeatures).Add(std::move(definition));
    }
    static void Deliver(QObject* window, const PointValues& values) {
        auto record = std::make_unique<NxPointPollRecord>();
        record->m_value = values.record;
        UnitTest::Deliver(window, std::move(record));
    }
    static QString Text(QWidget& window, int id) { return Control<QLineEdit>(window, id)->text(); }
    // The colour the field shows, probed on a grab away from its text and frame.
    static QColor Painted(QWidget& window, int id) {
        QWidget* field = Control(window, id);
        const QImage image = field->grab().toImage();
        return image.pixelColor(image.width() - 6, image.height() / 2);
    }
};
