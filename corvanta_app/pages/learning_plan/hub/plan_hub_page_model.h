#pragma once

#include <QtQml/qqmlregistration.h>
#include <QJSValue>
#include <QVariantList>

#include <optional>

#include "pages/learning_plan/hub/plan_hub_controller.h"
#include "pages/learning_plan/shared/learning_plan_page_model.h"

namespace corvanta {

// What the plan hub shows, derived by its `PlanHubController` once per `changed` (a derivation
// walks every plan), and the hub's actions handed to the plan page's controller. The two long
// lists reach QML as script arrays made once per change: QML reads a list property again for
// every element it touches and converts that element anew.
//
// The plan notifies far more often than what the hub shows changes (the page's opening alone
// brings several), so each derived property has a signal of its own, raised only when its value
// differs from what QML last read: an unchanged list is not converted again, and its strip, chips
// and cards are not bound anew.
class PlanHubPageModel : public LearningPlanPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged)
    Q_PROPERTY(QJSValue categories READ categoriesForQml NOTIFY categoriesChanged)
    Q_PROPERTY(
        int selectedCategoryIndex READ selectedCategoryIndex NOTIFY selectedCategoryIndexChanged)
    Q_PROPERTY(QStringList tagLabels READ tagLabels NOTIFY tagLabelsChanged)
    Q_PROPERTY(
        QVariantList selectedTagIndexes READ selectedTagIndexes NOTIFY selectedTagIndexesChanged)
    Q_PROPERTY(QJSValue items READ itemsForQml NOTIFY itemsChanged)
    Q_PROPERTY(int onlineBookCount READ onlineBookCount NOTIFY onlineBookCountChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY changed)
    Q_PROPERTY(double rememberedScrollOffset READ rememberedScrollOffset NOTIFY changed)

public:
    explicit PlanHubPageModel(QObject* parent = nullptr);

    PlanHubController& hub() { return m_hub; }

    bool loading() const;
    bool empty() const;
    // Each: key, label, progressLabel, ratio, color, isToday, hasSection, title, subtitle.
    QVariantList categories() const;
    int selectedCategoryIndex() const;
    QStringList tagLabels() const;
    QVariantList selectedTagIndexes() const;
    // Each: book (a grid card's keys), labels, progressText, percentText, itemKey, index.
    QVariantList items() const;
    QJSValue categoriesForQml() const;
    QJSValue itemsForQml() const;
    int onlineBookCount() const;
    QString searchText() const { return m_hub.searchText(); }
    double rememberedScrollOffset() const;

    Q_INVOKABLE QColor tagColor(const QString& label) const;
    Q_INVOKABLE void updateSearch(const QString& text) { m_hub.updateSearch(text); }
    Q_INVOKABLE void toggleTag(int index) { m_hub.toggleTag(index); }
    // A tap on a category without a section; the today category also opens today's plan.
    Q_INVOKABLE void tapCategory(int index, QObject* context);
    Q_INVOKABLE void selectCategory(int index) { m_hub.selectCategory(index); }
    // A today-section menu's choice; values other than the three actions do nothing.
    Q_INVOKABLE void todaySectionAction(int categoryIndex, const QString& value, QObject* context);
    // A tap on the filtered item at `index`.
    Q_INVOKABLE void openItem(int index, QObject* context);
    Q_INVOKABLE void add();
    Q_INVOKABLE void rememberScrollOffset(double offset);
    Q_INVOKABLE void warmUpOnlineCatalog();
    // The offset to restore to for content that scrolls by `maxOffset`; -1 for none.
    Q_INVOKABLE double restoreTarget(double current, double maxOffset) const;

Q_SIGNALS:
    void loadingChanged();
    void emptyChanged();
    void categoriesChanged();
    void selectedCategoryIndexChanged();
    void tagLabelsChanged();
    void selectedTagIndexesChanged();
    void itemsChanged();
    void onlineBookCountChanged();

protected:
    void aboutToNotify() override;

private:
    struct Derived {
        QList<PlanHubEntry> entries;
        QList<PlanHubCategory> categories;
        QList<PlanHubFilter> filters;
        QList<PlanHubEntry> filtered;
        int categoryIndex = 0;
    };
    const Derived& derive() const;

    // The values last read, each kept until the next change compares it with the new one.
    struct Read {
        std::optional<bool> loading;
        std::optional<bool> empty;
        std::optional<int> selectedCategoryIndex;
        std::optional<QStringList> tagLabels;
        std::optional<QVariantList> selectedTagIndexes;
        std::optional<int> onlineBookCount;
    };

    PlanHubController m_hub;
    mutable std::optional<Derived> m_derived;
    mutable std::optional<QVariantList> m_items;
    mutable std::optional<QVariantList> m_categories;
    mutable std::optional<QJSValue> m_itemsForQml;
    mutable std::optional<QJSValue> m_categoriesForQml;
    mutable std::optional<QHash<QString, PlanColorPair>> m_tagStyles;
    mutable Read m_read;
};

}  // namespace corvanta
