// Shared set-up for the engine tests: a fresh engine, captured log lines, in-memory resources and
// a probe component that writes its lifecycle calls into one journal.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Resources.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/LogCapture.h"
#include "support/ResourceSwap.h"

namespace enginetest {

// Lifecycle calls of every probe, as "<tag>.<hook>", in the order they ran.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

class Probe : public platform::Component {
 public:
  Probe() = default;
  explicit Probe(std::string tag) : tag_(std::move(tag)) {}

  std::string tag_;
  int updates_ = 0;
  std::function<void(Probe&)> onUpdate_;  // extra work in update, set by a test

  void readFields(platform::FieldReader& fields) override { fields.read("tag", tag_); }

 protected:
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override {
    ++updates_;
    note("update");
    if (onUpdate_) onUpdate_(*this);
  }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const char* hook) { journal().push_back(tag_ + "." + hook); }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::reset();
    journal().clear();
    platform::ComponentRegistry::add<Probe>("Probe");
  }
  void TearDown() override {
    platform::Engine::reset();
  }

  static void steps(int count) {
    for (int i = 0; i < count; ++i) platform::Engine::step(platform::Time::kFixedDeltaTime);
  }
  // Takes the journal so far and clears it.
  static std::vector<std::string> takeJournal() {
    std::vector<std::string> lines;
    lines.swap(journal());
    return lines;
  }
  bool loggedErrorWith(const std::vector<std::string>& parts) const {
    for (const auto& line : errors_) {
      bool all = true;
      for (const auto& part : parts) all = all && line.find(part) != std::string::npos;
      if (all) return true;
    }
    return false;
  }

  testing_support::LogCapture errorLog_;  // the errors logged during the test
  std::vector<std::string>& errors_ = errorLog_.lines;
  testing_support::ResourceSwap<> resources_;  // memory files for the test
  platform::MemoryResources* files_ = &resources_.files();
};

using Lines = std::vector<std::string>;

}  // namespace enginetest
