#pragma once

#include "models/word_data.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace corvanta {

// The detail sections of the listening word list, in their order.
enum class ListeningSection { phonetic, meaning, example, wrong };

struct ListeningSectionTag {
    ListeningSection section;
    QString member;
    QString labelKey;
    // "dictation-listening-section-_ListeningSection.<member>"
    QString elementKey;
};

// The tags offered: all four, or without phonetic and example in an article section.
QList<ListeningSectionTag> listeningSectionTags(bool articleSection);
QString listeningSectionMember(ListeningSection section);

// The progress slider over the word positions. n words, c the session's current index, the
// drag value while the learner drags.
struct ListeningSliderPosition {
    double value = 0;
    int number = 0;
    bool enabled = false;
};
ListeningSliderPosition listeningSliderPosition(int n, int current,
                                                std::optional<double> dragProgress);
// The word under a slider value.
int listeningIndexForProgress(int n, double value);
// The shown word: the dragged one while it lies inside the list, else the current one clamped.
int listeningEffectiveIndex(int n, int current, std::optional<int> dragIndex);

// Each distinct wrong answer of the word once, in history order: trimmed, not the word itself in
// any case, not an answer that counts as correct.
QStringList listeningWrongInputs(const WordData& word);

// One example per current word, kept across rebuilds while the word's list still holds it.
class ListeningExampleChoice {
public:
    using Pick = std::function<int(int count)>;
    explicit ListeningExampleChoice(Pick pick = {});

    std::optional<QString> exampleFor(const QString& wordKey, const QStringList& examples);

private:
    Pick m_pick;
    QString m_key;
    std::optional<QString> m_example;
};

// The example key: id, ":", originalIndex, ":", the lower-cased word.
QString listeningExampleWordKey(const WordData& word);

}  // namespace corvanta
