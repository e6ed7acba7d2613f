#include "media/waveform.h"

#include <algorithm>
#include <cmath>

namespace quilmere::media {

std::vector<Peak> Waveform::columns(text::Milliseconds from, text::Milliseconds to,
                                    int count) const {
    std::vector<Peak> result(static_cast<std::size_t>(std::max(count, 0)));
    if (count <= 0 || to <= from) {
        return result;
    }
    const auto size = static_cast<text::Milliseconds>(peaks_.size());
    const double width = static_cast<double>(to - from) / count / MILLISECONDS_PER_PEAK;
    const double origin = static_cast<double>(from) / MILLISECONDS_PER_PEAK;
    for (int column = 0; column < count; ++column) {
        const auto first = static_cast<text::Milliseconds>(std::floor(origin + column * width));
        auto end = static_cast<text::Milliseconds>(std::floor(origin + (column + 1) * width));
        end = std::max(end, first + 1);
        const text::Milliseconds begin = std::max<text::Milliseconds>(first, 0);
        end = std::min(end, size);
        if (begin >= end) {
            continue;
        }
        Peak peak = peaks_[static_cast<std::size_t>(begin)];
        for (auto i = begin + 1; i < end; ++i) {
            const Peak& next = peaks_[static_cast<std::size_t>(i)];
            peak.low = std::min(peak.low, next.low);
            peak.high = std::max(peak.high, next.high);
        }
        result[static_cast<std::size_t>(column)] = peak;
    }
    return result;
}

}  // namespace quilmere::media
