#pragma once
// The main window's mode toolbar: the three mode switches (Configure, Debug, Online), drawn as
// a coloured segmented control, and the file, edit, find, debugger, drawing-tool and compile
// buttons. Debug mode shows another set of buttons than Configure and Online; the run, step,
// breakpoint and compile buttons show their texts only while the toolbar is wider than 900
// pixels. Buttons send their command ids through the triggered signal.

#include <QImage>
#include <QToolBar>

#include <array>

class QActionGroup;

class NxToolBar : public QToolBar {
    Q_OBJECT
public:
    static constexpr int kControlId = 3099;
    static constexpr int kButtonCount = 37;
    static constexpr int kWideTextWidth = 900;
    static constexpr int kImageSize = 16;
    // The command of a button position; 0 for a separator.
    static int CommandAt(int position);

    explicit NxToolBar(QWidget* parent = nullptr);

    // Shows the buttons of a mode: the Debug set for 1, the Configure/Online set otherwise.
    void ShowModeButtons(int mode);
    // The texts of the run, step, breakpoint and compile buttons, or empty texts.
    void SetWideTexts(bool wide);
    // Checks the button of the mode.
    void SetCheckedMode(int mode);

    QAction* ActionAt(int position) const { return m_actions[static_cast<size_t>(position)]; }
    QWidget* WidgetAt(int position) const;

    // The 16 x 16 picture of an image number, hot or normal, at one pixel per point
    // (NxToolBarPictures::Picture).
    static QImage ButtonImage(int image, bool hot);

signals:
    void commandTriggered(int command);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::array<QAction*, kButtonCount> m_actions{};
    QActionGroup* m_modeGroup = nullptr;
};
