#pragma once

#include "l10n/app_locale.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariantList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace corvanta {

// The interface language picker: the seventeen languages, the current one marked, one switch at
// a time (the texts load first, then the application's locale changes).
class SettingsFeatureLanguagePickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList options READ options NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    explicit SettingsFeatureLanguagePickerState(QObject* parent = nullptr);

    QVariantList options() const;
    bool busy() const { return m_pending.has_value(); }
    Q_INVOKABLE static int columnsFor(double width);

    // Nothing while a switch runs or for the current language.
    Q_INVOKABLE void choose(const QString& tag);
    QCoro::Task<> switchTo(AppLocale locale);

Q_SIGNALS:
    void changed();

private:
    std::optional<AppLocale> m_pending;
};

}  // namespace corvanta
