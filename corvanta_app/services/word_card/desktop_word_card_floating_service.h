#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "models/learning_schedule_settings.h"
#include "models/word_card_data.h"
#include "services/utils/shared_task.h"
#include "services/utils/timers.h"

namespace corvanta {

// The card on show and how far its turn has run (0 to 1).
struct DesktopWordCardFloatingSnapshot {
    WordCardData card;
    double progress = 0;

    bool operator==(const DesktopWordCardFloatingSnapshot&) const = default;
};

// The floating desktop word card as a model: which card shows and its rotation progress, by the
// schedule settings. No view draws it yet; only a preview supplies cards.
class DesktopWordCardFloatingService : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 250;
    static constexpr int kPreviewMs = 12000;

    using SettingsLoader = std::function<QCoro::Task<LearningScheduleSettings>()>;

    static DesktopWordCardFloatingService& instance();

    DesktopWordCardFloatingService(SettingsLoader loadSettings, TimerFactory timers, Clock clock,
                                   QObject* parent = nullptr);
    ~DesktopWordCardFloatingService() override;

    // Runs once; later calls share it.
    QCoro::Task<> initialize();
    QCoro::Task<> syncSettings();
    void showPreview(const WordCardData& card);
    // The cards to rotate through, from the first; nothing supplies a list yet but the preview.
    void setCards(const QList<WordCardData>& cards);
    void hide();

    static bool isSupported() { return true; }
    int rotationIntervalMs() const;
    const std::optional<DesktopWordCardFloatingSnapshot>& snapshot() const { return m_snapshot; }
    bool isHidden() const { return m_hidden; }

Q_SIGNALS:
    void snapshotChanged();

private:
    void startRotation();
    void stopRotation();
    void tick();
    void publish(double progress);
    void setSnapshot(std::optional<DesktopWordCardFloatingSnapshot> snapshot);

    SettingsLoader m_loadSettings;
    TimerFactory m_timers;
    Clock m_clock;
    std::unique_ptr<Timer> m_ticker;
    std::unique_ptr<Timer> m_previewTimer;
    SharedTask<bool> m_initialization;
    LearningScheduleSettings m_settings;
    QList<WordCardData> m_cards;
    int m_index = 0;
    bool m_hidden = false;
    std::optional<QDateTime> m_rotationStart;
    std::optional<DesktopWordCardFloatingSnapshot> m_snapshot;
};

}  // namespace corvanta
