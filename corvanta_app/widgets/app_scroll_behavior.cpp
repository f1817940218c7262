/*
 * Estimates how fast a pointer was moving when its gesture ended. addPosition writes samples into
 * a ring buffer; velocity walks back from the newest one, collects the recent unbroken run, and
 * fits a quadratic to x and to y over time. The slope of each curve at the newest sample is the
 * result.
 */
#include "app_scroll_behavior.h"

#include <cmath>
#include <vector>

namespace corvanta {
namespace {

// Weighted polynomial fit by Gram-Schmidt QR; the coefficients, or none when the samples do not
// determine them.
std::optional<std::vector<double>> fitPolynomial(const std::vector<double>& x,
                                                 const std::vector<double>& y, int degree) {
    const size_t n = x.size();
    const size_t m = static_cast<size_t>(degree) + 1;
    if (degree > static_cast<int>(n)) {
        return std::nullopt;
    }
    // Row i holds the i-th powers of x, so a quadratic has the rows 1, x and x squared.
    std::vector<std::vector<double>> a(m, std::vector<double>(n));
    for (size_t h = 0; h < n; ++h) {
        a[0][h] = 1.0;
        for (size_t i = 1; i < m; ++i) {
            a[i][h] = a[i - 1][h] * x[h];
        }
    }
    std::vector<std::vector<double>> q(m, std::vector<double>(n));
    std::vector<std::vector<double>> r(m, std::vector<double>(m, 0.0));
    for (size_t j = 0; j < m; ++j) {
        q[j] = a[j];
        // Removes the parts that lie along the earlier rows of q, leaving a direction orthogonal
        // to them.
        for (size_t i = 0; i < j; ++i) {
            double dot = 0;
            for (size_t h = 0; h < n; ++h) {
                dot += q[j][h] * q[i][h];
            }
            for (size_t h = 0; h < n; ++h) {
                q[j][h] -= dot * q[i][h];
            }
        }
        double norm = 0;
        for (double v : q[j]) {
            norm += v * v;
        }
        norm = std::sqrt(norm);
        if (norm < 1e-6) {
            return std::nullopt;  // the columns are linearly dependent
        }
        for (double& v : q[j]) {
            v /= norm;
        }
        for (size_t i = 0; i < m; ++i) {
            double dot = 0;
            for (size_t h = 0; h < n; ++h) {
                dot += q[j][h] * a[i][h];
            }
            // r is upper triangular, which lets the coefficients be solved one at a time below.
            r[j][i] = i < j ? 0.0 : dot;
        }
    }
    std::vector<double> coefficients(m, 0.0);
    // Back substitution from the highest power down: each step subtracts the terms already solved,
    // then divides by the diagonal.
    for (size_t step = 0; step < m; ++step) {
        const size_t i = m - 1 - step;
        double value = 0;
        for (size_t h = 0; h < n; ++h) {
            value += q[i][h] * y[h];
        }
        for (size_t j = m - 1; j > i; --j) {
            value -= r[i][j] * coefficients[j];
        }
        coefficients[i] = value / r[i][i];
    }
    return coefficients;
}

}  // namespace

void MonotonicVelocityTracker::addPosition(Time time, QPointF position) {
    if (m_lastAccepted && time < *m_lastAccepted) {
        time = *m_lastAccepted;
    }
    m_lastAccepted = time;
    // Advances before writing, so m_index marks the newest sample; once the ring is full, the
    // oldest is overwritten.
    m_index = (m_index + 1) % kHistorySize;
    m_samples[static_cast<size_t>(m_index)] = Sample{time, position};
}

QPointF MonotonicVelocityTracker::velocity() const {
    const std::optional<Sample>& newest = m_samples[static_cast<size_t>(m_index)];
    if (!newest) {
        return {};
    }
    std::vector<double> xs, ys, ts;
    const Sample* previous = &*newest;
    int index = m_index;
    for (int count = 0; count < kHistorySize; ++count) {
        const std::optional<Sample>& sample = m_samples[static_cast<size_t>(index)];
        if (!sample) {
            break;
        }
        const Time age = newest->time - sample->time;
        const Time gap = previous->time - sample->time;
        // With samples at 0, 10, 20 and 70 ms, the 50 ms gap before the newest ends the run with
        // one sample, and the velocity is zero.
        if (age > kHorizon || gap > kAssumeStopped) {
            break;
        }
        previous = &*sample;
        xs.push_back(sample->position.x());
        ys.push_back(sample->position.y());
        // Times are negative ages in milliseconds with the newest at 0, where the slope of the
        // quadratic is just its linear coefficient.
        ts.push_back(-std::chrono::duration<double, std::milli>(age).count());
        // Steps back around the ring: from slot 0 to (0 + 19) % 20 = 19.
        index = (index + kHistorySize - 1) % kHistorySize;
    }
    if (ts.size() < 3) {
        return {};
    }
    const auto fitX = fitPolynomial(ts, xs, 2);
    const auto fitY = fitPolynomial(ts, ys, 2);
    if (!fitX || !fitY) {
        return {};
    }
    // The linear coefficient is pixels per millisecond.
    return {(*fitX)[1] * 1000.0, (*fitY)[1] * 1000.0};
}

}  // namespace corvanta
