/*
 * Writes Json values as compact text and compares integers by value. A recursive writer switches
 * on each value's kind and appends to one string passed down through all levels. To write an
 * object as if some members were set or erased, jsonDumpChanged first picks the members to show,
 * has jsonDump write their values on several threads, then joins the pieces in member order, so
 * the timing of the threads does not affect the text. The equality functions stand apart from the
 * writer and share no state with it.
 */
#include "services/utils/json.h"
#include "services/utils/json_dump_changed.h"
#include "services/utils/json_equality.h"
#include "services/utils/parallel_for.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace corvanta {

namespace {

// Number text as the other clients print it: the shortest digits that read back to the same
// value, fixed notation for magnitudes in [1e-6, 1e21), an exponent otherwise, and ".0" after
// an integral value so a real stays a real when read back.
void appendReal(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (value == 0) {
        out += std::signbit(value) ? "-0.0" : "0.0";
        return;
    }
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    // Split the scientific text into sign, digits and exponent: 1500 arrives as "1.5e+03", which
    // gives digits "15" and exponent 3.
    const char* cursor = buffer;
    const char* end = result.ptr;
    if (*cursor == '-') {
        out += '-';
        ++cursor;
    }
    char digits[24];
    int digitCount = 0;
    for (; cursor < end && *cursor != 'e'; ++cursor) {
        if (*cursor != '.') {
            digits[digitCount++] = *cursor;
        }
    }
    int exponent = 0;
    // from_chars accepts a minus but no plus sign, so the plus after 'e' has to be skipped.
    std::from_chars(cursor + 1 + (cursor[1] == '+' ? 1 : 0), end, exponent);
    // n: the position of the decimal point relative to the first digit.
    const int n = exponent + 1;
    // A whole number: 1500 has digits "15" and n = 4, so two zeros follow, then ".0".
    if (digitCount <= n && n <= 21) {
        out.append(digits, digitCount);
        out.append(n - digitCount, '0');
        out += ".0";
    } else if (0 < n && n <= 21) {
        out.append(digits, n);
        out += '.';
        out.append(digits + n, digitCount - n);
    } else if (-6 < n && n <= 0) {
        // Below one: 0.00012 has digits "12" and n = -3, so three zeros stand between the point
        // and the digits.
        out += "0.";
        out.append(-n, '0');
        out.append(digits, digitCount);
    } else {
        // Outside the fixed range: 1e21 has n = 22 and becomes "1e+21"; 1.5e-7 has n = -6 and
        // becomes "1.5e-7".
        out += digits[0];
        if (digitCount > 1) {
            out += '.';
            out.append(digits + 1, digitCount - 1);
        }
        out += 'e';
        out += exponent < 0 ? '-' : '+';
        char exponentText[8];
        const auto written =
            std::to_chars(exponentText, exponentText + sizeof exponentText, std::abs(exponent));
        out.append(exponentText, written.ptr);
    }
}

template <typename Integer>
void appendInteger(std::string& out, Integer value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Well-formed UTF-8 (no overlongs, no surrogates, nothing past U+10FFFF).
bool isValidUtf8(const unsigned char* text, std::size_t size) {
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = text[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // Bounds for the second byte, narrowed for four leads: E0 and F0 rule out overlong forms,
        // ED rules out surrogates (ED A0 80 would be U+D800), and F4 rules out values past
        // U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) {
                low = 0xA0;
            } else if (lead == 0xED) {
                high = 0x9F;
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) {
                low = 0x90;
            } else if (lead == 0xF4) {
                high = 0x8F;
            }
        } else {
            return false;
        }
        // The length test comes first, so a sequence cut off at the end is refused before its
        // missing bytes are read.
        if (i + length > size || text[i + 1] < low || text[i + 1] > high) {
            return false;
        }
        for (std::size_t k = 2; k < length; ++k) {
            if (text[i + k] < 0x80 || text[i + k] > 0xBF) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// Bytes that need no escape are copied in runs: runStart marks the first byte not yet written, and
// each escape first flushes the run before it. Bytes from 0x80 up count as plain, so multi-byte
// characters stay whole.
void appendString(std::string& out, const std::string& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (!isValidUtf8(bytes, text.size())) {
        // Rare: let the library replace the broken sequences.
        out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    out += '"';
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = bytes[i];
        if (byte >= 0x20 && byte != '"' && byte != '\\') {
            continue;
        }
        out.append(text, runStart, i - runStart);
        runStart = i + 1;
        switch (byte) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", byte);
                out += escape;
            }
        }
    }
    // After an escape at the very end, runStart equals the size; append accepts that and adds
    // nothing.
    out.append(text, runStart, std::string::npos);
    out += '"';
}

void appendValue(std::string& out, const Json& value);

void appendMember(std::string& out, bool& first, const std::string& key, const Json& child) {
    if (!first) {
        out += ',';
    }
    first = false;
    appendString(out, key);
    out += ':';
    appendValue(out, child);
}

// Recurses once per level of nesting, so the stack limits the depth it can write; jsonParse keeps
// what it reads within kJsonMaxDepth.
void appendValue(std::string& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, child] : value.get_ref<const Json::object_t&>()) {
                appendMember(out, first, key, child);
            }
            out += '}';
            break;
        }
        case Json::value_t::array: {
            out += '[';
            bool first = true;
            for (const Json& child : value) {
                if (!first) {
                    out += ',';
                }
                first = false;
                appendValue(out, child);
            }
            out += ']';
            break;
        }
        case Json::value_t::string:
            appendString(out, value.get_ref<const std::string&>());
            break;
        case Json::value_t::boolean:
            out += value.get<bool>() ? "true" : "false";
            break;
        case Json::value_t::number_integer:
            appendInteger(out, value.get<std::int64_t>());
            break;
        case Json::value_t::number_unsigned:
            // Read as unsigned, or values above 2^63-1 would come out negative.
            appendInteger(out, value.get<std::uint64_t>());
            break;
        case Json::value_t::number_float:
            appendReal(out, value.get<double>());
            break;
        case Json::value_t::null:
            out += "null";
            break;
        default:
            out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
            break;
    }
}

}  // namespace

