#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "pages/learning_plan/learning_plan_records.h"
#include "pages/learning_plan/shared/learning_plan_book_styles.h"

namespace corvanta {

class LearningPlanController;

// One book of the hub: planned, a priority book without a plan, or a listed book alone.
struct PlanHubEntry {
    PlanBook book;
    std::optional<SavedPlan> savedPlan;
    std::optional<PlanDictationEntry> dictationEntry;

    static PlanHubEntry plan(PlanBook book, SavedPlan plan);
    static PlanHubEntry special(PlanBook book, PlanDictationEntry entry);
    static PlanHubEntry personal(PlanBook book);
};

struct PlanHubProgress {
    int completed = 0;
    int total = 0;

    double ratio() const;
    QString percentLabel() const;
    QString fractionLabel() const;
    static const PlanHubProgress& zero();
    bool operator==(const PlanHubProgress&) const = default;
};

struct PlanHubCategory {
    QString key;
    QString label;
    PlanHubProgress progress;
    QColor color;
    std::optional<LearningPlanTodaySection> section;
};

struct PlanHubFilter {
    QString label;
    std::optional<QString> key;  // none for "all"
};

// Defined with the plan page's section actions.
enum class PlanHubTodaySectionAction;
// "dictation", "play_words" or "edit_section"; none for any other value.
std::optional<PlanHubTodaySectionAction> planHubTodaySectionActionFromValue(const QString& value);

inline constexpr QRgb kPlanHubTodayColor = 0xFFFF5252;
QColor planHubPaletteColor(int index);

// The localised "common.daily" for an everyday book, else its first raw tag, else "".
QString learningPlanSetupFeatureBookTag(const PlanBook& book);
QStringList learningPlanSetupFeatureEntryTagLabels(const PlanHubEntry& entry);

// The hub's passing choices and everything it shows, derived afresh from the plan controller on
// each call: nothing is cached, so a plan change shows at the next build.
class PlanHubController : public QObject {
    Q_OBJECT

public:
    explicit PlanHubController(QObject* parent = nullptr);

    const QString& searchText() const { return m_searchText; }
    const QString& searchQuery() const { return m_searchQuery; }
    int selectedCategoryIndex() const { return m_selectedCategoryIndex; }
    const QSet<int>& selectedTagIndices() const { return m_selectedTagIndices; }

    QList<PlanHubEntry> entries(const LearningPlanController& plan) const;
    QList<PlanHubCategory> categories(const LearningPlanController& plan,
                                      const QList<PlanHubEntry>& entries) const;
    static QString categoryKey(const PlanBook& book);
    static QString categoryProgressLabel(const PlanHubCategory& category, int index);
    PlanHubProgress progress(const PlanHubEntry& entry, const LearningPlanController& plan) const;
    static int sectionCount(const PlanHubEntry& entry, const LearningPlanController& plan);
    static QList<PlanHubFilter> tagFilters(const QList<PlanHubEntry>& entries);
    static QHash<QString, PlanColorPair> tagStyles(const QList<PlanHubFilter>& filters);
    static QString tagKey(const QString& text);
    QSet<int> validSelectedTagIndices(int filterCount) const;
    bool matchesSearch(const PlanHubEntry& entry) const;
    static bool matchesCategory(const PlanHubEntry& entry, const PlanHubCategory* category);
    static bool matchesTag(const PlanHubEntry& entry, const PlanHubFilter& filter);
    QList<PlanHubEntry> filterEntries(const QList<PlanHubEntry>& entries,
                                      const QList<PlanHubFilter>& filters,
                                      const PlanHubCategory* category,
                                      const QSet<int>& selectedTagIndices) const;
    static std::optional<QString> primaryPlanBookId(const LearningPlanController& plan);
    static int onlineBookCount(const LearningPlanController& plan);
    static QString entryItemKey(const PlanHubEntry& entry, const std::optional<QString>& currentId);

    struct EntryCallbacks {
        std::function<void(const SavedPlan&)> openPlan;
        std::function<void(const PlanBook&)> openBook;
    };
    static std::function<void()> resolveEntryAction(const PlanHubEntry& entry,
                                                    const EntryCallbacks& callbacks);

    void selectCategory(int index);
    void toggleTag(int index);
    // The field's text changed: the query follows it.
    void setSearchText(const QString& text);
    // Sets the query, and the field's text when it differs from the raw text.
    void updateSearch(const QString& text);
    static void maybeWarmUpOnlineCatalog(LearningPlanController& plan);

Q_SIGNALS:
    void changed();

private:
    QString m_searchText;
    QString m_searchQuery;
    int m_selectedCategoryIndex = 0;
    QSet<int> m_selectedTagIndices{0};
};

}  // namespace corvanta
