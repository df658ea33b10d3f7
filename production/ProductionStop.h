// How a stop request reaches every part of a production: a callable asked inside each long loop (the
// photo decoder's rows included), and the exception that ends the work where it was noticed.
#pragma once

#include <exception>
#include <functional>

namespace lumiset {

// True once the production is to end; thread-safe, cheap enough to ask every few milliseconds.
using StopCheck = std::function<bool()>;

// Thrown where preparation or a composer notices the stop; ProduceAlbum turns it into a stopped outcome.
class ProductionStopped : public std::exception {
public:
    const char* what() const noexcept override { return "production stopped"; }
};

inline void ThrowIfStopped(const StopCheck& stop) {
    if (stop && stop())
        throw ProductionStopped();
}

} // namespace lumiset