std::string jsonDump(const Json& value) {
    std::string out;
    appendValue(out, value);
    return out;
}

// Collects pointers into object and changes, so no value is copied. Setting a to 5, erasing b and
// adding d as 4 in {"a":1,"b":2,"c":3} gives {"a":5,"c":3,"d":4}. Each key must be listed once: a
// repeated new key would be written twice.
std::string jsonDumpChanged(const Json& object, const std::vector<JsonMemberChange>& changes) {
    if (!object.is_object()) {
        // Only a value that is not an object is copied. Setting a key turns null into an object,
        // so is_object is asked anew before each erase.
        Json changed = object;
        for (const JsonMemberChange& change : changes) {
            if (change.value) {
                changed[change.key] = *change.value;
            } else if (changed.is_object()) {
                changed.erase(change.key);
            }
        }
        return jsonDump(changed);
    }
    std::vector<std::pair<const std::string*, const Json*>> shown;
    shown.reserve(object.size() + changes.size());
    std::vector<bool> met(changes.size(), false);
    for (const auto& [key, child] : object.get_ref<const Json::object_t&>()) {
        const Json* value = &child;
        for (std::size_t i = 0; i < changes.size(); ++i) {
            if (changes[i].key == key) {
                met[i] = true;
                // Null here means erased, and the member is left out below; met is set all the
                // same, since the key was found.
                value = changes[i].value;
            }
        }
        if (value != nullptr) {
            shown.emplace_back(&key, value);
        }
    }
    // A key the object lacks goes at its end, as an assignment would put it.
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (!met[i] && changes[i].value != nullptr) {
            shown.emplace_back(&changes[i].key, changes[i].value);
        }
    }
    // The members' texts side by side: one after another, a whole account's took most of a
    // backup. An object's text is its members' texts joined.
    std::vector<std::string> texts(shown.size());
    constexpr std::size_t kDumpThreads = 8;
    // Each call writes only its own slot of texts, which was sized beforehand, so the slots need
    // no lock. The join below relies on all of them being filled when this returns.
    forEachInParallel(shown.size(), shown.size() > 4 ? kDumpThreads : 1,
                      [&](std::size_t i) { texts[i] = jsonDump(*shown[i].second); });
    std::size_t size = 2;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        size += shown[i].first->size() + texts[i].size() + 4;
    }
    std::string out;
    out.reserve(size);
    out += '{';
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        appendString(out, *shown[i].first);
        out += ':';
        out += texts[i];
        // The swap releases the piece's memory, which clear() need not do, so memory use falls as
        // the pieces are joined.
        std::string().swap(texts[i]);
    }
    out += '}';
    return out;
}

bool jsonIntegersEqual(const Json& a, const Json& b) {
    if (a.is_number_unsigned() == b.is_number_unsigned()) {
        return a == b;
    }
    const Json& signedOne = a.is_number_unsigned() ? b : a;
    const Json& unsignedOne = a.is_number_unsigned() ? a : b;
    const auto value = signedOne.get<std::int64_t>();
    // The sign test has to come before the cast, which would turn -1 into 2^64-1.
    return value >= 0 && static_cast<std::uint64_t>(value) == unsignedOne.get<std::uint64_t>();
}

bool jsonScalarsEqual(const Json& a, const Json& b) {
    // is_number_integer holds for the unsigned kind too, so every pair of integers takes this
    // path; an integer and a real go on to ==.
    if (a.is_number_integer() && b.is_number_integer()) {
        return jsonIntegersEqual(a, b);
    }
    return a == b;
}

}  // namespace corvanta
