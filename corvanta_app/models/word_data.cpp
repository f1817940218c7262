/*
 * Reads words and their practice history, examples, translations and images from JSON and writes
 * them back. A word is read through one table of known keys, several of which are alternatives for
 * the same field, while the source object is kept so that toJson can start from a copy and
 * preserve members this code doesn't know. History entries share ownership of that source, so it
 * must stay unchanged once a word has been read from it. Writing overlays the current fields on
 * the copy and settles on one key per field for what it adds. Changes for callers go through
 * copyWith and clearPracticeState, which return altered copies.
 */
#include "models/word_data.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "models/bundled_asset_path.h"
#include "models/json_value_utils.h"
#include "models/translation_language_codes.h"
#include "services/utils/key_text.h"
#include "services/utils/text_semantics.h"

namespace corvanta {

namespace {

// Answers are compared by this form: case and outer whitespace don't count, but spaces inside the
// text do, so " Ice Cream" equals "ice cream" and not "icecream".
QString normalizedAnswer(const QString& text) {
    return jsToLowerCase(jsTrim(text));
}

// A text the word keeps: fromUtf8 sizes its buffer by the UTF-8 bytes, two to three times what
// a translation, phonetic or answer outside ASCII needs, for as long as the word lives.
QString keptText(const Json& value) {
    QString text = jsonString(value);
    if (text.capacity() > text.size()) {
        text.squeeze();
    }
    return text;
}

// Cleans list entries into image references, at most nine.
QStringList cleanImageList(const Json& list) {
    QStringList result;
    for (const Json& entry : list) {
        const QString cleaned = normalizeBundledAssetPath(jsTrim(jsonString(entry)));
        if (cleaned.isEmpty()) {
            continue;
        }
        result.append(cleaned);
        // The limit counts kept entries, not entries read, so blank ones in front don't use up
        // places.
        if (result.size() == WordData::kMaxImageSources) {
            break;
        }
    }
    return result;
}

// Every key a word is read by. A word is read for each of its keys once, in one pass over its
// own few keys, instead of a search of them per key read.
constexpr std::string_view kWordKeys[] = {"original_index",
                                          "word",
                                          "phonetic",
                                          "trans_str",
                                          "trans_languages",
                                          "trans_language",
                                          "id",
                                          "audio_src",
                                          "input_value",
                                          "practiced",
                                          "correct",
                                          "pass",
                                          "time",
                                          "input_history",
                                          "show_words",
                                          "sentence",
                                          "examples",
                                          "translateList",
                                          "translate_list",
                                          "syllables",
                                          "sybolls",
                                          "translation_audio_src",
                                          "translation_audio_url",
                                          "trans_audio_src",
                                          "trans_audio_url",
                                          "translated_audio_src",
                                          "translationAudioSrc",
                                          "transAudioSrc",
                                          "translation_audio_language",
                                          "trans_audio_language",
                                          "translationAudioLanguage",
                                          "word_split",
                                          "wordSplit",
                                          "image_id",
                                          "imageId",
                                          "image_path",
                                          "imagePath",
                                          "images",
                                          "image_list",
                                          "image_urls",
                                          "imageUrls",
                                          "picture_list",
                                          "pictures",
                                          "image_src",
                                          "image_url",
                                          "image",
                                          "imageUrl",
                                          "picture",
                                          "new_paragraph"};

// Turns a key name into its index in kWordKeys while compiling. A name that is not in the table
// reaches the throw, which is not allowed in constant evaluation, so a misspelt key stops the
// build instead of reading as null. A new key therefore has to be added to the table first.
consteval std::size_t slot(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kWordKeys); ++i) {
        if (kWordKeys[i] == name) {
            return i;
        }
    }
    throw "not a word key";
}

// The values of a word object under kWordKeys; a missing key, or any key of something that is
// no object, reads as null, as jsonValueAt does.
class WordKeys {
public:
    // Only pointers into object are stored, so object must outlive this and must not be changed
    // while it is in use.
    explicit WordKeys(const Json& object) {
        if (!object.is_object()) {
            return;
        }
        // The name-to-slot index is built once, when the first object is read, and shared by all
        // later ones.
        static const auto keySlots = [] {
            QHash<KeyText, std::size_t> index;
            for (std::size_t i = 0; i < std::size(kWordKeys); ++i) {
                index.insert(KeyText{kWordKeys[i]}, i);
            }
            return index;
        }();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const auto found = keySlots.constFind(KeyText{it.key()});
            // Unknown keys are passed over here; they survive only through the word's source.
            // Should a key turn up twice, the first one met is kept.
            if (found != keySlots.constEnd() && m_values[*found] == nullptr) {
                m_values[*found] = &it.value();
            }
        }
    }

    // Unlike at(), this tells a missing key (nullptr) from one that is present with the value
    // null.
    const Json* find(std::size_t key) const { return m_values[key]; }
    const Json& at(std::size_t key) const { return m_values[key] ? *m_values[key] : jsonNull(); }
    // The first of keys whose value is present and not null, as jsonFirstPresent.
    const Json* firstPresent(std::initializer_list<std::size_t> keys) const {
        for (const std::size_t key : keys) {
            if (m_values[key] != nullptr && !m_values[key]->is_null()) {
                return m_values[key];
            }
        }
        return nullptr;
    }
    // Only null or missing values are skipped: a first key holding "" ends the search and gives
    // "", even if a later key has text.
    QString stringOf(std::initializer_list<std::size_t> keys) const {
        const Json* value = firstPresent(keys);
        return value == nullptr ? QString() : jsonString(*value);
    }

