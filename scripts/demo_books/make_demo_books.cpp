// Builds the stand-in backend's generated demo books from open word data installed as packages:
// WordNet 3.0 (English words, their frequency and example sentences), CC-CEDICT (Chinese
// translations), FreeDict English-German and German-English (German words, English
// translations and bilingual examples), The Devil's Dictionary (public-domain article texts) and
// espeak-ng (phonetics). The output depends only on those inputs, so every machine with the same
// package versions writes the same bytes.
//
// make_demo_books OUT_DIR CEDICT_FILE
#include <nlohmann/json.hpp>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// File names are joined straight onto these two folders, so each must keep its closing slash.
const std::string kWordNetDir = "/usr/share/wordnet/";
const std::string kDictDir = "/usr/share/dictd/";
// A constant and not the clock: two runs over the same inputs must write the same bytes.
constexpr long long kUpdateTime = 1767225600;
// Words to a section: a chapter of 45 words becomes sections of 20, 20 and 5.
constexpr std::size_t kSectionSize = 20;

// Reads in binary mode because the WordNet and dictd indexes hold byte offsets, and any newline
// translation would shift them. A file that cannot be opened throws, which main() turns into exit
// code 1; an empty file gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A dictzip file is a gzip file: the whole of it inflates in one go.
std::string readGzip(const std::string& path) {
    const std::string packed = readFile(path);
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
    // format.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        throw std::runtime_error("zlib");
    }
    // zlib declares its input pointer without const but only reads through it. The pointer goes
    // into packed, which therefore has to stay alive and unchanged until the loop ends.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    std::string out;
    char buffer[1 << 16];
    int status = Z_OK;
    // inflate() answers Z_OK as long as it makes progress. The loop ends with Z_STREAM_END on a
    // complete file, or with an error code on a damaged one; a file cut short stops with
    // Z_BUF_ERROR once there is nothing left to read, so it cannot spin here.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        // The last round seldom fills the buffer, so only the bytes that were written are taken:
        // its size less the room that is left.
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    // Released before the status is looked at, so that the throw below does not leave zlib's state
    // behind.
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        throw std::runtime_error("damaged gzip data in " + path);
    }
    return out;
}

// Keeps empty parts: "a,,b" gives "a", "" and "b". Even an empty text gives one empty part, so the
// result has a first element that callers can read without a check.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

