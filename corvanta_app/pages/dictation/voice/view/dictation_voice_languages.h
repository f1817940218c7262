#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace corvanta {

// The pickers' lists for QML; the texts follow the current interface language on every call.
class DictationVoiceLanguages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString canonicalCode(const QString& code);
    Q_INVOKABLE static QString labelFor(const QString& code);
    // {code, label, selected} for the 16 languages; `selected` marks the canonical current code.
    Q_INVOKABLE static QVariantList recognitionOptions(const QString& languageCode);
    // {code, label, selected} in the translation picker's order for a working selection.
    Q_INVOKABLE static QVariantList translationOptions(const QStringList& selection);
    Q_INVOKABLE static QStringList canonicalSelection(const QStringList& selection);
    Q_INVOKABLE static QStringList toggleTranslation(const QStringList& selection,
                                                     const QString& recognitionCode);
    Q_INVOKABLE static QString translationLabel(const QStringList& selection);
};

}  // namespace corvanta