private:
    std::array<const Json*, std::size(kWordKeys)> m_values{};
};

// The order is the precedence: with both "image_src" and "image_path" filled, "image_src" supplies
// the picture.
constexpr std::size_t kSingleImageKeys[] = {
    slot("image_src"), slot("image_url"),  slot("image"),    slot("imageUrl"),
    slot("picture"),   slot("image_path"), slot("imagePath")};

// Blank text does not end the search here, unlike in stringOf: an "image_src" of "  " lets
// "image_url" have its turn.
QString jsonImageSource(const WordKeys& keys) {
    for (const auto key : kSingleImageKeys) {
        const QString text = jsTrim(jsonString(keys.at(key)));
        if (!text.isEmpty()) {
            return text;
        }
    }
    return QString();
}

// Looks in three rounds: the list keys, then the single-image keys in case they hold a list, then
// the single-image keys as text. With "images" set to [] and "image_src" to a list of one picture,
// the first round finds nothing and the second gives that picture.
QStringList imageSourcesOf(const WordKeys& keys) {
    constexpr std::size_t listKeys[] = {slot("images"),    slot("image_list"),   slot("image_urls"),
                                        slot("imageUrls"), slot("picture_list"), slot("pictures")};
    // The first of keys holding a non-empty list that cleans to at least one image.
    const auto firstCleanList = [&keys](const auto& names) -> QStringList {
        for (const auto key : names) {
            const Json& value = keys.at(key);
            if (value.is_array() && !value.empty()) {
                const QStringList cleaned = cleanImageList(value);
                if (!cleaned.isEmpty()) {
                    return cleaned;
                }
            }
        }
        return {};
    };
    if (QStringList cleaned = firstCleanList(listKeys); !cleaned.isEmpty()) {
        return cleaned;
    }
    // This round has to come before the text round, which would take a list's text form for the
    // image reference.
    if (QStringList cleaned = firstCleanList(kSingleImageKeys); !cleaned.isEmpty()) {
        return cleaned;
    }
    const QString single = jsonImageSource(keys);
    if (single.isEmpty()) {
        return {};
    }
    // Even a single text can name several images, so it is split rather than wrapped in a list.
    return parseDelimitedImageSources(single);
}

// Merges both keys, "sentence" first, and keeps the first of equal examples. The seen set spans
// both lists, so an example stored under each key comes out once.
QList<ExampleSentence> wordExamples(const WordKeys& keys) {
    QList<ExampleSentence> result;
    QSet<QString> seen;
    for (const auto key : {slot("sentence"), slot("examples")}) {
        const Json& list = keys.at(key);
        if (!list.is_array()) {
            continue;
        }
        for (const Json& entry : list) {
            if (!entry.is_object()) {
                continue;
            }
            ExampleSentence example = ExampleSentence::fromJson(entry);
            if (jsTrim(example.sentence).isEmpty()) {
                continue;
            }
            // The zero character keeps the two texts apart: without it "ab" with "c" and "a" with
            // "bc" would count as the same example. The texts go in untrimmed, so a difference in
            // whitespace makes a different pair.
            const QString pair = example.sentence + QChar(u'\0') + example.translation;
            if (seen.contains(pair)) {
                continue;
            }
            seen.insert(pair);
            result.append(example);
        }
    }
    return result;
}

}  // namespace

// Copies the object once so that a word and its entries can share it. The null returned for
// anything but an object is accepted by fromSharedJson, which then reads every key as null.
SourceJson makeSourceJson(const Json& object) {
    if (!object.is_object()) {
        return nullptr;
    }
    return std::make_shared<const Json>(cloneJsonMap(object));
}

// --- InputHistory ---

