#pragma once
// The mouse tracking of the program's windows: while installed (an application event filter),
// every widget the mouse enters receives an NxMouseTrackEvent saying so and naming the widget it
// came from, and the widget it left receives one naming the widget it went to. Nothing is sent
// while a widget holds the mouse grab. Chart views and data tips react to it.

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

class NxMouseTrackEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 1020);
    NxMouseTrackEvent(bool entered, QWidget* other) : QEvent(kType), m_entered(entered), m_other(other) {}
    // True for the widget entered, false for the one left.
    bool Entered() const { return m_entered; }
    // The widget left (for the one entered) or entered (for the one left); may be null.
    QWidget* Other() const { return m_other; }

private:
    bool m_entered;
    QPointer<QWidget> m_other;
};

class NxMouseHook : public QObject {
public:
    // Installs the filter on the application; removes it when destroyed.
    NxMouseHook();
    ~NxMouseHook() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_last;
};
