// The in-process speed figures, each beside a reference measured in the same run: picture
// refresh against a bare palette lookup, unpacking against one memset per run, stage lookups
// at both ends of the table, a resource read against one fread, and headless play frames with
// and without a popup. One JSON object a line, read by bench/speed/speed.py.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "Picture.h"  // the picture tool's packer, as the content build packs
#include "data/GameData.h"
#include "data/StageManager.h"
#include "picture/ResourceLoader.h"
#include "picture/SpriteMaker.h"
#include "platform/app/Backend.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"
#include "platform/render/DrawPass.h"
#include "platform/render/SpriteRenderer.h"
#include "play/SceneGame.h"
#include "screens/PopupManager.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The median of `runs` timings of `work`, in milliseconds.
double medianMs(int runs, const std::function<void()>& work) {
  // One untimed call is never made first, so a slow first run counts too; sorting moves it to the
  // end, where it cannot shift the middle much.
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    Clock::time_point start = Clock::now();
    work();
    times.push_back(msSince(start));
  }
  std::sort(times.begin(), times.end());
  // The middle of an odd count (15 runs give index 7) or the upper middle of an even one (40 give
  // index 20). runs must be at least 1, since an empty vector has no element to return.
  return times[times.size() / 2];
}

// The kernel's running total for the whole process since it started, so a caller takes one reading
// before and one after and subtracts. Minor faults are those served without disk I/O, such as the
// first touch of fresh memory.
long minorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// The strings go into the JSON unescaped, so names, units and goals must hold no quotes or
// backslashes.
void report(const std::string& figure, double value, const std::string& unit, const std::string& reference,
            double referenceValue, const std::string& goal) {
  std::printf("{\"figure\": \"%s\", \"value\": %.4f, \"unit\": \"%s\", \"reference\": \"%s\", \"ref\": %.4f, \"goal\": \"%s\"}\n",
              figure.c_str(), value, unit.c_str(), reference.c_str(), referenceValue, goal.c_str());
  // Stdout is buffered when piped, so flushing here delivers each line at once and keeps the
  // finished figures if a later one stops the run.
  std::fflush(stdout);
}

// The unpacked content of a size x size picture of 8 colours in bands broken every 37 pixels,
// with a few pixels outside the picture, as stage pictures have.
platform::Bytes pictureContent(int size) {
  platform::Bytes content;
  // Least significant byte first: 2048 (0x800) becomes 00 08 00 00.
  const auto appendInt = [&content](std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) content.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  appendInt(static_cast<std::uint32_t>(size));
  appendInt(static_cast<std::uint32_t>(size));
  appendInt(8);
  // Each palette entry takes 7 bytes, an integer and three colour bytes, so the pixels begin after
  // 12 + 8 * 7 = 68 bytes.
  for (std::uint32_t i = 0; i < 8; ++i) {
    appendInt(i == 0 ? 1 : 0);
    content.insert(content.end(), {static_cast<std::uint8_t>(i * 30), 40, 200});
  }
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // On the top row, x = 0 to 36 is band 0 and colour 0; x = 296 starts band 8, where 8 % 9 ==
      // 8 gives 255; band 9 goes on with colour 1.
      int band = y / 20 + x / 37;
      content.push_back(static_cast<std::uint8_t>(band % 9 == 8 ? 255 : band % 8));
    }
  }
  return content;
}