namespace {

// The last short text read on this thread for one member of an entry.
struct LastText {
    // The raw bytes are kept next to the text so that a repeat is found by comparing them, before
    // any conversion to QString.
    std::string utf8;
    QString text;
};

// Answers and modes repeat from one entry to the next (one mode for a whole drill, the same
// wrong answer typed again), so an entry read after one with the same short text shares it
// rather than holding a copy: a long list of words holds hundreds of thousands of entries.
QString repeatedText(const Json& value, LastText& last) {
    // The limit is in UTF-8 bytes, not characters. A longer text gets storage of its own and
    // leaves the remembered one in place, so the next short repeat can still share it.
    constexpr std::size_t kMostShared = 64;
    if (!value.is_string()) {
        return keptText(value);
    }
    const std::string& utf8 = value.get_ref<const std::string&>();
    if (utf8.size() > kMostShared) {
        return keptText(value);
    }
    // A null text marks a slot that was not filled yet. Without that test, a first value of ""
    // would match the empty utf8 and never be read.
    if (last.text.isNull() || utf8 != last.utf8) {
        last.text = keptText(value);
        last.utf8 = utf8;
    }
    return last.text;
}

// An entry read from `object`, which `source` holds (or a copy of it).
InputHistory historyEntryOf(const Json& object, SourceJson source) {
    // Answers and modes have a slot each, because they are read in turn and would push each other
    // out of a common one. Being per thread, the slots need no lock.
    thread_local LastText lastValue;
    thread_local LastText lastMode;
    InputHistory entry;
    entry.timeSeconds = jsonTimestamp(jsonValueAt(object, "t"));
    entry.value = repeatedText(jsonValueAt(object, "v"), lastValue);
    entry.mode = repeatedText(jsonValueAt(object, "p"), lastMode);
    // A missing "r" also ends up as a plain bool here; hasExplicitResult goes back to the source
    // to tell the two cases apart.
    entry.result = jsonBool(jsonValueAt(object, "r"));
    entry.sourceJson = std::move(source);
    return entry;
}

}  // namespace

InputHistory InputHistory::fromJson(const Json& object) {
    // An entry read on its own has no word whose source it could share, so it takes a full copy of
    // its object.
    return historyEntryOf(object, std::make_shared<const Json>(cloneJsonMap(object)));
}

// Says whether result was really recorded. An entry made in code has no source and its result
// counts; an entry read from JSON counts only if its "r" is there and not null.
bool InputHistory::hasExplicitResult() const {
    if (!sourceJson) {
        return true;
    }
    const Json* r = jsonFind(*sourceJson, "r");
    return r != nullptr && !r->is_null();
}

Json InputHistory::toJson() const {
    // Starting from the source keeps members of the entry that this code doesn't read.
    Json out = sourceJson ? cloneJsonMap(*sourceJson) : Json::object();
    out["t"] = timeSeconds;
    out["v"] = value.toStdString();
    out["p"] = mode.toStdString();
    if (hasExplicitResult()) {
        out["r"] = result;
    } else {
        // The copy may carry an "r" of null. Writing false in its place would turn an unknown
        // result into a wrong answer on the next read.
        out.erase("r");
    }
    return out;
}

// The three texts go into one arg call, which fills all places in a single pass. With chained
// calls, an answer typed as "%3" would itself be replaced.
QString InputHistory::toString() const {
    return QStringLiteral("(%1, %2, %3)")
        .arg(mode, value, result ? QStringLiteral("true") : QStringLiteral("false"));
}

// Matching text wins over the stored result: " Apple" is correct for "apple" even with "r" false.
// The result only helps when the text differs, so "aple" passes if "r" was recorded as true.
bool InputHistory::isCorrectFor(const QString& word) const {
    if (normalizedAnswer(value) == normalizedAnswer(word)) {
        return true;
    }
    return hasExplicitResult() && result;
}

// --- InputHistoryList ---

InputHistoryList::Block* InputHistoryList::allocate(qsizetype count) {
    // One allocation holds the Block and, behind it, room for count entries. Only the Block is
    // constructed here, with its reference count at 1 for the caller; the entries are still raw
    // memory and must be constructed in place. release() later destroys block->size of them, so
    // that number must match what was built.
    void* memory =
        ::operator new(sizeof(Block) + static_cast<std::size_t>(count) * sizeof(InputHistory));
    Block* block = new (memory) Block;
    block->ref.storeRelaxed(1);
    return block;
}

// made is the number of entries actually constructed, which may be less than the room allocated;
// running a destructor on the rest would be undefined behaviour. The order matters too: the
// entries go first, then the Block they are reached through, then the raw memory.
void InputHistoryList::destroy(Block* block, qsizetype made) {
    std::destroy_n(block->entries(), made);
    block->~Block();
    ::operator delete(block);
}

void InputHistoryList::release() {
    // deref() returns false when the count drops to zero, so the last list holding the block is
    // the one that destroys it. A null block is the empty list.
    if (m_block != nullptr && !m_block->ref.deref()) {
        destroy(m_block, m_block->size);
    }
    // Clearing the pointer makes a second release harmless, and the move assignment relies on it
    // to leave the other list empty.
    m_block = nullptr;
}

InputHistoryList::InputHistoryList(std::initializer_list<InputHistory> entries)
    : InputHistoryList(generate(static_cast<qsizetype>(entries.size()),
                                [&entries](qsizetype i) { return entries.begin()[i]; })) {}

