/*
 * Asks the backend for one language's texts and turns the reply into a catalogue. The loader
 * handed out wraps a guarded pointer to this object, and each call goes through it to the request
 * and then to the parsing of the reply. Failures on the way end as an empty optional, so a caller
 * sees no exception from the request.
 */
#include "uii18n_remote_catalog.h"

#include "services/backend/app_config.h"
#include "services/backend/backend_http_client.h"
#include "services/backend/backend_response.h"
#include "services/network/wire_network_client.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

UiI18nRemoteCatalog::UiI18nRemoteCatalog(BackendHttpClient* client, QObject* parent)
    : QObject(parent), m_client(client) {
    if (client) {
        client->setParent(this);
    }
}

UiI18nRemoteCatalog* UiI18nRemoteCatalog::createDefault(QObject* parent) {
    auto* network = new WireNetworkClient(AppConfig::current().trustedCaCertificates(), nullptr);
    return new UiI18nRemoteCatalog(new BackendHttpClient(network, BackendCrypto()), parent);
}

QCoro::Task<std::optional<UiCatalog>> UiI18nRemoteCatalog::load(QString catalogueName) {
    // The object may be destroyed while the request is awaited, so this guard is tested before the
    // reply is used.
    QPointer self(this);
    if (!m_client) {
        co_return std::nullopt;
    }
    try {
        Json fields = Json::object();
        fields["locale"] = catalogueName.toStdString();
        const QString path = QStringLiteral("/member/get-ui-i18n");
        const Json reply = co_await m_client->post(path, std::move(fields));
        if (!self) {
            co_return std::nullopt;
        }
        BackendResponse::ensureSuccess(reply);
        co_return catalogFromData(BackendResponse::data(reply));
    } catch (...) {
        co_return std::nullopt;
    }
}

std::optional<UiCatalog> UiI18nRemoteCatalog::catalogFromData(const Json& data) {
    const Json* source = &data;
    // The first name present decides, even with an unusable value: a null "catalog" gives nothing,
    // and "translations" is not tried.
    if (data.is_object() && data.contains("catalog")) {
        source = &data["catalog"];
    } else if (data.is_object() && data.contains("translations")) {
        source = &data["translations"];
    }
    if (!source->is_object()) {
        return std::nullopt;
    }
    UiCatalog catalog;
    for (const auto& [key, value] : source->items()) {
        // Entries without a key or a usable text are left out: {"a":"x","b":null,"c":" "} yields
        // just "a". An empty object still gives an empty catalogue, not nothing.
        if (key.empty() || value.is_null()) {
            continue;
        }
        const QString text = BackendResponse::textOf(value);
        if (jsTrim(text).isEmpty()) {
            continue;
        }
        catalog.insert(QString::fromStdString(key), text);
    }
    return catalog;
}

namespace {

// A free coroutine, so that nothing in the frame refers to a lambda's captures.
QCoro::Task<std::optional<UiCatalog>> loadThrough(QPointer<UiI18nRemoteCatalog> remote,
                                                  QString name) {
    if (!remote) {
        co_return std::nullopt;
    }
    co_return co_await remote->load(std::move(name));
}

}  // namespace

UiI18n::RemoteCatalogLoader UiI18nRemoteCatalog::loader() {
    // The loader doesn't keep this object alive; once it is gone, calls return nothing.
    QPointer<UiI18nRemoteCatalog> self(this);
    return [self](QString name) { return loadThrough(self, std::move(name)); };
}

}  // namespace corvanta