// Text of nothing but white space has no first character to start from, and comes back empty.
std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string lower(std::string text) {
    for (char& c : text) {
        // std::tolower is undefined for negative values, hence the cast. In the C locale, in which
        // a program starts, only ASCII letters change; the bytes of a multi-byte UTF-8 character
        // pass through as they are, so the text stays valid.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The filter for headwords: 3 to 15 letters from a to z. "ice_cream" fails on the underscore, "go"
// on its length, and anything with a capital, digit, hyphen or accent fails too.
bool isPlainLowerWord(const std::string& word) {
    return word.size() >= 3 && word.size() <= 15 &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool startsWith(const std::string& text, const std::string& prefix) {
    // A text shorter than the prefix compares as unequal, so it needs no length check of its own.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// ---- a dictd dictionary: index of headword, offset and length in base64 digits ----

class DictdDictionary {
public:
    // Holds the whole inflated text in memory, since the index's offsets count bytes of the
    // uncompressed data. A headword may have several index lines; their places are gathered under
    // it in file order.
    explicit DictdDictionary(const std::string& name)
        : m_data(readGzip(kDictDir + name + ".dict.dz")) {
        std::istringstream index(readFile(kDictDir + name + ".index"));
        std::string line;
        while (std::getline(index, line)) {
            const auto fields = split(line, '\t');
            // Lines without all three fields are passed over, as are the "00-database" ones, which
            // describe the dictionary and are no headwords.
            if (fields.size() < 3 || startsWith(fields[0], "00-database")) {
                continue;
            }
            m_entries[fields[0]].push_back({decode(fields[1]), decode(fields[2])});
        }
    }

    // Returns copies of all texts filed under exactly this spelling, or an empty list for an
    // unknown headword.
    std::vector<std::string> entries(const std::string& headword) const {
        std::vector<std::string> texts;
        const auto found = m_entries.find(headword);
        if (found == m_entries.end()) {
            return texts;
        }
        for (const auto& [offset, length] : found->second) {
            // An entry that would reach past the end of the data is left out, not cut short.
            if (offset + length <= m_data.size()) {
                texts.push_back(m_data.substr(offset, length));
            }
        }
        return texts;
    }

    const std::string& data() const { return m_data; }

private:
    // The digits form one number with the most significant digit first; they are not
    // base64-encoded bytes. "Cd" is 2 * 64 + 29 = 157, as C stands at place 2 of the alphabet and
    // d at place 29.
    static std::size_t decode(const std::string& digits) {
        static const std::string alphabet =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::size_t value = 0;
        for (char c : digits) {
            value = value * 64 + alphabet.find(c);
        }
        return value;
    }

    std::string m_data;
    std::unordered_map<std::string, std::vector<std::pair<std::size_t, std::size_t>>> m_entries;
};

// ---- WordNet ----

enum class Pos { Noun, Verb, Adjective, Adverb };

// A word in one part of speech: a spelling used both as noun and as verb makes two of these, each
// with its own frequency, and main() decides which one enters a book.
struct Lemma {
    std::string word;
    Pos pos = Pos::Noun;
    long long frequency = 0;
    int lexFile = 0;  // of the first (most frequent) sense
    std::vector<std::string> examples;
};

// Turns WordNet's lexicographer file number into a chapter title. The place in the table is the
// number, so titles must not be reordered. Some numbers share a title and so fall into one
// chapter: 10 and 32 are both "Communication", 12 and 37 both "Feelings". A number outside the
// table gives "More Words".
const char* lexName(int file) {
    static const char* names[] = {
        "Adjectives", "Adjectives", "Adverbs", "General", "Actions", "Animals",
        "Things and Tools", "Qualities", "The Body", "Thinking and Knowing", "Communication",
        "Events", "Feelings", "Food and Drink", "Groups", "Places", "Aims and Reasons", "Nature",
        "People", "Natural Phenomena", "Plants", "Money and Possessions", "Processes",
        "Quantities and Measures", "Relations", "Shapes", "States and Conditions", "Materials",
        "Time", "Body Care", "Change", "Thinking", "Communication", "Competition",
        "Eating and Using", "Touch and Contact", "Making", "Feelings", "Motion", "Senses",
        "Having and Giving", "Social Life", "Being and Staying", "Weather", "Adjectives"};
    return file >= 0 && file < static_cast<int>(std::size(names)) ? names[file] : "More Words";
}

// Loads everything in the constructor, in an order that matters: the frequencies first, because
// readIndex() drops words by them, then for each part of speech its data file before its index,
// because readIndex() follows offsets into that data.
class WordNet {
public:
    WordNet() {
        // Tag counts of every sense in the semantic concordance: a word's frequency.
        std::istringstream counts(readFile(kWordNetDir + "cntlist.rev"));
        std::string line;
        while (std::getline(counts, line)) {
            // A line holds the sense key, the sense number and the tag count. From "dog%1:05:00::
            // 1 42" the word is "dog", the type is the digit after the percent sign, and 42 is
            // added to the count under "ndog".
            const auto fields = split(line, ' ');
            if (fields.size() < 3) {
                continue;
            }
            const auto percent = fields[0].find('%');
            if (percent == std::string::npos || percent + 1 >= fields[0].size()) {
                continue;
            }
            const std::string word = fields[0].substr(0, percent);
            const char type = fields[0][percent + 1];
            // Types 3 and 5, adjectives and satellite adjectives, both end up under 'a'. The
            // letter goes in front of the word to make the key, so noun and verb counts of one
            // spelling stay apart.
            const char pos = type == '1' ? 'n' : type == '2' ? 'v' : type == '4' ? 'r' : 'a';
            m_frequency[std::string(1, pos) + word] += std::atoll(fields[2].c_str());
        }
        for (const auto& [pos, name] : std::vector<std::pair<Pos, std::string>>{
                 {Pos::Noun, "noun"}, {Pos::Verb, "verb"}, {Pos::Adjective, "adj"},
                 {Pos::Adverb, "adv"}}) {
            m_data[static_cast<int>(pos)] = readFile(kWordNetDir + "data." + name);
            readIndex(pos, readFile(kWordNetDir + "index." + name));
        }
        // Most frequent first, ties by spelling. main() fills its books in this order until they
        // are full, so the sort decides which words get in and which chapter opens a book.
        std::sort(m_lemmas.begin(), m_lemmas.end(), [](const Lemma& a, const Lemma& b) {
            return a.frequency != b.frequency ? a.frequency > b.frequency : a.word < b.word;
        });
    }

    const std::vector<Lemma>& lemmas() const { return m_lemmas; }

private:
    // Must give the same letters as the constructor uses for its frequency keys, or the lookup in
    // readIndex() finds nothing.
    static char posLetter(Pos pos) {
        return pos == Pos::Noun ? 'n' : pos == Pos::Verb ? 'v' : pos == Pos::Adverb ? 'r' : 'a';
    }

    void readIndex(Pos pos, const std::string& text) {
        std::istringstream index(text);
        std::string line;
        while (std::getline(index, line)) {
            // The licence text at the head of WordNet's files is indented with spaces; entries
            // start at the margin.
            if (line.empty() || line[0] == ' ') {
                continue;
            }
            std::istringstream fields(line);
            std::string word, letter;
            int synsets = 0, pointers = 0;
            fields >> word >> letter >> synsets >> pointers;
            if (!isPlainLowerWord(word)) {
                continue;
            }
            std::string skip;
            // Between the pointer count and the offsets stand the pointer symbols and two more
            // counts. With 3 pointers, 5 fields are skipped, and the next one is the first synset
            // offset.
            for (int i = 0; i < pointers + 2; ++i) {
                fields >> skip;
            }
            std::vector<std::size_t> offsets;
            for (int i = 0; i < synsets; ++i) {
                std::size_t offset = 0;
                fields >> offset;
                offsets.push_back(offset);
            }
            const auto frequency = m_frequency.find(std::string(1, posLetter(pos)) + word);
            // Words tagged fewer than 3 times over all their senses are dropped here, as are those
            // without any count, which keeps rare words out before the costlier reading of
            // synsets.
            if (frequency == m_frequency.end() || frequency->second < 3 || offsets.empty()) {
                continue;
            }
            Lemma lemma{word, pos, frequency->second, 0, {}};
            for (std::size_t i = 0; i < offsets.size(); ++i) {
                // Senses are listed with the most frequent first, so only the first one sets the
                // lexicographer file and thereby the chapter. The others are read just for
                // examples.
                readSynset(pos, offsets[i], i == 0 ? &lemma.lexFile : nullptr, lemma);
            }
            m_lemmas.push_back(std::move(lemma));
        }
    }

    // The synset line at a byte offset: its lexicographer file and the examples of its gloss
    // that use the word.
    void readSynset(Pos pos, std::size_t offset, int* lexFile, Lemma& lemma) const {
        // Offsets count from the start of the data file of their own part of speech, so the text
        // has to be picked by pos.
        const std::string& data = m_data[static_cast<int>(pos)];
        if (offset >= data.size()) {
            return;
        }
        // When no newline follows, find() gives npos and the length becomes huge; substr() then
        // stops at the end of the data, so a last line without a newline is still read whole.
        const std::string line = data.substr(offset, data.find('\n', offset) - offset);
        // Done before the gloss is looked at, because the early return below must not cost the
        // word its chapter. The number is the second field: "00001740 03 n" gives 3.
        if (lexFile) {
            *lexFile = std::atoi(line.c_str() + line.find(' ') + 1);
        }
        const auto bar = line.find(" | ");
        // At most two examples for a word, counted over all its senses together.
        if (bar == std::string::npos || lemma.examples.size() >= 2) {
            return;
        }
        const std::string gloss = line.substr(bar + 3);
        std::size_t start = 0;
        while ((start = gloss.find('"', start)) != std::string::npos &&
               lemma.examples.size() < 2) {
            // Quotes are taken in pairs, and start moves past the closing one, so that the next
            // search finds an opening quote again. An unpaired quote ends the search.
            const auto end = gloss.find('"', start + 1);
            if (end == std::string::npos) {
                break;
            }
            std::string example = trim(gloss.substr(start + 1, end - start - 1));
            start = end + 1;
            // Keeps examples of at most 90 bytes with two spaces or more, that is, three words,
            // which leaves out bare phrases such as "a dog". The text cannot be empty after this
            // test, so its first character can be made a capital.
            if (example.size() <= 90 && std::count(example.begin(), example.end(), ' ') >= 2 &&
                usesWord(example, lemma.word)) {
                example[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(example[0])));
                lemma.examples.push_back(example);
            }
        }
    }

    // The word itself or an inflection of it, starting at a word boundary.
    static bool usesWord(const std::string& sentence, const std::string& word) {
        // Words of more than four letters lose a final "e", so that "dance" is looked for as
        // "danc" and found in "dancing". Irregular forms such as "ran" for "run" do not match.
        const std::string text = lower(sentence);
        const std::string stem = word.size() > 4 && word.back() == 'e'
                                     ? word.substr(0, word.size() - 1)
                                     : word;
        // A hit in the middle of another word does not end the search: in "smart art" the first
        // "art" follows a letter and is passed over, and the second one counts.
        for (auto at = text.find(stem); at != std::string::npos; at = text.find(stem, at + 1)) {
            if (at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]))) {
                return true;
            }
        }
        return false;
    }

    // Keyed by the letter of the part of speech followed by the word, as in "ndog".
    std::unordered_map<std::string, long long> m_frequency;
    // The data files, indexed by the value of Pos; a further value in that enum needs a further
    // place here.
    std::string m_data[4];
    std::vector<Lemma> m_lemmas;
};

