/*
 * Keeps the carousel's banner list, current page, auto-play timer and page animations in step.
 * start reads the interface language and loads the records once; applyLanguage picks the banners
 * for that language and resets paging, and runs again when the language changes. A page move is a
 * handshake: goTo asks the view to animate, and the view must answer with pageAnimationFinished
 * before a waiting move can run. Generation numbers discard answers that belong to an earlier load
 * or banner list. The static functions decide which image sources and links a banner may use.
 */
#include "tools_overview_header_carousel_state.h"

#include <QFile>
#include <QLocale>

#include "config/app_asset_paths.h"
#include "l10n/uii18n.h"
#include "models/bundled_asset_path.h"
#include "services/backend/app_config.h"
#include "services/backend/backend_api.h"
#include "services/backend/backend_reply_readers.h"
#include "services/utils/text_semantics.h"
#include "url_launcher.h"

namespace corvanta {
namespace {

// Its length is also used to cut the prefix off, so the test and the cut stay in agreement.
const QString kAssetScheme = QStringLiteral("asset://");

// A banner image name of its own: no folder and no way out of one.
std::optional<QString> assetName(const QString& image, bool trimmed) {
    if (!image.startsWith(kAssetScheme)) {
        return std::nullopt;
    }
    QString name = image.mid(kAssetScheme.size());
    if (trimmed) {
        name = jsTrim(name);
    }
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1String(".."))) {
        return std::nullopt;
    }
    return name;
}

QString imageFor(const CarouselBanner& banner, bool compact) {
    if (compact) {
        // The fallback goes one way: a compact view without a narrow image uses the wide one, but
        // a wide view never borrows the narrow one.
        return banner.narrowImageUrl.isEmpty() ? banner.wideImageUrl : banner.narrowImageUrl;
    }
    return banner.wideImageUrl;
}

}  // namespace

ToolsOverviewHeaderCarouselState::ToolsOverviewHeaderCarouselState(QObject* parent)
    : ToolsOverviewHeaderCarouselState(
          nullptr, [](const QUrl& url) { return launchUrl(url, UrlLaunchMode::externalApplication); },
          qtTimerFactory(), [] { return UiI18n::currentCatalogueName(); }, parent) {}

// The list starts with the built-in banner, so the view has one page before the load answers, or
// if it fails. A null timer factory gets the Qt one, because m_timers is called below without a
// test.
ToolsOverviewHeaderCarouselState::ToolsOverviewHeaderCarouselState(
    BannerLoad load, LinkOpener opener, TimerFactory timers,
    std::function<QString()> languageSource, QObject* parent)
    : QObject(parent),
      m_load(std::move(load)),
      m_opener(std::move(opener)),
      m_timers(timers ? std::move(timers) : qtTimerFactory()),
      m_languageSource(std::move(languageSource)),
      m_banners(fallbackItems()) {
    if (!m_load) {
        // One client for the life of the carousel.
        auto* api = new BackendApi(this);
        // The client is a child of this object and is watched through a QPointer; if it is gone,
        // the load yields an empty list.
        m_load = [api = QPointer<BackendApi>(api)]() -> QCoro::Task<std::vector<CarouselBannerRecord>> {
            if (!api) {
                co_return {};
            }
            co_return co_await api->getCarouselBanners();
        };
    }
    m_autoPlay = m_timers();
    // m_active starts true, so auto-play begins at construction. Its ticks change nothing while
    // there is a single banner.
    syncAutoPlay();
}

// Stopping the timer matters because its callback holds a bare this.
ToolsOverviewHeaderCarouselState::~ToolsOverviewHeaderCarouselState() {
    ++m_requestGeneration;
    ++m_animationGeneration;
    if (m_autoPlay) {
        m_autoPlay->stop();
    }
}

void ToolsOverviewHeaderCarouselState::setCompact(bool compact) {
    if (m_compact != compact) {
        m_compact = compact;
        // The list itself is unchanged, but banners() picks its image sources by m_compact, so the
        // view must read it again.
        Q_EMIT bannersChanged();
    }
}

