#pragma once

#include "models/dictation_catalog.h"
#include "models/dictation_selection.h"
#include "pages/wrong_words/wrong_words_controller.h"
#include "widgets/word_book_data_selector.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QQuickItem;

namespace corvanta {

class ConfiguredWordBookCatalog;

// Positions in the catalogue: the tree's values, so the choice maps back without copies.
using WrongWordsPickerTree = std::vector<WordBookDataBook<int, int, int>>;
using WrongWordsPickerChoice = WordBookDataSelection<int, int, int>;

struct WrongWordsSectionPickerDependencies {
    std::function<QCoro::Task<std::shared_ptr<const QList<DictationCorpusCatalog>>>()> loadCatalog;
    std::function<QCoro::Task<std::optional<DictationSelection>>(QString corpusName,
                                                                 int chapterIndex, int testIndex)>
        loadSelection;
    // Shows the picker with its preselection and completes with the choice, or none.
    std::function<QCoro::Task<std::optional<WrongWordsPickerChoice>>(
        QQuickItem* context, WrongWordsPickerTree tree, WrongWordsPickerChoice initial, QString title)>
        choose;
    std::function<void(const QString&)> showError;
};

// Switches the words page to one section of the learner's configured word books.
class WrongWordsSectionPicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WrongWordsController* controller READ controller WRITE setController NOTIFY
                   controllerChanged)
    // The button's text on wide windows and its tooltip; they follow the interface language.
    Q_PROPERTY(QString label READ label NOTIFY textsChanged)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY textsChanged)

public:
    explicit WrongWordsSectionPicker(QObject* parent = nullptr);
    WrongWordsSectionPicker(WrongWordsSectionPickerDependencies dependencies,
                            QObject* parent = nullptr);
    ~WrongWordsSectionPicker() override;

    WrongWordsController* controller() const { return m_controller; }
    void setController(WrongWordsController* controller);
    QString label() const;
    QString tooltip() const;

    // Opens the picker over `context`'s window; the chosen section replaces the page's list.
    Q_INVOKABLE void open(QQuickItem* context);
    QCoro::Task<> run(QQuickItem* context);

    // The book, chapter and section to start on for the page's current section.
    static WrongWordsPickerChoice preselection(const QList<DictationCorpusCatalog>& catalogue,
                                               const WrongWordsSectionContext* current);
    static WrongWordsPickerTree tree(const QList<DictationCorpusCatalog>& catalogue);

Q_SIGNALS:
    void controllerChanged();
    void textsChanged();

private:
    WrongWordsSectionPickerDependencies m_deps;
    QPointer<WrongWordsController> m_controller;
    QMetaObject::Connection m_controllerConnection;
    bool m_alive = true;
};

}  // namespace corvanta
