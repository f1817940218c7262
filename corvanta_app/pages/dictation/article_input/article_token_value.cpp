/*
 * Classifies a typed word against its expected text, testing equality first, so "Cat " for "cat"
 * is "letter" although its length would also pass the "wrong" test.
 */
#include "article_token_value.h"

#include "services/utils/text_semantics.h"

namespace corvanta {

bool equalsIgnoreCase(const QString& a, const QString& b) {
    return jsToLowerCase(jsTrim(a)) == jsToLowerCase(jsTrim(b));
}

QString classForInput(const QString& input, const QString& expected) {
    if (equalsIgnoreCase(input, expected)) {
        return ArticleTokenClass::letter;
    }
    if (!input.isEmpty() && input.size() >= expected.size()) {
        return ArticleTokenClass::wrong;
    }
    return ArticleTokenClass::noLineLetter;
}

}  // namespace corvanta
