/*
 * Converts between sentence tokens and the JSON snapshot of per-word results, in both directions.
 * buildTokenizedShowWords aligns the sentence's words with the transcript's and writes one entry
 * per token, punctuation included, so entry positions equal token positions. restoreShowWords
 * relies on that: it pairs the two lists by index and works out each class again from the input
 * and the correct flag.
 */
#include "article_show_words.h"

#include "article_answer_alignment.h"
#include "article_token_value.h"
#include "models/json_value_utils.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

Json articleShowWordEntry(const QString& letter, const QString& tokenClass,
                          const QString& inputLetter, bool correct) {
    Json entry = Json::object();
    entry["letter"] = letter.toStdString();
    entry["class"] = tokenClass.toStdString();
    entry["input_letter"] = inputLetter.toStdString();
    entry["correct"] = correct;
    return entry;
}

bool readShowWordCorrect(const Json& entry) {
    return jsonBoolFromWords(jsonValueAt(entry, "correct"), {QLatin1String("true")}, {})
        .value_or(false);
}

QList<RestoredShowWord> restoreShowWords(const QList<LongSentenceToken>& tokens,
                                         const QList<Json>& showWords) {
    QList<RestoredShowWord> restored;
    // The shorter list sets the limit: with 5 tokens and 3 entries, only tokens 0 to 2 can be
    // restored.
    const qsizetype count = std::min(tokens.size(), showWords.size());
    for (qsizetype index = 0; index < count; ++index) {
        const LongSentenceToken& token = tokens.at(index);
        if (token.isPunctuation) {
            continue;
        }
        const Json& entry = showWords.at(index);
        const QString letter = jsonString(jsonValueAt(entry, "letter"));
        if (!letter.isEmpty() && jsToLowerCase(letter) != jsToLowerCase(token.text)) {
            continue;
        }
        RestoredShowWord word;
        word.index = static_cast<int>(index);
        word.input = jsonString(jsonValueAt(entry, "input_letter"));
        // Either source is enough: a stored false still becomes correct when the input equals the
        // token apart from case and outer white space.
        word.correct = readShowWordCorrect(entry) || equalsIgnoreCase(word.input, token.text);
        // For the token "apple", the input "appel" is wrong, while "aple" is shorter than the word
        // and so counts as unfinished, "no-line-letter".
        if (word.correct) {
            word.tokenClass = ArticleTokenClass::letter;
        } else if (!word.input.isEmpty() && word.input.size() >= token.text.size()) {
            word.tokenClass = ArticleTokenClass::wrong;
        } else {
            word.tokenClass = ArticleTokenClass::noLineLetter;
        }
        restored.append(word);
    }
    return restored;
}

QList<Json> buildTokenizedShowWords(const QString& transcript, const QString& sentence,
                                    const QStringList& wordSplit) {
    const QList<LongSentenceToken> tokens = DictationTextTokenizer::tokenize(sentence, wordSplit);
    QList<Json> snapshot;
    if (tokens.isEmpty()) {
        return snapshot;
    }
    const bool hasWords = !jsIsBlank(transcript);
    AlignedAnswerPicker picker(alignAnswerWords(articleAlignmentWords(sentence, wordSplit),
                                                articleAlignmentWords(transcript)));
    for (const LongSentenceToken& token : tokens) {
        if (token.isPunctuation) {
            snapshot.append(
                articleShowWordEntry(token.text, ArticleTokenClass::punctuation, token.text, true));
            continue;
        }
        const AlignedAnswerWord* entry = picker.take(token.text);
        const bool matched = entry && entry->matched;
        // Without a spoken word nothing was answered, so unmatched tokens stay "no-line-letter";
        // once the transcript has text, a token without a match is "wrong".
        const QString tokenClass = matched    ? ArticleTokenClass::letter
                                   : hasWords ? ArticleTokenClass::wrong
                                              : ArticleTokenClass::noLineLetter;
        snapshot.append(
            articleShowWordEntry(token.text, tokenClass, entry ? entry->word : QString(), matched));
    }
    return snapshot;
}

}  // namespace corvanta
