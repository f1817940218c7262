#pragma once

#include "services/utils/timers.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointF>

#include <memory>
#include <optional>

namespace corvanta {

// The hint of a card that a long press drags: it shows once the tracked pointer has been held
// still for 420 ms and hides 1500 ms later, on a move of more than 18 px or at a new press.
class LongPressHintState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hintVisible READ hintVisible NOTIFY hintVisibleChanged)

public:
    static constexpr int kPressDelayMs = 420;
    static constexpr int kHintDurationMs = 1500;
    static constexpr double kMoveTolerance = 18;

    explicit LongPressHintState(QObject* parent = nullptr);
    ~LongPressHintState() override;

    // Tests hand in fake timers.
    void setTimerFactory(TimerFactory timers) { m_timers = std::move(timers); }
    bool hintVisible() const { return m_hintVisible; }

    Q_INVOKABLE void pointerDown(int pointer, double x, double y);
    Q_INVOKABLE void pointerMove(int pointer, double x, double y);
    Q_INVOKABLE void pointerFinished(int pointer);
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void hintVisibleChanged();

private:
    std::unique_ptr<Timer> makeTimer();

    TimerFactory m_timers;
    std::unique_ptr<Timer> m_pressTimer;
    std::unique_ptr<Timer> m_hintTimer;
    std::optional<int> m_pointer;
    std::optional<QPointF> m_pressPosition;
    bool m_hintVisible = false;
    bool m_disposed = false;
};

}  // namespace corvanta
