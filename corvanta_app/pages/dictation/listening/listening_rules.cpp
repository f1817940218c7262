#include "listening_rules.h"

#include "services/utils/text_semantics.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace corvanta {

QString listeningSectionMember(ListeningSection section) {
    switch (section) {
    case ListeningSection::phonetic:
        return QStringLiteral("phonetic");
    case ListeningSection::meaning:
        return QStringLiteral("meaning");
    case ListeningSection::example:
        return QStringLiteral("example");
    case ListeningSection::wrong:
        return QStringLiteral("wrong");
    }
    return {};
}

QList<ListeningSectionTag> listeningSectionTags(bool articleSection) {
    static const std::pair<ListeningSection, const char*> all[] = {
        {ListeningSection::phonetic, "phonetic.label"},
        {ListeningSection::meaning, "common.definition"},
        {ListeningSection::example, "example.sentence.label"},
        {ListeningSection::wrong, "common.wrong.writing"},
    };
    QList<ListeningSectionTag> tags;
    for (const auto& [section, key] : all) {
        if (articleSection &&
            (section == ListeningSection::phonetic || section == ListeningSection::example)) {
            continue;
        }
        const QString member = listeningSectionMember(section);
        tags.append({section, member, QString::fromLatin1(key),
                     QStringLiteral("dictation-listening-section-_ListeningSection.") + member});
    }
    return tags;
}

int listeningIndexForProgress(int n, double value) {
    if (n <= 0) {
        return 0;
    }
    const auto index = static_cast<int>(std::lround(value * (n - 1)));
    return std::clamp(index, 0, n - 1);
}

ListeningSliderPosition listeningSliderPosition(int n, int current,
                                                std::optional<double> dragProgress) {
    ListeningSliderPosition position;
    position.enabled = n >= 2;
    if (n > 1) {
        const double raw = dragProgress ? *dragProgress
                                        : static_cast<double>(current) / static_cast<double>(n - 1);
        position.value = std::clamp(raw, 0.0, 1.0);
    }
    if (n == 0) {
        position.number = 0;
    } else if (dragProgress) {
        position.number = static_cast<int>(std::lround(*dragProgress * (n - 1))) + 1;
    } else {
        position.number = current + 1;
    }
    return position;
}

int listeningEffectiveIndex(int n, int current, std::optional<int> dragIndex) {
    if (n <= 0) {
        return 0;
    }
    if (dragIndex && *dragIndex >= 0 && *dragIndex < n) {
        return *dragIndex;
    }
    return std::clamp(current, 0, n - 1);
}

QStringList listeningWrongInputs(const WordData& word) {
    const QString target = jsToLowerCase(jsTrim(word.word));
    QStringList wrong;
    for (const InputHistory& entry : word.inputHistory) {
        const QString value = jsTrim(entry.value);
        if (value.isEmpty() || jsToLowerCase(value) == target) {
            continue;
        }
        if (entry.isCorrectFor(word.word)) {
            continue;
        }
        if (!wrong.contains(value)) {
            wrong.append(value);
        }
    }
    return wrong;
}

ListeningExampleChoice::ListeningExampleChoice(Pick pick) : m_pick(std::move(pick)) {
    if (!m_pick) {
        m_pick = [](int count) { return static_cast<int>(QRandomGenerator::global()->bounded(count)); };
    }
}

std::optional<QString> ListeningExampleChoice::exampleFor(const QString& wordKey,
                                                          const QStringList& examples) {
    if (wordKey != m_key) {
        m_key = wordKey;
        m_example.reset();
    }
    if (m_example && examples.contains(*m_example)) {
        return m_example;
    }
    if (examples.isEmpty()) {
        m_example.reset();
    } else {
        m_example = examples.at(std::clamp(m_pick(examples.size()), 0, int(examples.size()) - 1));
    }
    return m_example;
}

QString listeningExampleWordKey(const WordData& word) {
    return word.id + QLatin1Char(':') + QString::number(word.originalIndex) + QLatin1Char(':') +
           jsToLowerCase(word.word);
}

}  // namespace corvanta
