// Scaling and blending into a software screen's rows, pixel for pixel as the software renderer does.
#include "platform/render/SoftwareBlit.h"

#include <algorithm>
#include <cstring>

#include "platform/render/RowBands.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::blit {

namespace {

// Weights are 7-bit fractions: 128 is the whole pixel.
constexpr int kWhole = 128;

// The renderer blends an untinted copy between textures of one pixel order with its MMX code where
// the processor has it (every x86-64), rounding as blendSameOrder does; elsewhere with its plain
// code, as any other copy.
#if defined(__MMX__)
constexpr bool kSameOrderRounding = true;
#else
constexpr bool kSameOrderRounding = false;
#endif

// One pixel blended over `d` as the renderer blends an untinted copy: an opaque pixel replaces,
// a clear one leaves, the rest mix red with blue and green apart, each difference scaled by alpha
// and shifted down by 8, and alpha as alpha plus what is left of the screen's, shifted down by 8.
inline void blendPlain(Color32& d, Color32 s) {
  const std::uint32_t a = s.a;
  if (a == 0) return;
  if (a == 255) {
    d = s;
    return;
  }
  const std::uint32_t s1 = static_cast<std::uint32_t>(s.r) << 16 | s.b;
  std::uint32_t d1 = static_cast<std::uint32_t>(d.r) << 16 | d.b;
  d1 = (d1 + ((s1 - d1) * a >> 8)) & 0xff00ffU;
  const std::uint32_t sg = static_cast<std::uint32_t>(s.g) << 8;
  const std::uint32_t dg = static_cast<std::uint32_t>(d.g) << 8;
  const std::uint32_t g = (dg + ((sg - dg) * a >> 8)) & 0xff00U;
  d = {static_cast<std::uint8_t>(d1 >> 16), static_cast<std::uint8_t>(g >> 8), static_cast<std::uint8_t>(d1),
       static_cast<std::uint8_t>(a + (d.a * (a ^ 0xffU) >> 8))};
}

// One pixel blended over `d` as the renderer blends an untinted copy from a texture in the screen's
// own pixel order: an opaque pixel replaces, a clear one leaves, and otherwise each channel is the
// pixel's times alpha plus the screen's times what is left, each product shifted down by 8 (alpha
// taking 255 for the pixel's weight).
inline void blendSameOrder(Color32& d, Color32 s) {
  const unsigned a = s.a;
  if (a == 0) return;
  if (a == 255) {
    d = s;
    return;
  }
  const unsigned keep = 255 - a;
  d = {static_cast<std::uint8_t>((s.r * a >> 8) + (d.r * keep >> 8)), static_cast<std::uint8_t>((s.g * a >> 8) + (d.g * keep >> 8)),
       static_cast<std::uint8_t>((s.b * a >> 8) + (d.b * keep >> 8)), static_cast<std::uint8_t>((a * 255 >> 8) + (d.a * keep >> 8))};
}

// One pixel blended over `d` as the renderer blends a tinted copy: each channel multiplied by the
// tint's and divided by 255, colour weighted by the alpha, then the screen's weighted by what is
// left, every product divided by 255 and rounded down.
inline void blendTinted(Color32& d, Color32 s, Color32 tint) {
  const unsigned a = s.a * tint.a / 255U;
  if (a == 0) return;
  unsigned r = s.r * tint.r / 255U;
  unsigned g = s.g * tint.g / 255U;
  unsigned b = s.b * tint.b / 255U;
  if (a < 255) {
    r = r * a / 255U;
    g = g * a / 255U;
    b = b * a / 255U;
  }
  const unsigned keep = 255 - a;
  d = {static_cast<std::uint8_t>(r + keep * d.r / 255U), static_cast<std::uint8_t>(g + keep * d.g / 255U),
       static_cast<std::uint8_t>(b + keep * d.b / 255U), static_cast<std::uint8_t>(a + keep * d.a / 255U)};
}

#if defined(__SSE2__)
// The 16-bit lanes of two unpacked pixels that hold their alpha.
inline __m128i alphaLanes() { return _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0); }