// ---- CC-CEDICT, looked up from the English side ----

std::size_t utf8Length(const std::string& text) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives one for each
    // character: "电脑" has six bytes and length 2.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::vector<std::string> utf8Characters(const std::string& text) {
    std::vector<std::string> characters;
    for (char c : text) {
        // A byte that is no continuation byte opens a new character, and the others join the last
        // one. The test for empty keeps back() valid if a damaged text starts with a continuation
        // byte.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 || characters.empty()) {
            characters.emplace_back(1, c);
        } else {
            characters.back() += c;
        }
    }
    return characters;
}

// Turns a Chinese-English dictionary round. One pass over the file files usable glosses under
// their English word and collects the headwords; a second pass counts how many headwords contain
// each short string, and translations() uses that count as a measure of how common a word is.
class ChineseGlosses {
public:
    explicit ChineseGlosses(const std::string& path) {
        std::istringstream in(readFile(path));
        std::string line;
        std::vector<std::string> headwords;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') {
                continue;
            }
            // A line has the form "traditional simplified [pinyin] /gloss/gloss/"; lines where one
            // of these marks is absent are skipped.
            const auto space1 = line.find(' ');
            const auto space2 = line.find(' ', space1 + 1);
            const auto bracket = line.find('[');
            const auto close = line.find(']');
            const auto slash = line.find('/');
            if (space2 == std::string::npos || bracket == std::string::npos ||
                close == std::string::npos || slash == std::string::npos) {
                continue;
            }
            const std::string simplified = line.substr(space1 + 1, space2 - space1 - 1);
            const std::string pinyin = line.substr(bracket + 1, close - bracket - 1);
            // Collected before the filters below, so that names and variants still count as
            // compounds although they give no glosses.
            headwords.push_back(simplified);
            // Names (capitalised pinyin), mixed scripts and marked senses make poor glosses.
            if (pinyin.empty() || std::isupper(static_cast<unsigned char>(pinyin[0])) ||
                std::any_of(simplified.begin(), simplified.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
                continue;
            }
            const std::string all = line.substr(slash);
            // One of these marks in any gloss drops the whole entry, not just the gloss that
            // carries it.
            if (all.find("variant of") != std::string::npos ||
                all.find("(old)") != std::string::npos ||
                all.find("(archaic)") != std::string::npos ||
                all.find("(literary)") != std::string::npos ||
                all.find("(Tw)") != std::string::npos ||
                all.find("(dialect)") != std::string::npos ||
                all.find("(Cantonese)") != std::string::npos ||
                all.find("surname") != std::string::npos) {
                continue;
            }
            // Drops the slash at each end before splitting: "/computer/electronic brain/" leaves
            // two glosses and no empty ones at the edges.
            const auto glosses = split(all.substr(1, all.size() > 2 ? all.size() - 2 : 0), '/');
            // Only the first six glosses are used. Their place is stored with them, because
            // translations() ranks an earlier gloss higher.
            for (std::size_t i = 0; i < glosses.size() && i < 6; ++i) {
                // "(suffix) very", "(bound form) ..." and the like are no words of their own.
                if (trim(glosses[i]).empty() || trim(glosses[i])[0] == '(') {
                    continue;
                }
                // For example, "to eat (a meal)" loses its bracket and becomes "to eat"; the "to"
                // marks it as a verb and is cut off, so the entry is filed under "eat". The order
                // matters: with the bracket still there, the test for a single word below would
                // fail.
                std::string gloss = lower(trim(withoutBrackets(glosses[i])));
                const bool verb = startsWith(gloss, "to ");
                if (verb) {
                    gloss = trim(gloss.substr(3));
                }
                // Nouns may be glossed with an article, while WordNet's words have none: "a dog"
                // must be filed under "dog" to be found.
                for (const char* article : {"a ", "an ", "the "}) {
                    if (startsWith(gloss, article)) {
                        gloss = gloss.substr(std::string(article).size());
                    }
                }
                // Besides plain words this lets through single words with other characters, such
                // as "x-ray". Glosses of several words are dropped, as no lemma could match them.
                if (isPlainLowerWord(gloss) || (gloss.size() >= 2 && gloss.size() <= 15 &&
                                                gloss.find(' ') == std::string::npos)) {
                    m_byGloss[gloss].push_back({simplified, static_cast<int>(i), verb});
                }
            }
        }
        // How many headwords hold a word: common words build many compounds.
        for (const std::string& headword : headwords) {
            const auto characters = utf8Characters(headword);
            // Counts a part once for each headword, however often it occurs in it: "妈妈" adds one
            // to "妈" and one to "妈妈".
            std::set<std::string> seen;
            for (std::size_t from = 0; from < characters.size(); ++from) {
                std::string part;
                // Parts run up to four characters, so a longer headword has no count of its own
                // and is scored below as if its count were 0.
                for (std::size_t to = from; to < characters.size() && to < from + 4; ++to) {
                    part += characters[to];
                    if (seen.insert(part).second) {
                        ++m_productivity[part];
                    }
                }
            }
        }
    }

    // Up to two Chinese words for an English word of a part of speech, best first.
    std::vector<std::string> translations(const std::string& word, Pos pos) const {
        const auto found = m_byGloss.find(word);
        if (found == m_byGloss.end()) {
            return {};
        }
        std::vector<std::pair<double, std::string>> scored;
        for (const Candidate& candidate : found->second) {
            // Verbs take only glosses that began with "to", other words only those that did not.
            // Nouns, adjectives and adverbs are not told apart here.
            if (candidate.verb != (pos == Pos::Verb)) {
                continue;
            }
            const std::size_t length = utf8Length(candidate.simplified);
            const auto productivity = m_productivity.find(candidate.simplified);
            // The logarithm keeps very common words from drowning the other two terms of the
            // score, the place of the gloss and the length of the word.
            double score = std::log(1.0 + (productivity == m_productivity.end()
                                                ? 0.0
                                                : static_cast<double>(productivity->second)));
            // A single character builds many compounds whatever its use as a word.
            score -= 1.5 * candidate.glossIndex;
            // Two characters cost nothing, one costs 4, three cost 1.5 and four cost 3. As first
            // glosses, a two-character word found in 50 headwords scores about 3.9, and a single
            // character found in 1000 about 6.9 - 4 = 2.9, so the two-character word wins.
            score -= length == 2 ? 0.0 : length == 1 ? 4.0 : 1.5 * static_cast<double>(length - 2);
            scored.emplace_back(score, candidate.simplified);
        }
        // Equal scores are ordered by the text: the order of candidates then does not depend on
        // how the sort treats ties.
        std::sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        std::vector<std::string> best;
        for (const auto& [score, text] : scored) {
            // A second word that holds the first, or is held by it, says nothing new.
            if (std::none_of(best.begin(), best.end(), [&text](const std::string& chosen) {
                    return chosen.find(text) != std::string::npos ||
                           text.find(chosen) != std::string::npos;
                })) {
                // Best first, so of two overlapping words the better one stays: after "学习", the
                // word "学" is refused. A word that is in the list twice is caught by the same
                // test, since it contains itself.
                best.push_back(text);
            }
            if (best.size() == 2) {
                break;
            }
        }
        return best;
    }