InputHistoryList::InputHistoryList(const QList<InputHistory>& entries)
    : InputHistoryList(
          generate(entries.size(), [&entries](qsizetype i) { return entries.at(i); })) {}

// Copying a list shares the block and copies no entries, so an entry in a block must not be
// changed in place: every list holding the block would see it.
InputHistoryList::InputHistoryList(const InputHistoryList& other) noexcept
    : m_block(other.m_block) {
    if (m_block != nullptr) {
        m_block->ref.ref();
    }
}

InputHistoryList& InputHistoryList::operator=(const InputHistoryList& other) noexcept {
    // Comparing blocks covers self-assignment as well as two lists that already share one.
    // Otherwise the copy takes its reference first, and after the swap its destructor lets go of
    // the old block.
    if (m_block != other.m_block) {
        InputHistoryList copy(other);
        std::swap(m_block, copy.m_block);
    }
    return *this;
}

InputHistoryList& InputHistoryList::operator=(InputHistoryList&& other) noexcept {
    // Without this test, moving a list onto itself would release its own block and leave it empty.
    if (this != &other) {
        release();
        std::swap(m_block, other.m_block);
    }
    return *this;
}

InputHistoryList::~InputHistoryList() {
    release();
}

void InputHistoryList::append(const InputHistory& entry) {
    // Builds a new block for each call, so appending costs a copy of the whole list and other
    // holders of the old block don't see the new entry. With 3 entries, indexes 0 to 2 are copied
    // and index 3 takes entry. The old block is released only after the new one is complete, so
    // entry may itself be an element of this list.
    const qsizetype count = size();
    const InputHistory* old = begin();
    *this = generate(count + 1, [&](qsizetype i) { return i < count ? old[i] : entry; });
}

// --- WordTranslation ---

WordTranslation WordTranslation::fromJson(const Json& object) {
    WordTranslation translation;
    // A missing language is handed on as null, which leaves the choice of a code for it to
    // canonicalTranslationLanguage.
    const Json* language = jsonFirstPresent(object, {"languageCode", "language_code", "language"});
    translation.languageCode = canonicalTranslationLanguage(language ? *language : jsonNull());
    translation.text = jsonStringOf(object, {"text", "translation", "value"});
    translation.audioSrc = jsonStringOf(
        object, {"audioSrc", "audio_src", "translationAudioSrc", "translation_audio_src"});
    return translation;
}

// Writes one fixed set of keys whichever alternatives were read. No source is kept here, so other
// members of the original object are not carried over, unlike in ExampleSentence.
Json WordTranslation::toJson() const {
    Json out = Json::object();
    // The field can be set directly as well as read from JSON, so the code is made canonical again
    // on the way out.
    out["languageCode"] = canonicalTranslationLanguage(languageCode).toStdString();
    out["text"] = text.toStdString();
    const QString audio = jsTrim(audioSrc);
    if (!audio.isEmpty()) {
        out["audioSrc"] = audio.toStdString();
    }
    return out;
}

// --- ExampleSentence ---

ExampleSentence ExampleSentence::fromJson(const Json& object) {
    ExampleSentence example;
    example.sentence = jsonStringOf(object, {"sentence", "text"});
    example.translation = jsonStringOf(object, {"translation"});
    // The text held in source is stored under "test", which is also the key toJson writes.
    example.source = jsonStringOf(object, {"test", "source"});
    example.sourceJson = std::make_shared<const Json>(cloneJsonMap(object));
    return example;
}

Json ExampleSentence::toJson() const {
    Json out = sourceJson ? cloneJsonMap(*sourceJson) : Json::object();
    // "text" is an alternative for "sentence" on reading. Left in the copy, it would keep the old
    // wording beside an edited sentence.
    out.erase("text");
    out.erase("trans");
    out["sentence"] = sentence.toStdString();
    out["translation"] = translation.toStdString();
    out["test"] = source.toStdString();
    return out;
}

// --- image sources ---

QStringList parseDelimitedImageSources(const QString& text) {
    // Tries a JSON list, then a separated list, then the whole text as one reference. Each step
    // that yields nothing falls through to the next, so "[a.png]", which is no valid JSON, is
    // still read as plain text.
    const QString trimmed = jsTrim(text);
    if (trimmed.isEmpty()) {
        return {};
    }
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
        const auto decoded = jsonDecode(trimmed);
        if (decoded && decoded->is_array()) {
            const QStringList cleaned = cleanImageList(*decoded);
            if (!cleaned.isEmpty()) {
                return cleaned;
            }
        }
    }
    // Only one separator is used, the strongest one present: newline, then semicolon, then comma.
    // "a,b.png;c.png" is therefore split into "a,b.png" and "c.png", and the comma stays in the
    // name. A null character means that none was found.
    QChar separator;
    if (trimmed.contains(QLatin1Char('\n'))) {
        separator = QLatin1Char('\n');
    } else if (trimmed.contains(QLatin1Char(';'))) {
        separator = QLatin1Char(';');
    } else if (trimmed.contains(QLatin1Char(','))) {
        separator = QLatin1Char(',');
    }
    if (!separator.isNull()) {
        QStringList result;
        for (const QString& part : trimmed.split(separator)) {
            const QString cleaned = normalizeBundledAssetPath(jsTrim(part));
            if (cleaned.isEmpty()) {
                continue;
            }
            result.append(cleaned);
            if (result.size() == WordData::kMaxImageSources) {
                break;
            }
        }
        // A text made up of separators and blanks leaves no parts and goes on to the last step.
        if (!result.isEmpty()) {
            return result;
        }
    }
    return {normalizeBundledAssetPath(trimmed)};
}

