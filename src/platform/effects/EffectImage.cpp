// Copying a sprite's pixels onto an effect canvas, and the shared masks: opaque spans, block
// noise spread evenly over the picture, and a Euclidean distance transform of its shape.
#include "platform/effects/EffectImage.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Far enough that no real squared distance reaches it, small enough to stay finite in sums.
constexpr double kFar = 1e20;

float smooth(float t) { return t * t * (3.0F - 2.0F * t); }

// Smooth value noise: hashed lattice values blended between cell corners.
float valueNoise(float u, float v, std::uint32_t seed) {
  float fu = std::floor(u);
  float fv = std::floor(v);
  int iu = static_cast<int>(fu);
  int iv = static_cast<int>(fv);
  float tu = smooth(u - fu);
  float tv = smooth(v - fv);
  float a = hashUnit(iu, iv, seed);
  float b = hashUnit(iu + 1, iv, seed);
  float c = hashUnit(iu, iv + 1, seed);
  float d = hashUnit(iu + 1, iv + 1, seed);
  float bottom = a + (b - a) * tu;
  float top = c + (d - c) * tu;
  return bottom + (top - bottom) * tv;
}

// One line of the squared distance transform: d[q] = min over p of (q - p)^2 + f[p]
// (lower envelope of parabolas; v and z are scratch of n and n + 1 entries).
void distanceLine(const double* f, int n, double* d, int* v, double* z) {
  auto meet = [f](int q, int p) {
    auto dq = static_cast<double>(q);
    auto dp = static_cast<double>(p);
    return ((f[q] + dq * dq) - (f[p] + dp * dp)) / (2.0 * dq - 2.0 * dp);
  };
  int k = 0;
  v[0] = 0;
  z[0] = -kFar;
  z[1] = kFar;
  for (int q = 1; q < n; ++q) {
    double s = meet(q, v[k]);
    while (s <= z[k]) {
      --k;
      s = meet(q, v[k]);
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = kFar;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    auto dq = static_cast<double>(q);
    while (z[k + 1] < dq) ++k;
    auto dv = static_cast<double>(v[k]);
    d[q] = (dq - dv) * (dq - dv) + f[v[k]];
  }
}

}  // namespace

std::uint32_t hashCell(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343U ^ static_cast<std::uint32_t>(y) * 0xD8163841U ^
                    seed * 0xCB1AB31FU;
  h ^= h >> 16;
  h *= 0x7FEB352DU;
  h ^= h >> 15;
  h *= 0x846CA68BU;
  h ^= h >> 16;
  return h;
}

float hashUnit(int x, int y, std::uint32_t seed) {
  return static_cast<float>(hashCell(x, y, seed) >> 8) * (1.0F / 16777216.0F);
}

void EffectImage::assign(const std::vector<Color32>& pixels, int stride, int x, int y, int w, int h, int pad) {
  pad_ = std::max(0, pad);
  w = std::max(0, w);
  h = std::max(0, h);
  width_ = w + 2 * pad_;
  height_ = h + 2 * pad_;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32{});
  runs_.clear();
  covered_ = 0;
  noiseMade_ = false;
  distanceMade_ = false;
  for (int row = 0; row < h; ++row) {
    const std::size_t from =
        static_cast<std::size_t>(y + row) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(x);
    if (from + static_cast<std::size_t>(w) > pixels.size()) break;
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(from), w,
                pixels_.begin() + static_cast<std::ptrdiff_t>(index(pad_, row + pad_)));
  }
  for (int row = 0; row < height_; ++row) {
    const Color32* line = &pixels_[index(0, row)];
    int col = 0;
    while (col < width_) {
      while (col < width_ && line[col].a == 0) ++col;
      int begin = col;
      while (col < width_ && line[col].a != 0) ++col;
      if (col > begin) {
        runs_.push_back({row, begin, col});
        covered_ += static_cast<std::size_t>(col - begin);
      }
    }
  }
}

int EffectImage::blockSize() const {
  int side = std::max(contentWidth(), contentHeight());
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(side) / 150.0F)));
}

const std::vector<std::uint8_t>& EffectImage::noise() const {
  if (!noiseMade_) makeNoise();
  return noise_;
}

const std::vector<float>& EffectImage::distance() const {
  if (!distanceMade_) makeDistance();
  return distance_;
}

