#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "models/dictation_catalog.h"
#include "models/login_user.h"
#include "widgets/word_book_data_selector.h"

class QQuickItem;

namespace corvanta {

class ConfiguredWordBookCatalog;
class DictationLauncher;
class ReviewPlanDictationLauncher;

using FloatingPlaybackTree = std::vector<WordBookDataBook<int, int, int>>;
using FloatingPlaybackChoice = WordBookDataSelection<int, int, int>;

// The home's two roads into a dictation: the listen-only playback of a section the learner
// picks from the configured word books, and a review-plan section from the statistics panel.
// One start at a time; each launcher is made on first use and owned here.
class ToolsOverviewFloatingPlayback : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QObject* session READ session WRITE setSession NOTIFY sessionChanged)

public:
    struct Dependencies {
        std::function<QCoro::Task<std::shared_ptr<const QList<DictationCorpusCatalog>>>()>
            loadCatalog;
        std::function<QCoro::Task<std::optional<FloatingPlaybackChoice>>(
            QQuickItem* context, FloatingPlaybackTree tree, QString title)>
            choose;
        // Opens the dictation (corpus name, label, chapter index, section index, article).
        std::function<void(QObject* context, QString corpusName, QString label, int chapterIndex,
                           int testIndex, bool isArticle)>
            openListenOnly;
        std::function<void(const QString&)> showWarning;
        std::function<void(const QString&)> showError;
    };

    explicit ToolsOverviewFloatingPlayback(QObject* parent = nullptr);
    ToolsOverviewFloatingPlayback(Dependencies dependencies, QObject* parent = nullptr);
    ~ToolsOverviewFloatingPlayback() override;

    bool busy() const { return m_busy; }
    QObject* session() const { return m_session; }
    void setSession(QObject* session);

    // Books with at least one section, and only their chapters with sections; the values are
    // the catalogue's positions.
    static FloatingPlaybackTree tree(const QList<DictationCorpusCatalog>& catalogue);

    Q_INVOKABLE void start(QQuickItem* context);
    // The statistics panel's review rows: {"corpusName", "chapterIndex", "testIndex", ...}.
    Q_INVOKABLE void startReviewPlanDictation(QQuickItem* context, const QVariantMap& row,
                                              const QString& text = {});
    QCoro::Task<> run(QQuickItem* context);

Q_SIGNALS:
    void busyChanged();
    void sessionChanged();
    void loginRequired();

private:
    void setBusy(bool busy);
    std::optional<LoginUser> learner() const;

    Dependencies m_deps;
    std::shared_ptr<ConfiguredWordBookCatalog> m_catalog;
    QPointer<DictationLauncher> m_launcher;
    std::unique_ptr<ReviewPlanDictationLauncher> m_reviewLauncher;
    QPointer<QObject> m_session;
    bool m_busy = false;
};

}  // namespace corvanta
