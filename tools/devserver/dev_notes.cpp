// The learning-notes endpoints of the stand-in: each account's notes, classmates' shared notes
// with thumbs-ups and reports, and the account's sharing switch.
#include "dev_backend.h"
#include "dev_util.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>

namespace corvanta::devserver {
namespace {

constexpr int kCodeOk = 200;
// Says that the account has no note on a word, an ordinary outcome for get-words-note. Kept apart
// from 404, which means that a given note id wasn't found.
constexpr int kCodeNoNote = 1;
constexpr int kCodeBadRequest = 400;
constexpr int kCodeUnauthorized = 401;
constexpr int kCodeForbidden = 403;
constexpr int kCodeNotFound = 404;
constexpr int kMaxPageSize = 500;
// Caps the classmates' list, which has no paging.
constexpr int kClassmatePageSize = 10;
// Measured in UTF-8 bytes, not characters: 4,194,304 bytes hold about 1.4 million Chinese
// characters at three bytes each.
constexpr qsizetype kMaxNoteBytes = 4 * 1024 * 1024;

const QString kNotesFile = QStringLiteral("notes.json");

QString md5Hex(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Accepts the switch as text, number or boolean. Values that aren't strings are compared in their
// JSON form, so 1 and true both count as on, as does " TRUE "; an empty string or null is off.
bool flagOn(const DevJson& value) {
    const QString flag = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                           : QString::fromStdString(value.dump());
    return flag.trimmed() == QLatin1String("1") ||
           flag.trimmed().toLower() == QLatin1String("true");
}

// Reads a number sent either as JSON or as form text, so 20 and "20" are equal. A missing or
// unreadable value gives the fallback, which lets callers choose one that stands for "not given",
// as op does with -1.
qint64 integer(const DevJson& fields, const char* key, qint64 fallback) {
    if (!fields.contains(key)) {
        return fallback;
    }
    // The check above is required: on a const object, operator[] must not be used with a missing
    // key.
    const DevJson& value = fields[key];
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    bool ok = false;
    const qint64 parsed = text(fields, key).trimmed().toLongLong(&ok);
    return ok ? parsed : fallback;
}

// Anything that isn't an array counts as an empty list. The comparison is exact, so the address
// must already be normalized as it was when stored.
bool listHas(const DevJson& list, const QString& email) {
    if (!list.is_array()) {
        return false;
    }
    for (const DevJson& entry : list) {
        if (entry.is_string() && QString::fromStdString(entry.get<std::string>()) == email) {
            return true;
        }
    }
    return false;
}

// The note as a client sees it; "thumbed" says whether the asking account gave a thumbs-up.
DevJson notePayload(const DevJson& note, const QString& asker) {
    // The lists of accounts that gave a thumbs-up or reported the note stay out of the reply; the
    // asker learns just about their own thumbs-up. Missing fields get defaults, so older or
    // partial notes still give a full payload.
    return DevJson{{"id", note.value("id", "")},
                   {"word", note.value("word", "")},
                   {"note", note.value("note", "")},
                   {"note_char_number", note.value("note_char_number", 0)},
                   {"thumbs_number", note.value("thumbs_number", 0)},
                   {"collection_number", note.value("collection_number", 0)},
                   {"updated_time", note.value("updated_time", "")},
                   {"user_email", note.value("user_email", "")},
                   {"thumbed", listHas(note.value("thumbed_by", DevJson::array()), asker)}};
}

QString visibleText(const QString& html) {
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    // Tags become spaces rather than nothing, so "<p>a</p><p>b</p>" doesn't turn into the single
    // word "ab". It also keeps a keyword search from matching tag names.
    return QString(html).replace(tags, QStringLiteral(" "));
}

}  // namespace

QStringList DevBackend::notePaths() {
    return {QStringLiteral("/word/get-my-words-note"),
            QStringLiteral("/word/get-others-words-note"),
            QStringLiteral("/word/get-words-note"),
            QStringLiteral("/word/add-update-words-note"),
            QStringLiteral("/word/operate-others-words-note"),
            QStringLiteral("/word/change-share-note")};
}

// Handles all the notes paths in one pass: record the call, apply a planned failure, check the
// account and digest, load the store, then run the branch for the path. Branches that change
// something edit the loaded copy and write the whole file back before they answer.
DevReply DevBackend::notesRequest(const DevRequest& request) {
    const DevJson& fields = request.fields;
    DevJson keys = DevJson::array();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        keys.push_back(it.key());
    }
    // Recorded before any check, so the state hook also shows calls that were refused or made to
    // fail.
    m_noteCalls.push_back(DevJson{{"path", utf8(request.path)}, {"keys", keys}, {"fields", fields}});
    // Each call takes one code from the front of its path's queue. This happens before the login
    // check and before the store is read, so a planned failure changes no notes. Using find keeps
    // calls from creating empty queues.
    if (auto queued = m_noteFailures.find(request.path);
        queued != m_noteFailures.end() && !queued->second.empty()) {
        const int code = queued->second.front();
        queued->second.pop_front();
        return DevReply{code, QStringLiteral("笔记服务暂不可用"), nullptr};
    }
    // In this one call the acting account comes in operate_email, so the login check must read
    // that field instead of user_email.
    const bool operate = request.path == QLatin1String("/word/operate-others-words-note");
    const QString email = normalizedEmail(text(fields, operate ? "operate_email" : "user_email"));
    // The account named in the fields must be the one the request is authorized for. The separate
    // test for an empty address stops two empty values from counting as a match.
    if (email.isEmpty() || request.authEmail != email) {
        return DevReply{kCodeUnauthorized, QStringLiteral("登录状态已失效"), nullptr};
    }
    const QString word = text(fields, "word");
    const QString digest = text(fields, "word_md5");
    // Checked when both fields are sent; a call with just the digest passes. The digest covers the
    // exact UTF-8 bytes of the word, so "Apple" and "apple" are different words here.
    if (fields.contains("word") && fields.contains("word_md5") && md5Hex(word) != digest) {
        return DevReply{kCodeBadRequest, QStringLiteral("word_md5 与 word 不符"), nullptr};
    }