// Four pixels blended over the screen's four by `mix(s16, d16, a)`, which gets two of each
// unpacked to 16-bit lanes and the pixels' alpha in every lane: a clear pixel then leaves the
// screen as it is and an opaque one replaces it, whatever the mix gives.
template <class Mix>
inline __m128i blendEdgesKept4(__m128i s, __m128i d, const Mix& mix) {
  const __m128i zero = _mm_setzero_si128();
  auto half = [&](__m128i s16, __m128i d16) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
    __m128i out = mix(s16, d16, a);
    const __m128i clear = _mm_cmpeq_epi16(a, zero);
    const __m128i opaque = _mm_cmpeq_epi16(a, _mm_set1_epi16(255));
    out = _mm_or_si128(_mm_and_si128(clear, d16), _mm_andnot_si128(clear, out));
    return _mm_or_si128(_mm_and_si128(opaque, s16), _mm_andnot_si128(opaque, out));
  };
  return _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                          half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
}

// blendPlain on four pixels at once: each channel as (screen * (256 - alpha) + pixel * alpha) >> 8,
// which is the screen plus the scaled difference shifted down, rounded the same way.
inline __m128i blendPlain4(__m128i s, __m128i d) {
  return blendEdgesKept4(s, d, [](__m128i s16, __m128i d16, __m128i a) {
    const __m128i colour = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(_mm_set1_epi16(256), a)), _mm_mullo_epi16(s16, a)), 8);
    const __m128i alpha = _mm_add_epi16(a, _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(_mm_set1_epi16(255), a)), 8));
    return _mm_or_si128(_mm_and_si128(alphaLanes(), alpha), _mm_andnot_si128(alphaLanes(), colour));
  });
}

// blendSameOrder on four pixels at once.
inline __m128i blendSameOrder4(__m128i s, __m128i d) {
  return blendEdgesKept4(s, d, [](__m128i s16, __m128i d16, __m128i a) {
    const __m128i weight = _mm_or_si128(_mm_and_si128(alphaLanes(), _mm_set1_epi16(255)), _mm_andnot_si128(alphaLanes(), a));
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, weight), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(_mm_set1_epi16(255), a)), 8));
  });
}

// A product of two channels (at most 255 x 255) divided by 255 and rounded down, in each lane.
inline __m128i div255(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7); }

// blendTinted on four pixels at once. Premultiplying by an alpha of 255 changes nothing and a clear
// pixel leaves the screen as it is, so the same arithmetic serves every pixel without branches.
inline __m128i blendTinted4(__m128i s, __m128i d, __m128i tint16) {
  const __m128i zero = _mm_setzero_si128();
  auto half = [&](__m128i s16, __m128i d16) {
    const __m128i tinted = div255(_mm_mullo_epi16(s16, tint16));
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(tinted, 0xff), 0xff);
    const __m128i weighted = div255(_mm_mullo_epi16(tinted, a));
    const __m128i colour = _mm_or_si128(_mm_and_si128(alphaLanes(), a), _mm_andnot_si128(alphaLanes(), weighted));
    return _mm_add_epi16(colour, div255(_mm_mullo_epi16(d16, _mm_sub_epi16(_mm_set1_epi16(255), a))));
  };
  return _mm_packus_epi16(half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                          half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
}
#endif

// Blends n pixels from `from` (walking by `step`, 1 or -1) over `to`, untinted `sameOrder` ones as
// a copy from a texture in the screen's pixel order.
void blendRow(Color32* to, const Color32* from, int n, int step, Color32 tint, bool sameOrder) {
  sameOrder = sameOrder && kSameOrderRounding;
  if (tint == Color32{255, 255, 255, 255}) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xff000000U));
    for (; i + 4 <= n; i += 4, from += 4 * step) {
      __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(step > 0 ? from : from - 3));
      if (step < 0) s = _mm_shuffle_epi32(s, 0x1b);
      const __m128i a = _mm_and_si128(s, alphas);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xffff) continue;
      auto* at = reinterpret_cast<__m128i*>(to + i);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alphas)) == 0xffff) {
        _mm_storeu_si128(at, s);
      } else {
        const __m128i d = _mm_loadu_si128(at);
        _mm_storeu_si128(at, sameOrder ? blendSameOrder4(s, d) : blendPlain4(s, d));
      }
    }
