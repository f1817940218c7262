/*
 * Reads an update manifest that may come in several layouts and answers questions about one
 * platform. rootOfBody() first picks the object that holds the fields, and fromJson() stores it as
 * m_root. Each getter then finds the platform's entry with platformData() and tries alternative
 * key spellings in order, usually falling back to the root. Links and the force flag use the root
 * only when the caller allows it, because those fields may describe a different platform's
 * release. Values may be strings or numbers, and blank text counts as absent.
 */
#include "update_manifest.h"

#include "app_update_exception.h"
#include "l10n/uii18n.h"
#include "services/utils/text_semantics.h"


namespace corvanta {

namespace {

// A JSON value's text form: strings as they are, numbers and booleans as written.
QString textForm(const Json& value) {
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    // Lets a number stand where text is expected: a build number written as 17 is read as "17".
    return QString::fromStdString(jsonDump(value));
}

std::optional<QString> readString(const Json& object, const char* key) {
    if (!object.is_object()) {
        return std::nullopt;
    }
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return std::nullopt;
    }
    const QString text = jsTrim(textForm(*it));
    // Blank text is treated like a missing key, so the caller goes on to the next spelling.
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return text;
}

// Flattens one value into a list of link texts, keeping the first appearance of each. Nested
// arrays are followed, nulls skipped and strings split by line: ["a\r\nb", ["b", "c"], null] gives
// a, b, c.
void appendDownloadUrls(const Json& value, QStringList& urls) {
    if (!value.is_array()) {
        // Wrapping a single value sends it through the same loop; the wrapper is an array, so this
        // recursion happens once.
        Json single = Json::array();
        single.push_back(value);
        appendDownloadUrls(single, urls);
        return;
    }
    for (const Json& element : value) {
        if (element.is_array()) {
            appendDownloadUrls(element, urls);
            continue;
        }
        if (element.is_null()) {
            continue;
        }
        for (QString line : textForm(element).split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1Char('\r'))) {
                line.chop(1);
            }
            line = jsTrim(line);
            if (!line.isEmpty() && !urls.contains(line)) {
                urls.append(line);
            }
        }
    }
}

QStringList readDownloadUrls(const Json& object, const char* key) {
    QStringList urls;
    if (object.is_object()) {
        if (const auto it = object.find(key); it != object.end()) {
            appendDownloadUrls(*it, urls);
        }
    }
    return urls;
}

QString platformKey(const std::string& key) {
    return jsToLowerCase(jsTrim(QString::fromStdString(key)));
}

// The first member of `object` named after `platform` that makes an entry.
std::optional<Json> entryIn(const Json& object, const QString& platform) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Keys are trimmed and lower-cased but `platform` is not, so the caller must pass it in
        // lower case.
        if (platformKey(it.key()) != platform) {
            continue;
        }
        if (it->is_object()) {
            return *it;
        }
        if (it->is_string() && !jsIsBlank(QString::fromStdString(it->get<std::string>()))) {
            // A bare link becomes an object with a "url" key, which downloadUrlsFor() reads like
            // any other entry.
            return Json{{"url", *it}};
        }
    }
    return std::nullopt;
}

// The order is the precedence: an entry under "platforms" hides one of the same name under
// "downloads" or "latest".
constexpr const char* kPlatformGroups[] = {"platforms", "downloads", "latest"};

}  // namespace

UpdateManifest UpdateManifest::fromJson(Json root) {
    UpdateManifest manifest;
    // Anything but an object becomes an empty one, so later lookups simply find nothing.
    manifest.m_root = root.is_object() ? std::move(root) : Json::object();
    return manifest;
}

// Chooses between a wrapped and a plain body. An object under "data" wins; an object under
// "latest" is the root only if no structural key stands beside it. So {"latest": {"version":
// "1.5"}} yields the inner object, but with "platforms" present the whole body is kept and
// "latest" is searched as a group.
std::optional<Json> UpdateManifest::rootOfBody(const Json& body) {
    if (!body.is_object()) {
        return std::nullopt;
    }
    if (const auto data = body.find("data"); data != body.end() && data->is_object()) {
        return *data;
    }
    if (const auto latest = body.find("latest"); latest != body.end() && latest->is_object()) {
        bool structured = false;
        for (const char* key : {"schema_version", "manifest_type", "items", "platforms", "downloads"}) {
            // A key set to null does not count as structure.
            if (const auto it = body.find(key); it != body.end() && !it->is_null()) {
                structured = true;
            }
        }
        if (!structured) {
            return *latest;
        }
    }
    return body;
}

