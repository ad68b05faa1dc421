#pragma once
// "Error Lookup": turns a status code of the control engine or of the communication library
// into its text. The code is read as a 32-bit integer (decimal, or hexadecimal with "0x");
// its low 16 bits are the status.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

class NxDlgErrorLookup : public QDialog {
public:
    explicit NxDlgErrorLookup(QWidget* parent = nullptr);

    // "Get Error": shows the code's text, or a balloon at the code when it is not a 32-bit
    // integer.
    void OnGetError();
    // The message of the last balloon shown at the code (empty when none).
    const QString& GetBalloonText() const { return m_strBalloon; }

private:
    // Reads the code as the integer entry check does; false after showing why it cannot.
    bool ReadErrorCode(int32_t* code);
    void ShowBalloon(const QString& text);

    QLineEdit* m_pCode;
    QPushButton* m_pGetError;
    QLabel* m_pDescription;
    QPushButton* m_pClose;
    QString m_strBalloon;
};