private:
    // One gloss of one dictionary entry. A word may stand several times in a list, once for each
    // gloss that comes down to the same English word.
    struct Candidate {
        std::string simplified;
        int glossIndex = 0;
        bool verb = false;
    };

    static std::string withoutBrackets(const std::string& text) {
        std::string out;
        // The depth makes nested brackets work. A closing bracket without an opening one is
        // dropped without effect, and an opening one that is never closed removes the rest of the
        // text.
        int depth = 0;
        for (char c : text) {
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                depth = std::max(0, depth - 1);
            } else if (depth == 0) {
                out += c;
            }
        }
        return out;
    }

    std::unordered_map<std::string, std::vector<Candidate>> m_byGloss;
    std::unordered_map<std::string, int> m_productivity;
};

// ---- phonetics from espeak-ng, one clause per line ----

std::vector<std::string> phonetics(const std::vector<std::string>& words, const std::string& voice,
                                   const std::string& workDir) {
    // The voice is part of the file names, so the English and the German batch use files of their
    // own. The folder must be writable.
    const std::string input = workDir + "/phonetics-" + voice + ".txt";
    const std::string output = input + ".ipa";
    {
        std::ofstream out(input, std::ios::binary);
        for (const std::string& word : words) {
            // The full stop closes a clause, and espeak-ng prints one line for each clause;
            // without it, neighbouring words could run together on one line. The stream closes
            // with this block, which puts the whole file on disk before the command reads it.
            out << word << ".\n";
        }
    }
    const std::string command = "espeak-ng -q --ipa -v " + voice + " -f '" + input + "' > '" +
                                output + "'";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("espeak-ng failed");
    }
    std::istringstream in(readFile(output));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // Empty lines are kept too, because a line belongs to a word by its position alone.
        lines.push_back(trim(line));
    }
    std::remove(input.c_str());
    std::remove(output.c_str());
    // One line too many or too few would give every later word the phonetics of its neighbour, so
    // a wrong count stops the run.
    if (lines.size() != words.size()) {
        throw std::runtime_error("espeak-ng gave " + std::to_string(lines.size()) +
                                 " lines for " + std::to_string(words.size()) + " words");
    }
    for (std::string& ipa : lines) {
        // A word without phonetics keeps an empty text and does not become "//".
        ipa = ipa.empty() ? ipa : "/" + ipa + "/";
    }
    return lines;
}

// ---- books ----

struct BookWord {
    std::string word;
    // Empty while the words are being chosen; main() fills it in one batch for each language.
    std::string phonetic;
    std::string translation;
    std::vector<std::pair<std::string, std::string>> examples;  // sentence, its translation
    // Words with the same title here make up one chapter in makeBook().
    std::string chapter;
};

// What makeBook() needs besides the words. corpusName is also the name of the file, and
// exampleSource is written beside each example sentence.
struct BookInfo {
    std::string corpusName;
    std::string name;
    std::string language;
    std::string transLanguage;
    std::string description;
    std::string exampleSource;
    Json sources;
};

Json makeBook(const BookInfo& info, const std::vector<BookWord>& words) {
    // Chapters in order of first appearance; small ones gather at the end.
    std::vector<std::string> order;
    // Points into the caller's list, which must not change while the book is being built. The map
    // sorts by title, so order keeps the sequence in which the titles came up.
    std::map<std::string, std::vector<const BookWord*>> byChapter;
    for (const BookWord& word : words) {
        // The lookup creates an empty list for a new title, so an empty list means that this title
        // has not been seen before.
        if (byChapter[word.chapter].empty()) {
            order.push_back(word.chapter);
        }
        byChapter[word.chapter].push_back(&word);
    }
    std::vector<const BookWord*> more;
    Json chapters = Json::array();
    auto addChapter = [&chapters](const std::string& title,
                                  const std::vector<const BookWord*>& list, const BookInfo& book) {
        Json sections = Json::array();
        // Section numbers come from the start index: for from = 20 it is 20 / 20 + 1 = 2, as in
        // "Food and Drink 2". The last section may be shorter.
        for (std::size_t from = 0; from < list.size(); from += kSectionSize) {
            Json items = Json::array();
            for (std::size_t i = from; i < list.size() && i < from + kSectionSize; ++i) {
                const BookWord& w = *list[i];
                Json item{{"word", w.word}, {"phonetic", w.phonetic}, {"trans_str", w.translation}};
                Json sentences = Json::array();
                for (const auto& [sentence, translation] : w.examples) {
                    sentences.push_back(
                        {{"sentence", sentence}, {"translation", translation}, {"test", book.exampleSource}});
                }
                // A word without examples has no "sentence" key at all, not an empty list.
                if (!sentences.empty()) {
                    item["sentence"] = sentences;
                }
                items.push_back(item);
            }
            sections.push_back(
                {{"name", title + " " + std::to_string(from / kSectionSize + 1)}, {"words", items}});
        }
        chapters.push_back({{"chapter_name", title}, {"sections", sections}});
    };
    for (const std::string& title : order) {
        const auto& list = byChapter[title];
        // Chapters with fewer than 8 words are pooled: one of 3 and one of 5 words give a "More
        // Words" chapter of 8, in the order in which the chapters came up.
        if (list.size() < 8) {
            more.insert(more.end(), list.begin(), list.end());
        } else {
            addChapter(title, list, info);
        }
    }
    if (!more.empty()) {
        addChapter("More Words", more, info);
    }
    // The ordered JSON type writes keys in the order given here, so moving a line changes the
    // bytes of every word book.
    return Json{{"corpus_name", info.corpusName},
                {"name", info.name},
                {"language", info.language},
                {"type", "word"},
                {"description", info.description},
                {"sources", info.sources},
                {"trans_languages", Json::array({info.transLanguage})},
                {"update_time", kUpdateTime},
                {"chapters", chapters}};
}

