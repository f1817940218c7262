/*
 * Checks that the music picker calls pickFile on a file selector object, waits for the finished
 * signal carrying its own request number and turns the path into a picked file. The fake replies
 * on a later event loop turn, so the caller has the number before the signal arrives. A cancelled
 * request or a missing service ends as nothing picked, not as an error.
 */
#include <QTimer>

#include <gtest/gtest.h>

#include "pages/dictation/playback/music_file_picker.h"
#include "task_outcome.h"

namespace corvanta {
namespace {

// A file selector service as the host publishes it: reached by name, answering on a later turn.
// It answers an unrelated request first, which the picker must ignore.
class FakeFileSelector : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE int pickFile(const QString& title, const QStringList& extensions) {
        titles << title;
        asked << extensions;
        const int request = ++next;
        QTimer::singleShot(0, this, [this, request] {
            // The first request has number 1, so this stray signal carries 101; a picker that took
            // the first finished signal would return other.mp3.
            Q_EMIT finished(request + 100, QStringLiteral("/elsewhere/other.mp3"));
            Q_EMIT finished(request, answer);
        });
        return request;
    }

Q_SIGNALS:
    void finished(int request, const QString& path);

public:
    QString answer;
    QStringList titles;
    QList<QStringList> asked;
    int next = 0;
};

TEST(MusicFilePicker, AsksTheServiceForOneMp3AndTakesItsOwnAnswer) {
    FakeFileSelector service;
    const MusicFilePicker pick = musicFilePickerFromService([&] { return &service; });

    service.answer = QStringLiteral("/music/evening walk.mp3");
    const auto picked = test::awaitOutcome(pick());
    ASSERT_TRUE(picked.value);
    ASSERT_TRUE(*picked.value);
    EXPECT_EQ((*picked.value)->name, QStringLiteral("evening walk.mp3"));
    EXPECT_EQ((*picked.value)->path, QStringLiteral("/music/evening walk.mp3"));
    // The picker passes on the path alone and leaves the file unread.
    EXPECT_FALSE((*picked.value)->bytes);
    EXPECT_EQ(service.asked, QList<QStringList>{{QStringLiteral("mp3")}});

    // Cancelled: nothing picked.
    service.answer.clear();
    const auto cancelled = test::awaitOutcome(pick());
    ASSERT_TRUE(cancelled.value);
    EXPECT_FALSE(*cancelled.value);
}

TEST(MusicFilePicker, WithoutAServiceNothingIsPicked) {
    const MusicFilePicker pick = musicFilePickerFromService([]() -> QObject* { return nullptr; });
    const auto picked = test::awaitOutcome(pick());
    ASSERT_TRUE(picked.value);
    EXPECT_FALSE(*picked.value);
}

}  // namespace
}  // namespace corvanta

#include "music_file_picker_tests.moc"