#endif
    for (; i < n; ++i, from += step) {
      if (sameOrder) {
        blendSameOrder(to[i], *from);
      } else {
        blendPlain(to[i], *from);
      }
    }
  } else {
    int i = 0;
#if defined(__SSE2__)
    const __m128i tint16 = _mm_set_epi16(tint.a, tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r);
    for (; i + 4 <= n; i += 4, from += 4 * step) {
      __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(step > 0 ? from : from - 3));
      if (step < 0) s = _mm_shuffle_epi32(s, 0x1b);
      auto* at = reinterpret_cast<__m128i*>(to + i);
      _mm_storeu_si128(at, blendTinted4(s, _mm_loadu_si128(at), tint16));
    }
#endif
    for (; i < n; ++i, from += step) blendTinted(to[i], *from, tint);
  }
}

// Row `row` of `source` scaled to steps.first.size() columns, for the columns first..last (inclusive)
// only, into out[0 .. last - first]. False (and nothing written) when all of them are clear.
// `mixed` is scratch.
bool scaledRow(const PixelView& source, const LinearSteps& across, int sourceRow, int rowWeight, int first, int last,
               Color32* out, std::vector<std::uint16_t>& mixed) {
  // The two source rows mixed over the source columns the wanted columns read.
  const int lo = across.first[static_cast<std::size_t>(first)];
  const int hi = across.first[static_cast<std::size_t>(last)] + 1;
  const auto* top = reinterpret_cast<const std::uint8_t*>(source.pixels + static_cast<std::ptrdiff_t>(sourceRow) * source.stride + lo);
  const auto* next = top + static_cast<std::ptrdiff_t>(source.stride) * 4;
  const int keep = kWhole - rowWeight;
  const int channels = (hi - lo + 1) * 4;
  // Room for the last pixel read in pairs below.
  mixed.resize(static_cast<std::size_t>(channels) + 8);
  unsigned alpha = 0;
  int c = 0;
#if defined(__SSE2__)
  {
    const __m128i zero = _mm_setzero_si128();
    const __m128i keepBy = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i nextBy = _mm_set1_epi16(static_cast<short>(rowWeight));
    __m128i any = zero;
    for (; c + 16 <= channels; c += 16) {
      const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + c));
      const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next + c));
      const __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), keepBy), _mm_mullo_epi16(_mm_unpacklo_epi8(n, zero), nextBy));
      const __m128i high = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), keepBy), _mm_mullo_epi16(_mm_unpackhi_epi8(n, zero), nextBy));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(mixed.data() + c), low);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(mixed.data() + c + 8), high);
      any = _mm_or_si128(any, _mm_or_si128(low, high));
    }
    alignas(16) std::uint16_t lanes[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), any);
    alpha = lanes[3] | lanes[7];
  }
#endif
  for (; c < channels; ++c) {
    const auto v = static_cast<std::uint16_t>(keep * top[c] + rowWeight * next[c]);
    mixed[static_cast<std::size_t>(c)] = v;
    if ((c & 3) == 3) alpha |= v;
  }
  if (alpha == 0) return false;
  // Then across, at full precision, rounded down once.
  int x = first;
#if defined(__SSE2__)
  auto pixel = [&](int at) {
    const int weight = across.weight[static_cast<std::size_t>(at)];
    const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(
        mixed.data() + static_cast<std::ptrdiff_t>(across.first[static_cast<std::size_t>(at)] - lo) * 4));
    // Each channel of the two pixels side by side, times (128 - weight, weight), summed.
    const __m128i sides = _mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8));
    return _mm_srli_epi32(_mm_madd_epi16(sides, _mm_set1_epi32((kWhole - weight) | weight << 16)), 14);
  };
  for (; x + 2 <= last + 1; x += 2) {
    const __m128i two = _mm_packs_epi32(pixel(x), pixel(x + 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + (x - first)), _mm_packus_epi16(two, two));
  }