const char* posMark(Pos pos) {
    return pos == Pos::Noun ? "n." : pos == Pos::Verb ? "v." : pos == Pos::Adjective ? "adj." : "adv.";
}

std::string joinChinese(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) {
        out += (out.empty() ? "" : "，") + part;
    }
    return out;
}

void writeBook(const std::string& outDir, const std::string& file, const Json& book) {
    std::ofstream out(outDir + "/" + file, std::ios::binary);
    out << book.dump(1) << '\n';
    // Catches a file that could not be opened as well, since writing to a failed stream leaves it
    // failed. The folder is not created here.
    if (!out) {
        throw std::runtime_error("cannot write " + file);
    }
}

// Counts in the finished JSON, so the total is what the books really hold. The book is const and
// [] cannot add a missing key, so it must have the shape makeBook() gives it.
std::size_t countWords(const Json& book) {
    std::size_t count = 0;
    for (const auto& chapter : book["chapters"]) {
        for (const auto& section : chapter["sections"]) {
            count += section["words"].size();
        }
    }
    return count;
}

// The notices the licences ask for travel in each book's description and its "sources".
const std::string kWordNetNotice = "WordNet 3.0 Copyright 2006 by Princeton University. All rights reserved.";

// Starts with a space because it is appended to a finished sentence. It has to stay below
// kWordNetNotice: constants of one file are initialised from top to bottom, and this one is built
// from that text.
const std::string kWordNetNote =
    " Words, their frequency and example sentences: " + kWordNetNotice +
    " (WordNet 3.0 licence). Chinese translations: CC-CEDICT, MDBG and its contributors "
    "(CC BY-SA 4.0). Phonetics: espeak-ng.";

const std::string kFreeDictNote =
    " German words, English translations and examples: FreeDict English-German, from Ding by "
    "Frank Richter and Einhard Leichtfu\u00df (GPL-3.0-or-later). The choice of words follows "
    "the frequencies of " + kWordNetNotice + " Phonetics: espeak-ng.";

Json englishSources() {
    return Json::array(
        {{{"name", "WordNet 3.0"}, {"licence", "WordNet 3.0 licence"}, {"notice", kWordNetNotice}},
         {{"name", "CC-CEDICT"}, {"licence", "CC BY-SA 4.0"}, {"notice", "MDBG and its contributors"}},
         {{"name", "espeak-ng"}, {"licence", "GPL-3.0-or-later"}, {"notice", "phonetics"}}});
}

Json germanSources() {
    return Json::array(
        {{{"name", "FreeDict English-German"},
          {"licence", "GPL-3.0-or-later"},
          {"notice", "Ding by Frank Richter, FreeDict by Einhard Leichtfu\u00df"}},
         {{"name", "WordNet 3.0"}, {"licence", "WordNet 3.0 licence"}, {"notice", kWordNetNotice}},
         {{"name", "espeak-ng"}, {"licence", "GPL-3.0-or-later"}, {"notice", "phonetics"}}});
}

// ---- German from the English-German dictionary ----

struct GermanChoice {
    // Left empty when no German word was found; chooseGerman() takes its return value from that.
    std::string word;
    std::string article;  // der, die, das for a noun
    // The German sentence first, then the English one.
    std::vector<std::pair<std::string, std::string>> examples;
};

// How often a German word opens or closes a headword of the German-English dictionary: common
// words build many compounds ("Haus" in "Haustür" and "Rathaus").
class GermanProductivity {
public:
    // Stores each headword twice, as it is and with its bytes reversed, so that the search for an
    // ending becomes a search for a beginning too. Both lists must be sorted before count() is
    // called.
    explicit GermanProductivity(const std::string& indexPath) {
        std::istringstream index(readFile(indexPath));
        std::string line;
        while (std::getline(index, line)) {
            const std::string headword = lower(line.substr(0, line.find('\t')));
            if (!headword.empty() && !startsWith(headword, "00")) {
                m_forward.push_back(headword);
                m_backward.emplace_back(headword.rbegin(), headword.rend());
            }
        }
        std::sort(m_forward.begin(), m_forward.end());
        std::sort(m_backward.begin(), m_backward.end());
    }

    // For "Haus", "haustür" is found in the forward list and "rathaus", stored as "suahtar", by
    // the reversed key "suah". A headword equal to the word is counted twice, once in each list.
    // Reversed bytes are no valid UTF-8, but both sides are reversed alike, so they still compare
    // correctly.
    std::size_t count(const std::string& word) const {
        const std::string key = lower(word);
        return prefixed(m_forward, key) + prefixed(m_backward, std::string(key.rbegin(), key.rend()));
    }

private:
    // In a sorted list, everything with the same beginning stands together, and lower_bound finds
    // the first of it. An unknown prefix gives 0.
    static std::size_t prefixed(const std::vector<std::string>& sorted, const std::string& prefix) {
        const auto from = std::lower_bound(sorted.begin(), sorted.end(), prefix);
        auto to = from;
        while (to != sorted.end() && startsWith(*to, prefix)) {
            ++to;
        }
        return static_cast<std::size_t>(to - from);
    }

    std::vector<std::string> m_forward;
    std::vector<std::string> m_backward;
};

