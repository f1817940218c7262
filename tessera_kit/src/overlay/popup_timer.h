#pragma once

#include <QTimer>

#include <functional>
#include <memory>

namespace tessera {

// A one-shot timer behind an interface, so that tests drive hover timing by hand.
class PopupTimer {
public:
    virtual ~PopupTimer() = default;
    virtual void start(int milliseconds, std::function<void()> fire) = 0;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

using PopupTimerFactory = std::function<std::unique_ptr<PopupTimer>()>;

class QtPopupTimer : public PopupTimer {
public:
    QtPopupTimer();
    void start(int milliseconds, std::function<void()> fire) override;
    void cancel() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};

}  // namespace tessera
