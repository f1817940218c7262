/*
 * Picks a reply language from an Accept-Language value and translates finished reply messages into
 * it. The Chinese text itself is the lookup key, so other code can write its messages in Chinese
 * and have them translated at the end. A caller first gets the language from messageLanguageFor
 * and then passes it with each message to localizedMessage. There is no shared state apart from a
 * constant table built on first use.
 */
#include "dev_messages.h"

#include <QHash>
#include <QList>

#include <algorithm>

namespace corvanta::devserver {

namespace {

// The match is on the whole string, punctuation included. Rewording a Chinese message where it is
// produced, such as "笔记已保存" in the notes endpoints, needs the same change to its key here, or
// English clients get the Chinese text.
const QHash<QString, QString>& englishMessages() {
    static const QHash<QString, QString> messages{
        {QStringLiteral("验证码已发送"), QStringLiteral("Verification code sent")},
        {QStringLiteral("请输入有效的邮箱地址"), QStringLiteral("Please enter a valid e-mail address")},
        {QStringLiteral("验证码错误或已过期"), QStringLiteral("The verification code is wrong or has expired")},
        {QStringLiteral("登录成功"), QStringLiteral("Logged in")},
        {QStringLiteral("自动登录已失效"), QStringLiteral("Automatic login has expired")},
        {QStringLiteral("登录状态已失效"), QStringLiteral("Your login has expired")},
        {QStringLiteral("登录已失效，请重新登录"), QStringLiteral("Your login has expired, please log in again")},
        {QStringLiteral("二维码无效"), QStringLiteral("Invalid QR code")},
        {QStringLiteral("二维码不存在"), QStringLiteral("QR code not found")},
        {QStringLiteral("二维码已过期"), QStringLiteral("The QR code has expired")},
        {QStringLiteral("等待扫码"), QStringLiteral("Waiting for the scan")},
        {QStringLiteral("等待确认"), QStringLiteral("Waiting for confirmation")},
        {QStringLiteral("绑定成功"), QStringLiteral("Bound")},
        {QStringLiteral("账号身份校验失败"), QStringLiteral("The account could not be verified")},
        {QStringLiteral("不是游客账号"), QStringLiteral("This is not a guest account")},
        {QStringLiteral("账号已注销"), QStringLiteral("The account has been deleted")},
        {QStringLiteral("保存失败"), QStringLiteral("Saving failed")},
        {QStringLiteral("服务器错误"), QStringLiteral("Server error")},
        {QStringLiteral("笔记已保存"), QStringLiteral("Note saved")},
        {QStringLiteral("笔记已删除"), QStringLiteral("Note deleted")},
        {QStringLiteral("笔记不存在"), QStringLiteral("The note does not exist")},
        {QStringLiteral("笔记内容无效"), QStringLiteral("The note is empty or too long")},
        {QStringLiteral("暂无笔记"), QStringLiteral("No note yet")},
        {QStringLiteral("举报成功"), QStringLiteral("Reported")},
        {QStringLiteral("分享状态已更新"), QStringLiteral("Sharing status updated")},
        {QStringLiteral("笔记服务暂不可用"), QStringLiteral("The notes service is unavailable")},
        {QStringLiteral("上传成功"), QStringLiteral("Uploaded")},
        {QStringLiteral("练习数据格式错误"), QStringLiteral("The practice data is malformed")},
        {QStringLiteral("云端文件不存在"), QStringLiteral("The cloud file does not exist")},
        {QStringLiteral("补丁格式错误"), QStringLiteral("The patch is malformed")},
        {QStringLiteral("补丁无法应用"), QStringLiteral("The patch cannot be applied")},
        {QStringLiteral("文件不存在"), QStringLiteral("The file does not exist")},
        {QStringLiteral("词书不存在"), QStringLiteral("The word book does not exist")},
        {QStringLiteral("章节不存在"), QStringLiteral("The section does not exist")},
        {QStringLiteral("words 必须是列表"), QStringLiteral("words must be a list")},
        {QStringLiteral("updates 必须是列表"), QStringLiteral("updates must be a list")},
        {QStringLiteral("提交成功"), QStringLiteral("Submitted")},
        {QStringLiteral("language 不能为空"), QStringLiteral("language must not be empty")},
        {QStringLiteral("缺少设备标识"), QStringLiteral("The device identifier is missing")},
        {QStringLiteral("设备已登记"), QStringLiteral("Device registered")},
        {QStringLiteral("设备已被移除"), QStringLiteral("The device has been removed")},
        {QStringLiteral("设备会话无效"), QStringLiteral("The device session is invalid")},
        {QStringLiteral("已移除设备"), QStringLiteral("Device removed")},
        {QStringLiteral("已退出"), QStringLiteral("Logged out")},
    };
    return messages;
}

// One item of the header: the language without its region, and its weight. An item without a "q="
// part keeps the weight 1.0.
struct LanguageRange {
    QByteArray primary;
    double weight = 1.0;
};

// "en-GB;q=0.8, zh" -> (en, 0.8), (zh, 1.0); malformed weights count as 0 (not acceptable).
QList<LanguageRange> parseRanges(const QByteArray& value) {
    QList<LanguageRange> ranges;
    for (const QByteArray& item : value.split(',')) {
        const QList<QByteArray> parts = item.split(';');
        LanguageRange range;
        // "zh-CN" and "zh-TW" both become "zh", so regions and scripts play no part in the choice.
        // split returns at least one part even for empty input, so first() has something to
        // return.
        range.primary = parts.first().trimmed().toLower().split('-').first();
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QByteArray parameter = parts[i].trimmed();
            if (parameter.startsWith("q=")) {
                bool ok = false;
                range.weight = parameter.mid(2).toDouble(&ok);
                if (!ok) {
                    range.weight = 0;
                }
            }
        }
        // Drops empty items, as in "en,,zh", and languages refused with "q=0". An empty header
        // therefore gives an empty list.
        if (!range.primary.isEmpty() && range.weight > 0) {
            ranges.append(range);
        }
    }
    // The sort has to be stable so that equal weights keep the order of the header: "en;q=0.5,
    // zh;q=0.5" still puts English first.
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const LanguageRange& a, const LanguageRange& b) {
                         return a.weight > b.weight;
                     });
    return ranges;
}

}  // namespace

DevMessageLanguage messageLanguageFor(const QByteArray& acceptLanguage) {
    // The ranges arrive with the highest weight first, so the first known language decides. For
    // "fr, zh;q=0.5, en;q=0.8" the order is fr, en, zh; fr is passed over and English is returned.
    for (const LanguageRange& range : parseRanges(acceptLanguage)) {
        if (range.primary == "zh") {
            return DevMessageLanguage::chinese;
        }
        if (range.primary == "en") {
            return DevMessageLanguage::english;
        }
    }
    // Reached for an empty header, for "*", and when just other languages are named.
    return DevMessageLanguage::chinese;
}

QString localizedMessage(const QString& message, DevMessageLanguage language) {
    if (language == DevMessageLanguage::chinese) {
        return message;
    }
    // The second argument is the fallback: "op 无效" has no entry, so it comes back unchanged. A new
    // message therefore works before it has a translation.
    return englishMessages().value(message, message);
}

}  // namespace corvanta::devserver