QVariantList ToolsOverviewHeaderCarouselState::banners() const {
    const QString apiBase = AppConfig::current().backendBaseUrl;
    QVariantList list;
    for (int i = 0; i < m_banners.size(); ++i) {
        // The position goes along with the banner because imageSources uses it to select the
        // built-in image that ends the source list.
        const CarouselBanner& banner = m_banners.at(i);
        QVariantList sources;
        for (const QUrl& url : imageSources(banner, i, m_compact, apiBase)) {
            sources.append(url);
        }
        list.append(QVariantMap{{QStringLiteral("title"), jsTrim(banner.title)},
                                {QStringLiteral("subtitle"), jsTrim(banner.subtitle)},
                                {QStringLiteral("hasLink"), hasValidBannerUrl(banner.link)},
                                {QStringLiteral("sources"), sources}});
    }
    return list;
}

void ToolsOverviewHeaderCarouselState::setActive(bool active) {
    if (m_active != active) {
        m_active = active;
        syncAutoPlay();
        Q_EMIT activeChanged();
    }
}

void ToolsOverviewHeaderCarouselState::setLanguageRevision(int revision) {
    // The number has no meaning beyond being different from the last one; the language itself
    // comes from m_languageSource.
    if (m_languageRevision == revision) {
        return;
    }
    m_languageRevision = revision;
    updateLanguage();
}

bool ToolsOverviewHeaderCarouselState::autoPlayRunning() const {
    return m_autoPlay && m_autoPlay->isActive();
}

void ToolsOverviewHeaderCarouselState::syncAutoPlay() {
    if (!m_autoPlay) {
        return;
    }
    // A running timer is left alone, so a repeated call does not postpone the next turn. After a
    // pause the timer starts again with the full 30 seconds, not with the time that was left.
    if (!m_active) {
        m_autoPlay->stop();
    } else if (!m_autoPlay->isActive()) {
        m_autoPlay->start(kAutoPlayMs, true, [this] { tick(); });
    }
}

void ToolsOverviewHeaderCarouselState::tick() {
    // Skipping a tick during an animation keeps auto-play from setting or replacing a waiting
    // move.
    if (m_active && !m_animating) {
        nextPage();
    }
}

void ToolsOverviewHeaderCarouselState::updateLanguage() {
    const QString source = m_languageSource ? m_languageSource() : QString();
    const QString language = CarouselLanguageCodes::fromLocale(QLocale(source));
    const bool changed = language != m_language;
    m_language = language;
    if (changed) {
        Q_EMIT languageChanged();
        // The records are kept in their loaded form, so a language change picks again without
        // another request. With no records there is nothing to pick from, and the shown list
        // stays.
        if (!m_records.empty()) {
            applyLanguage();
        }
    }
}

void ToolsOverviewHeaderCarouselState::start() {
    // Runs on each call, ahead of the guard, and settles the language before loaded records are
    // filtered by it.
    updateLanguage();
    if (m_loaded) {
        return;
    }
    // Marks that a load was begun, not that it succeeded: after a failure, calling start again
    // sends no new request and the current banners stay.
    m_loaded = true;
    loadBanners();
}

QCoro::Task<> ToolsOverviewHeaderCarouselState::loadBanners() {
    QPointer self(this);
    // Each load takes a new number, so if two overlap, the older answer is dropped even when it
    // arrives last.
    const int generation = ++m_requestGeneration;
    std::vector<CarouselBannerRecord> records;
    try {
        records = co_await m_load();
    } catch (...) {
        co_return;
    }
    // self is tested first, because reading m_requestGeneration from a deleted object would be
    // invalid.
    if (!self || generation != m_requestGeneration) {
        co_return;
    }
    m_records = std::move(records);
    applyLanguage();
}

void ToolsOverviewHeaderCarouselState::applyLanguage() {
    QList<CarouselBanner> banners;
    for (const CarouselBannerRecord& record : m_records) {
        if (std::optional<CarouselBanner> banner = record.forLanguage(m_language)) {
            banners.append(*banner);
        }
    }
    // A running animation belongs to the old list. The new number makes its late finish report
    // count for nothing, and the waiting target is dropped because its index may not exist in the
    // new list.
    ++m_animationGeneration;
    m_animating = false;
    m_pendingTarget.reset();
    // An empty result gives the built-in banner, so the list always has at least one entry and
    // index 0 is valid.
    m_banners = banners.isEmpty() ? fallbackItems() : banners;
    m_currentIndex = 0;
    // The state is complete before the first signal. The jump comes last, once the view has been
    // told of the new pages.
    Q_EMIT bannersChanged();
    Q_EMIT currentIndexChanged();
    Q_EMIT pageJumpRequested(0);
}

