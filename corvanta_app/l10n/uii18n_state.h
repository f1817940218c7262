#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <utility>

class QQmlEngine;
class QJSEngine;

namespace corvanta {

// The QML face of UiI18n: its revision and remote-sync notifiers and its lookups.
class UiI18nState : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(UiI18n)
    QML_SINGLETON
    // Also rises on a change of language, so that one revision serves every text binding.
    Q_PROPERTY(int catalogRevision READ catalogRevision NOTIFY catalogRevisionChanged)
    Q_PROPERTY(QStringList activeRemoteSyncs READ activeRemoteSyncs NOTIFY activeRemoteSyncsChanged)

public:
    static UiI18nState* instance();
    static UiI18nState* create(QQmlEngine*, QJSEngine*);

    // Runs `notify` on `receiver` whenever the interface texts may read differently: a catalogue
    // change or a change of language. For getters that return translated text, whose NOTIFY
    // signal must fire then so that the views showing them re-translate in place.
    template <typename Notify>
    static QMetaObject::Connection onTextsChanged(const QObject* receiver, Notify notify) {
        return QObject::connect(instance(), &UiI18nState::catalogRevisionChanged, receiver,
                                std::move(notify));
    }

    int catalogRevision() const;
    QStringList activeRemoteSyncs() const;

    Q_INVOKABLE QString tr(const QString& key, const QVariantList& args = {}) const;
    Q_INVOKABLE QString trText(const QString& text) const;
    Q_INVOKABLE QString trPlural(const QString& key, qint64 count,
                                 const QVariantList& args = {}) const;
    Q_INVOKABLE QString joinWords(const QStringList& pieces) const;
    Q_INVOKABLE QString wordSeparator() const;
    // What a UiText shows for its text.
    Q_INVOKABLE QString display(const QString& text, bool translate) const;
    Q_INVOKABLE bool isRemoteSyncing(const QString& localeTag) const;
    Q_INVOKABLE QString localizedSpecialCorpusLabel(const QString& corpusName,
                                                    const QString& fallback = QString()) const;

Q_SIGNALS:
    void catalogRevisionChanged();
    void activeRemoteSyncsChanged();

private:
    explicit UiI18nState(QObject* parent = nullptr);
};

}  // namespace corvanta
