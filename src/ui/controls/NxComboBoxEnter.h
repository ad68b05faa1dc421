#pragma once
// An editable combo box that leaves Enter and the space key to its parent: it signals them
// (queued, so the receiver reads the combo box as the key left it) instead of handling them,
// never types the blank, and takes at most 50 characters.

#include <QComboBox>

class NxComboBoxEnter : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kMaxTextLength = 50;

    explicit NxComboBoxEnter(QWidget* parent = nullptr);
    ~NxComboBoxEnter() override;

signals:
    void EnterPressed();
    void SpacePressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // True when the key was Enter or Space and is taken.
    bool TakeKey(const QKeyEvent& key);
};