void ToolsOverviewHeaderCarouselState::nextPage() {
    if (count() <= 1) {
        return;
    }
    // Counts from the waiting target if there is one, so quick presses add up. With 3 banners and
    // an animation running to page 1, the first press waits for (1 + 1) % 3 = 2 and the second
    // replaces it with (2 + 1) % 3 = 0.
    goTo((m_pendingTarget.value_or(m_currentIndex) + 1) % count());
}

void ToolsOverviewHeaderCarouselState::goTo(int index) {
    if (index < 0 || index >= count()) {
        return;
    }
    if (m_animating) {
        // One slot holds the waiting move, so a newer request overwrites it. Asking for the page
        // already being animated to is stored as well, which cancels an earlier waiting move.
        m_pendingTarget = index;
        return;
    }
    if (index == m_currentIndex) {
        return;
    }
    m_animating = true;
    // The index changes when the animation starts, not when it ends, so links and page marks
    // already refer to the target page.
    m_currentIndex = index;
    Q_EMIT currentIndexChanged();
    Q_EMIT pageAnimationRequested(index, m_animationGeneration);
}

void ToolsOverviewHeaderCarouselState::pageAnimationFinished(int generation) {
    if (generation != m_animationGeneration) {
        return;
    }
    // Must be cleared before goTo below, which would otherwise put the move back in the waiting
    // slot.
    m_animating = false;
    const std::optional<int> target = std::exchange(m_pendingTarget, std::nullopt);
    // The index is the same, but animating shares this notification, so bindings on it update
    // here.
    Q_EMIT currentIndexChanged();
    if (target && *target != m_currentIndex) {
        goTo(*target);
    }
}

void ToolsOverviewHeaderCarouselState::pageSettled(int index) {
    // The view is already on this page, so no animation or jump is requested; asking for one would
    // move it again.
    if (index >= 0 && index < count() && index != m_currentIndex) {
        m_currentIndex = index;
        Q_EMIT currentIndexChanged();
    }
}

bool ToolsOverviewHeaderCarouselState::currentHasValidLink() const {
    return m_currentIndex >= 0 && m_currentIndex < count() &&
           hasValidBannerUrl(m_banners.at(m_currentIndex).link);
}

bool ToolsOverviewHeaderCarouselState::openCurrentBanner() {
    // Covers an index out of range as well as an unusable link. The result is true only if the
    // opener also reports success.
    if (!currentHasValidLink() || !m_opener) {
        return false;
    }
    const QString link = m_banners.at(m_currentIndex).link;
    return opensLink(link) && m_opener(QUrl(jsTrim(link)));
}

bool ToolsOverviewHeaderCarouselState::opensLink(const QString& text) {
    return hasValidBannerUrl(text) && !isRefusedLinkScheme(QUrl(jsTrim(text)).scheme());
}

// Returns exactly one banner, and imageSources relies on the list not being empty when it divides
// by its size. The two image names must match those that assetPath tests for.
QList<CarouselBanner> ToolsOverviewHeaderCarouselState::fallbackItems() {
    CarouselBanner banner;
    banner.language = QStringLiteral("chinese");
    banner.link = AppConfig::current().productWebsiteOrigin;
    banner.title = UiI18n::tr(QStringLiteral("common.corv.anta.unlockedAchievementsSurprises"));
    banner.subtitle = UiI18n::tr(QStringLiteral("common.each.card.completionSmallCelebrating"));
    banner.wideImageUrl = QStringLiteral("asset://banner-corv_2.webp");
    banner.narrowImageUrl = QStringLiteral("asset://banner-300.webp");
    return {banner};
}