std::size_t wordCount(const std::string& text) {
    std::size_t words = 0;
    // Double spaces make empty parts, which are not counted as words.
    for (const std::string& part : split(text, ' ')) {
        words += part.empty() ? 0 : 1;
    }
    return words;
}

// The German word for an English one: among the translations of every sense, the one of one word
// with the right part of speech that builds the most compounds, a sense with examples helping.
bool chooseGerman(const DictdDictionary& engDeu, const GermanProductivity& productivity,
                  const std::string& english, Pos pos, GermanChoice& choice) {
    // Lower than any score that can arise, so the first acceptable word is taken whatever its
    // score. The caller must pass an empty choice, because it is left untouched when nothing fits.
    double bestScore = -1e9;
    for (const std::string& entry : engDeu.entries(english)) {
        // The first line of an entry is the headword with its marks, the second holds the
        // translations separated by commas, and examples may follow from the third on.
        const auto lines = split(entry, '\n');
        if (lines.size() < 2) {
            continue;
        }
        const std::string& header = lines[0];
        const bool headerVerb = header.find("<v>") != std::string::npos;
        // A headword marked as a verb serves only verbs, and one with other marks only the rest.
        // Without any mark the entry is let through, and the marks on the translations decide.
        if ((pos == Pos::Verb) != headerVerb && header.find('<') != std::string::npos) {
            continue;
        }
        std::vector<std::pair<std::string, std::string>> examples;
        for (std::size_t i = 2; i < lines.size(); ++i) {
            const std::string line = trim(lines[i]);
            // Finds the closing quote of the English sentence together with the separator, five
            // characters in all. In "Good day"  - Guten Tag, written with its quotes, it stands at
            // 9: the English text is the 8 characters from 1, the German starts at 14.
            const auto dash = line.find("\"  - ");
            if (line.size() > 2 && line[0] == '"' && dash != std::string::npos) {
                examples.emplace_back(trim(line.substr(dash + 5)), line.substr(1, dash - 1));
            }
        }
        // A comma within a mark splits as well: "Haus <neut, n, sg>" gives "Haus <neut", "n" and
        // "sg>". That is why marks are tested only by their beginning below; the leftover pieces
        // fail for their length or for having no mark of their own.
        const auto parts = split(lines[1], ',');
        for (std::size_t index = 0; index < parts.size(); ++index) {
            const std::string part = trim(parts[index]);
            const auto angle = part.find('<');
            const std::string german = trim(part.substr(0, angle));
            const std::string mark = angle == std::string::npos ? "" : part.substr(angle);
            // Accepts single words only, without abbreviations, hyphens, alternatives or optional
            // parts in brackets.
            if (german.size() < 2 || german.find_first_of(" [.-/()") != std::string::npos) {
                continue;
            }
            const bool upper = std::isupper(static_cast<unsigned char>(german[0])) != 0;
            GermanChoice candidate;
            // A noun needs a gender mark, which gives the article, and a capital letter. The other
            // parts of speech need a small letter and their own mark, except that an adverb may
            // also be marked as an adjective, since German adjectives serve as adverbs unchanged.
            if (pos == Pos::Noun) {
                candidate.article = startsWith(mark, "<masc") ? "der"
                                    : startsWith(mark, "<fem") ? "die"
                                    : startsWith(mark, "<neut") ? "das"
                                                                 : "";
                if (candidate.article.empty() || !upper) {
                    continue;
                }
            } else if (upper || (pos == Pos::Verb && !startsWith(mark, "<v")) ||
                       (pos == Pos::Adjective && !startsWith(mark, "<adj")) ||
                       (pos == Pos::Adverb && !startsWith(mark, "<adv") &&
                        !startsWith(mark, "<adj"))) {
                continue;
            }
            candidate.word = german;
            // Cutting two bytes off longer words lets inflected forms match: "arbeiten" becomes
            // "arbeit" and is found in "arbeitet". Words of up to five bytes are kept whole, as
            // too little would remain.
            const std::string stem =
                lower(german.size() > 5 ? german.substr(0, german.size() - 2) : german);
            for (const auto& example : examples) {
                if (candidate.examples.size() < 2 && example.first.size() <= 90 &&
                    wordCount(example.first) >= 3 && wordCount(example.second) >= 3 &&
                    example.first.find('/') == std::string::npos &&
                    example.second.find('/') == std::string::npos &&
                    lower(example.first).find(stem) != std::string::npos) {
                    candidate.examples.push_back(example);
                }
            }
            // A word with 54 compounds, in second place of a sense with two examples, scores ln 55
            // + 0.7 * 2 - 0.3 * 1, about 5.1. Examples add at most 2.8, and they count for the
            // sense as a whole, even those that did not pass the filter above.
            const double score =
                std::log(1.0 + static_cast<double>(productivity.count(german))) +
                0.7 * static_cast<double>(std::min<std::size_t>(examples.size(), 4)) -
                0.3 * static_cast<double>(index);
            // A tie goes to the word that sorts first, so the order of the entries does not decide
            // it.
            if (score > bestScore || (score == bestScore && german < choice.word)) {
                bestScore = score;
                choice = candidate;
            }
        }
    }
    return !choice.word.empty();
}

// ---- The Devil's Dictionary as a listening book ----

std::vector<std::string> sentencesOf(const std::string& text) {
    std::vector<std::string> sentences;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        current += text[i];
        const char c = text[i];
        // A mark ends a sentence only before a space or at the end of the text, so "3.5" is not
        // split.
        if ((c == '.' || c == '?' || c == '!') && (i + 1 == text.size() || text[i + 1] == ' ')) {
            const std::string sentence = trim(current);
            // "n." and "v.t." after the headword end no sentence.
            if (sentence.size() > 6) {
                // A piece of six bytes or less is not cleared, so it runs on into the next
                // sentence: "Oh no. He left." stays whole.
                sentences.push_back(sentence);
                current.clear();
            }
        }
    }
    // A rest without a closing mark is kept as a sentence of its own.
    if (!trim(current).empty()) {
        sentences.push_back(trim(current));
    }
    return sentences;
}

