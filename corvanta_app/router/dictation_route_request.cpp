/*
 * Turns a dictation request into its stored JSON and back, and recovers one from the value the
 * router carries. Reading is a chain of checks: small helpers hand their value back through an out
 * parameter and return false on a wrong type, so fromJson can give up at the first bad field
 * without handing out a half-filled request. Indexes and flags are checked strictly, while texts
 * are taken in any JSON form but null. The hash at the end walks the same eight fields that the
 * defaulted equality compares, so equal requests hash alike.
 */
#include "dictation_route_request.h"

#include <QHashFunctions>
#include <QUrl>

#include <limits>

#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// Callers test is_string() first, because get<std::string>() throws on any other type.
QString jsonText(const Json& value) {
    return QString::fromStdString(value.get<std::string>());
}

// The stored texts are the system's own, so a value that is not a text is taken as its JSON
// text, as a reader that stringifies would.
QString textOf(const Json& value) {
    // A corpus name stored as the number 12 therefore reads as "12". Callers sort out null
    // beforehand, so it does not arrive here as the text "null".
    return value.is_string() ? jsonText(value) : QString::fromStdString(jsonDump(value));
}

// Absent or null gives none; an integer or an integer text gives its value; everything else,
// a real such as 2.0 included, fails the request.
bool readIndex(const Json& object, const char* key, std::optional<qint64>& out) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        out.reset();
        return true;
    }
    if (found->is_number_integer()) {
        // The parser keeps non-negative integers as unsigned, so the range is checked before the
        // cast: 9223372036854775807 passes, while 9223372036854775808 would turn negative and is
        // refused.
        if (found->is_number_unsigned() &&
            found->get<quint64>() > static_cast<quint64>(std::numeric_limits<qint64>::max())) {
            return false;
        }
        out = found->get<qint64>();
        return true;
    }
    if (found->is_string()) {
        // The shared integer reader: blanks around the digits and a leading "+" are accepted.
        out = parseIntegerText(jsonText(*found));
        return out.has_value();
    }
    return false;
}

// Only JSON true and false count as values; 0, 1 or the text "true" fail the request.
bool readOptionalBool(const Json& object, const char* key, std::optional<bool>& out) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        out.reset();
        return true;
    }
    if (!found->is_boolean()) {
        return false;
    }
    out = found->get<bool>();
    return true;
}

// Keeps index 0 apart from no index: the first is written as 0, the second as null.
Json optionalJson(const std::optional<qint64>& value) {
    return value ? Json(*value) : Json(nullptr);
}

}  // namespace

Json DictationRouteRequest::toJson() const {
    Json object = Json::object();
    // fromJson does not read this key, so changing the number alone makes no stored text
    // unreadable.
    object["version"] = 1;
    object["corpusName"] = corpusName.toStdString();
    object["corpusLabel"] = corpusLabel.toStdString();
    object["chapterIndex"] = optionalJson(chapterIndex);
    object["testIndex"] = optionalJson(testIndex);
    object["wordIndex"] = optionalJson(wordIndex);
    object["articleDescription"] =
        articleDescription ? Json(articleDescription->toStdString()) : Json(nullptr);
    object["isArticle"] = isArticle ? Json(*isArticle) : Json(nullptr);
    object["startInListenOnlyMode"] = startInListenOnlyMode;
    return object;
}

std::optional<DictationRouteRequest> DictationRouteRequest::fromJson(const Json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    const auto name = value.find("corpusName");
    const auto label = value.find("corpusLabel");
    // Both keys must be there and not null, but only the name is also tested for being blank
    // below; an empty label is accepted.
    if (name == value.end() || name->is_null() || label == value.end() || label->is_null()) {
        return std::nullopt;
    }
    DictationRouteRequest request;
    request.corpusName = textOf(*name);
    if (jsIsBlank(request.corpusName)) {
        return std::nullopt;
    }
    request.corpusLabel = textOf(*label);
    // The chain stops at the first failure. Fields filled before it are dropped along with the
    // local request.
    if (!readIndex(value, "chapterIndex", request.chapterIndex) ||
        !readIndex(value, "testIndex", request.testIndex) ||
        !readIndex(value, "wordIndex", request.wordIndex) ||
        !readOptionalBool(value, "isArticle", request.isArticle)) {
        return std::nullopt;
    }
    // The field itself is a plain bool, so the three-state result goes through a local: absent or
    // null becomes false, a wrong type still rejects.
    std::optional<bool> listenOnly;
    if (!readOptionalBool(value, "startInListenOnlyMode", listenOnly)) {
        return std::nullopt;
    }
    request.startInListenOnlyMode = listenOnly.value_or(false);
    const auto description = value.find("articleDescription");
    // An empty description stays a present value; only an absent or null one leaves the field
    // unset.
    if (description != value.end() && !description->is_null()) {
        request.articleDescription = textOf(*description);
    }
    return request;
}

std::optional<DictationRouteRequest> DictationRouteRequest::fromRouteState(
    const QVariant& extra, const QString& location) {
    // QUrl::path() leaves out query and fragment, so "/dictation?x=1" matches and "/dictation/"
    // does not. The metatype comparison then demands the exact type, as canConvert alone would
    // also admit values that merely convert to a request.
    if (QUrl(location).path() != QStringLiteral("/dictation") ||
        !extra.canConvert<DictationRouteRequest>() ||
        extra.metaType() != QMetaType::fromType<DictationRouteRequest>()) {
        return std::nullopt;
    }
    return extra.value<DictationRouteRequest>();
}

size_t qHash(const DictationRouteRequest& request, size_t seed) {
    QtPrivate::QHashCombine combine;
    seed = combine(seed, request.corpusName);
    seed = combine(seed, request.corpusLabel);
    // An absent index and a stored -1 both feed -1 here; hashing has_value() next is what tells
    // them apart. The other optionals below follow the same pattern. A field added to the struct
    // joins the equality by itself but must be added here by hand.
    seed = combine(seed, request.chapterIndex.value_or(-1));
    seed = combine(seed, request.chapterIndex.has_value());
    seed = combine(seed, request.testIndex.value_or(-1));
    seed = combine(seed, request.testIndex.has_value());
    seed = combine(seed, request.wordIndex.value_or(-1));
    seed = combine(seed, request.wordIndex.has_value());
    seed = combine(seed, request.articleDescription.value_or(QString()));
    seed = combine(seed, request.articleDescription.has_value());
    // One number carries the three states: -1 for unset, 0 for false, 1 for true.
    seed = combine(seed, static_cast<int>(request.isArticle ? (*request.isArticle ? 1 : 0) : -1));
    seed = combine(seed, request.startInListenOnlyMode);
    return seed;
}

}  // namespace corvanta