#endif
  for (; x <= last; ++x) {
    const int weight = across.weight[static_cast<std::size_t>(x)];
    const int left = kWhole - weight;
    const std::uint16_t* m = mixed.data() + static_cast<std::ptrdiff_t>(across.first[static_cast<std::size_t>(x)] - lo) * 4;
    Color32& p = out[x - first];
    p.r = static_cast<std::uint8_t>((left * m[0] + weight * m[4]) >> 14);
    p.g = static_cast<std::uint8_t>((left * m[1] + weight * m[5]) >> 14);
    p.b = static_cast<std::uint8_t>((left * m[2] + weight * m[6]) >> 14);
    p.a = static_cast<std::uint8_t>((left * m[3] + weight * m[7]) >> 14);
  }
  return true;
}

// Row `sourceRow` of `source` taken across to the scaled columns first..last: per column and
// channel, the two texels it mixes weighted by (128 - weight, weight), not yet divided, into
// out[(x - first) * 4 + channel]. Mixing two such rows by the row weights and shifting down by 14
// is the same sum as mixing up first (see scaledRow), so the rows can be taken across once each.
void acrossRow(const PixelView& source, const LinearSteps& across, int sourceRow, int first, int last, std::uint16_t* out) {
  const Color32* line = source.pixels + static_cast<std::ptrdiff_t>(sourceRow) * source.stride;
  int x = first;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  auto pixel = [&](int at) {
    const int weight = across.weight[static_cast<std::size_t>(at)];
    const __m128i pair = _mm_unpacklo_epi8(
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + across.first[static_cast<std::size_t>(at)])), zero);
    const __m128i sides = _mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8));
    return _mm_madd_epi16(sides, _mm_set1_epi32((kWhole - weight) | weight << 16));
  };
  for (; x + 2 <= last + 1; x += 2) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + static_cast<std::ptrdiff_t>(x - first) * 4),
                     _mm_packs_epi32(pixel(x), pixel(x + 1)));
  }
#endif
  for (; x <= last; ++x) {
    const int weight = across.weight[static_cast<std::size_t>(x)];
    const Color32 a = line[across.first[static_cast<std::size_t>(x)]];
    const Color32 b = line[across.first[static_cast<std::size_t>(x)] + 1];
    std::uint16_t* o = out + static_cast<std::ptrdiff_t>(x - first) * 4;
    o[0] = static_cast<std::uint16_t>((kWhole - weight) * a.r + weight * b.r);
    o[1] = static_cast<std::uint16_t>((kWhole - weight) * a.g + weight * b.g);
    o[2] = static_cast<std::uint16_t>((kWhole - weight) * a.b + weight * b.b);
    o[3] = static_cast<std::uint16_t>((kWhole - weight) * a.a + weight * b.a);
  }
}

// n scaled pixels from two rows taken across, mixed by (128 - weight, weight) and shifted down.
void mixRows(const std::uint16_t* top, const std::uint16_t* next, int n, int weight, Color32* out) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i by = _mm_set1_epi32((kWhole - weight) | weight << 16);
  auto two = [&](int at) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + static_cast<std::ptrdiff_t>(at) * 4));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next + static_cast<std::ptrdiff_t>(at) * 4));
    return _mm_packs_epi32(_mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(t, b), by), 14),
                           _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(t, b), by), 14));
  };
  for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(two(i), two(i + 2)));
#endif
  for (; i < n; ++i) {
    const std::uint16_t* t = top + static_cast<std::ptrdiff_t>(i) * 4;
    const std::uint16_t* b = next + static_cast<std::ptrdiff_t>(i) * 4;
    auto channel = [&](int c) { return static_cast<std::uint8_t>(((kWhole - weight) * t[c] + weight * b[c]) >> 14); };
    out[i] = {channel(0), channel(1), channel(2), channel(3)};
  }
}

// The part of the placement inside `area`; false when none is.
bool visible(const Area& area, const Placement& at, Area& shown) {
  const int x0 = std::max(area.x, at.x);
  const int y0 = std::max(area.y, at.y);
  const int x1 = std::min(area.x + area.w, at.x + at.w);
  const int y1 = std::min(area.y + area.h, at.y + at.h);
  if (x1 <= x0 || y1 <= y0) return false;
  shown = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

}  // namespace

