#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>

#include "services/utils/serial_queue.h"

namespace corvanta {

class DictationSessionController;
class DictationPageSettingsController;

// What the playback, mode and display tabs show and change, read afresh from the session on
// every change: one object for the panel, built with the page's session.
class DictationSettingsTabsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* session READ sessionObject WRITE setSession NOTIFY changed)
    // The values by preference key, plus "mode" ("focus", "list", "listen"), "range"
    // ("all", "wrong"), "listenOnly", "activeMode", "isArticle", "rangeCount" (-1 without a
    // section), "translationLanguages", "hasCurrentWord", "currentWordLabel",
    // "practicedBadge" (0: none).
    Q_PROPERTY(QVariantMap values READ values NOTIFY changed)
    // The panel's layout object, which the mode choice asks to give the answer field its focus
    // back on close.
    Q_PROPERTY(QObject* panel READ panel WRITE setPanel NOTIFY changed)
    Q_PROPERTY(QString wordSearchQuery READ wordSearchQuery WRITE setWordSearchQuery NOTIFY
                   changed)
    // The word search's rows, announced only when they differ: every state revision raises
    // `changed`, and a list rebuilt under a press loses its tap.
    Q_PROPERTY(QVariantList filteredWordRows READ filteredWordRows NOTIFY filteredWordRowsChanged)

public:
    explicit DictationSettingsTabsModel(QObject* parent = nullptr);

    QObject* sessionObject() const;
    void setSession(QObject* session);
    QVariantMap values() const;
    QObject* panel() const { return m_panel; }
    void setPanel(QObject* panel);

    // A plain preference change: set inside the settings update, saved without waiting.
    // Counts are clamped to 1..100; a few keys take extra steps (see the tabs).
    Q_INVOKABLE void setPreference(const QString& key, const QVariant& value);
    Q_INVOKABLE void chooseMode(const QString& option);
    Q_INVOKABLE void chooseRange(const QString& option);
    Q_INVOKABLE void setShuffle(bool value);
    Q_INVOKABLE void setListenOnlySectionLoop(bool value);
    Q_INVOKABLE void setListenOnlyAutoAdvance(bool value);
    Q_INVOKABLE void chooseAccent(const QString& accent);
    Q_INVOKABLE void chooseSpeedStop(int stop);
    // The display tab's language choice. Reloads run one after another, so the last choice is
    // applied last; a failure is shown to the learner.
    Q_INVOKABLE void chooseTranslationLanguages(const QStringList& languages);
    QCoro::Task<> changeTranslationLanguages(QStringList languages);

    // The word search: rows of position (0-based), title, subtitle and current.
    QString wordSearchQuery() const;
    Q_INVOKABLE void setWordSearchQuery(const QString& typed);
    Q_INVOKABLE QVariantList wordRows() const;
    QVariantList filteredWordRows() const { return m_filteredWordRows; }
    // The rows are kept only while the search is open, so no word change pays for them otherwise.
    Q_INVOKABLE void setWordSearchOpen(bool open);
    Q_INVOKABLE void chooseWord(int position);

    // Set by the panel: the mode view's restore-focus callback.
    std::function<void(bool)> restoreFocus = [](bool) {};
    Q_INVOKABLE void requestRestoreFocus(bool value) { restoreFocus(value); }
    // The translation reload; the section controller's by default.
    std::function<QCoro::Task<>(QStringList)> reloadTranslations;
    // Where a failed reload is shown; AppInfoMessage's error by default.
    std::function<void(const QString&)> showError;

Q_SIGNALS:
    void changed();
    void refreshRequested();
    void filteredWordRowsChanged();

private:
    DictationPageSettingsController* settings() const;
    void refresh();
    void updateFilteredWordRows();
    QCoro::Task<> runAccentChange(QString accent);
    static QCoro::Task<> awaitModeChange(QPointer<DictationSettingsTabsModel> self,
                                         QCoro::Task<> change);
    static QCoro::Task<> reloadTranslationsJob(QPointer<DictationSettingsTabsModel> self,
                                               QPointer<DictationSessionController> session,
                                               QStringList chosen);
    QCoro::Task<> runReadTranslation(bool value);
    QCoro::Task<> runTranslationDelay(int seconds);

    QPointer<DictationSessionController> m_session;
    QPointer<QObject> m_panel;
    QList<QMetaObject::Connection> m_connections;
    SerialQueue m_translationReloads;
    QVariantList m_filteredWordRows;
    bool m_wordSearchOpen = false;
};

}  // namespace corvanta