void EffectImage::makeNoise() const {
  noiseMade_ = true;
  noise_.assign(pixels_.size(), 0);
  if (covered_ == 0) return;
  const int block = blockSize();
  const float side = static_cast<float>(std::max(contentWidth(), contentHeight()));
  // Broad blotches give the dissolve a moving front; the per-block term breaks it into pixels.
  const float cell = std::max(8.0F, side / 5.0F);
  // Blocks are laid over the picture itself, so a border added later does not move them.
  const int blocksX = (contentWidth() + block - 1) / block;
  const int blocksY = (contentHeight() + block - 1) / block;
  constexpr int kBins = 4096;
  std::vector<std::uint16_t> bins(static_cast<std::size_t>(blocksX) * static_cast<std::size_t>(blocksY));
  for (int by = 0; by < blocksY; ++by) {
    for (int bx = 0; bx < blocksX; ++bx) {
      float px = (static_cast<float>(bx) + 0.5F) * static_cast<float>(block);
      float py = (static_cast<float>(by) + 0.5F) * static_cast<float>(block);
      float raw = 0.45F * valueNoise(px / cell, py / cell, 11U) +
                  0.25F * valueNoise(px * 2.3F / cell, py * 2.3F / cell, 23U) + 0.30F * hashUnit(bx, by, 37U);
      int bin = std::clamp(static_cast<int>(raw * static_cast<float>(kBins)), 0, kBins - 1);
      bins[static_cast<std::size_t>(by * blocksX + bx)] = static_cast<std::uint16_t>(bin);
    }
  }
  // A run crosses its row's blocks in pieces that each fall in one bin.
  auto forEachPiece = [&](const PixelRun& run, auto&& piece) {
    const std::size_t row = static_cast<std::size_t>((run.y - pad_) / block) * static_cast<std::size_t>(blocksX);
    for (int x = run.begin; x < run.end;) {
      const int column = (x - pad_) / block;
      const int stop = std::min(run.end, pad_ + (column + 1) * block);
      piece(x, stop, bins[row + static_cast<std::size_t>(column)]);
      x = stop;
    }
  };
  // Histogram over the covered pixels, then each bin's middle rank as its threshold, so the
  // thresholds are spread evenly over 0..255 whatever the noise's own distribution.
  std::vector<std::uint32_t> counts(kBins, 0);
  for (const PixelRun& run : runs_) {
    forEachPiece(run, [&counts](int from, int to, std::uint16_t bin) { counts[bin] += static_cast<std::uint32_t>(to - from); });
  }
  std::vector<std::uint8_t> level(kBins, 0);
  double before = 0.0;
  const auto total = static_cast<double>(covered_);
  for (int b = 0; b < kBins; ++b) {
    double middle = before + 0.5 * static_cast<double>(counts[static_cast<std::size_t>(b)]);
    level[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(std::min(255.0, std::floor(middle / total * 256.0)));
    before += static_cast<double>(counts[static_cast<std::size_t>(b)]);
  }
  for (const PixelRun& run : runs_) {
    forEachPiece(run, [&](int from, int to, std::uint16_t bin) {
      std::fill_n(noise_.begin() + static_cast<std::ptrdiff_t>(index(from, run.y)), to - from, level[bin]);
    });
  }
}

void EffectImage::makeDistance() const {
  distanceMade_ = true;
  const std::size_t count = pixels_.size();
  distance_.assign(count, 0.0F);
  if (count == 0) return;
  const int longest = std::max(width_, height_);
  std::vector<double> f(static_cast<std::size_t>(longest));
  std::vector<double> d(static_cast<std::size_t>(longest));
  std::vector<int> v(static_cast<std::size_t>(longest));
  std::vector<double> z(static_cast<std::size_t>(longest) + 1);
  // Rows first, written column by column so the second pass reads memory in order too.
  std::vector<double> across(count);
  const auto h = static_cast<std::size_t>(height_);
  for (int y = 0; y < height_; ++y) {
    const Color32* row = &pixels_[index(0, y)];
    for (int x = 0; x < width_; ++x) f[static_cast<std::size_t>(x)] = row[x].a != 0 ? 0.0 : kFar;
    distanceLine(f.data(), width_, d.data(), v.data(), z.data());
    for (int x = 0; x < width_; ++x) {
      across[static_cast<std::size_t>(x) * h + static_cast<std::size_t>(y)] = d[static_cast<std::size_t>(x)];
    }
  }
  for (int x = 0; x < width_; ++x) {
    distanceLine(&across[static_cast<std::size_t>(x) * h], height_, d.data(), v.data(), z.data());
    for (int y = 0; y < height_; ++y) {
      distance_[index(x, y)] = static_cast<float>(std::sqrt(d[static_cast<std::size_t>(y)]));
    }
  }
}

}  // namespace platform