// Searches the named groups first and then the "platforms" object of each item, returning the
// first usable entry. The entry is a copy, so it does not depend on m_root afterwards.
std::optional<Json> UpdateManifest::platformData(const QString& platform) const {
    const QString wanted = jsToLowerCase(platform);
    for (const char* group : kPlatformGroups) {
        const auto it = m_root.find(group);
        if (it != m_root.end() && it->is_object()) {
            if (auto entry = entryIn(*it, wanted)) {
                return entry;
            }
        }
    }
    if (const auto items = m_root.find("items"); items != m_root.end() && items->is_array()) {
        for (const Json& item : *items) {
            if (!item.is_object()) {
                continue;
            }
            const auto platforms = item.find("platforms");
            if (platforms != item.end() && platforms->is_object()) {
                if (auto entry = entryIn(*platforms, wanted)) {
                    return entry;
                }
            }
        }
    }
    return std::nullopt;
}

// Tries every entry key before any root key, and decides this separately for each field: an entry
// without release notes can still take the root's. An empty `rootKeys` list switches the fallback
// off.
std::optional<QString> UpdateManifest::readFirst(const QString& platform,
                                                 std::initializer_list<const char*> entryKeys,
                                                 std::initializer_list<const char*> rootKeys) const {
    if (const auto entry = platformData(platform)) {
        for (const char* key : entryKeys) {
            if (auto text = readString(*entry, key)) {
                return text;
            }
        }
    }
    for (const char* key : rootKeys) {
        if (auto text = readString(m_root, key)) {
            return text;
        }
    }
    return std::nullopt;
}

AppVersion UpdateManifest::versionFor(const QString& platform) const {
    const auto version = readFirst(platform, {"version"}, {"version"});
    if (!version) {
        // A version is the one field a release cannot do without; a missing build number just
        // becomes empty text.
        throw AppUpdateException(UiI18n::tr(QStringLiteral("common.release.list.missingVersionFields")));
    }
    const auto build = readFirst(platform, {"build_number", "buildNumber"},
                                 {"build_number", "buildNumber"});
    return AppVersion(*version, AppVersion::normalizeBuildNumber(build.value_or(QString())));
}

// The first key with at least one link supplies the whole list; links from different keys are not
// merged. An entry whose link keys are all empty still falls through to the root when
// `fallbackToRoot` is set.
QStringList UpdateManifest::downloadUrlsFor(const QString& platform, bool fallbackToRoot) const {
    if (const auto entry = platformData(platform)) {
        for (const char* key : {"download_urls", "downloadUrls", "download_url", "downloadUrl", "url",
                                "file_url", "fileUrl"}) {
            if (QStringList urls = readDownloadUrls(*entry, key); !urls.isEmpty()) {
                return urls;
            }
        }
    }
    if (!fallbackToRoot) {
        return {};
    }
    // The root is searched under fewer keys than an entry: "url" and the file spellings count only
    // inside an entry.
    for (const char* key : {"download_urls", "downloadUrls", "download_url", "downloadUrl"}) {
        if (QStringList urls = readDownloadUrls(m_root, key); !urls.isEmpty()) {
            return urls;
        }
    }
    return {};
}

std::optional<QString> UpdateManifest::storeUrlFor(const QString& platform,
                                                   bool fallbackToRoot) const {
    const auto url =
        fallbackToRoot
            ? readFirst(platform, {"store_url", "storeUrl", "app_store_url", "appStoreUrl"},
                        {"store_url", "storeUrl"})
            : readFirst(platform, {"store_url", "storeUrl", "app_store_url", "appStoreUrl"}, {});
    if (url) {
        return url;
    }
    // An iOS entry may carry its store link as a plain download: "ios": "x" becomes {"url": "x"}
    // and yields "x" here. The host is not examined at this point.
    if (platform == QLatin1String("ios")) {
        const QStringList urls = downloadUrlsFor(platform, fallbackToRoot);
        if (!urls.isEmpty()) {
            return urls.first();
        }
    }
    return std::nullopt;
}

