// How one production uses the machine, decided once from the request: the size frames are composed at,
// how many composers paint and in runs of how many frames, the encoder's threads, how big buffers are
// kept. The process-wide settings this needs (glibc's handling of big buffers, the size of Qt's global
// thread pool) are changed only while a run holds them and put back after it, so a window that produces
// an album leaves the rest of the program as it found it.
#pragma once

#include "production/Production.h"
#include "production/ProductionSources.h"

namespace lumiset {

struct ProductionProfile {
    FrameShape composed{QSize()};
    int composers = 1;           // threads painting frames
    int runLength = 1;           // frames a composer paints in a row before the next one's turn
    int encoderThreads = 0;      // the video encoder's; 0: its own choice
    bool keepBigBuffers = false; // freed frame-sized buffers stay in glibc's heaps instead of going back

    // Frames the queue between the composers and the encoder holds.
    int queueCapacity() const;
};

ProductionProfile DecideProfile(const ProductionRequest& request);

// Holds the process-wide settings `profile` needs for as long as it lives and restores them after.
class RunSettingsScope {
public:
    explicit RunSettingsScope(const ProductionProfile& profile);
    ~RunSettingsScope();
    RunSettingsScope(const RunSettingsScope&) = delete;
    RunSettingsScope& operator=(const RunSettingsScope&) = delete;

private:
    int poolThreads_;
};

} // namespace lumiset
