#pragma once

#include <QtGlobal>

namespace corvanta {

// Marks superseded work: a run takes the current generation when it starts, and drops its result
// when the counter has moved on by the time it finishes.
class GenerationCounter {
public:
    using Value = quint64;

    Value current() const { return m_value; }
    // Supersedes every run started so far; returns the new generation.
    Value advance() { return ++m_value; }
    bool isCurrent(Value generation) const { return generation == m_value; }

private:
    Value m_value = 0;
};

}  // namespace corvanta