// The root's minimum applies to every platform that names none, with no flag to turn this off.
std::optional<QString> UpdateManifest::minSupportedVersionFor(const QString& platform) const {
    return readFirst(platform, {"min_supported_version", "minSupportedVersion"},
                     {"min_supported_version", "minSupportedVersion"});
}

// The first key that is present and not null decides, entry before root, so an entry's false
// overrides a true at the root. Numbers count as true unless zero, and " Yes " is true after
// trimming and lower-casing. Other texts, arrays and objects mean false.
bool UpdateManifest::forceUpdateFor(const QString& platform, bool fallbackToRoot) const {
    // This copy must live to the end of the method, because `value` may point into it.
    const std::optional<Json> entry = platformData(platform);
    const Json* root = fallbackToRoot ? &m_root : nullptr;
    const Json* value = nullptr;
    for (const auto& [object, key] :
         {std::pair{entry ? &*entry : nullptr, "force_update"},
          std::pair{entry ? &*entry : nullptr, "forceUpdate"}, std::pair{root, "force_update"},
          std::pair{root, "forceUpdate"}}) {
        if (!object || !object->is_object()) {
            continue;
        }
        if (const auto it = object->find(key); it != object->end() && !it->is_null()) {
            value = &*it;
            break;
        }
    }
    if (!value) {
        return false;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    if (value->is_number()) {
        return value->get<double>() != 0.0;
    }
    if (value->is_string()) {
        const QString text = jsToLowerCase(jsTrim(QString::fromStdString(value->get<std::string>())));
        return text == QLatin1String("true") || text == QLatin1String("1") ||
               text == QLatin1String("yes") || text == QLatin1String("on");
    }
    return false;
}

QString UpdateManifest::releaseNotesFor(const QString& platform) const {
    // "summary" and "notes" are read from an entry only, not from the root.
    return readFirst(platform, {"release_notes", "releaseNotes", "summary", "notes"},
                     {"release_notes", "releaseNotes"})
        .value_or(QString());
}

std::optional<QString> UpdateManifest::publishedAtFor(const QString& platform) const {
    return readFirst(platform, {"published_at", "publishedAt", "updated_at", "updatedAt"},
                     {"published_at", "publishedAt"});
}

// Collects platform names from the same groups and items that platformData() searches, in the
// order they are met and without repeats. Normalising in `add` makes " Windows" and "windows" one
// name.
QStringList UpdateManifest::configuredPlatforms() const {
    QStringList names;
    const auto add = [&names](const QString& raw) {
        const QString name = jsToLowerCase(jsTrim(raw));
        if (!name.isEmpty() && !names.contains(name)) {
            names.append(name);
        }
    };
    for (const char* group : kPlatformGroups) {
        const auto it = m_root.find(group);
        if (it == m_root.end()) {
            continue;
        }
        // A group may also be a plain list of names; it is counted here, although platformData()
        // finds entries only in objects.
        if (it->is_array()) {
            for (const Json& element : *it) {
                if (!element.is_null()) {
                    add(textForm(element));
                }
            }
        } else if (it->is_object()) {
            for (auto member = it->begin(); member != it->end(); ++member) {
                add(QString::fromStdString(member.key()));
            }
        }
    }
    if (const auto items = m_root.find("items"); items != m_root.end() && items->is_array()) {
        for (const Json& item : *items) {
            if (!item.is_object()) {
                continue;
            }
            const auto platforms = item.find("platforms");
            if (platforms != item.end() && platforms->is_object()) {
                for (auto member = platforms->begin(); member != platforms->end(); ++member) {
                    add(QString::fromStdString(member.key()));
                }
            }
        }
    }
    return names;
}

}  // namespace corvanta
