#pragma once
// The wall time of every frame of a run, for the closing "timing:" line: mean, 95th percentile
// and the worst frame.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace app {

class FrameTimes {
public:
    FrameTimes() { _ms.reserve(4096); }
    void Add(double milliseconds) { _ms.push_back(milliseconds); }
    size_t Count() const { return _ms.size(); }
    double Mean() const {
        double sum = 0.0;
        for (double m : _ms) sum += m;
        return _ms.empty() ? 0.0 : sum / double(_ms.size());
    }
    /// The smallest time that at least `fraction` of the frames stay within (nearest rank).
    double Percentile(double fraction) const {
        if (_ms.empty()) return 0.0;
        std::vector<double> sorted = _ms;
        std::sort(sorted.begin(), sorted.end());
        size_t rank = static_cast<size_t>(fraction * double(sorted.size()) + 0.999999);
        rank = std::clamp<size_t>(rank, 1, sorted.size());
        return sorted[rank - 1];
    }
    double Worst() const { return _ms.empty() ? 0.0 : *std::max_element(_ms.begin(), _ms.end()); }

private:
    std::vector<double> _ms;
};

}  // namespace app
