#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "models/login_user.h"
#include "services/review_plan/review_plan_service.h"
#include "services/utils/json.h"

namespace corvanta {

class DictationLauncher;

// Where a calendar row's section opens.
struct ReviewPlanDictationTarget {
    QString corpusName;
    QString corpusLabel;
    int chapterIndex = 0;
    int testIndex = 0;
    bool isArticle = false;
    bool operator==(const ReviewPlanDictationTarget&) const = default;
};

// The reads the launcher makes; each defaults to the application's own.
struct ReviewPlanDictationLauncherEnvironment {
    std::shared_ptr<ReviewPlanStorage> storage;
    // The practice data, or nullptr when nothing is stored.
    std::function<QCoro::Task<std::shared_ptr<const Json>>()> corpusReader;
    // The book-index labels by corpus name.
    std::function<QCoro::Task<QHash<QString, QString>>()> cachedLabels;
    // The locale the corpus labels are picked for.
    std::function<QString()> locale;
    // Hands the resolved section to a dictation; DictationLauncher::open when unset.
    std::function<void(QObject* context, QString corpusName, QString corpusLabel,
                       std::optional<int> chapterIndex, std::optional<int> testIndex,
                       std::optional<bool> isArticle)>
        openDictation;
};

// The review plan's one road into a dictation: a day plan of the review chapter, or the source
// section of a section-calendar row. It keeps nothing between calls; its owner disposes it.
class ReviewPlanDictationLauncher {
public:
    explicit ReviewPlanDictationLauncher(ReviewPlanDictationLauncherEnvironment environment = {});
    ~ReviewPlanDictationLauncher();
    ReviewPlanDictationLauncher(const ReviewPlanDictationLauncher&) = delete;
    ReviewPlanDictationLauncher& operator=(const ReviewPlanDictationLauncher&) = delete;

    // Prepares the day plan `dateKey` and opens it; `onPrepared` gets the state with the day's
    // words. Completes once the launch was handed over or a message shown.
    QCoro::Task<> open(QObject* context, std::function<void(const ReviewPlanState&)> onPrepared,
                       std::function<void()> onLoginRequired, QString dateKey,
                       std::optional<LoginUser> user);
    QCoro::Task<> openSection(QObject* context, std::function<void()> onRequireLogin,
                              ReviewCalendarRow row, std::optional<LoginUser> user);
    // None when the row's section cannot be found.
    QCoro::Task<std::optional<ReviewPlanDictationTarget>> resolveTarget(ReviewCalendarRow row);
    void dispose();

    ReviewPlanService& service() { return m_service; }

private:
    void openDictation(QObject* context, QString corpusName, QString corpusLabel,
                       std::optional<int> chapterIndex, std::optional<int> testIndex,
                       std::optional<bool> isArticle);

    ReviewPlanDictationLauncherEnvironment m_environment;
    ReviewPlanService m_service;
    DictationLauncher* m_dictationLauncher = nullptr;
    bool m_disposed = false;
};

namespace review_launch {
// A boolean unchanged; "true"/"1" and "false"/"0" in any case and spacing; else none.
std::optional<bool> boolOrNull(const Json& value);
// A number rounded half away from zero, or an integer text; none when missing or below 0.
std::optional<int> nonNegativeInt(const Json& value);
// "article" or "book", in any case and spacing.
bool typeLooksLikeArticle(const Json& value);
QString corpusLabel(const Json& corpus, const QString& corpusName, const QString& fallback,
                    const QString& locale);
bool isArticleCorpus(const Json& corpus, const QString& corpusName);
}  // namespace review_launch

}  // namespace corvanta
