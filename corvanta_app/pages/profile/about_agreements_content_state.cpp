/*
 * Supplies the about view's texts and opens its notice dialog. The bundled components are read
 * once from a JSON resource into a list shared by components() and licenceParagraphs(), so an
 * index into the first one's result is valid for the second. The version text changes only after
 * start() has run, and the dialog needs a context item set beforehand.
 */
#include "about_agreements_content_state.h"

#include "app_dialogs.h"
#include "l10n/uii18n.h"
#include "services/app_update/app_version.h"
#include "services/backend/app_config.h"
#include "services/utils/detached_task.h"
#include "services/utils/json.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimer>

namespace corvanta {

namespace {

// A blank version counts as none, which makes start() keep the text already shown.
std::optional<QString> runningVersion() {
    const QString version = currentAppPackageInfo().version.trimmed();
    if (version.isEmpty()) {
        return std::nullopt;
    }
    return version;
}

// Both arguments are taken by value, so the coroutine's frame holds them after the caller has
// returned. The QPointer turns null if the item is destroyed, and then no dialog opens.
QCoro::Task<> showNotice(QPointer<QQuickItem> context, AppTesseraDialogOptions options) {
    if (context) {
        co_await showAppTesseraDialog(context, std::move(options));
    }
}

}  // namespace

AboutAgreementsContentState::AboutAgreementsContentState(QObject* parent)
    : QObject(parent), m_versionSource(&runningVersion) {}

void AboutAgreementsContentState::setVersionSource(VersionSource source) {
    m_versionSource = std::move(source);
}

// The item is not owned. If it is destroyed, the pointer becomes null without contextItemChanged
// being emitted.
void AboutAgreementsContentState::setContextItem(QQuickItem* item) {
    if (m_contextItem == item) {
        return;
    }
    m_contextItem = item;
    Q_EMIT contextItemChanged();
}

// In the interface's language: a Chinese notice in every other interface was not read.
QString AboutAgreementsContentState::intellectualPropertyNotice() {
    return UiI18n::tr(QStringLiteral("about.ipNotice.body"), {AppConfig::current().supportEmail})
        .trimmed();
}

QString AboutAgreementsContentState::applicationName() {
    return QStringLiteral("Corvanta");
}

QString AboutAgreementsContentState::legalese() {
    return QStringLiteral(
        "Copyright \u00a9 2026 the Corvanta developers. All rights reserved.\n"
        "Audio conversion uses the FFmpeg library, licensed under the GNU Lesser General Public "
        "License v3.0.");
}

namespace {

struct LicensedComponent {
    QString name;
    QString licence;
    QString text;
};

// Made at build time from the components' own licence files (cmake/open_source_licenses.mjs).
const QList<LicensedComponent>& licensedComponents() {
    // The lambda runs once, on the first call, and its result is kept for the life of the process.
    // That holds for an empty list after a failed open or parse too: the file is not tried again.
    static const QList<LicensedComponent> components = [] {
        QList<LicensedComponent> list;
        QFile file(QStringLiteral(":/assets/licenses/open_source_licenses.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            return list;
        }
        // With exceptions turned off, malformed JSON gives a discarded value, which is not an
        // array and so ends in the empty list below.
        const Json entries = Json::parse(file.readAll().toStdString(), nullptr, false);
        if (!entries.is_array()) {
            return list;
        }
        for (const Json& entry : entries) {
            // Skipped entries take no place in the list, so indexes count the kept components, not
            // the positions in the file.
            if (!entry.is_object()) {
                continue;
            }
            // A missing key or a value that is not a string becomes an empty string, and the
            // component is still listed.
            const auto text = [&](const char* key) {
                const auto found = entry.find(key);
                return found != entry.end() && found->is_string()
                           ? QString::fromStdString(found->get<std::string>())
                           : QString();
            };
            list.append({text("name"), text("licence"), text("text")});
        }
        return list;
    }();
    return components;
}

}  // namespace

// The licence text is left out of the maps; licenceParagraphs() fetches it for one component at a
// time.
QVariantList AboutAgreementsContentState::components() {
    QVariantList list;
    for (const LicensedComponent& component : licensedComponents()) {
        list.append(QVariantMap{{QStringLiteral("name"), component.name},
                                {QStringLiteral("licence"), component.licence}});
    }
    return list;
}

QStringList AboutAgreementsContentState::licenceParagraphs(int index) {
    const QList<LicensedComponent>& components = licensedComponents();
    if (index < 0 || index >= components.size()) {
        return {};
    }
    // Paragraphs, so that a long copyright file is laid out only where it is on screen.
    QStringList paragraphs;
    // A separator is two line breaks with at most spaces or tabs between them: "a\n \nb" gives "a"
    // and "b". Four line breaks in a row match twice and leave an empty piece, which the check
    // below drops. Kept paragraphs are not trimmed, so their indentation survives.
    for (const QString& paragraph :
         components.at(index).text.split(QRegularExpression(QStringLiteral("\\n[ \\t]*\\n")))) {
        if (!paragraph.trimmed().isEmpty()) {
            paragraphs.append(paragraph);
        }
    }
    return paragraphs;
}

void AboutAgreementsContentState::start() {
    // The package information answers after start-up, like the platform's own query.
    QTimer::singleShot(0, this, [this] {
        // With `this` as the timer's context, the call is dropped if the object is destroyed
        // first. An empty source is treated like an unknown version; "1.2.0" is shown as "v1.2.0".
        const std::optional<QString> version = m_versionSource ? m_versionSource() : std::nullopt;
        if (!version) {
            return;
        }
        m_versionText = QStringLiteral("v") + *version;
        Q_EMIT versionTextChanged();
    });
}

void AboutAgreementsContentState::showIntellectualPropertyDialog(QQmlComponent* content) {
    if (!m_contextItem) {
        return;
    }
    AppTesseraDialogOptions options;
    options.header = UiI18n::tr(QStringLiteral("common.intellectual.property.statement"));
    options.content = content;
    options.closable = true;
    // Detached, so this method returns while the dialog is still open.
    startDetached(showNotice(m_contextItem, std::move(options)));
}

}  // namespace corvanta