Json devilsDictionary() {
    const DictdDictionary devil("devil");
    std::map<char, Json> byLetter;
    // The index is read once more for its headwords, because DictdDictionary only answers for a
    // headword that is already known.
    std::istringstream index(readFile(kDictDir + "devil.index"));
    std::string line;
    std::vector<std::string> headwords;
    while (std::getline(index, line)) {
        const auto fields = split(line, '\t');
        if (!fields.empty() && !startsWith(fields[0], "00") && isPlainLowerWord(fields[0])) {
            headwords.push_back(fields[0]);
        }
    }
    std::sort(headwords.begin(), headwords.end());
    // A headword with several index lines must be handled once only, since entries() returns all
    // its texts together. Equal words have to be neighbours for this, hence the sort before it.
    headwords.erase(std::unique(headwords.begin(), headwords.end()), headwords.end());
    for (const std::string& headword : headwords) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(headword[0])));
        // A new letter starts as a JSON null, which has size 0 and becomes an array with the first
        // push_back. A letter that gets no section stays null and is left out of the chapters
        // below.
        Json& sections = byLetter[letter];
        // At most six sections for a letter, the first ones in alphabetical order that pass the
        // tests below.
        if (sections.size() >= 6) {
            continue;
        }
        for (const std::string& entry : devil.entries(headword)) {
            // Prose only: the verse and the quoted poems are indented.
            // The entry opens with "HEADWORD, n.  " before its definition.
            const auto opening = entry.find(".  ");
            // The opening must end within the first 40 bytes or so; a later ".  " would be the end
            // of a sentence, and cutting there would lose part of the definition.
            if (opening == std::string::npos || opening > 40) {
                continue;
            }
            std::string prose;
            for (const std::string& raw : split(entry.substr(opening + 3), '\n')) {
                const auto indent = raw.find_first_not_of(' ');
                // Everything from the first line with an indent of four or more is dropped. A
                // blank line does not stop the loop; it only adds a space, which is squeezed out
                // later.
                if (indent != std::string::npos && indent >= 4) {
                    break;
                }
                prose += (prose.empty() ? "" : " ") + trim(raw);
            }
            prose = trim(prose);
            // Underscores become spaces before the squeezing, so the double spaces they leave
            // behind disappear with the others.
            for (char& c : prose) {
                if (c == '_') {
                    c = ' ';
                }
            }
            std::string squeezed;
            for (char c : prose) {
                if (!(c == ' ' && !squeezed.empty() && squeezed.back() == ' ')) {
                    squeezed += c;
                }
            }
            const auto sentences = sentencesOf(squeezed);
            // Leaves out entries that are too short or too long for a section, and those of a
            // single sentence, as the book is made to be played sentence by sentence.
            if (squeezed.size() < 60 || squeezed.size() > 500 || sentences.size() < 2) {
                continue;
            }
            Json words = Json::array();
            std::size_t characters = 0;
            for (std::size_t i = 0; i < sentences.size(); ++i) {
                Json item{{"word", sentences[i]}, {"trans_str", ""}};
                // The whole entry is one paragraph, so only its first sentence carries the mark.
                if (i == 0) {
                    item["new_paragraph"] = true;
                }
                // Adds up the bytes of the sentences, without the spaces between them.
                characters += sentences[i].size();
                words.push_back(item);
            }
            std::string title = lower(headword);
            title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
            sections.push_back({{"name", title},
                                {"tags", "Satire"},
                                {"abstract", sentences[0].substr(0, 80)},
                                {"words", words},
                                {"char_number", characters}});
            // One section for a headword: the first of its entries that passes all tests.
            break;
        }
    }
    Json chapters = Json::array();
    // The map is ordered by its key, so the chapters come out in the order of the alphabet.
    for (auto& [letter, sections] : byLetter) {
        if (!sections.empty()) {
            chapters.push_back({{"chapter_name", std::string("Letter ") + letter}, {"sections", sections}});
        }
    }
    const std::string about =
        "Entries of The Devil's Dictionary by Ambrose Bierce (1911), a public-domain text, from "
        "the Debian package dict-devil.";
    return Json{{"corpus_name", "devils-dictionary"},
                {"name", "The Devil's Dictionary"},
                {"language", "english"},
                // Listed with the literary classics, as "Classic Tales" is.
                {"type", "book"},
                {"description", about},
                {"sources", Json::array({{{"name", "The Devil's Dictionary (dict-devil)"},
                                          {"licence", "public domain"},
                                          {"notice", "Ambrose Bierce, 1911; copyright expired"}}})},
                {"trans_languages", Json::array({"zh_cn"})},
                {"update_time", kUpdateTime},
                {"status", 1},
                {"corpus_label", "The Devil's Dictionary"},
                {"abstract", "Ambrose Bierce's satirical definitions, read sentence by sentence."},
                {"tags", "Classics, Satire"},
                {"multilingual_corpus_label",
                 {{"zh", "魔鬼辞典"}, {"en", "The Devil's Dictionary"}}},
                {"chapters", chapters}};
}

}  // namespace

