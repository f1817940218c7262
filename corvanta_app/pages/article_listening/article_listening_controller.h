#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "services/article_listening/article_catalog.h"
#include "services/article_listening/article_listening_api.h"
#include "services/article_listening/article_listening_storage.h"
#include "services/article_listening/article_section_start.h"
#include "router/app_route_observer.h"

namespace corvanta {

class DictationLauncher;

namespace article_listening_view {

struct TagColors {
    QColor background;
    QColor foreground;
};
// A book's own colours from its name and tags.
TagColors tagColorsFor(const ArticleCorpusSummary& book);
// The category icon's glyph picked from the book's tags, topic and names.
QString categoryIcon(const ArticleCorpusSummary& book);
QString coverAsset(const ArticleCorpusSummary& book);
QString progressLabel(const ArticleCorpusSummary& book, const QList<ArticleChapter>& chapters);
QString percentLabel(const ArticleCorpusSummary& book, const QList<ArticleChapter>& chapters);
qint64 displayCount(const ArticleCorpusSummary& book, const QList<ArticleChapter>& chapters);
QString formatRate(double rate);
int gridColumns(double width);
// The filter bar's wanted state after a vertical scroll notice.
bool filtersShownAfterScroll(double offset, std::optional<bool> userScrollTowardsStart,
                             bool current);
// A book image the popup may load: a secure image or a web address; "" for anything else.
QString loadableImage(const QString& reference);
bool matchesSearch(const ArticleCorpusSummary& book, const QString& query);
// The catalogue relabelled for the locale, each text falling back on the current one.
ArticleCatalog relocalized(const ArticleCatalog& catalog, const QString& locale);

}  // namespace article_listening_view

// The article listening page's state: the filters and the search, the loaded catalogue, the
// book being deleted; loads through the catalogue API and relabels on a language change.
class ArticleListeningController : public QObject, private AppRouteAware {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    // The location of the route the page sits on, as the route observer names it.
    Q_PROPERTY(QString routeName READ routeName WRITE setRouteName NOTIFY viewChanged)
    Q_PROPERTY(int selectedType READ selectedType NOTIFY changed)
    Q_PROPERTY(QString selectedLanguage READ selectedLanguage NOTIFY changed)
    Q_PROPERTY(QVariantList languages READ languages NOTIFY changed)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY changed)
    Q_PROPERTY(bool loading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool hasCatalog READ hasCatalog NOTIFY changed)
    Q_PROPERTY(bool hasBooks READ hasBooks NOTIFY changed)
    Q_PROPERTY(QVariantList visibleBooks READ visibleBooks NOTIFY changed)
    Q_PROPERTY(QString layoutSignature READ layoutSignature NOTIFY changed)
    Q_PROPERTY(QString deletingCorpusName READ deletingCorpusName NOTIFY changed)

public:
    explicit ArticleListeningController(QObject* parent = nullptr);
    // For tests: the catalogue's backend and the section start.
    ArticleListeningController(std::unique_ptr<ArticleCatalogBackend> backend,
                               std::function<void(ArticleSectionStart)> start,
                               QObject* parent = nullptr);
    ~ArticleListeningController() override;

    QQuickItem* view() const { return m_view; }
    void setView(QQuickItem* view);
    QString routeName() const { return m_routeName; }
    void setRouteName(const QString& name);
    int selectedType() const { return static_cast<int>(m_type); }
    QString selectedLanguage() const { return m_language; }
    QVariantList languages() const;
    QString searchQuery() const { return m_query; }
    bool isLoading() const { return m_loading; }
    QString errorMessage() const { return m_error.value_or(QString()); }
    bool hasCatalog() const { return m_catalog.has_value(); }
    bool hasBooks() const { return m_catalog && !m_catalog->isEmpty(); }
    QVariantList visibleBooks() const;
    QString layoutSignature() const;
    QString deletingCorpusName() const { return m_deleting.value_or(QString()); }

    const std::optional<ArticleCatalog>& catalog() const { return m_catalog; }
    QList<ArticleChapter> chaptersFor(const QString& corpusName) const;
    std::shared_ptr<ArticleListeningStorage> storage() const { return m_storage; }

    QCoro::Task<> loadCatalog();
    QCoro::Task<> deleteCorpus(ArticleCorpusSummary book, QList<ArticleChapter> chapters);
    QCoro::Task<> confirmDelete(QString corpusName);

    Q_INVOKABLE void reload();
    Q_INVOKABLE void selectType(int type);
    Q_INVOKABLE void selectLanguage(const QString& value);
    Q_INVOKABLE void updateSearch(const QString& text);
    // The popup's chapter list (`PArticleChapterData`), made for the card that asks.
    Q_INVOKABLE QList<QObject*> chapterCards(const QString& corpusName, QObject* owner);
    Q_INVOKABLE void startSection(const QString& corpusName, int chapterIndex, int sectionIndex);
    Q_INVOKABLE void requestDelete(const QString& corpusName);
    Q_INVOKABLE void dispose();
    // The floating filter bar's state after the grid scrolled to `offset`; `direction` is the
    // learner's scroll (-1 towards the start, 1 towards the end), 0 for any other move.
    Q_INVOKABLE static bool filtersShownAfterScroll(double offset, int direction, bool current);
    Q_INVOKABLE static int gridColumns(double width);

Q_SIGNALS:
    void changed();
    void viewChanged();
    void sectionPicked();

private:
    void didPopNext() override;
    void filterChanged();
    void localeChanged();
    std::optional<ArticleCorpusSummary> bookNamed(const QString& corpusName) const;
    void startDictation(ArticleSectionStart request);

    QPointer<QQuickItem> m_view;
    QString m_routeName;
    std::unique_ptr<ArticleListeningApi> m_api;
    std::shared_ptr<ArticleListeningStorage> m_storage;
    std::function<void(ArticleSectionStart)> m_start;
    QPointer<DictationLauncher> m_launcher;
    ArticleListeningType m_type = ArticleListeningType::examMaterial;
    QString m_language;
    QString m_query;
    std::optional<ArticleCatalog> m_catalog;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<QString> m_deleting;
    qint64 m_generation = 0;
    bool m_disposed = false;
    QMetaObject::Connection m_localeConnection;
};

}  // namespace corvanta
