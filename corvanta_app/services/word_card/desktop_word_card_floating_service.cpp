/*
 * Decides which word card is on show and steps through the list on a repeating timer. Settings, a
 * preview or a new list start or stop the rotation, and each tick works out the current card's
 * progress from the clock. The result goes through publish into one snapshot, and listeners are
 * signalled only when that snapshot changes.
 */
#include "services/word_card/desktop_word_card_floating_service.h"

#include <QPointer>

#include <algorithm>

#include "services/practice_data/learning_schedule_settings_storage.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

DesktopWordCardFloatingService& DesktopWordCardFloatingService::instance() {
    // Allocated once and not deleted, so its destructor does not run among the static destructors
    // at exit.
    static DesktopWordCardFloatingService* service = new DesktopWordCardFloatingService(
        [] { return LearningScheduleSettingsStorage().load(); }, qtTimerFactory(), systemClock());
    return *service;
}

// The two timers are made from the m_timers member, since the parameter has been moved from by
// then. Members initialise in declaration order, so m_timers must stay declared before them.
DesktopWordCardFloatingService::DesktopWordCardFloatingService(SettingsLoader loadSettings,
                                                               TimerFactory timers, Clock clock,
                                                               QObject* parent)
    : QObject(parent),
      m_loadSettings(std::move(loadSettings)),
      m_timers(std::move(timers)),
      m_clock(std::move(clock)),
      m_ticker(m_timers()),
      m_previewTimer(m_timers()) {}

DesktopWordCardFloatingService::~DesktopWordCardFloatingService() = default;

QCoro::Task<> DesktopWordCardFloatingService::initialize() {
    // The connection sits inside this guard as well, so repeated calls do not make one settings
    // change sync several times.
    if (!m_initialization.isValid()) {
        connect(&LearningScheduleSettingsStorage::revision(), &RevisionCounter::valueChanged, this,
                [this] { syncSettings(); });
        // The pointer is a parameter, not a capture: a coroutine copies its parameters into its
        // frame, while the captures would die with this temporary lambda.
        m_initialization = SharedTask<bool>::start(
            [](QPointer<DesktopWordCardFloatingService> self) -> QCoro::Task<bool> {
                if (self) {
                    co_await self->syncSettings();
                }
                co_return true;
            }(this));
    }
    const SharedTask<bool> initialization = m_initialization;
    co_await initialization.result();
}

QCoro::Task<> DesktopWordCardFloatingService::syncSettings() {
    if (!isSupported()) {
        co_return;
    }
    // The service may be destroyed while the settings load; the guard is checked before any member
    // is touched again.
    QPointer self(this);
    LearningScheduleSettings settings;
    try {
        // A failed load leaves the previous settings and the current rotation as they are.
        settings = co_await m_loadSettings();
    } catch (...) {
        co_return;
    }
    if (!self) {
        co_return;
    }
    const bool wasEnabled = m_settings.desktopWordCardEnabled;
    m_settings = settings;
    if (!m_settings.desktopWordCardEnabled) {
        stopRotation();
        co_return;
    }
    // Only a change from off to on undoes an earlier hide; a reload with the setting already on
    // leaves the card hidden.
    if (!wasEnabled) {
        m_hidden = false;
    }
    if (!m_cards.isEmpty() && !m_hidden) {
        // A card already on show keeps its progress rather than jumping back to 0.
        if (!m_snapshot) {
            publish(0);
        }
        startRotation();
    }
}

// Shows one card whatever the enabled setting says, and hides it after 12 seconds. Another preview
// within that time starts the timer again.
void DesktopWordCardFloatingService::showPreview(const WordCardData& card) {
    if (!isSupported() || jsIsBlank(card.word)) {
        return;
    }
    m_previewTimer->start(kPreviewMs, false, [this] { hide(); });
    m_ticker->stop();
    m_cards = {card};
    m_index = 0;
    m_hidden = false;
    publish(0);
}

void DesktopWordCardFloatingService::setCards(const QList<WordCardData>& cards) {
    stopRotation();
    m_cards = cards;
    m_index = 0;
    if (m_settings.desktopWordCardEnabled && !m_hidden) {
        publish(0);
        startRotation();
    }
}

// The hidden state outlasts this call: setCards then only stores its list, until a preview or
// switching the setting on clears the flag.
void DesktopWordCardFloatingService::hide() {
    m_hidden = true;
    m_previewTimer->stop();
    stopRotation();
}

int DesktopWordCardFloatingService::rotationIntervalMs() const {
    return m_settings.desktopWordCardIntervalSeconds * 1000;
}

void DesktopWordCardFloatingService::stopRotation() {
    m_ticker->stop();
    // Forgetting the start time gives the next rotation a full first turn.
    m_rotationStart.reset();
    setSnapshot(std::nullopt);
}

void DesktopWordCardFloatingService::startRotation() {
    // A single card has nothing to rotate to, so the ticker stops while its snapshot stays up.
    if (m_cards.size() < 2 || m_hidden || !m_settings.desktopWordCardEnabled) {
        m_ticker->stop();
        return;
    }
    // A start time already set is kept, so a settings reload does not lengthen the current card's
    // turn.
    if (!m_rotationStart) {
        m_rotationStart = m_clock();
    }
    m_ticker->start(kTickMs, true, [this] { tick(); });
}

void DesktopWordCardFloatingService::tick() {
    if (m_cards.size() < 2 || m_hidden) {
        return;
    }
    const int interval = rotationIntervalMs();
    const QDateTime now = m_clock();
    double progress = 1;
    // An interval below 1 skips the division and leaves progress at 1, which moves on at every
    // tick.
    if (interval >= 1) {
        const qint64 elapsed = m_rotationStart ? m_rotationStart->msecsTo(now) : 0;
        progress = std::clamp(static_cast<double>(elapsed) / interval, 0.0, 1.0);
    }
    // With an 8 s interval, 2 s elapsed gives 0.25, and 8 s moves to the next card; of three
    // cards, index 2 wraps to 0.
    if (progress >= 1) {
        m_index = (m_index + 1) % static_cast<int>(m_cards.size());
        m_rotationStart = now;
        progress = 0;
    }
    publish(progress);
}

void DesktopWordCardFloatingService::publish(double progress) {
    if (m_cards.isEmpty() || m_index < 0 || m_index >= m_cards.size()) {
        setSnapshot(std::nullopt);
        return;
    }
    setSnapshot(DesktopWordCardFloatingSnapshot{m_cards[m_index], std::clamp(progress, 0.0, 1.0)});
}

void DesktopWordCardFloatingService::setSnapshot(
    std::optional<DesktopWordCardFloatingSnapshot> snapshot) {
    if (m_snapshot == snapshot) {
        return;
    }
    m_snapshot = std::move(snapshot);
    Q_EMIT snapshotChanged();
}

}  // namespace corvanta
