#pragma once

#include "pages/wrong_words/export/wrong_word_export_page_state.h"
#include "router/app_router.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

namespace corvanta {

// Builds the export page's state from the router's signed-in account and the main page's plan
// controller, loads it, reloads when a page above it is popped, and ends its tasks on any
// navigation.
class WrongWordExportPageBinding : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppRouter* router READ router WRITE setRouter NOTIFY stateChanged)
    Q_PROPERTY(QString initialCorpusName MEMBER m_initialCorpusName NOTIFY stateChanged)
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
    WrongWordExportPageState* m_state = nullptr;
};

}  // namespace corvanta