QStringList jsonImageSources(const Json& object) {
    // Applies the same precedence as reading a whole word. The temporary WordKeys lives until the
    // call returns, and the result holds no pointers into object.
    return imageSourcesOf(WordKeys(object));
}

QString composePhoneticDisplay(const QString& phonetic, bool showPhonetic, bool showSyllables,
                               const QString& syllables) {
    // Collecting the parts before joining avoids a stray space when one is hidden or blank: " kat
    // " with "cat" gives "kat cat" when both are shown, and "cat" when only syllables are.
    QStringList parts;
    const QString trimmedPhonetic = jsTrim(phonetic);
    if (showPhonetic && !trimmedPhonetic.isEmpty()) {
        parts.append(trimmedPhonetic);
    }
    const QString trimmedSyllables = jsTrim(syllables);
    if (showSyllables && !trimmedSyllables.isEmpty()) {
        parts.append(trimmedSyllables);
    }
    return parts.join(QLatin1Char(' '));
}

// --- WordData ---

WordData WordData::fromJson(const Json& object, std::optional<qint64> originalIndex) {
    // Takes a copy so that later changes to the caller's object can't reach the word. A caller
    // that already holds a SourceJson can use fromSharedJson and skip the copy.
    return fromSharedJson(std::make_shared<const Json>(cloneJsonMap(object)), originalIndex);
}