void refreshFigures() {
  platform::Engine::reset();
  registerGameComponents();
  for (int size : {256, 512, 1024, 2048}) {
    platform::Bytes content = pictureContent(size);
    auto memory = std::make_unique<platform::MemoryResources>();
    memory->put("Data/Image/bench.bytes", picture::packRuns(content));
    platform::setResources(std::move(memory));
    platform::GameObject* object = platform::GameObject::create("Picture");
    object->addComponent<platform::SpriteRenderer>();
    SpriteMaker* maker = object->addComponent<SpriteMaker>();
    maker->LoadImage("bench");
    // Refreshed once before the clock and the fault count start, so that any cost of the first
    // call stays out of both figures.
    maker->refresh();
    int runs = size >= 1024 ? 15 : 40;
    long faultsBefore = minorFaults();
    double refresh = medianMs(runs, [&] { maker->refresh(); });
    // medianMs calls the work exactly runs times, so this is a mean per refresh. The few faults of
    // its own list of times are counted as well.
    double faults = static_cast<double>(minorFaults() - faultsBefore) / runs;

    // The bare loop: each index looked up in a palette of stored pixels, into a kept buffer.
    const std::vector<std::uint8_t>& indices = maker->pixels();
    // All 256 entries exist so that any byte, 255 included, is a valid index and the loop needs no
    // bounds check; only the first eight get the colours of pictureContent.
    std::vector<platform::Color32> palette(256);
    for (int i = 0; i < 8; ++i) palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i * 30), 40, 200, 255};
    std::vector<platform::Color32> out(indices.size());
    double lookup = medianMs(runs, [&] {
      for (std::size_t i = 0; i < indices.size(); ++i) out[i] = palette[indices[i]];
      platform::Color32 sink = out[indices.size() / 2];
      // The empty asm claims to read the sample and to touch memory, which stops the optimiser
      // from dropping the loop as unused work.
      asm volatile("" : : "r"(&sink) : "memory");
    });
    std::string side = std::to_string(size);
    report("picture refresh " + side + "x" + side, refresh, "ms", "bare index -> RGBA lookup loop", lookup, "<= 3x");
    report("page faults per refresh " + side + "x" + side, faults, "faults", "none", 0.0, "~0");
    object->destroy();
    platform::Engine::step(0.0F);
  }
  platform::Engine::reset();
}

void unpackFigure() {
  const int size = 2048;
  platform::Bytes packed = picture::packRuns(pictureContent(size));
  auto memory = std::make_unique<platform::MemoryResources>();
  memory->put("Data/Image/bench.bytes", packed);
  platform::setResources(std::move(memory));
  ResourceLoader loader;
  double unpack = medianMs(15, [&] { loader.LoadCompress("Data/Image/bench"); });
  // Sized from what the loader unpacked, so this must come after the LoadCompress runs; the
  // memsets below write into it without checking.
  std::vector<std::uint8_t> out(loader.bytes().size());
  double memsets = medianMs(15, [&] {
    std::size_t at = 0;
    // The packed data is pairs of value and count: the bytes 3, 20 stand for twenty 3s. A count is
    // one byte, so a run longer than 255 needs several pairs and costs several memsets.
    for (std::size_t k = 0; k + 1 < packed.size(); k += 2) {
      std::memset(out.data() + at, packed[k], packed[k + 1]);
      at += packed[k + 1];
    }
    asm volatile("" : : "r"(out.data()) : "memory");
  });
  // Millions of bytes, not mebibytes. The content is 68 + 2048 * 2048 = 4194372 bytes, or 4.19 MB,
  // so a 2 ms unpack would be reported as about 2097 MB/s.
  double mb = static_cast<double>(out.size()) / 1.0e6;
  // Throughputs: the goal is the unpacker reaching 0.8 of one memset per run.
  report("unpack (LoadCompress) 2048x2048, MB/s", mb / (unpack / 1000.0), "MB/s", "one memset per run, MB/s",
         mb / (memsets / 1000.0), ">= 0.8x");
}

