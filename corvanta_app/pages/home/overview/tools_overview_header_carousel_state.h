#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "services/backend/carousel_banner.h"
#include "services/utils/timers.h"

namespace corvanta {

class BackendApi;

// The header carousel: the backend's banners in the interface language (the built-in banner
// when there is none), a 30-second auto-play that pauses while the home is inactive or hidden,
// page moves that never overlap (a move asked for during an animation waits, and only the last
// one survives), the image sources of each banner in the order they are tried, and opening a
// banner's link.
class ToolsOverviewHeaderCarouselState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY bannersChanged)
    Q_PROPERTY(QVariantList banners READ banners NOTIFY bannersChanged)
    Q_PROPERTY(int count READ count NOTIFY bannersChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(bool animating READ animating NOTIFY currentIndexChanged)
    // Whether the page may turn by itself: the application active and the home on screen.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // Any change re-reads the interface language (bound to the catalogue's revision).
    Q_PROPERTY(int languageRevision READ languageRevision WRITE setLanguageRevision NOTIFY
                   languageChanged)
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)

public:
    static constexpr int kAutoPlayMs = 30000;
    static constexpr int kAnimationMs = 420;

    using BannerLoad = std::function<QCoro::Task<std::vector<CarouselBannerRecord>>()>;
    using LinkOpener = std::function<bool(const QUrl&)>;

    explicit ToolsOverviewHeaderCarouselState(QObject* parent = nullptr);
    ToolsOverviewHeaderCarouselState(BannerLoad load, LinkOpener opener, TimerFactory timers,
                                     std::function<QString()> languageSource,
                                     QObject* parent = nullptr);
    ~ToolsOverviewHeaderCarouselState() override;

    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    QVariantList banners() const;
    int count() const { return static_cast<int>(m_banners.size()); }
    int currentIndex() const { return m_currentIndex; }
    bool animating() const { return m_animating; }
    std::optional<int> pendingTarget() const { return m_pendingTarget; }
    bool active() const { return m_active; }
    void setActive(bool active);
    int languageRevision() const { return m_languageRevision; }
    void setLanguageRevision(int revision);
    QString language() const { return m_language; }
    bool autoPlayRunning() const;

    // The first call loads the banners; later ones do nothing.
    Q_INVOKABLE void start();
    Q_INVOKABLE void nextPage();
    Q_INVOKABLE void goTo(int index);
    // The view ends the animation it was asked for with that request's generation.
    Q_INVOKABLE void pageAnimationFinished(int generation);
    // A swipe settled on another page.
    Q_INVOKABLE void pageSettled(int index);
    Q_INVOKABLE bool openCurrentBanner();
    Q_INVOKABLE bool currentHasValidLink() const;

    // The rules, for the view and for tests.
    static QList<CarouselBanner> fallbackItems();
    static bool hasValidBannerUrl(const QString& text);
    // Links that reach local files or run script are never handed to the system.
    static bool isRefusedLinkScheme(const QString& scheme);
    // Whether a tap hands this link to the system: valid and not refused.
    static bool opensLink(const QString& text);
    static std::optional<QString> assetPath(const QString& image);
    static std::optional<QUrl> remoteAssetUrl(const QString& image, const QString& apiBaseUrl);
    static std::optional<QUrl> networkImageUrl(const QString& image);
    // Every source to try for the banner at `position`, ending with the built-in image.
    static QList<QUrl> imageSources(const CarouselBanner& banner, int position, bool compact,
                                    const QString& apiBaseUrl);

Q_SIGNALS:
    void bannersChanged();
    void currentIndexChanged();
    void activeChanged();
    void languageChanged();
    // Animate the pager to `index` over 420 ms, then call pageAnimationFinished(generation).
    void pageAnimationRequested(int index, int generation);
    // Jump to `index` without animation.
    void pageJumpRequested(int index);

private:
    QCoro::Task<> loadBanners();
    void applyLanguage();
    void updateLanguage();
    void syncAutoPlay();
    void tick();

    BannerLoad m_load;
    LinkOpener m_opener;
    TimerFactory m_timers;
    std::function<QString()> m_languageSource;
    std::unique_ptr<Timer> m_autoPlay;
    std::vector<CarouselBannerRecord> m_records;
    QList<CarouselBanner> m_banners;
    QString m_language = QStringLiteral("english");
    bool m_compact = false;
    bool m_loaded = false;
    bool m_active = true;
    bool m_animating = false;
    std::optional<int> m_pendingTarget;
    int m_currentIndex = 0;
    int m_requestGeneration = 0;
    int m_animationGeneration = 0;
    int m_languageRevision = 0;
};

}  // namespace corvanta