// Reads the word and keeps source itself, without copying it. A null source gives a word with
// every key read as null.
WordData WordData::fromSharedJson(SourceJson source, std::optional<qint64> originalIndex) {
    const WordKeys keys(source ? *source : jsonNull());
    WordData data;
    // The optional is tested, not its number, so a given index of 0 also overrides
    // "original_index".
    data.originalIndex = originalIndex ? *originalIndex : jsonInt(keys.at(slot("original_index")));
    data.word = keptText(keys.at(slot("word")));
    data.phonetic = keptText(keys.at(slot("phonetic")));
    data.transStr = keptText(keys.at(slot("trans_str")));
    const Json* languages = keys.firstPresent({slot("trans_languages"), slot("trans_language")});
    // With no language given nothing is stored, and transLanguages() answers with the default.
    if (languages) {
        data.setTransLanguages(canonicalTranslationLanguages(*languages));
    }
    data.id = jsonString(keys.at(slot("id")));
    data.audioSrc = jsonString(keys.at(slot("audio_src")));
    data.inputValue = keptText(keys.at(slot("input_value")));
    data.practiced = jsonBool(keys.at(slot("practiced")));
    data.correct = jsonBool(keys.at(slot("correct")));
    data.pass = jsonBool(keys.at(slot("pass")));
    data.time = jsonString(keys.at(slot("time")));

    const Json& history = keys.at(slot("input_history"));
    // A missing or null history is an empty one, but any other value that is not a list throws and
    // the word is not read. Other list fields, such as "show_words" below, are skipped in that
    // case.
    if (!history.is_null()) {
        if (!history.is_array()) {
            throw JsonTypeError("input_history is not a list");
        }
        // The entries point into the word's source rather than each holding a copy of its own.
        const auto objects = std::count_if(history.begin(), history.end(),
                                           [](const Json& entry) { return entry.is_object(); });
        // The maker ignores its index and walks on from next, so it relies on being called once
        // per entry. For [{...}, 5, {...}] objects is 2, and the second call steps over the 5.
        // Because exactly that many objects exist, the inner loop finds one before the end of the
        // list.
        auto next = history.begin();
        data.inputHistory = InputHistoryList::generate(objects, [&](qsizetype) {
            while (!next->is_object()) {
                ++next;
            }
            const Json& entry = *next++;
            // This shared_ptr points at one entry but shares ownership of the whole word object.
            // An entry kept after its word is gone stays readable, and keeps the entire source in
            // memory.
            return historyEntryOf(entry, SourceJson(source, &entry));
        });
    }

    const Json& showWords = keys.at(slot("show_words"));
    if (showWords.is_array()) {
        QList<Json> shown;
        for (const Json& entry : showWords) {
            if (entry.is_object()) {
                shown.append(cloneJsonMap(entry));
            }
        }
        data.setShowWords(std::move(shown));
    }

    data.setSentences(wordExamples(keys));

    const Json* translations = keys.firstPresent({slot("translateList"), slot("translate_list")});
    // A "translateList" that is present but not a list still hides "translate_list", since
    // firstPresent only passes over null.
    if (translations != nullptr && translations->is_array()) {
        QList<WordTranslation> list;
        for (const Json& entry : *translations) {
            if (!entry.is_object()) {
                continue;
            }
            WordTranslation translation = WordTranslation::fromJson(entry);
            // Translations without text are dropped. If none remain, hasTranslateListField still
            // finds the key in the source, so the word is written with an empty list.
            if (!jsTrim(translation.text).isEmpty()) {
                list.append(translation);
            }
        }
        data.setTranslateList(std::move(list));
    }

    data.setSyllables(keys.stringOf({slot("syllables"), slot("sybolls")}));
    data.setTranslationAudioSrc(keys.stringOf(
        {slot("translation_audio_src"), slot("translation_audio_url"), slot("trans_audio_src"),
         slot("trans_audio_url"), slot("translated_audio_src"), slot("translationAudioSrc"),
         slot("transAudioSrc")}));
    data.setTranslationAudioLanguage(
        keys.stringOf({slot("translation_audio_language"), slot("trans_audio_language"),
                       slot("translationAudioLanguage")}));
    // Audio without a language is taken to be in the word's first translation language.
    // translationsForSpeech hands out this audio only when its language is known and matches, so
    // without this step it would go unused.
    if (data.translationAudioLanguage().isEmpty() && !data.translationAudioSrc().isEmpty()) {
        data.setTranslationAudioLanguage(data.transLanguages().first());
    }

    const Json* split = keys.firstPresent({slot("word_split"), slot("wordSplit")});
    if (split != nullptr && split->is_array()) {
        QStringList parts;
        for (const Json& entry : *split) {
            // Blank parts are left out, so the stored split can be shorter than the list in the
            // JSON.
            const QString part = jsTrim(jsonString(entry));
            if (!part.isEmpty()) {
                parts.append(part);
            }
        }
        data.setWordSplit(std::move(parts));
    }

    data.setImageId(keys.stringOf({slot("image_id"), slot("imageId")}));
    // "image_path" serves twice: it is kept in its own field and is also one of the candidates in
    // imageSourcesOf.
    data.setImagePath(keys.stringOf({slot("image_path"), slot("imagePath")}));
    data.setImageSources(imageSourcesOf(keys));
    // After reading, the single image is the first of the list. The setters called here treat them
    // as two fields, so code changing one has to think of the other.
    data.setImageSrc(data.imageSources().isEmpty() ? QString() : data.imageSources().first());
    data.newParagraph = jsonBool(keys.at(slot("new_paragraph")));
    // The move comes last because the history entries take their share from source; a pointer
    // already moved from would give them no ownership of the object they point at.
    data.sourceJson = std::move(source);
    return data;
}

// The default language is not stored in the word but supplied from one shared list, so only words
// with other languages need the Rare part for it.
const QStringList& WordData::transLanguages() const {
    static const QStringList defaultLanguages{QString::fromLatin1(kDefaultTranslationLanguage)};
    const Rare* part = m_rare.constData();
    return part != nullptr && part->transLanguages ? *part->transLanguages : defaultLanguages;
}

void WordData::setTransLanguages(QStringList value) {
    // This also covers setting the default on a word that has it already, which then needs no Rare
    // part.
    if (value == transLanguages()) {
        return;
    }
    if (value.size() == 1 && value.first() == QLatin1String(kDefaultTranslationLanguage)) {
        // Only a word that kept other languages gets here, so it has the part.
        m_rare.data()->transLanguages.reset();
        return;
    }
    // The part is created only when a first value that differs from the default has to be stored.
    if (m_rare.constData() == nullptr) {
        m_rare = new Rare;
    }
    m_rare.data()->transLanguages = std::move(value);
}

// Words without the part read from one shared empty Rare, so callers need no null check and
// reading allocates nothing.
const WordData::Rare& WordData::rare() const {
    static const Rare none;
    return m_rare.constData() != nullptr ? *m_rare.constData() : none;
}

// Gives the null JSON value when there is no source, so key lookups work the same for words made
// in code.
const Json& WordData::source() const {
    return sourceJson ? *sourceJson : jsonNull();
}

