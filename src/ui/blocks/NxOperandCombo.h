#pragma once
// The combo boxes of an operand row. Their lists may hold every item of a large strategy: the
// box's width does not depend on its entries, and the dropped list is made as wide as its
// widest entry when it opens rather than at every fill.

#include <QComboBox>

class NxOperandCombo : public QComboBox {
public:
    explicit NxOperandCombo(QWidget* parent);
    void showPopup() override;
};
