#pragma once

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>

class QQmlComponent;
class QQuickItem;

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "models/login_user.h"
#include "pages/learning_plan/settings/plan_settings_controller.h"
#include "pages/learning_plan/session/learning_plan_controller.h"

namespace corvanta {

class AppProcessingController;

// The book selection's model: the online catalogue's filters (language, tags, search, added
// only), the picked ids in picking order, and their addition to the learner's books.
class BookSelectionPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* planController READ planControllerObject WRITE setPlanControllerObject
                   NOTIFY changed)
    Q_PROPERTY(QStringList languageCodes READ languageCodes NOTIFY changed)
    Q_PROPERTY(QVariantList languages READ languagesForQml NOTIFY changed)
    Q_PROPERTY(QString selectedLanguage READ selectedLanguageText NOTIFY changed)
    Q_PROPERTY(QVariantList tagFilters READ tagFiltersForQml NOTIFY changed)
    Q_PROPERTY(QVariantList sections READ sectionsForQml NOTIFY changed)
    Q_PROPERTY(bool showAddedBooksOnly READ showAddedBooksOnly NOTIFY changed)
    Q_PROPERTY(bool noTagSelected READ noTagSelected NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    Q_PROPERTY(bool isAddingBooks READ isAddingBooks NOTIFY changed)
    Q_PROPERTY(bool catalogLoading READ catalogLoading NOTIFY changed)
    Q_PROPERTY(QString searchText READ bookSearchQuery NOTIFY changed)
    Q_PROPERTY(bool hasCatalogBooks READ hasCatalogBooks NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    // The tag row: "all", "added", then the tag filters, and which of them are selected.
    Q_PROPERTY(QStringList tagRowLabels READ tagRowLabels NOTIFY changed)
    Q_PROPERTY(QVariantList tagRowSelectedIndexes READ tagRowSelectedIndexes NOTIFY changed)
    Q_PROPERTY(QVariantList selectedBooksForPreview READ selectedBooksForPreview NOTIFY changed)

public:
    explicit BookSelectionPageController(QObject* parent = nullptr);
    BookSelectionPageController(LearningPlanController* planController,
                                std::optional<LoginUser> user,
                                std::function<void()> onBooksAdded,
                                std::function<void()> onRequireLogin, QObject* parent = nullptr);
    ~BookSelectionPageController() override;

    static bool isArticleLikeBook(const PlanBook& book);
    static QString bookLanguageCode(const PlanBook& book);
    static QString bookSectionCategory(const PlanBook& book);
    static bool bookSectionMatches(const PlanBook& book, const QString& category);
    static QString bookTagKey(const QString& text);

    QList<PlanBook> catalogBooks() const;
    QStringList languageCodes() const;
    QList<PlanBook> filteredCatalogBooks() const;
    QStringList categories() const;
    QStringList sortedBookLabels() const;
    QHash<QString, int> sectionCounts() const;
    QHash<QString, int> bookTagCounts(const std::optional<QString>& language) const;
    QList<PlanBook> selectedBooks() const;

    bool isSelected(const PlanBook& book) const { return m_selectedBookIds.contains(book.id); }
    bool isAlreadyPlanned(const PlanBook& book) const;

    void selectLanguage(const std::optional<QString>& code);
    Q_INVOKABLE void selectLanguage(const QString& code);
    Q_INVOKABLE void selectBookTag(const QString& tag);
    Q_INVOKABLE void selectAllBookTags();
    Q_INVOKABLE void toggleAddedBookFilter();
    Q_INVOKABLE void handleBookSearch(const QString& text);
    void toggleBook(QObject* context, const PlanBook& book);
    Q_INVOKABLE void toggleBook(QObject* context, const QString& bookId);
    QCoro::Task<> addSelectedBooks(QObject* context);
    Q_INVOKABLE void addSelectedBooksFromQml(QObject* context);
    void updateUser(std::optional<LoginUser> user);
    Q_INVOKABLE void cancelPageOperations();
    // The tag row's chip at `index` was tapped.
    Q_INVOKABLE void tapTagRow(int index);
    // The key of the tag row's chip at `index`.
    Q_INVOKABLE QString tagRowKey(int index) const;
    // The preview's close button: the id leaves the selection.
    Q_INVOKABLE void removeFromSelection(const QString& bookId);
    Q_INVOKABLE void reloadCatalog();
    // The selection's preview in the app's modal bottom sheet, its content at most 430 px high.
    Q_INVOKABLE void openPreview(QQuickItem* context, QQmlComponent* content,
                                 const QColor& background);
    // A planned book's delete button: the plan settings' confirmed deletion.
    Q_INVOKABLE void deleteBook(QQuickItem* context, const QString& bookId);
    Q_INVOKABLE void dispose();

    // Where QML hands over what the page is given.
    void setCallbacks(std::function<void()> onBooksAdded, std::function<void()> onRequireLogin);
    void setProcessingController(AppProcessingController* processing) {
        m_processing = processing;
        m_settingsOperations.setProcessingController(processing);
    }
    // Where the catalogue comes from; the plan controller's online catalogue unless set.
    void setCatalogSource(std::function<QList<PlanBook>()> source) {
        m_catalogSource = std::move(source);
    }

    bool hasCatalogBooks() const { return !catalogBooks().isEmpty(); }
    QString errorMessage() const;
    QStringList tagRowLabels() const;
    QVariantList tagRowSelectedIndexes() const;
    QVariantList selectedBooksForPreview() const;
    // What a build of the page does first: a selected language that is none or no longer
    // offered becomes "english" when offered, else the first code; no notification.
    void keepLanguageValid() const;

    const QStringList& selectedBookIds() const { return m_selectedBookIds; }
    const QSet<QString>& selectedBookTagKeys() const { return m_selectedBookTagKeys; }
    const std::optional<QString>& selectedLanguage() const { return m_selectedLanguage; }
    QString selectedLanguageText() const { return m_selectedLanguage.value_or(QString()); }
    bool showAddedBooksOnly() const { return m_showAddedBooksOnly; }
    bool noTagSelected() const { return m_selectedBookTagKeys.isEmpty() && !m_showAddedBooksOnly; }
    const QString& bookSearchQuery() const { return m_bookSearchQuery; }
    bool isAddingBooks() const { return m_isAddingBooks; }
    bool isDisposed() const { return m_isDisposed; }
    int selectedCount() const { return static_cast<int>(selectedBooks().size()); }
    bool catalogLoading() const { return m_planController && m_planController->catalogLoading(); }
    int operationGeneration() const { return m_operationGeneration; }

    QObject* planControllerObject() const { return m_planController; }
    void setPlanControllerObject(QObject* controller);

Q_SIGNALS:
    void changed();
    // The catalogue list goes back to its top after a filter change.
    void scrollToTopRequested();

private:
    void notifyListeners();
    void filtersChanged();
    bool isAlreadyPlannedId(const QString& id) const;
    QList<PlanBook> booksOfSelectedLanguage() const;
    QVariantMap bookForQml(const PlanBook& book) const;
    QVariantList languagesForQml() const;
    QVariantList tagFiltersForQml() const;
    QVariantList sectionsForQml() const;
    AppProcessingController* processing() const;

    QPointer<LearningPlanController> m_planController;
    QMetaObject::Connection m_listener;
    std::optional<LoginUser> m_user;
    std::function<void()> m_onBooksAdded;
    std::function<void()> m_onRequireLogin;
    QPointer<AppProcessingController> m_processing;
    std::function<QList<PlanBook>()> m_catalogSource;
    QSet<QString> m_selectedBookTagKeys;
    bool m_showAddedBooksOnly = false;
    mutable std::optional<QString> m_selectedLanguage;
    QString m_bookSearchQuery;
    QStringList m_selectedBookIds;
    bool m_isAddingBooks = false;
    int m_operationGeneration = 0;
    bool m_isDisposed = false;
    PlanSettingsController m_settingsOperations;
};

}  // namespace corvanta
