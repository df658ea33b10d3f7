// How long the interface goes unanswered while work runs on its event loop: a precise timer beats every
// few milliseconds, and each beat measures the time since the one before.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <utility>

namespace lumiset::bench {

class EventLoopGaps {
public:
    // Starts beating every `beatMs`; `onBeat` runs at each beat with the gap that beat ended (to answer a
    // message as a user would, or to log a long gap).
    explicit EventLoopGaps(int beatMs, std::function<void(qint64 gapMs)> onBeat = {}) {
        beat_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&beat_, &QTimer::timeout, [this, onBeat = std::move(onBeat)] {
            const qint64 gap = sinceTurn_.restart();
            longest_ = std::max(longest_, gap);
            over50_ += gap > 50 ? 1 : 0;
            if (onBeat)
                onBeat(gap);
        });
        sinceTurn_.start();
        beat_.start(beatMs);
    }

    // Stops beating; the time since the last beat counts towards the longest gap.
    void stop() {
        beat_.stop();
        longest_ = std::max(longest_, sinceTurn_.elapsed());
    }

    qint64 longestMs() const { return longest_; }
    int gapsOver50() const { return over50_; }

private:
    QTimer beat_;
    QElapsedTimer sinceTurn_;
    qint64 longest_ = 0;
    int over50_ = 0;
};

} // namespace lumiset::bench
