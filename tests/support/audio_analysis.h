// Reading back rendered sound: WAV files, and the measurements the audio tests make on
// samples (tone spans, zero crossings, the strength of one frequency).
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qx::test {

struct WavFile {
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<std::int16_t> samples;
};

inline std::optional<WavFile> ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
  auto u16 = [&](std::size_t at) { return b[at] | (b[at + 1] << 8); };
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(u16(at) | (u16(at + 2) << 16));
  };
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt " ||
      std::string(b.begin() + 36, b.begin() + 40) != "data" || u32(4) != b.size() - 8 ||
      u32(40) != b.size() - 44)
    return std::nullopt;
  WavFile w;
  w.format = u16(20);
  w.channels = u16(22);
  w.rate = static_cast<int>(u32(24));
  w.bits = u16(34);
  for (std::size_t at = 44; at + 1 < b.size(); at += 2)
    w.samples.push_back(static_cast<std::int16_t>(u16(at)));
  return w;
}

// Raw 16-bit little-endian mono samples.
inline std::vector<std::int16_t> ReadRaw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::int16_t> s;
  for (std::size_t at = 0; at + 1 < b.size(); at += 2)
    s.push_back(static_cast<std::int16_t>(b[at] | (b[at + 1] << 8)));
  return s;
}

// The first stretch from sample `from` on where |x| rises above `threshold` and the last point
// before `to` where it falls below it again, as fractional sample positions.
struct Span {
  double start = -1, end = -1;
};
inline Span SpanAbove(std::span<const std::int16_t> x, double threshold, std::size_t from,
                      std::size_t to) {
  Span s;
  auto level = [&](std::size_t i) { return std::abs(static_cast<double>(x[i])); };
  for (std::size_t i = std::max<std::size_t>(from, 1); i < to; ++i) {
    if (level(i) > threshold) {
      s.start = static_cast<double>(i - 1) + (threshold - level(i - 1)) / (level(i) - level(i - 1));
      break;
    }
  }
  for (std::size_t i = to - 1; i > from; --i) {
    if (level(i) > threshold) {
      s.end = static_cast<double>(i) + (level(i) - threshold) / (level(i) - level(i + 1));
      break;
    }
  }
  return s;
}

// Frequency from the zero crossings between samples `from` and `to`.
inline double CrossingFrequency(std::span<const std::int16_t> x, std::size_t from, std::size_t to,
                                int rate) {
  std::vector<double> at;
  for (std::size_t i = from + 1; i < to; ++i) {
    const double a = x[i - 1], b = x[i];
    if ((a < 0) != (b < 0)) at.push_back(static_cast<double>(i - 1) + a / (a - b));
  }
  if (at.size() < 2) return 0;
  return static_cast<double>(at.size() - 1) / (2 * (at.back() - at.front()) / rate);
}

// Amplitude of the component at `hz` in x[from, to), with a Hann window.
inline double Amplitude(std::span<const std::int16_t> x, std::size_t from, std::size_t to, int rate,
                        double hz) {
  double re = 0, im = 0, wsum = 0;
  const double n = static_cast<double>(to - from);
  for (std::size_t i = from; i < to; ++i) {
    const double k = static_cast<double>(i - from);
    const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * k / n);
    const double ph = 2 * std::numbers::pi * hz * k / rate;
    re += w * x[i] * std::cos(ph);
    im += w * x[i] * std::sin(ph);
    wsum += w;
  }
  return 2 * std::hypot(re, im) / wsum;
}

inline double Peak(std::span<const std::int16_t> x, std::size_t from, std::size_t to) {
  double p = 0;
  for (std::size_t i = from; i < to && i < x.size(); ++i)
    p = std::max(p, std::abs(static_cast<double>(x[i])));
  return p;
}

}  // namespace qx::test
