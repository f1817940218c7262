#include "about_agreements_content_state.h"

#include "app_dialogs.h"
#include "l10n/uii18n.h"
#include "services/app_update/app_version.h"
#include "services/backend/app_config.h"
#include "services/utils/detached_task.h"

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

QVariantList AboutAgreementsContentState::components() {
    struct Component {
        const char* name;
        const char* licence;
        const char* address;
    };
    static const Component kComponents[] = {
        {"Qt", "GNU Lesser General Public License v3.0", "https://www.qt.io/licensing/open-source-lgpl-obligations"},
        {"FFmpeg", "GNU Lesser General Public License v3.0", "https://ffmpeg.org/legal.html"},
        {"QCoro", "MIT License", "https://github.com/qcoro/qcoro/blob/main/LICENSE.MIT"},
        {"nlohmann/json", "MIT License", "https://github.com/nlohmann/json/blob/develop/LICENSE.MIT"},
        {"simdjson", "Apache License 2.0", "https://github.com/simdjson/simdjson/blob/master/LICENSE"},
        {"OpenSSL", "Apache License 2.0", "https://www.openssl.org/source/license.html"},
        {"zlib", "zlib License", "https://zlib.net/zlib_license.html"},
        {"libqrencode", "GNU Lesser General Public License v2.1", "https://github.com/fukuchi/libqrencode/blob/master/COPYING"},
        {"Gumbo", "Apache License 2.0", "https://github.com/google/gumbo-parser/blob/master/COPYING"},
        {"Lucide", "ISC License", "https://lucide.dev/license"},
    };
    QVariantList list;
    for (const Component& component : kComponents) {
        list.append(QVariantMap{{QStringLiteral("name"), QString::fromLatin1(component.name)},
                                {QStringLiteral("licence"), QString::fromLatin1(component.licence)},
                                {QStringLiteral("address"), QString::fromLatin1(component.address)}});
    }
    return list;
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
