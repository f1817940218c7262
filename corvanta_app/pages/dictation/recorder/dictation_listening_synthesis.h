#pragma once

#include <QSizeF>

#include <functional>

#include "services/section_recorder/offscreen_video_synthesizer.h"

class QObject;
class QQuickItem;

namespace corvanta {

class RecorderTypingTarget;

// Makes the session's listen-only view under `parent`; the dictation page's library, above this
// one, installs it.
using ListeningFrameViewFactory =
    std::function<QQuickItem*(QObject* session, QQuickItem* parent, QSizeF logicalSize)>;
void setListeningFrameViewFactory(ListeningFrameViewFactory factory);

// What a listening synthesis reaches of a dictation page: its session's audio and picture
// preparations, the cached word audio, its repeat settings and an offscreen listening view
// laid out 1024 wide and read back at the video's size.
ListeningSynthesisEnvironment dictationListeningSynthesisEnvironment(RecorderTypingTarget* page);

}  // namespace corvanta