Json WordData::toJson() const {
    // Starting from the source preserves members that are not read here. From this point on, each
    // field has to overwrite or erase its key, or the old value would be written again.
    Json out = sourceJson ? cloneJsonMap(*sourceJson) : Json::object();
    // "examples" and "translate_list" are written under "sentence" and "translateList" instead. If
    // "examples" stayed, an example removed from the word would return on the next read, because
    // wordExamples merges both keys.
    for (const char* legacy : {"phone", "trans", "wrong_value", "last_time_date", "collections",
                               "examples", "translate_list"}) {
        out.erase(legacy);
    }
    out["original_index"] = originalIndex;
    out["word"] = word.toStdString();
    out["phonetic"] = phonetic.toStdString();
    out["trans_str"] = transStr.toStdString();
    const QStringList languages = canonicalTranslationLanguages(transLanguages());
    // The first language is repeated under the singular key; reading prefers the plural one.
    out["trans_language"] = languages.first().toStdString();
    out["trans_languages"] = jsonStringList(languages);
    out["id"] = id.toStdString();
    out["audio_src"] = audioSrc.toStdString();
    out["image_src"] = imageSrc().toStdString();
    out["input_value"] = inputValue.toStdString();
    out["practiced"] = practiced;
    out["correct"] = correct;
    out["pass"] = pass;
    out["time"] = time.toStdString();
    Json history = Json::array();
    for (const InputHistory& entry : inputHistory) {
        history.push_back(entry.toJson());
    }
    out["input_history"] = std::move(history);
    Json shown = Json::array();
    for (const Json& entry : showWords()) {
        shown.push_back(entry);
    }
    out["show_words"] = std::move(shown);
    Json examples = Json::array();
    for (const ExampleSentence& example : sentences()) {
        examples.push_back(example.toJson());
    }
    out["sentence"] = std::move(examples);

    const Json& src = source();
    if (hasTranslateListField()) {
        Json list = Json::array();
        for (const WordTranslation& translation : translateList()) {
            list.push_back(translation.toJson());
        }
        out["translateList"] = std::move(list);
    }
    if (hasSyllablesField()) {
        out["syllables"] = syllables().toStdString();
    }
    // An optional field is written when it has a value or when the source has its key. The second
    // case matters after clearing: a source with "x" and a field now empty must write "", or the
    // copied "x" would survive. The fields below follow the same rule.
    if (!translationAudioSrc().isEmpty() || jsonHasKey(src, "translation_audio_src")) {
        out["translation_audio_src"] = translationAudioSrc().toStdString();
    }
    if (!translationAudioLanguage().isEmpty() || jsonHasKey(src, "translation_audio_language")) {
        out["translation_audio_language"] = translationAudioLanguage().toStdString();
    }
    if (!wordSplit().isEmpty() || jsonHasKey(src, "word_split")) {
        out["word_split"] = jsonStringList(wordSplit());
    }
    if (!imageId().isEmpty() || jsonHasKey(src, "image_id")) {
        out["image_id"] = imageId().toStdString();
    }
    if (!imagePath().isEmpty() || jsonHasKey(src, "image_path")) {
        out["image_path"] = imagePath().toStdString();
    }
    // A single image is already written as "image_src", so the list is added only from two on. It
    // is cut to the limit once more, whatever length the field has.
    if (imageSources().size() >= 2) {
        out["images"] = jsonStringList(imageSources().mid(0, kMaxImageSources));
    }
    if (newParagraph || jsonHasKey(src, "new_paragraph")) {
        out["new_paragraph"] = newParagraph;
    }
    return out;
}

// An unset member of the changes keeps the current value, while a set one replaces it even when
// empty, so passing "" or an empty list clears a field. imageSrc and imageSources are applied
// separately: changing only one leaves the other as it was.
WordData WordData::copyWith(const WordDataChanges& c) const {
    WordData copy = *this;
    if (c.audioSrc)
        copy.audioSrc = *c.audioSrc;
    if (c.correct)
        copy.correct = *c.correct;
    if (c.imageId)
        copy.setImageId(*c.imageId);
    if (c.imagePath)
        copy.setImagePath(*c.imagePath);
    // The same limit as on reading applies to lists passed in by callers.
    if (c.imageSources)
        copy.setImageSources(c.imageSources->mid(0, kMaxImageSources));
    if (c.imageSrc)
        copy.setImageSrc(*c.imageSrc);
    if (c.inputHistory)
        copy.inputHistory = *c.inputHistory;
    if (c.inputValue)
        copy.inputValue = *c.inputValue;
    if (c.originalIndex)
        copy.originalIndex = *c.originalIndex;
    if (c.pass)
        copy.pass = *c.pass;
    if (c.practiced)
        copy.practiced = *c.practiced;
    if (c.showWords)
        copy.setShowWords(*c.showWords);
    if (c.time)
        copy.time = *c.time;
    if (c.tokenImageSources)
        copy.setTokenImageSources(*c.tokenImageSources);
    if (c.indexImageSources)
        copy.setIndexImageSources(*c.indexImageSources);
    if (c.translateList)
        copy.setTranslateList(*c.translateList);
    if (c.translationAudioLanguage)
        copy.setTranslationAudioLanguage(*c.translationAudioLanguage);
    if (c.translationAudioSrc)
        copy.setTranslationAudioSrc(*c.translationAudioSrc);
    if (c.wordSplit)
        copy.setWordSplit(*c.wordSplit);
    return copy;
}

