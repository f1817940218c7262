#pragma once

#include "services/utils/json.h"
#include "uii18n.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace corvanta {

class BackendHttpClient;

// Fetches one language's catalogue from the backend. Created by start-up, never at static
// initialisation, and handed to UiI18n through UiI18n::setRemoteCatalogLoader.
class UiI18nRemoteCatalog : public QObject {
    Q_OBJECT
public:
    // Takes ownership of `client`.
    explicit UiI18nRemoteCatalog(BackendHttpClient* client, QObject* parent = nullptr);
    // Over a new transport trusting AppConfig's CAs, against AppConfig's backend.
    static UiI18nRemoteCatalog* createDefault(QObject* parent = nullptr);

    // Nothing on any failure: transport, time-out, refusal or shape.
    QCoro::Task<std::optional<UiCatalog>> load(QString catalogueName);

    // `catalog`, else `translations`, else `data` itself; nothing unless it is an object.
    static std::optional<UiCatalog> catalogFromData(const Json& data);

    // A loader for UiI18n that lives as long as this object.
    UiI18n::RemoteCatalogLoader loader();

private:
    QPointer<BackendHttpClient> m_client;
};

}  // namespace corvanta
