#pragma once

#include "pages/wrong_words/export/wrong_word_export_page_state.h"
#include "router/app_router.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

namespace corvanta {

// Builds the export page's state from the router's signed-in account and the main page's plan
// controller, loads it, reloads when a page above it is popped, and ends its tasks on any
// navigation. A page the personal vocabulary opened takes the account, the book chosen first and
// the plan from its request instead.
class WrongWordExportPageBinding : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppRouter* router READ router WRITE setRouter NOTIFY stateChanged)
    Q_PROPERTY(QString initialCorpusName MEMBER m_initialCorpusName NOTIFY stateChanged)
    // Set before the router: the page's key, under which a request may wait.
    Q_PROPERTY(QString pageKey MEMBER m_pageKey NOTIFY stateChanged)
    Q_PROPERTY(WrongWordExportPageState* state READ state NOTIFY stateChanged)

public:
    explicit WrongWordExportPageBinding(QObject* parent = nullptr);

    AppRouter* router() const { return m_router; }
    void setRouter(AppRouter* router);
    WrongWordExportPageState* state() const { return m_state; }

Q_SIGNALS:
    void stateChanged();

private:
    QPointer<AppRouter> m_router;
    QString m_initialCorpusName;
    QString m_pageKey;
    WrongWordExportPageState* m_state = nullptr;
};

}  // namespace corvanta