// Resets what practice has recorded and keeps the word's texts, media and index. The source still
// holds the old practice values, but toJson writes each of these fields unconditionally, so they
// don't come back.
WordData WordData::clearPracticeState() const {
    WordData copy = *this;
    copy.inputValue.clear();
    copy.time.clear();
    copy.practiced = false;
    copy.correct = false;
    copy.pass = false;
    copy.inputHistory.clear();
    copy.setShowWords({});
    return copy;
}

// The list can have been set empty, and first() must not be called on an empty list.
QString WordData::transLanguage() const {
    return transLanguages().isEmpty() ? QString::fromLatin1(kDefaultTranslationLanguage)
                                      : transLanguages().first();
}

// A key in the source counts even if its text is blank, so a word that came with the field is
// written with it again.
bool WordData::hasSyllablesField() const {
    return !jsTrim(syllables()).isEmpty() || jsonHasKey(source(), "syllables") ||
           jsonHasKey(source(), "sybolls");
}

bool WordData::hasTranslateListField() const {
    return !translateList().isEmpty() || jsonHasKey(source(), "translateList") ||
           jsonHasKey(source(), "translate_list");
}

bool WordData::hasDictionaryMetadata() const {
    return jsonInt(jsonValueAt(source(), "dictionary_metadata_version")) > 0;
}

// Reads the source rather than the audioSrc field, so the answer stays the same after copyWith has
// replaced the audio. A first value that is not a string gives "" without a look at the second
// key.
QString WordData::originalAudioSrc() const {
    const Json* value = jsonFirstPresent(source(), {"audio_src", "audioSrc"});
    if (value == nullptr || !value->is_string()) {
        return QString();
    }
    return jsTrim(jsonString(*value));
}

// The single image stands in when the list is empty, as for a word that was only given an imageSrc
// through copyWith.
QStringList WordData::allImageSources() const {
    if (!imageSources().isEmpty()) {
        return imageSources();
    }
    const QString single = jsTrim(imageSrc());
    return single.isEmpty() ? QStringList() : QStringList{single};
}

std::optional<QString> WordData::sourceCorpusName() const {
    for (const auto key : {"corpus_name", "source_corpus_name", "sourceCorpusName"}) {
        // A blank name moves on to the next key, so nullopt means that none of the three holds any
        // text.
        const QString text = jsTrim(jsonString(jsonValueAt(source(), key)));
        if (!text.isEmpty()) {
            return text;
        }
    }
    return std::nullopt;
}

// Prefers the translation list and builds an entry from the word's own transStr only if no
// translation there has text. The result is empty when both are blank.
QList<WordTranslation> WordData::translationsForSpeech() const {
    QList<WordTranslation> result;
    for (const WordTranslation& translation : translateList()) {
        if (!jsTrim(translation.text).isEmpty()) {
            result.append(translation);
        }
    }
    if (!result.isEmpty()) {
        return result;
    }
    if (jsTrim(transStr).isEmpty()) {
        return result;
    }
    WordTranslation own;
    own.languageCode = transLanguage();
    own.text = transStr;
    // The audio goes along only if it is in the language of the text; otherwise the entry gets
    // text alone. Both codes are made canonical first, so two spellings of one language still
    // match.
    const bool audioMatches = !translationAudioLanguage().isEmpty() &&
                              canonicalTranslationLanguage(translationAudioLanguage()) ==
                                  canonicalTranslationLanguage(transLanguage());
    own.audioSrc = audioMatches ? translationAudioSrc() : QString();
    result.append(own);
    return result;
}

// True when the first needed entries, counted from index 0, were all made in one of the two
// accepted modes and answered correctly. With a requiredCount of 2 and three entries, indexes 0
// and 1 decide and the third is not looked at.
bool WordData::shouldMarkCorrectWrongMode(int requiredCount) const {
    // A count of 0 or less is raised to 1; otherwise the loop would not run and an empty history
    // would pass.
    const int needed = std::max(1, requiredCount);
    if (inputHistory.size() < needed) {
        return false;
    }
    for (int i = 0; i < needed; ++i) {
        const InputHistory& entry = inputHistory.at(i);
        if (entry.mode != QLatin1String("error_word") &&
            entry.mode != QLatin1String("wrong_mode")) {
            return false;
        }
        // The presence of "r" alone decides here, so an "r" of null goes by the result, unlike in
        // hasExplicitResult. The text is compared only when the key is missing, which also means
        // that a recorded false is not outweighed by matching text as it is in isCorrectFor.
        const bool byResult = !entry.sourceJson || jsonHasKey(*entry.sourceJson, "r");
        const bool correctAnswer =
            byResult ? entry.result : normalizedAnswer(entry.value) == normalizedAnswer(word);
        if (!correctAnswer) {
            return false;
        }
    }
    return true;
}

}  // namespace corvanta