LinearSteps linearSteps(int from, int to) {
  LinearSteps steps;
  steps.first.resize(static_cast<std::size_t>(to));
  steps.weight.resize(static_cast<std::size_t>(to));
  // 16.16 fixed point: the first destination centre, half a step in, moved back half a pixel.
  const int step = static_cast<int>((static_cast<std::int64_t>(from) << 16) / to);
  int position = static_cast<int>((static_cast<std::int64_t>(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
  for (std::size_t i = 0; i < steps.first.size(); ++i, position += step) {
    if (position < 0) {
      steps.first[i] = 0;
      steps.weight[i] = 0;
    } else if ((position >> 16) > from - 2) {
      steps.first[i] = from - 2;
      steps.weight[i] = kWhole;
    } else {
      steps.first[i] = position >> 16;
      steps.weight[i] = static_cast<std::uint8_t>((position >> 9) & (kWhole - 1));
    }
  }
  return steps;
}

void scaleLinear(const PixelView& source, int w, int h, std::vector<Color32>& out) {
  out.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), Color32{});
  const LinearSteps across = linearSteps(source.width, w);
  const LinearSteps up = linearSteps(source.height, h);
  inRowBands(h, static_cast<std::int64_t>(w) * h, [&](int first, int end) {
    std::vector<std::uint16_t> mixed;
    for (int row = first; row < end; ++row) {
      scaledRow(source, across, up.first[static_cast<std::size_t>(row)], up.weight[static_cast<std::size_t>(row)], 0, w - 1,
                out.data() + static_cast<std::ptrdiff_t>(row) * w, mixed);
    }
  });
}

RowSpans rowSpans(const PixelView& part) {
  RowSpans spans(static_cast<std::size_t>(part.height), {0, 0});
  inRowBands(part.height, static_cast<std::int64_t>(part.width) * part.height, [&](int firstRow, int endRow) {
    for (int y = firstRow; y < endRow; ++y) {
      const Color32* line = part.pixels + static_cast<std::ptrdiff_t>(y) * part.stride;
      int first = 0;
      while (first < part.width && line[first].a == 0) ++first;
      int end = part.width;
      while (end > first && line[end - 1].a == 0) --end;
      spans[static_cast<std::size_t>(y)] = {first, end};
    }
  });
  return spans;
}

void blendPart(Color32* screen, int stride, const Area& area, const Placement& at, const PixelView& part,
               const std::pair<int, int>* spans) {
  Area shown{};
  if (!visible(area, at, shown)) return;
  // The part's columns that show, in its own order.
  const int shownFirst = at.reverse ? at.x + at.w - shown.x - shown.w : shown.x - at.x;
  const int shownLast = shownFirst + shown.w - 1;
  inRowBands(shown.h, static_cast<std::int64_t>(shown.w) * shown.h, [&](int bandFirst, int bandEnd) {
    for (int y = shown.y + bandFirst; y < shown.y + bandEnd; ++y) {
      const int row = at.turnOver ? at.y + at.h - 1 - y : y - at.y;
      int first = shownFirst;
      int last = shownLast;
      if (spans != nullptr) {
        first = std::max(first, spans[row].first);
        last = std::min(last, spans[row].second - 1);
        if (last < first) continue;
      }
      const Color32* line = part.pixels + static_cast<std::ptrdiff_t>(row) * part.stride;
      Color32* to = screen + static_cast<std::ptrdiff_t>(y) * stride;
      if (at.reverse) {
        blendRow(to + at.x + at.w - 1 - last, line + last, last - first + 1, -1, at.tint, at.sameOrder);
      } else {
        blendRow(to + at.x + first, line + first, last - first + 1, 1, at.tint, at.sameOrder);
      }
    }
  });
}

ScalePlan planScale(const PixelView& source, int w, int h) {
  ScalePlan plan{linearSteps(source.width, w), linearSteps(source.height, h),
                 std::vector<std::vector<std::pair<int, int>>>(static_cast<std::size_t>(source.height))};
  inRowBands(source.height, static_cast<std::int64_t>(source.width) * source.height, [&](int firstRow, int endRow) {
    for (int y = firstRow; y < endRow; ++y) {
      const Color32* line = source.pixels + static_cast<std::ptrdiff_t>(y) * source.stride;
      for (int x = 0; x < source.width;) {
        while (x < source.width && line[x].a == 0) ++x;
        const int begin = x;
        while (x < source.width && line[x].a != 0) ++x;
        if (x > begin) plan.runs[static_cast<std::size_t>(y)].emplace_back(begin, x);
      }
    }
  });
  return plan;
}

void blendScaled(Color32* screen, int stride, const Area& area, const Placement& at, const PixelView& source,
                 const ScalePlan& plan) {
  Area shown{};
  if (!visible(area, at, shown)) return;
  const LinearSteps& across = plan.across;
  const LinearSteps& up = plan.up;
  // Only the scaled columns that mix a run of pixels that are not clear can show anything.
  const std::vector<std::vector<std::pair<int, int>>>& runs = plan.runs;
  // The scaled columns that show, in the scaled part's order.
  const int first = at.reverse ? at.x + at.w - shown.x - shown.w : shown.x - at.x;
  const int last = first + shown.w - 1;
  inRowBands(shown.h, static_cast<std::int64_t>(shown.w) * shown.h, [&](int bandFirst, int bandEnd) {
    std::vector<Color32> row(static_cast<std::size_t>(shown.w));
    std::vector<std::pair<int, int>> spans;
    // The last two source rows taken across the columns that show, and which rows they are: each
    // band keeps its own.
    const std::size_t acrossSize = static_cast<std::size_t>(shown.w) * 4;
    std::vector<std::uint16_t> taken(acrossSize * 2);
    int takenRow[2] = {-1, -1};
    // Rows `sourceRow` and the one after, each taken across unless it is one of the last two.
    auto takenAcross = [&](int sourceRow, const std::uint16_t*& top, const std::uint16_t*& next) {
      const std::uint16_t* found[2] = {nullptr, nullptr};
      for (int k = 0; k < 2; ++k) {
        for (int j = 0; j < 2; ++j) {
          if (takenRow[j] == sourceRow + k) found[k] = taken.data() + acrossSize * static_cast<std::size_t>(j);
        }
      }
      for (int k = 0; k < 2; ++k) {
        if (found[k] != nullptr) continue;
        // The slot not holding the other row wanted.
        const int other = found[1 - k] == nullptr ? -1 : static_cast<int>((found[1 - k] - taken.data()) / static_cast<std::ptrdiff_t>(acrossSize));
        const int j = other == 0 ? 1 : other == 1 ? 0 : k;
        takenRow[j] = sourceRow + k;
        std::uint16_t* out = taken.data() + acrossSize * static_cast<std::size_t>(j);
        acrossRow(source, across, sourceRow + k, first, last, out);
        found[k] = out;
      }
      top = found[0];
      next = found[1];
    };
    for (int y = shown.y + bandFirst; y < shown.y + bandEnd; ++y) {
      const int scaled = at.turnOver ? at.y + at.h - 1 - y : y - at.y;
      const int sourceRow = up.first[static_cast<std::size_t>(scaled)];
      // Scaled column x mixes source columns first[x] and first[x] + 1 of two rows: it can show
      // something only where a run of either row starts at most one column after first[x].
      const std::vector<std::pair<int, int>>& upper = runs[static_cast<std::size_t>(sourceRow)];
      const std::vector<std::pair<int, int>>& lower = runs[static_cast<std::size_t>(sourceRow) + 1];
      spans.assign(upper.begin(), upper.end());
      spans.insert(spans.end(), lower.begin(), lower.end());
      std::sort(spans.begin(), spans.end());
      int done = first;
      for (std::size_t i = 0; i < spans.size();) {
        int begin = spans[i].first - 1;
        int end = spans[i].second;
        for (++i; i < spans.size() && spans[i].first - 1 <= end; ++i) end = std::max(end, spans[i].second);
        // Scaled columns whose first source column lies in [begin, end - 1].
        const int from = std::max(done, static_cast<int>(std::lower_bound(across.first.begin(), across.first.end(), begin) -
                                                         across.first.begin()));
        const int to = std::min(last, static_cast<int>(std::upper_bound(across.first.begin(), across.first.end(), end - 1) -
                                                       across.first.begin()) - 1);
        if (to < from) continue;
        done = to + 1;
        const int n = to - from + 1;
        const std::uint16_t* top = nullptr;
        const std::uint16_t* next = nullptr;
        takenAcross(sourceRow, top, next);
        const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(from - first) * 4;
        mixRows(top + offset, next + offset, n, up.weight[static_cast<std::size_t>(scaled)], row.data());
        if (at.reverse) {
          blendRow(screen + static_cast<std::ptrdiff_t>(y) * stride + at.x + at.w - 1 - to, row.data() + n - 1, n, -1, at.tint, at.sameOrder);
        } else {
          blendRow(screen + static_cast<std::ptrdiff_t>(y) * stride + at.x + from, row.data(), n, 1, at.tint, at.sameOrder);
        }
      }
    }
  });
}

void fill(Color32* screen, int stride, const Area& area, Color32 colour) {
  if (area.w <= 0 || area.h <= 0) return;
  inRowBands(area.h, static_cast<std::int64_t>(area.w) * area.h, [&](int first, int end) {
    for (int y = area.y + first; y < area.y + end; ++y) {
      std::fill_n(screen + static_cast<std::ptrdiff_t>(y) * stride + area.x, area.w, colour);
    }
  });
}

void fillBlended(Color32* screen, int stride, const Area& area, Color32 colour) {
  if (area.w <= 0 || area.h <= 0) return;
  const auto keep = static_cast<std::uint16_t>(255 - colour.a);
  const std::uint16_t add[4] = {static_cast<std::uint16_t>(colour.r * colour.a / 255U),
                                static_cast<std::uint16_t>(colour.g * colour.a / 255U),
                                static_cast<std::uint16_t>(colour.b * colour.a / 255U), colour.a};
  if (colour.a == 255) {
    fill(screen, stride, area, colour);
    return;
  }
  inRowBands(area.h, static_cast<std::int64_t>(area.w) * area.h, [&](int first, int end) {
    for (int y = area.y + first; y < area.y + end; ++y) {
      Color32* line = screen + static_cast<std::ptrdiff_t>(y) * stride + area.x;
      std::size_t i = 0;
#if defined(__SSE2__)
      // Four pixels at a time: each channel times what is left, divided by 255, plus the colour.
      const __m128i keep16 = _mm_set1_epi16(static_cast<short>(keep));
      const __m128i add16 = _mm_setr_epi16(static_cast<short>(add[0]), static_cast<short>(add[1]), static_cast<short>(add[2]),
                                           static_cast<short>(add[3]), static_cast<short>(add[0]), static_cast<short>(add[1]),
                                           static_cast<short>(add[2]), static_cast<short>(add[3]));
      const __m128i zero = _mm_setzero_si128();
      for (; i + 4 <= static_cast<std::size_t>(area.w); i += 4) {
        auto* at = reinterpret_cast<__m128i*>(line + i);
        const __m128i d = _mm_loadu_si128(at);
        const __m128i low = _mm_add_epi16(div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep16)), add16);
        const __m128i high = _mm_add_epi16(div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep16)), add16);
        _mm_storeu_si128(at, _mm_packus_epi16(low, high));
      }
      i *= 4;
#endif
      // Bounds held apart from the bytes written, so the compiler can vectorise the loop.
      auto* bytes = reinterpret_cast<std::uint8_t*>(line);
      const std::size_t rowBytes = static_cast<std::size_t>(area.w) * 4;
      for (; i < rowBytes; i += 4) {
        for (std::size_t c = 0; c < 4; ++c) {
          const auto weighted = static_cast<std::uint16_t>(keep * bytes[i + c]);
          bytes[i + c] = static_cast<std::uint8_t>(weighted / 255U + add[c]);
        }
      }
    }
  });
}

}  // namespace platform::blit
