#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class QQmlEngine;
class QJSEngine;

namespace corvanta {

// The two languages the translation popup hands back: speech-language identifiers ("english").
struct PersonalVocabularyTranslationSelection {
    QString sourceLanguage;
    QString targetLanguage;

    static PersonalVocabularyTranslationSelection fromVariant(const QVariant& value);
    bool operator==(const PersonalVocabularyTranslationSelection&) const = default;
};

// What the translation popup offers: every speech language in table order, by its translated
// label. In QML: PersonalVocabularyTranslationLanguages.options().
class PersonalVocabularyTranslationLanguages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static PersonalVocabularyTranslationLanguages* create(QQmlEngine*, QJSEngine*);

    // The identifiers, in table order.
    Q_INVOKABLE static QStringList options();
    Q_INVOKABLE static QString labelOf(const QString& identifier);
    // The popup's result for a source and a target; an empty choice keeps the current one.
    Q_INVOKABLE static QVariantMap selection(const QString& source, const QString& target);
};

}  // namespace corvanta
