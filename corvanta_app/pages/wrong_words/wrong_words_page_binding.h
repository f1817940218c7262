#pragma once

#include "pages/dictation/study/dictation_study_requests.h"
#include "pages/wrong_words/wrong_words_controller.h"
#include "router/app_router.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>

#include "p_painted_item.h"

#include <optional>

namespace corvanta {

// Builds the page's controller from the router's signed-in account and the section request of
// its route, loads it at once and again when a page above it is popped.
class WrongWordsPageBinding : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(AppRouter* router READ router WRITE setRouter NOTIFY routerChanged)
    Q_PROPERTY(QString pageKey READ pageKey WRITE setPageKey NOTIFY routerChanged)
    Q_PROPERTY(WrongWordsController* controller READ controller NOTIFY controllerChanged)

public:
    explicit WrongWordsPageBinding(QObject* parent = nullptr);
    ~WrongWordsPageBinding() override;

    AppRouter* router() const { return m_router; }
    void setRouter(AppRouter* router);
    QString pageKey() const { return m_pageKey; }
    void setPageKey(const QString& key);
    WrongWordsController* controller() const { return m_controller; }

    void classBegin() override {}
    // Built once both the router and the page key are known.
    void componentComplete() override;

    // The page's route is no longer on top (navigation away).
    Q_INVOKABLE void cancelOperations();
    // Restores the ticked words of the removed-words dialog; `restoreFinished` tells how it went.
    Q_INVOKABLE void restore(const QStringList& words);
    // Plays a removed word's audio; `removedWordPlayFinished` follows when it has ended.
    Q_INVOKABLE void playRemovedWord(const QString& word);

Q_SIGNALS:
    void routerChanged();
    void controllerChanged();
    void restoreFinished(bool restored);
    void removedWordPlayFinished(const QString& word);

private:
    void build();

    QPointer<AppRouter> m_router;
    QString m_pageKey;
    QPointer<WrongWordsController> m_controller;
    bool m_complete = false;
};

// The soft wave in a card's corner, in its accent at 10 % opacity. Drawn once into the
// texture's own image: a painted item keeps a second copy of its pixels (a page holds a hundred).
class WrongWordCardWave : public tessera::PPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int seed READ seed WRITE setSeed NOTIFY seedChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit WrongWordCardWave(QQuickItem* parent = nullptr);

    int seed() const { return m_seed; }
    void setSeed(int seed);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void seedChanged();
    void colorChanged();

private:
    int m_seed = 0;
    QColor m_color;
};

}  // namespace corvanta
