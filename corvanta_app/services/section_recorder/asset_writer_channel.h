#pragma once

namespace velo {
class Messenger;
}

namespace corvanta {

// Points the bridge at the host's video writer: calls go over the messenger's channel, and the
// writer counts as available once the host answers the channel and ffmpeg encodes here.
void installAssetWriterChannel(velo::Messenger* messenger);

}  // namespace corvanta
