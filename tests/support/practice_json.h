#pragma once

#include <string>

#include "services/utils/json.h"

// Small builders for practice-data fixtures.
namespace corvanta::testing_json {

inline Json j(const std::string& text) {
    return Json::parse(text);
}

// Compared as text so that key order counts.
inline std::string text(const Json& value) {
    return jsonDump(value);
}

// Built step by step: nested braces around one Json are read as a copy or as a list
// depending on the compiler.
inline Json listOf(const Json& element) {
    Json list = Json::array();
    list.push_back(element);
    return list;
}

inline Json chapterWith(const Json& sections) {
    Json chapter = Json::object();
    chapter["chapter_data"] = sections;
    return chapter;
}

inline Json bookData(const Json& chapters) {
    Json data = Json::object();
    data["book"] = chapters;
    return data;
}

}  // namespace corvanta::testing_json