// Reads all sources, picks the words, adds phonetics and only then writes the word books, so a
// failure up to that point leaves no half-made set of them. The exit code is 2 for wrong arguments
// and 1 for any error thrown on the way. OUT_DIR must exist, as it also takes the work files of
// espeak-ng.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_demo_books OUT_DIR CEDICT_FILE\n");
        return 2;
    }
    const std::string outDir = argv[1];
    try {
        const WordNet wordNet;
        const ChineseGlosses chinese(argv[2]);
        const DictdDictionary engDeu("freedict-eng-deu");
        const GermanProductivity germanProductivity(kDictDir + "freedict-deu-eng.index");

        // English: each word once, in the part of speech where it is most frequent.
        struct Plan {
            // A book to be made: its details, the parts of speech it accepts and the number of
            // words at which it is full.
            BookInfo info;
            std::vector<Pos> parts;
            std::size_t limit;
        };
        const std::vector<Plan> englishPlans = {
            {{"english-nouns-core", "Core English Nouns", "english", "zh_cn",
              "The most frequent English nouns, grouped by meaning, with Chinese translations and "
              "example sentences." + kWordNetNote, "WordNet 3.0", englishSources()},
             {Pos::Noun}, 1200},
            {{"english-verbs-core", "Core English Verbs", "english", "zh_cn",
              "The most frequent English verbs, grouped by meaning, with Chinese translations and "
              "example sentences." + kWordNetNote, "WordNet 3.0", englishSources()},
             {Pos::Verb}, 600},
            {{"english-adjectives-adverbs-core", "Core English Adjectives and Adverbs", "english",
              "zh_cn",
              "The most frequent English adjectives and adverbs with Chinese translations and "
              "example sentences." + kWordNetNote, "WordNet 3.0", englishSources()},
             {Pos::Adjective, Pos::Adverb}, 600},
        };
        std::set<std::string> taken;
        std::vector<std::vector<BookWord>> englishWords(englishPlans.size());
        std::vector<Pos> englishPos;
        for (const Lemma& lemma : wordNet.lemmas()) {
            // Lemmas come with the most frequent first, so the first one to find a place claims
            // the spelling, and its other parts of speech are skipped.
            if (taken.count(lemma.word)) {
                continue;
            }
            for (std::size_t p = 0; p < englishPlans.size(); ++p) {
                const Plan& plan = englishPlans[p];
                if (std::find(plan.parts.begin(), plan.parts.end(), lemma.pos) == plan.parts.end() ||
                    englishWords[p].size() >= plan.limit) {
                    continue;
                }
                const auto glosses = chinese.translations(lemma.word, lemma.pos);
                // A word without a Chinese translation is not marked as taken, so the same
                // spelling can still get in later as another part of speech.
                if (glosses.empty()) {
                    continue;
                }
                taken.insert(lemma.word);
                // The translation reads like "n. 电脑，计算机". The phonetics stay empty until the batch
                // below.
                BookWord word{lemma.word, {}, std::string(posMark(lemma.pos)) + " " + joinChinese(glosses),
                              {}, lexName(lemma.lexFile)};
                for (const std::string& example : lemma.examples) {
                    // WordNet's examples are in English only, so their translation is empty.
                    word.examples.emplace_back(example, "");
                }
                englishWords[p].push_back(word);
            }
        }

        // German: the German words for the most frequent English nouns, verbs and adjectives.
        const std::vector<Plan> germanPlans = {
            {{"german-nouns-core", "Deutsch: Grundwortschatz Nomen", "german", "en",
              "Frequent German nouns with their article, English translations and example "
              "sentences." + kFreeDictNote, "FreeDict English-German", germanSources()},
             {Pos::Noun}, 700},
            {{"german-verbs-adjectives-core", "Deutsch: Grundwortschatz Verben und Adjektive",
              "german", "en",
              "Frequent German verbs and adjectives with English translations and example "
              "sentences." + kFreeDictNote, "FreeDict English-German", germanSources()},
             {Pos::Verb, Pos::Adjective, Pos::Adverb}, 600},
        };
        std::set<std::string> germanTaken;
        std::vector<std::vector<BookWord>> germanWords(germanPlans.size());
        // The English meanings of each German word, at most three, in the order of their English
        // frequency.
        std::map<std::string, std::vector<std::string>> englishOf;
        std::map<std::string, std::pair<std::size_t, std::size_t>> germanAt;
        for (const Lemma& lemma : wordNet.lemmas()) {
            for (std::size_t p = 0; p < germanPlans.size(); ++p) {
                const Plan& plan = germanPlans[p];
                if (std::find(plan.parts.begin(), plan.parts.end(), lemma.pos) == plan.parts.end()) {
                    continue;
                }
                GermanChoice choice;
                if (!chooseGerman(engDeu, germanProductivity, lemma.word, lemma.pos, choice)) {
                    continue;
                }
                const std::string english = lemma.pos == Pos::Verb ? "to " + lemma.word : lemma.word;
                const auto at = germanAt.find(choice.word);
                // Several English words can lead to the same German one, as "fast" and "quickly"
                // may both lead to "schnell". The later one then only adds a meaning and makes no
                // second entry.
                if (at != germanAt.end()) {
                    auto& meanings = englishOf[choice.word];
                    if (meanings.size() < 3 &&
                        std::find(meanings.begin(), meanings.end(), english) == meanings.end()) {
                        meanings.push_back(english);
                    }
                    continue;
                }
                // Tested after the lookup above, so that words already in a book go on gathering
                // meanings when it is full.
                if (germanWords[p].size() >= plan.limit) {
                    continue;
                }
                germanAt[choice.word] = {p, germanWords[p].size()};
                englishOf[choice.word] = {english};
                // The article stands in the translation only for a moment: it is replaced by the
                // mark and the article in brackets right after the word is stored.
                BookWord word{choice.word, {}, choice.article, choice.examples,
                              lexName(lemma.lexFile)};
                germanWords[p].push_back(word);
                // The mark of the part of speech goes first; the article, for a noun, after it.
                germanWords[p].back().translation =
                    std::string(posMark(lemma.pos)) + (choice.article.empty() ? "" : " (" + choice.article + ")");
            }
        }
        // Meanings can be added up to the last lemma, so they are joined only now: "n. (das)"
        // becomes "n. (das) house; home".
        for (auto& list : germanWords) {
            for (BookWord& word : list) {
                std::string meanings;
                for (const std::string& meaning : englishOf[word.word]) {
                    meanings += (meanings.empty() ? "" : "; ") + meaning;
                }
                word.translation += " " + meanings;
            }
        }

        // Phonetics in two batches.
        for (auto [lists, voice] : {std::pair{&englishWords, "en-us"}, std::pair{&germanWords, "de"}}) {
            // Each pair holds a pointer to the lists, so the results are written into the real
            // words and not into copies. One call for each voice saves starting espeak-ng for
            // every single word.
            std::vector<std::string> all;
            for (const auto& list : *lists) {
                for (const BookWord& word : list) {
                    all.push_back(word.word);
                }
            }
            const auto ipa = phonetics(all, voice, outDir);
            // Runs on across the lists, which are walked in the same order as when the batch was
            // put together; phonetics() has checked that there is one result for each word.
            std::size_t i = 0;
            for (auto& list : *lists) {
                for (BookWord& word : list) {
                    word.phonetic = ipa[i++];
                }
            }
        }

        std::size_t total = 0;
        for (std::size_t p = 0; p < englishPlans.size(); ++p) {
            const Json book = makeBook(englishPlans[p].info, englishWords[p]);
            total += countWords(book);
            writeBook(outDir, englishPlans[p].info.corpusName + ".json", book);
        }
        for (std::size_t p = 0; p < germanPlans.size(); ++p) {
            const Json book = makeBook(germanPlans[p].info, germanWords[p]);
            total += countWords(book);
            writeBook(outDir, germanPlans[p].info.corpusName + ".json", book);
        }
        // Its entries are sentences and not words, so this book is left out of the total.
        writeBook(outDir, "devils-dictionary.json", devilsDictionary());
        std::printf("make_demo_books: %zu words in %zu word books, one listening book\n", total,
                    englishPlans.size() + germanPlans.size());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_demo_books: %s\n", error.what());
        return 1;
    }
    return 0;
}
