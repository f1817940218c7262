/*
 * Turns the plan controller's state and the hub's choices into the values QML binds to, and passes
 * taps on to the page's controller. The getters draw on one shared derivation, cache their results
 * and record what they last returned. On a change, aboutToNotify empties those caches, reads the
 * recorded properties again and raises a signal for each one that differs. It has to run before
 * `changed`, or a binding would still meet the old caches. Without a plan the getters return plain
 * defaults, and actions that need a missing plan or page do nothing.
 */
#include "pages/learning_plan/hub/plan_hub_page_model.h"

#include <QColor>
#include <QJSEngine>

#include <algorithm>
#include <cmath>
#include <utility>

#include "pages/learning_plan/page/learning_plan_page_controller.h"
#include "pages/learning_plan/session/learning_plan_controller.h"
#include "services/utils/detached_task.h"

namespace corvanta {

PlanHubPageModel::PlanHubPageModel(QObject* parent) : LearningPlanPageModel(parent) {
    // A choice made in the hub, such as a tag or a search, alters the filtered list, so the caches
    // are dropped before `changed` goes out. Both steps are needed: aboutToNotify raises the
    // signals of the derived properties, while searchText and rememberedScrollOffset are bound to
    // `changed` itself.
    connect(&m_hub, &PlanHubController::changed, this, [this] {
        aboutToNotify();
        Q_EMIT changed();
    });
}

namespace {

// Gives an undefined value while the owner belongs to no QML engine, since a script array can only
// be made inside one.
QJSValue scriptValue(const QObject* owner, const QVariantList& list) {
    QJSEngine* engine = qjsEngine(owner);
    return engine ? engine->toScriptValue(list) : QJSValue();
}

// A value never read has nothing bound to it yet, so it is not derived only to be compared.
template <typename T, typename Reader>
bool changedSince(const std::optional<T>& before, const Reader& read) {
    // A missing earlier value counts as changed, so the signal is raised, and `||` skips read(),
    // which leaves the cache empty until somebody asks for the value.
    return !before || read() != *before;
}

}  // namespace

void PlanHubPageModel::aboutToNotify() {
    // Moving the old values out leaves the members empty, so the getters called below must compute
    // afresh. Those calls also record the new values, which become the basis for the next
    // comparison.
    const Read before = std::exchange(m_read, {});
    const std::optional<QVariantList> itemsBefore = std::exchange(m_items, std::nullopt);
    const std::optional<QVariantList> categoriesBefore = std::exchange(m_categories, std::nullopt);
    std::optional<QJSValue> itemsForQmlBefore = std::exchange(m_itemsForQml, std::nullopt);
    std::optional<QJSValue> categoriesForQmlBefore =
        std::exchange(m_categoriesForQml, std::nullopt);
    // This has to go before the first read below: the getters would otherwise rebuild their
    // results from the old derivation and every comparison would find them equal.
    m_derived.reset();
    m_tagStyles.reset();

    // Everything is read anew before the first signal, so that a binding run by one of them
    // reads the others of this change too.
    using Signal = void (PlanHubPageModel::*)();
    QList<Signal> changes;
    const auto noteIf = [&](bool changed, Signal notify) {
        if (changed) {
            changes << notify;
        }
        return changed;
    };
    noteIf(changedSince(before.loading, [&] { return loading(); }),
           &PlanHubPageModel::loadingChanged);
    noteIf(changedSince(before.empty, [&] { return empty(); }), &PlanHubPageModel::emptyChanged);
    // A list that reads the same keeps the script array QML holds.
    const auto noteListIf = [&](bool changed, Signal notify, std::optional<QJSValue>& script,
                                std::optional<QJSValue>& scriptBefore) {
        // The comparison has already refilled the QVariantList, so only the script array is put
        // back. After a real change it stays empty and is converted at the next read.
        if (!noteIf(changed, notify)) {
            script = std::move(scriptBefore);
        }
    };
    noteListIf(changedSince(categoriesBefore, [&] { return categories(); }),
               &PlanHubPageModel::categoriesChanged, m_categoriesForQml, categoriesForQmlBefore);
    noteIf(changedSince(before.selectedCategoryIndex, [&] { return selectedCategoryIndex(); }),
           &PlanHubPageModel::selectedCategoryIndexChanged);
    noteIf(changedSince(before.tagLabels, [&] { return tagLabels(); }),
           &PlanHubPageModel::tagLabelsChanged);
    noteIf(changedSince(before.selectedTagIndexes, [&] { return selectedTagIndexes(); }),
           &PlanHubPageModel::selectedTagIndexesChanged);
    noteListIf(changedSince(itemsBefore, [&] { return items(); }), &PlanHubPageModel::itemsChanged,
               m_itemsForQml, itemsForQmlBefore);
    noteIf(changedSince(before.onlineBookCount, [&] { return onlineBookCount(); }),
           &PlanHubPageModel::onlineBookCountChanged);
    for (const Signal notify : changes) {
        // Slots run here may set off another change; the list is local to this call, so the loop
        // is not disturbed.
        Q_EMIT(this->*notify)();
    }
}

QJSValue PlanHubPageModel::categoriesForQml() const {
    // Without a plan the array is made anew on each read, so one left from an earlier plan is
    // never returned.
    if (!m_categoriesForQml || plan() == nullptr) {
        m_categoriesForQml = scriptValue(this, categories());
    }
    return *m_categoriesForQml;
}

QJSValue PlanHubPageModel::itemsForQml() const {
    if (!m_itemsForQml || plan() == nullptr) {
        m_itemsForQml = scriptValue(this, items());
    }
    return *m_itemsForQml;
}

// The reference holds until the caches are next dropped or the plan is found gone, so callers use
// it at once and don't store it.
const PlanHubPageModel::Derived& PlanHubPageModel::derive() const {
    const LearningPlanController* controller = plan();
    if (controller == nullptr) {
        static const Derived none;
        m_derived.reset();
        return none;
    }
    if (m_derived) {
        return *m_derived;
    }
    // The order matters: categories and filters are built from the entries, and the filtered list
    // needs all three along with the clamped index.
    Derived& derived = m_derived.emplace();
    derived.entries = m_hub.entries(*controller);
    derived.categories = m_hub.categories(*controller, derived.entries);
    derived.filters = PlanHubController::tagFilters(derived.entries);
    // The number of categories can shrink below the chosen index: with 3 categories an index of 5
    // becomes 2. Only the derived copy is clamped; the hub keeps its own choice.
    derived.categoryIndex =
        std::clamp(m_hub.selectedCategoryIndex(), 0, int(derived.categories.size()) - 1);
    derived.filtered = m_hub.filterEntries(
        derived.entries, derived.filters, &derived.categories[derived.categoryIndex],
        m_hub.validSelectedTagIndices(int(derived.filters.size())));
    return derived;
}

bool PlanHubPageModel::loading() const {
    const LearningPlanController* controller = plan();
    // Assigning to the optional yields the optional itself, so one expression both records the
    // value for the next comparison and returns it.
    return *(m_read.loading = controller == nullptr || controller->loading());
}

bool PlanHubPageModel::empty() const {
    const LearningPlanController* controller = plan();
    // Looks at all entries, not the filtered ones: a search without a match leaves this false
    // while items() is empty.
    return *(m_read.empty = controller == nullptr || derive().entries.isEmpty());
}

QVariantList PlanHubPageModel::categories() const {
    // This empty result is not stored in m_categories, so once a plan is there the property counts
    // as changed and its signal is raised.
    if (plan() == nullptr) {
        return {};
    }
    if (m_categories) {
        return *m_categories;
    }
    const Derived& derived = derive();
    QVariantList result;
    for (int i = 0; i < derived.categories.size(); ++i) {
        const PlanHubCategory& category = derived.categories[i];
        QVariantMap map{{"key", category.key},
                        {"label", category.label},
                        {"progressLabel", PlanHubController::categoryProgressLabel(category, i)},
                        {"ratio", category.progress.ratio()},
                        {"color", category.color},
                        {"isToday", category.key == QLatin1String("today")},
                        {"hasSection", category.section.has_value()}};
        // The keys title, subtitle and sectionKey exist only for a category with a section. A
        // subtitle of nothing but blanks becomes an invalid QVariant, which QML sees as undefined.
        if (category.section) {
            map.insert("title", category.section->sectionTitle());
            const QString subtitle = category.section->bookTitle();
            map.insert("subtitle", subtitle.trimmed().isEmpty() ? QVariant() : subtitle);
            map.insert("sectionKey", category.section->key());
        }
        result << map;
    }
    m_categories = result;
    return result;
}

int PlanHubPageModel::selectedCategoryIndex() const {
    return *(m_read.selectedCategoryIndex = derive().categoryIndex);
}

QStringList PlanHubPageModel::tagLabels() const {
    QStringList labels;
    for (const PlanHubFilter& filter : derive().filters) {
        labels << filter.label;
    }
    m_read.tagLabels = labels;
    return labels;
}

QVariantList PlanHubPageModel::selectedTagIndexes() const {
    const Derived& derived = derive();
    QList<int> indexes = m_hub.validSelectedTagIndices(int(derived.filters.size())).values();
    // A QSet has no fixed order. Sorting makes equal selections compare equal in aboutToNotify, so
    // no needless signal is raised.
    std::sort(indexes.begin(), indexes.end());
    QVariantList result;
    for (int index : indexes) {
        result << index;
    }
    m_read.selectedTagIndexes = result;
    return result;
}

QVariantList PlanHubPageModel::items() const {
    const LearningPlanController* controller = plan();
    if (controller == nullptr) {
        return {};
    }
    if (m_items) {
        return *m_items;
    }
    const Derived& derived = derive();
    const std::optional<QString> primary = PlanHubController::primaryPlanBookId(*controller);
    QVariantList result;
    for (int i = 0; i < derived.filtered.size(); ++i) {
        const PlanHubEntry& entry = derived.filtered[i];
        const PlanHubProgress progress = m_hub.progress(entry, *controller);
        // The index is the position in the filtered list, which is what openItem expects back.
        result << QVariantMap{{"book", planBookCardForQml(entry.book)},
                              {"labels", learningPlanSetupFeatureEntryTagLabels(entry)},
                              {"progressText", progress.fractionLabel()},
                              {"percentText", progress.percentLabel()},
                              {"itemKey", PlanHubController::entryItemKey(entry, primary)},
                              {"index", i}};
    }
    m_items = result;
    return result;
}

int PlanHubPageModel::onlineBookCount() const {
    const LearningPlanController* controller = plan();
    return *(m_read.onlineBookCount =
                 controller ? PlanHubController::onlineBookCount(*controller) : 0);
}

double PlanHubPageModel::rememberedScrollOffset() const {
    const LearningPlanController* controller = plan();
    return controller ? controller->planHubScrollOffset() : 0;
}

QColor PlanHubPageModel::tagColor(const QString& label) const {
    // The styles are built at the first lookup and kept until the next change, so colouring each
    // chip does not build them again.
    if (!m_tagStyles || plan() == nullptr) {
        m_tagStyles = PlanHubController::tagStyles(derive().filters);
    }
    const auto style = m_tagStyles->constFind(PlanHubController::tagKey(label));
    // A label without a style gets this fixed opaque colour.
    return style == m_tagStyles->constEnd() ? QColor::fromRgba(0xFF6366F1) : style->foreground;
}

void PlanHubPageModel::tapCategory(int index, QObject* context) {
    m_hub.selectCategory(index);
    if (index == 0 && page()) {
        page()->openTodayPlan(context);
    }
}

void PlanHubPageModel::todaySectionAction(int categoryIndex, const QString& value,
                                          QObject* context) {
    const std::optional<PlanHubTodaySectionAction> action =
        planHubTodaySectionActionFromValue(value);
    if (!action || !page()) {
        return;
    }
    // The index comes from QML and is checked against the current categories; one out of range, or
    // a category without a section, does nothing.
    const Derived& derived = derive();
    if (categoryIndex < 0 || categoryIndex >= derived.categories.size() ||
        !derived.categories[categoryIndex].section) {
        return;
    }
    startDetached(page()->handlePlanHubTodaySectionAction(
        context, *derived.categories[categoryIndex].section, *action));
}

void PlanHubPageModel::openItem(int index, QObject* context) {
    const Derived& derived = derive();
    if (!page() || index < 0 || index >= derived.filtered.size()) {
        return;
    }
    // A QPointer turns null when the page's controller is destroyed, so the callbacks test it
    // before use.
    QPointer<LearningPlanPageController> target = page();
    const PlanHubEntry& entry = derived.filtered[index];
    // The book callback receives only the book, so whether the entry was a dictation one is noted
    // here to choose between the two ways of opening it.
    const bool special = entry.dictationEntry.has_value();
    const PlanHubController::EntryCallbacks callbacks{
        [target](const SavedPlan& saved) {
            if (target) {
                target->openPlan(saved);
            }
        },
        [target, context, special](const PlanBook& book) {
            if (!target) {
                return;
            }
            startDetached(special ? target->openSpecialBook(context, book)
                                  : target->openPersonalBook(context, book));
        }};
    PlanHubController::resolveEntryAction(entry, callbacks)();
}

void PlanHubPageModel::add() {
    if (page()) {
        page()->openBookSelection();
    }
}

void PlanHubPageModel::rememberScrollOffset(double offset) {
    if (LearningPlanController* controller = plan()) {
        controller->learningPlanFeatureRememberPlanHubScrollOffset(offset);
    }
}

void PlanHubPageModel::warmUpOnlineCatalog() {
    if (LearningPlanController* controller = plan()) {
        PlanHubController::maybeWarmUpOnlineCatalog(*controller);
    }
}

double PlanHubPageModel::restoreTarget(double current, double maxOffset) const {
    const double remembered = rememberedScrollOffset();
    // Written as negated comparisons so that NaN, too, ends in -1. A real target is above 0 and
    // can't be mistaken for it.
    if (!(remembered > 0) || !(maxOffset > 0)) {
        return -1;
    }
    // With 500 remembered and content that scrolls by 300, the target is 300. From 0 that is
    // returned; from 299.95 the gap is under 0.1 and the result is -1, so no tiny scroll is made.
    const double target = std::min(remembered, maxOffset);
    return std::abs(current - target) > 0.1 ? target : -1;
}

}  // namespace corvanta
