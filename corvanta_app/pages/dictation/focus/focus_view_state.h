#pragma once

#include "models/word_data.h"
#include "services/dictation/dictation_text_tokenizer.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace corvanta {

class DictationState;

// Compact below a 600 wide window, or when the nearest layout scope is under 500 wide.
bool isCompactFocusLayout(double windowWidth, std::optional<double> scopeWidth);

class LongSentenceDictationLayout {
public:
    static bool shouldUse(const QString& text);
    static QList<LongSentenceToken> tokenize(const QString& text, const QStringList& wordSplit = {});
    // A tapped token plays from 2 s before its estimated position.
    static std::chrono::microseconds audioStartForToken(std::chrono::microseconds duration,
                                                        const LongSentenceToken& token);
};

enum class FocusInputPresentationMode { none, mobileSentenceFlow, mobileInlineWord, desktopHero };

// The page settings the focus rules read.
struct FocusViewSettings {
    bool showInputBox = true;
    bool longSentenceEnabled = true;
    bool showOriginal = true;
    bool showOriginalOnJump = true;
    bool showPhonetic = true;
    bool showSyllables = false;
    bool showTranslation = true;
};

// The image sources of a word: its images (each resolved, at most 9), else its image_src list.
// `resolveSource` is the image popup's source rule.
using DictationImageSourceResolver = std::function<std::optional<QString>(const QString&)>;
QStringList resolveDictationImageSources(const std::optional<WordData>& word,
                                         const DictationImageSourceResolver& resolveSource,
                                         const std::function<QStringList(const QString&)>&
                                             parseImageSources);
std::optional<QString> resolveDictationImageSource(
    const std::optional<WordData>& word, const DictationImageSourceResolver& resolveSource);

// What the focus view shows of the word being answered; made afresh for every build.
class FocusViewState {
public:
    struct Inputs {
        const DictationState* state = nullptr;
        FocusViewSettings settings;
        double windowWidth = 1280;
        std::optional<double> scopeWidth;
        bool inListSurface = false;
        bool keyboardVisible = false;
        DictationImageSourceResolver resolveImageSource;
        std::function<QStringList(const QString&)> parseImageSources;
    };

    explicit FocusViewState(Inputs inputs) : m_in(std::move(inputs)) {}

    bool isCompact() const;
    bool isDesktop() const { return !isCompact(); }
    int contentMaxWidth() const { return isCompact() ? 520 : 840; }
    std::optional<WordData> inputTargetWordData() const;
    bool hasWordValue() const;
    bool listenOnlyMode() const;
    bool isReviewing() const;
    bool useLongSentenceInput() const;
    FocusInputPresentationMode inputPresentationMode() const;
    bool showMobileInlineInput() const;
    bool showDesktopInput() const;
    bool shouldShowImage() const;
    bool shouldShowAnswerFeedback(const QString& input) const;
    bool shouldShowWord(const QString& input) const;
    bool shouldShowPhonetic(const QString& input) const;
    bool shouldShowSyllables(const QString& input) const;
    bool shouldShowTranslation(const QString& input) const;

private:
    Inputs m_in;
};

}  // namespace corvanta
