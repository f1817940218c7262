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

// Kept in Chinese whatever the interface language: it is the binding wording.
const char kIntellectualPropertyNotice[] = R"(
一、软件与服务的著作权和商标
Corvanta 客户端、网站及其架构、算法、界面、交互设计与标识均受著作权法、商标法等法律保护。未经 Corvanta 开发者书面许可，任何人不得复制、反向工程、修改或用于商业分发。

二、词书数据与学习资源
基础词书整理自公开的学习资料、考试大纲与开放知识库，仅供个人学习使用。您自己添加的生词、笔记和听写记录归您本人所有。

三、您的权利与合规使用
您可以在《用户协议》约定的范围内使用本软件和服务，请勿将其用于违法或侵害他人权益的用途。

四、开源组件与第三方软件许可
本软件使用了若干开源组件，其中音频转换使用 FFmpeg 多媒体库，依据 GNU 宽通用公共许可证（LGPL）v3.0 授权。各组件的许可证见“开源许可”列表。前述禁止反向工程的条款不限制这些许可证授予您的权利。

五、侵权投诉与联系方式
如您认为本软件中的内容侵犯了您的合法权益，请通过以下邮箱与我们联系，我们将及时核实处理：%1
)";

std::optional<QString> runningVersion() {
    const QString version = currentAppPackageInfo().version.trimmed();
    if (version.isEmpty()) {
        return std::nullopt;
    }
    return version;
}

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

void AboutAgreementsContentState::setContextItem(QQuickItem* item) {
    if (m_contextItem == item) {
        return;
    }
    m_contextItem = item;
    Q_EMIT contextItemChanged();
}

QString AboutAgreementsContentState::intellectualPropertyNotice() {
    return QString::fromUtf8(kIntellectualPropertyNotice)
        .arg(AppConfig::current().supportEmail)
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
    static const QList<LicensedComponent> components = [] {
        QList<LicensedComponent> list;
        QFile file(QStringLiteral(":/assets/licenses/open_source_licenses.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            return list;
        }
        const Json entries = Json::parse(file.readAll().toStdString(), nullptr, false);
        if (!entries.is_array()) {
            return list;
        }
        for (const Json& entry : entries) {
            if (!entry.is_object()) {
                continue;
            }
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
    startDetached(showNotice(m_contextItem, std::move(options)));
}

}  // namespace corvanta