bool ToolsOverviewHeaderCarouselState::hasValidBannerUrl(const QString& text) {
    const QString trimmed = jsTrim(text);
    if (trimmed.isEmpty() || trimmed == QLatin1String("#")) {
        return false;
    }
    // Strict parsing rejects malformed text instead of repairing it. A relative link such as
    // "page/one" parses but has no scheme, so it is refused.
    const QUrl url(trimmed, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty();
}

bool ToolsOverviewHeaderCarouselState::isRefusedLinkScheme(const QString& scheme) {
    return backend_reply::isRefusedLinkScheme(scheme);
}

std::optional<QString> ToolsOverviewHeaderCarouselState::assetPath(const QString& image) {
    // The two built-in names live in a different folder and must be matched before the general
    // rule, which would also accept them and look in the wrong place.
    if (image == QLatin1String("asset://banner-corv_2.webp")) {
        return QStringLiteral("assets/app_images/backend_banners/banner-corv_2.webp");
    }
    if (image == QLatin1String("asset://banner-300.webp")) {
        return QStringLiteral("assets/app_images/backend_banners/banner-300.webp");
    }
    if (const std::optional<QString> name = assetName(image, false)) {
        return normalizeBundledAssetPath(QStringLiteral("assets/home_redesign/carousel/banners/") +
                                         *name);
    }
    if (image.startsWith(QLatin1String("assets/"))) {
        return normalizeBundledAssetPath(image);
    }
    return std::nullopt;
}

std::optional<QUrl> ToolsOverviewHeaderCarouselState::remoteAssetUrl(const QString& image,
                                                                     const QString& apiBaseUrl) {
    const std::optional<QString> name = assetName(image, true);
    const QUrl base(apiBaseUrl);
    // A base without a scheme or host cannot form an absolute address, so no remote source is
    // offered.
    if (!name || !base.isValid() || base.scheme().isEmpty() || base.host().isEmpty()) {
        return std::nullopt;
    }
    // The origin keeps the base's user info: the banner host is the API host.
    QUrl origin;
    // The base's path and query are left out: a base ending in "/api" still gives
    // "/media/banners/" at the root of the host. A missing port reads as -1, which setPort takes
    // as no port.
    origin.setScheme(base.scheme());
    origin.setUserInfo(base.userInfo());
    origin.setHost(base.host());
    origin.setPort(base.port());
    // Encoding the name keeps it a single path segment: "a b.webp" becomes "a%20b.webp", and a "?"
    // in it cannot begin a query.
    return QUrl(origin.toString(QUrl::FullyEncoded) + QStringLiteral("/media/banners/") +
                    QString::fromLatin1(QUrl::toPercentEncoding(*name)),
                QUrl::StrictMode);
}

std::optional<QUrl> ToolsOverviewHeaderCarouselState::networkImageUrl(const QString& image) {
    // Only the web: an image source also reads local files, inline data and resources.
    const QUrl url(image, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return std::nullopt;
    }
    return url;
}

QList<QUrl> ToolsOverviewHeaderCarouselState::imageSources(const CarouselBanner& banner,
                                                           int position, bool compact,
                                                           const QString& apiBaseUrl) {
    // The order of the list is the order of trial: the bundled file if present, then the banner
    // host or the web address, then the built-in image. For the built-in banner itself, the last
    // entry can repeat the first.
    const QString image = imageFor(banner, compact);
    QList<QUrl> sources;
    if (const std::optional<QString> path = assetPath(image)) {
        // A name the bundle lacks goes to the banner host at once: its image would only fail
        // to open, with a warning, before the same next source.
        if (QFile::exists(QStringLiteral(":/") + *path)) {
            sources.append(AppAssetPaths::assetUrl(*path));
        }
        if (const std::optional<QUrl> remote = remoteAssetUrl(image, apiBaseUrl)) {
            sources.append(*remote);
        }
    } else if (const std::optional<QUrl> remote = remoteAssetUrl(image, apiBaseUrl)) {
        // Reached when assetPath finds no bundle path but the text still holds a usable banner
        // name.
        sources.append(*remote);
    } else if (const std::optional<QUrl> network = networkImageUrl(image)) {
        sources.append(*network);
    }
    const QList<CarouselBanner> fallback = fallbackItems();
    // The remainder maps a position to a valid entry: with one built-in banner, position 4 gives 4
    // % 1 = 0.
    const CarouselBanner& builtIn = fallback.at(position % fallback.size());
    if (const std::optional<QString> path = assetPath(imageFor(builtIn, compact))) {
        sources.append(AppAssetPaths::assetUrl(*path));
    }
    return sources;
}

}  // namespace corvanta
