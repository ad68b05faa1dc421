#pragma once
// The entry field of object names: it takes only ASCII letters, digits, blank and '_', types a
// blank as '_', and repairs whatever text arrives (typed, pasted or set) into a valid name.

#include <QLineEdit>

class NxAlphaNumericEditControl : public QLineEdit {
public:
    explicit NxAlphaNumericEditControl(QWidget* parent = nullptr);
    ~NxAlphaNumericEditControl() override;

    // Every character but an ASCII letter, digit or '_' becomes '_'; then a leading '_' gets
    // "A" in front (count 1) and a leading digit "A_" (count 2). An empty text stays empty.
    // True when the text changed; count is the number of characters put in front.
    static bool MakeValidName(QString& text, int& count);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A field whose text is not a name (as a cell's value) keeps its text as it is.
    void SetRepairNames(bool repair) { m_bRepairNames = repair; }

private:
    void Repair();
    bool m_bRepairing = false;
    bool m_bRepairNames = true;
};
