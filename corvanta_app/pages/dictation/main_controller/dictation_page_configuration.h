#pragma once

#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "models/login_user.h"

namespace corvanta {

// Where the page enters the book: from the route request.
struct DictationSectionEntry {
    std::optional<QString> corpusName;
    std::optional<QString> corpusLabel;
    std::optional<qint64> chapterIndex;
    std::optional<qint64> testIndex;
    std::optional<qint64> wordIndex;
    // A chapter, section or word was asked for, so the vocabulary range opens once loaded.
    bool hasExplicitTarget = false;
    bool startInListenOnlyMode = false;
};

struct DictationArticleEntry {
    std::optional<bool> isArticle;
    std::optional<QString> description;
};

// The inputs of one dictation page.
struct DictationPageConfiguration {
    std::optional<LoginUser> user;
    // The token every processing overlay of the page carries; compared by identity.
    const void* processingOwner = nullptr;
    std::function<void(const LoginUser&)> onUserUpdated;
    // The route page's leave step: clears the attached request and pops the route.
    std::function<QCoro::Task<>()> onLeave;
    DictationSectionEntry section;
    DictationArticleEntry article;
    QVariant wrongWords;
};

}  // namespace corvanta
