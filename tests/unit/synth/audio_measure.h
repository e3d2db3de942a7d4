// Measures of rendered audio the sound module's tests judge it by: level, balance, pitch,
// spectral centroid, correlation of the sides, energy over time.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace orvtest {

inline constexpr double audioRate = 44100.0;

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;

    std::size_t frames() const { return left.size(); }
    // The samples from `from` to `to` seconds of one side, or of both sides' mean (side 0).
    std::vector<float> span(double from, double to, int side = 0) const {
        const std::size_t a = std::min(frames(), static_cast<std::size_t>(from * audioRate));
        const std::size_t b = std::min(frames(), static_cast<std::size_t>(to * audioRate));
        std::vector<float> out;
        for (std::size_t i = a; i < b; ++i)
            out.push_back(side < 0 ? left[i] : side > 0 ? right[i] : 0.5f * (left[i] + right[i]));
        return out;
    }
};

inline double rms(const std::vector<float>& x) {
    double sum = 0;
    for (float v : x)
        sum += double(v) * v;
    return x.empty() ? 0.0 : std::sqrt(sum / x.size());
}

inline double decibels(double ratio) {
    return 20.0 * std::log10(std::max(ratio, 1e-12));
}

// Magnitudes of the spectrum of x (Hann window, zero-padded to a power of two), bin i at
// i * audioRate / size.
inline std::vector<double> spectrum(const std::vector<float>& x, std::size_t* size) {
    std::size_t n = 1;
    while (n < x.size())
        n <<= 1;
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < x.size(); ++i)
        a[i] = x[i] * (0.5 - 0.5 * std::cos(2 * M_PI * i / std::max<std::size_t>(x.size() - 1, 1)));
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w(std::cos(-2 * M_PI / len), std::sin(-2 * M_PI / len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk(1);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wk *= w;
            }
        }
    }
    std::vector<double> m(n / 2);
    for (std::size_t i = 0; i < n / 2; ++i)
        m[i] = std::abs(a[i]);
    *size = n;
    return m;
}

// The frequency of the strongest peak between lo and hi Hz, interpolated between bins.
inline double peakFrequency(const std::vector<float>& x, double lo, double hi) {
    std::size_t n = 0;
    const std::vector<double> m = spectrum(x, &n);
    const double bin = audioRate / n;
    std::size_t best = 0;
    for (std::size_t i = static_cast<std::size_t>(lo / bin) + 1; i + 1 < m.size() && i * bin < hi;
         ++i)
        if (m[i] > m[best]) best = i;
    if (best == 0) return 0;
    const double l = std::log(m[best - 1] + 1e-30), c = std::log(m[best] + 1e-30),
                 r = std::log(m[best + 1] + 1e-30);
    const double shift = 0.5 * (l - r) / (l - 2 * c + r);
    return (best + shift) * bin;
}

inline double cents(double f, double reference) {
    return 1200.0 * std::log2(f / reference);
}

// The share of the energy between lo and hi Hz that lies within `width` cents of f.
inline double energyNear(const std::vector<float>& x, double f, double width, double lo,
                         double hi) {
    std::size_t n = 0;
    const std::vector<double> m = spectrum(x, &n);
    const double bin = audioRate / n;
    double near = 0, all = 0;
    for (std::size_t i = 1; i < m.size(); ++i) {
        const double fi = i * bin;
        if (fi < lo || fi > hi) continue;
        all += m[i] * m[i];
        if (std::fabs(cents(fi, f)) <= width) near += m[i] * m[i];
    }
    return all > 0 ? near / all : 0.0;
}

// The level of what lies between lo and hi Hz, on the scale of rms().
inline double bandLevel(const std::vector<float>& x, double lo, double hi) {
    std::size_t n = 0;
    const std::vector<double> m = spectrum(x, &n);
    double band = 0;
    for (std::size_t i = 1; i < m.size(); ++i) {
        const double fi = i * audioRate / n;
        if (fi >= lo && fi <= hi) band += m[i] * m[i];
    }
    // Parseval with the Hann window's power (3/8) taken out.
    return std::sqrt(2.0 * band / (double(n) * x.size() * 0.375));
}

inline double centroid(const std::vector<float>& x) {
    std::size_t n = 0;
    const std::vector<double> m = spectrum(x, &n);
    double weighted = 0, all = 0;
    for (std::size_t i = 1; i < m.size(); ++i) {
        weighted += i * audioRate / n * m[i];
        all += m[i];
    }
    return all > 0 ? weighted / all : 0.0;
}

// Pearson correlation of the two sides between `from` and `to` seconds: 1 for a centred mono
// sound, lower the wider the stereo image.
inline double sideCorrelation(const Stereo& s, double from, double to) {
    const std::vector<float> l = s.span(from, to, -1), r = s.span(from, to, 1);
    double ml = 0, mr = 0;
    for (std::size_t i = 0; i < l.size(); ++i) {
        ml += l[i];
        mr += r[i];
    }
    ml /= l.size();
    mr /= r.size();
    double slr = 0, sll = 0, srr = 0;
    for (std::size_t i = 0; i < l.size(); ++i) {
        slr += (l[i] - ml) * (r[i] - mr);
        sll += (l[i] - ml) * (l[i] - ml);
        srr += (r[i] - mr) * (r[i] - mr);
    }
    return sll > 0 && srr > 0 ? slr / std::sqrt(sll * srr) : 0.0;
}

// The level in consecutive windows of `window` seconds from `from` on, in the mean of both sides.
inline std::vector<double> envelope(const Stereo& s, double from, double to, double window) {
    std::vector<double> out;
    for (double t = from; t + window <= to + 1e-9; t += window)
        out.push_back(rms(s.span(t, t + window)));
    return out;
}

// The times (from the start, s) of the envelope's local peaks in the first 3 s that stand well
// above what lies between them, in 10 ms windows: the repeats of an echo or a delay.
inline std::vector<double> repeats(const Stereo& s, int side = 0) {
    std::vector<double> level;
    for (double t = 0.0; t + 0.01 <= 3.0; t += 0.01)
        level.push_back(rms(s.span(t, t + 0.01, side)));
    const double loudest = *std::max_element(level.begin(), level.end());
    std::vector<double> peaks;
    for (std::size_t i = 3; i + 3 < level.size(); ++i) {
        const bool top = level[i] >= level[i - 1] && level[i] >= level[i + 1];
        const double dip = std::min(level[i - 3], level[i + 3]);
        if (top && level[i] > loudest * 0.01 && level[i] > 3 * dip) peaks.push_back(i * 0.01);
    }
    return peaks;
}

} // namespace orvtest