    DevJson state = m_store.read(kNotesFile);
    // A store without a usable notes list is replaced by an empty one whose ids start at 1.
    // Nothing is saved until a branch writes.
    if (!state.is_object() || !state.contains("notes") || !state["notes"].is_array()) {
        state = DevJson{{"next_id", 1}, {"notes", DevJson::array()}};
    }
    // A reference into `state`, so edits made through it are part of what m_store.write saves.
    // Assigning a new value to `state` below this line would break that link.
    DevJson& notes = state["notes"];
    DevJson accounts = loadAccounts();
    // An unknown account, or one without the setting, counts as not sharing.
    const auto sharing = [&accounts](const QString& account) {
        const DevJson& all = accounts["accounts"];
        return all.contains(utf8(account)) && flagOn(all[utf8(account)].value("share_note", ""));
    };
    const QString now = QDateTime::fromSecsSinceEpoch(nowSeconds()).toString(
        QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    if (request.path == QLatin1String("/word/get-my-words-note")) {
        const qint64 page = std::max<qint64>(1, integer(fields, "page", 1));
        // The page size is held between 1 and 500 and the page starts at 1, so the index
        // arithmetic below can't begin with a negative position.
        const qint64 size = std::clamp<qint64>(integer(fields, "page_size", 20), 1, kMaxPageSize);
        const QString keyword = text(fields, "keyword").trimmed().toLower();
        std::vector<DevJson> mine;
        for (const DevJson& note : notes) {
            const QString owner = QString::fromStdString(note.value("user_email", ""));
            const QString noteWord = QString::fromStdString(note.value("word", ""));
            const QString body = visibleText(QString::fromStdString(note.value("note", "")));
            if (owner == email && (keyword.isEmpty() || noteWord.toLower().contains(keyword) ||
                                   body.toLower().contains(keyword))) {
                mine.push_back(note);
            }
        }
        // Newest first; the stored order breaks ties, so a page never shifts under the caller.
        std::stable_sort(mine.begin(), mine.end(), [](const DevJson& a, const DevJson& b) {
            // Ordered by the save counter, not by updated_time, which has whole seconds and can't
            // separate two saves in the same second. A note without a counter counts as 0 and goes
            // last.
            return a.value("updated_seq", 0) > b.value("updated_seq", 0);
        });
        DevJson list = DevJson::array();
        // Page 2 with size 20 covers positions 20 to 39. A page past the end gives an empty list,
        // while total_number still reports all matches.
        for (qint64 i = (page - 1) * size; i < static_cast<qint64>(mine.size()) && i < page * size;
             ++i) {
            list.push_back(notePayload(mine[static_cast<size_t>(i)], email));
        }
        return DevReply{kCodeOk, QString(),
                        DevJson{{"notes", list}, {"total_number", mine.size()}}};
    }
    if (request.path == QLatin1String("/word/get-others-words-note")) {
        DevJson list = DevJson::array();
        // Sharing works both ways: an account that doesn't share its own notes sees none from
        // others, and gets an empty list instead of an error.
        if (!sharing(email)) {
            return DevReply{kCodeOk, QString(), DevJson{{"notes", list}, {"total_number", 0}}};
        }
        // A note needs another owner who shares, the same word digest and no report by the asker.
        // A report hides the note from the reporter alone. The first ten in stored order are
        // taken, and total_number counts those listed, not all that would match.
        for (const DevJson& note : notes) {
            const QString owner = QString::fromStdString(note.value("user_email", ""));
            if (owner != email && sharing(owner) &&
                QString::fromStdString(note.value("word_md5", "")) == digest &&
                !listHas(note.value("reported_by", DevJson::array()), email) &&
                list.size() < kClassmatePageSize) {
                list.push_back(notePayload(note, email));
            }
        }
        return DevReply{kCodeOk, QString(),
                        DevJson{{"notes", list}, {"total_number", list.size()}}};
    }
    if (request.path == QLatin1String("/word/get-words-note")) {
        for (const DevJson& note : notes) {
            if (QString::fromStdString(note.value("user_email", "")) == email &&
                QString::fromStdString(note.value("word_md5", "")) == digest) {
                return DevReply{kCodeOk, QString(), DevJson{{"note_item", notePayload(note, email)}}};
            }
        }
        return DevReply{kCodeNoNote, QStringLiteral("暂无笔记"), nullptr};
    }
    if (request.path == QLatin1String("/word/add-update-words-note")) {
        // 0 deletes, 1 writes a new note and 2 changes the note with the given id. A missing or
        // unreadable op becomes -1 and is refused, so it can't be taken for a deletion.
        const qint64 op = integer(fields, "op", -1);
        const QString id = text(fields, "id");
        // The id must belong to the asking account; another account's id is treated as not found.
        const auto findNote = [&](const QString& wanted) -> DevJson* {
            for (DevJson& note : notes) {
                if (QString::fromStdString(note.value("id", "")) == wanted &&
                    QString::fromStdString(note.value("user_email", "")) == email) {
                    return &note;
                }
            }
            return nullptr;
        };
        if (op == 0) {
            for (auto it = notes.begin(); it != notes.end(); ++it) {
                if (QString::fromStdString(it->value("id", "")) == id &&
                    QString::fromStdString(it->value("user_email", "")) == email) {
                    // Erasing invalidates the iterator, so the branch writes and returns at once
                    // instead of continuing the loop.
                    notes.erase(it);
                    m_store.write(kNotesFile, state);
                    return DevReply{kCodeOk, QStringLiteral("笔记已删除"), nullptr};
                }
            }
            return DevReply{kCodeNotFound, QStringLiteral("笔记不存在"), nullptr};
        }
        if (op != 1 && op != 2) {
            return DevReply{kCodeBadRequest, QStringLiteral("op 无效"), nullptr};
        }
        const QString html = text(fields, "note");
        if (html.trimmed().isEmpty() || html.toUtf8().size() > kMaxNoteBytes) {
            return DevReply{kCodeBadRequest, QStringLiteral("笔记内容无效"), nullptr};
        }
        DevJson* target = op == 2 ? findNote(id) : nullptr;
        if (op == 2 && target == nullptr) {
            return DevReply{kCodeNotFound, QStringLiteral("笔记不存在"), nullptr};
        }
        if (target == nullptr) {
            // One note per account and word: a second "new" note replaces the first.
            for (DevJson& note : notes) {
                if (QString::fromStdString(note.value("user_email", "")) == email &&
                    QString::fromStdString(note.value("word_md5", "")) == digest) {
                    // The existing note is overwritten in place, so it keeps its id, thumbs-ups
                    // and reports.
                    target = &note;
                }
            }
        }
        if (target == nullptr) {
            // The counter just goes up, so the id of a deleted note isn't handed out again. In a
            // new store the first note gets "1" and next_id becomes 2. Ids are stored as strings,
            // which is how they are compared.
            const qint64 next = state.value("next_id", 1);
            state["next_id"] = next + 1;
            notes.push_back(DevJson{{"id", std::to_string(next)},
                                    {"user_email", utf8(email)},
                                    {"thumbs_number", 0},
                                    {"collection_number", 0},
                                    {"thumbed_by", DevJson::array()},
                                    {"reported_by", DevJson::array()}});
            // Taken after push_back, because growing the array can move its elements and leave
            // earlier pointers dangling.
            target = &notes.back();
        }
        (*target)["word"] = utf8(word);
        (*target)["word_md5"] = utf8(digest);
        (*target)["note"] = utf8(html);
        (*target)["note_char_number"] = integer(fields, "note_char_number", 0);
        (*target)["updated_time"] = utf8(now);
        // Every save gets a new number, edits included, which moves an edited note to the top of
        // the owner's list. A store without next_seq starts at 1.
        const qint64 seq = state.value("next_seq", 1);
        state["next_seq"] = seq + 1;
        (*target)["updated_seq"] = seq;
        const std::string savedId = target->value("id", "");
        m_store.write(kNotesFile, state);
        return DevReply{kCodeOk, QStringLiteral("笔记已保存"), DevJson{{"id", savedId}}};
    }
    if (operate) {
        const QString id = text(fields, "id");
        // Searches all accounts' notes, since the target belongs to someone else. The first note
        // with the id decides the answer; the checks inside return instead of looking further.
        for (DevJson& note : notes) {
            if (QString::fromStdString(note.value("id", "")) != id) {
                continue;
            }
            if (QString::fromStdString(note.value("word_md5", "")) != digest) {
                return DevReply{kCodeBadRequest, QStringLiteral("word_md5 与笔记不符"), nullptr};
            }
            if (QString::fromStdString(note.value("user_email", "")) == email) {
                return DevReply{kCodeForbidden, QStringLiteral("不能操作自己的笔记"), nullptr};
            }
            // Status 1 is a report and ends the call here, so a thumbs_change sent along with it
            // has no effect.
            if (integer(fields, "status", 0) == 1) {
                note["reported_by"].push_back(utf8(email));
                m_store.write(kNotesFile, state);
                return DevReply{kCodeOk, QStringLiteral("举报成功"), nullptr};
            }
            const qint64 change = integer(fields, "thumbs_change", 0);
            DevJson& thumbedBy = note["thumbed_by"];
            const bool had = listHas(thumbedBy, email);
            // Just the sign of the change matters: 5 adds one thumbs-up, the same as 1. Repeating
            // a thumbs-up, or taking back one that was never given, leaves the list as it is.
            if (change > 0 && !had) {
                thumbedBy.push_back(utf8(email));
            } else if (change < 0 && had) {
                for (auto it = thumbedBy.begin(); it != thumbedBy.end(); ++it) {
                    if (*it == utf8(email)) {
                        // The loop must stop here, because the erase makes its iterator invalid.
                        thumbedBy.erase(it);
                        break;
                    }
                }
            }
            // Recomputed from the list rather than counted up and down, so the number can't drift
            // from the accounts behind it. With two accounts listed, a third brings it to 3, and a
            // repeat by that account leaves it at 3.
            note["thumbs_number"] = thumbedBy.size();
            m_store.write(kNotesFile, state);
            return DevReply{kCodeOk, QString(), nullptr};
        }
        return DevReply{kCodeNotFound, QStringLiteral("笔记不存在"), nullptr};
    }
    // "/word/change-share-note"
    DevJson& account = accounts["accounts"][utf8(email)];
    // Stored as text, which flagOn reads back. Any value other than 1, or none at all, turns
    // sharing off. A path that matches no branch above also ends up here, so a new notes path
    // needs its own branch before this point.
    account["share_note"] = integer(fields, "share_note", 0) == 1 ? "1" : "0";
    saveAccounts(accounts);
    return DevReply{kCodeOk, QStringLiteral("分享状态已更新"), nullptr};
}

void DevBackend::registerNoteTestHooks(
    const std::function<void(const QString&, std::function<QHttpServerResponse(const DevJson&)>)>&
        hook) {
    // {"path", "code", "count"}: the next `count` calls of a notes path answer that code.
    hook(QStringLiteral("/__devserver/notes/fail-next"), [this](const DevJson& input) {
        // Must be written as notesRequest sees it, for example "/word/get-words-note", or the
        // queued codes are never used.
        const QString path = text(input, "path");
        const int code = input.is_object() ? input.value("code", 500) : 500;
        const int count = input.is_object() ? input.value("count", 1) : 1;
        // Codes go behind those already waiting for the path, so several calls can set up a
        // sequence such as 500 and then 401. The cap applies to each hook call; zero or a negative
        // count adds nothing.
        for (int i = 0; i < std::min(count, kMaxQueuedFailures); ++i) {
            m_noteFailures[path].push_back(code);
        }
        return jsonResponse(DevJson{{"code", kCodeOk}});
    });
    // {"email", "count"}: that many notes of the account's own ("note 1" ... on the words
    // "word1" ...), as a learner who wrote many; at most 10 000 a call.
    hook(QStringLiteral("/__devserver/notes/seed"), [this](const DevJson& input) {
        const QString email = normalizedEmail(text(input, "email"));
        const qint64 count = std::clamp<qint64>(integer(input, "count", 0), 0, 10000);
        DevJson state = m_store.read(kNotesFile);
        if (!state.is_object() || !state.contains("notes") || !state["notes"].is_array()) {
            state = DevJson{{"next_id", 1}, {"notes", DevJson::array()}};
        }
        const QString now = QDateTime::fromSecsSinceEpoch(nowSeconds()).toString(
            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // An empty address skips the loop, and the hook still answers 200 with no notes added.
        for (qint64 i = 1; i <= count && !email.isEmpty(); ++i) {
            const qint64 id = state.value("next_id", 1);
            const qint64 seq = state.value("next_seq", 1);
            state["next_id"] = id + 1;
            state["next_seq"] = seq + 1;
            // The word is numbered by the note's id and the text by the position in this call. If
            // next_id is 7, the first note reads "note 1 on word7". Since ids keep rising, a
            // second seeding gets new words and doesn't break the rule of one note per word.
            const QString word = QStringLiteral("word%1").arg(id);
            const QString note = QStringLiteral("<p>note %1 on %2</p>").arg(i).arg(word);
            // Counted without the markup: "<p>note 1 on word7</p>" gives 15. Notes saved by a
            // client carry the number the client sent instead.
            const qint64 length = visibleText(note).trimmed().size();
            state["notes"].push_back(DevJson{{"id", std::to_string(id)},
                                             {"user_email", utf8(email)},
                                             {"word", utf8(word)},
                                             {"word_md5", utf8(md5Hex(word))},
                                             {"note", utf8(note)},
                                             {"note_char_number", length},
                                             {"thumbs_number", 0},
                                             {"collection_number", 0},
                                             {"updated_time", utf8(now)},
                                             {"updated_seq", seq},
                                             {"thumbed_by", DevJson::array()},
                                             {"reported_by", DevJson::array()}});
        }
        // Written once after the loop, so seeding thousands of notes costs a single file write.
        m_store.write(kNotesFile, state);
        return jsonResponse(DevJson{{"code", kCodeOk}});
    });
    // The notes calls so far, oldest first, and every stored note.
    hook(QStringLiteral("/__devserver/notes/state"), [this](const DevJson&) {
        return jsonResponse(DevJson{{"calls", m_noteCalls},
                                    {"notes", m_store.read(kNotesFile).value("notes", DevJson::array())}});
    });
}

}  // namespace corvanta::devserver