void lookupAndReadFigures() {
  // The real assets go in before the manager is reset and fetched, so that the stages come from
  // the shipped table.
  platform::setResources(std::make_unique<platform::FolderResources>(TINTARO_ASSETS_DIR));
  StageManager::resetForTests();
  StageManager& stages = StageManager::getInstance();
  int last = stages.getStageAllCount() - 1;
  // Nanoseconds for one lookup. A single call is too short for the clock, so 200000 are timed
  // together: a batch of 2 ms gives 2 * 1.0e6 / 200000 = 10 ns, loop overhead included.
  auto perLookup = [&](int index) {
    const int calls = 200000;
    return medianMs(5, [&] {
             for (int i = 0; i < calls; ++i) {
               StageItem* item = stages.getStageItemByIndex(index);
               asm volatile("" : : "r"(item) : "memory");
             }
           }) * 1.0e6 / calls;
  };
  // A search from the front would make the last index far dearer than the first, so a ratio near 1
  // shows that the cost does not grow with the index.
  report("stage lookup, last of " + std::to_string(last + 1), perLookup(last), "ns", "stage lookup, first",
         perLookup(0), "~1x");

  const std::string font = "Fonts/NanumGothic.ttf";
  double read = medianMs(9, [&] {
    std::optional<platform::Bytes> bytes = platform::resources().read(font);
    asm volatile("" : : "r"(bytes->data()) : "memory");
  });
  std::string path = std::string(TINTARO_ASSETS_DIR) + "/" + font;
  double fread = medianMs(9, [&] {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::fseek(file, 0, SEEK_END);
    // Seeking to the end gives the size. The buffer is allocated inside the timed work because the
    // resource read also hands back a new one each time.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    asm volatile("" : : "r"(bytes.data()), "r"(got) : "memory");
  });
  report("FolderResources::read of the 4.7 MB font", read, "ms", "one fread of the file", fread, "~1x");
}

void playFigures() {
  platform::Engine::reset();
  registerGameComponents();
  platform::openAudio("dummy");
  // A fixed seed lets runs draw the same random numbers, which keeps their figures comparable.
  platform::seedRandom(1);
  platform::setResources(std::make_unique<platform::FolderResources>(TINTARO_ASSETS_DIR));
  StageManager::resetForTests();
  auto backend = platform::HeadlessBackend::create(1080, 1920);
  platform::SceneManager::loadScene("SceneGame");
  GameData& data = GameData::getInstance();
  data.mbln_Tutorial = false;
  data.mp_WorkStage = StageManager::getInstance().getStageItemByIndex(0);
  auto step = [] { platform::Engine::step(platform::Time::kFixedDeltaTime); };
  auto draw = [&] { platform::drawFrame(backend->device()); };
  step();
  // The frame limit keeps the bench from hanging if the scene does not reach PLAY; the timing then
  // starts in whatever state it is in.
  for (int i = 0; i < 600 && SceneGame::getInstance()->m_State != GAMESTATE::PLAY; ++i) step();

  // Whole frames in play, the game's step and the software draw together.
  std::vector<double> frames;
  for (int i = 0; i < 600; ++i) {
    Clock::time_point start = Clock::now();
    step();
    draw();
    frames.push_back(msSince(start));
  }
  std::sort(frames.begin(), frames.end());
  // Index 600 * 99 / 100 = 594 of the sorted times, so only five frames rank above it. Multiplying
  // first matters, as 99 / 100 alone is 0 in integers.
  double p99 = frames[frames.size() * 99 / 100];
  report("headless play frame 1080x1920, p99", p99, "ms", "a 120 Hz frame", 8.3, "<= 1x");

  // Only drawing is repeated here, with no step between, so the game does not advance and both
  // medians compare like with like.
  double plain = medianMs(101, draw);
  PopupManager::getInstance()->show(POPUPTYPE::OK, "Popup", "A popup over the stage", nullptr, "", "");
  for (int i = 0; i < 60; ++i) step();  // past its fade-in
  double popup = medianMs(101, draw);
  report("frame draw with a popup (software)", popup, "ms", "the same frame without", plain, "<= 1.1x");
  backend.reset();
  platform::Engine::reset();
  platform::closeAudio();
}

}  // namespace

int main(int argc, char** argv) {
  platform::setLogLevel(platform::LogLevel::Error);
  // Each section installs its own resources, so one can run alone. A name that matches none prints
  // nothing and still exits with 0.
  std::string only = argc > 1 ? argv[1] : "";
  if (only.empty() || only == "refresh") refreshFigures();
  if (only.empty() || only == "unpack") unpackFigure();
  if (only.empty() || only == "lookup") lookupAndReadFigures();
  if (only.empty() || only == "play") playFigures();
  return 0;
}
