#pragma once

#include "pages/dictation/main_controller/state/dictation_session_collaborators.h"

#include <memory>

namespace corvanta {

// A playback part (resolver, preparer, translation playback) as one of the session's
// collaborators: the root owns it and disposes it in its order; later steps reach the object.
template <typename T>
class DictationPlaybackPart : public DictationCollaborator {
public:
    explicit DictationPlaybackPart(std::unique_ptr<T> object) : m_object(std::move(object)) {}
    T* get() const { return m_object.get(); }
    void dispose() override {
        if constexpr (requires(T& object) { object.dispose(); }) {
            m_object->dispose();
        }
    }

    static T* of(DictationCollaborator& collaborator) {
        auto* part = dynamic_cast<DictationPlaybackPart*>(&collaborator);
        return part ? part->get() : nullptr;
    }

private:
    std::unique_ptr<T> m_object;
};

}  // namespace corvanta
