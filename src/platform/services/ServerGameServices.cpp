// The desktop game services on the game server: sign-in, score reports and the leaderboard panel.
#include "platform/services/ServerGameServices.h"

#include <utility>

#include "platform/base/Envelope.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Timers.h"
#include "platform/net/Http.h"
#include "platform/prefs/Preferences.h"
#include "platform/services/ServicePanels.h"
#include "platform/ui/Button.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/Widgets.h"

namespace platform {

namespace {

// Signs the player in, reports scores and shows rankings by posting sealed JSON to the game
// server. The public calls build a request and pass it to enqueue(); sendNext() posts it, and
// waitStep() checks it each frame and hands the parsed reply, or nullopt on failure, to the job's
// callback. The account comes from the preferences or from a sign-in, and score and leaderboard
// calls do nothing while isInitialized() is false. The panel is rebuilt from scratch when its
// reply arrives, and panel_ tells whether it is still open.
constexpr const char* kOwnRootName = "Leaderboard UI Root";
// Over the game's panels and popups, under an advert.
constexpr int kPanelDepth = 9000;
constexpr float kBackdropSize = 6000.0F;
// Rows are 72 high, so this step leaves a gap of 14 between them.
constexpr float kRowStep = 86.0F;

const Color kDim{0.10F, 0.07F, 0.14F, 0.6F};
const Color kText{0.27F, 0.22F, 0.30F, 1.0F};
const Color kMuted{0.52F, 0.47F, 0.55F, 1.0F};
const Color kRowBack{0.95F, 0.93F, 0.96F, 1.0F};
const Color kOwnRow{1.0F, 0.86F, 0.90F, 1.0F};
const Color kCloseColour{0.49F, 0.82F, 0.56F, 1.0F};

// Compact output. The replace handler substitutes bytes that are not valid UTF-8, where the
// default would throw.
std::string dump(const ServerGameServices::Json& json) {
  return json.dump(-1, ' ', false, ServerGameServices::Json::error_handler_t::replace);
}

// Replaces the first {0} and the first {1}: "{0}위 ({1})" with 12 and 3400 becomes "12위 (3400)".
// {1} is searched for after first has gone in, so first must not contain that marker.
std::string fill(std::string text, const std::string& first, const std::string& second = "") {
  if (std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, first);
  if (std::size_t at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, second);
  return text;
}

// A number in a reply, as a digit string or a JSON number; -1 when neither.
long long numberOf(const ServerGameServices::Json& reply, const char* key) {
  auto it = reply.find(key);
  if (it == reply.end()) return -1;
  if (it->is_number_integer()) return it->get<long long>();
  if (it->is_string()) {
    const std::string digits = it->get<std::string>();
    // 18 digits fit in a long long whatever their value, so stoll() cannot overflow. A minus sign
    // is not a digit, so the string "-5" gives -1, while the JSON number -5 is returned as it is.
    if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoll(digits);
  }
  return -1;
}

// A missing reply, or one without a readable RESULT, counts as failure, because numberOf() then
// gives -1 and not 0.
bool succeeded(const std::optional<ServerGameServices::Json>& reply) {
  return reply && numberOf(*reply, "RESULT") == 0;
}

}  // namespace

ServerGameServices::ServerGameServices(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {
  Preferences& store = preferences();
  std::optional<std::string> id = store.getString(kIdKey);
  std::optional<std::string> secret = store.getString(kSecretKey);
  // Id and secret count only as a pair; with either missing or empty the player starts signed out.
  // A missing name is accepted as "".
  if (id && secret && !id->empty() && !secret->empty()) {
    id_ = *id;
    secret_ = *secret;
    name_ = store.getString(kNameKey).value_or("");
  }
}

void ServerGameServices::initialize() {
  // The event is raised before this returns, so handlers must already be subscribed.
  if (isInitialized()) {
    GameServices::raise(GameServicesEvent::LoginSucceeded);
    return;
  }
  // A call during a running sign-in sends nothing more; the event of the first one answers both.
  if (signingIn_) return;
  signingIn_ = true;
  enqueue({"signin.php", dump(Json::object()), [this](const std::optional<Json>& reply) { finishSignIn(reply); }});
}

void ServerGameServices::finishSignIn(const std::optional<Json>& reply) {
  // Cleared before the events so that a LoginFailed handler can call initialize() again.
  signingIn_ = false;
  // Gives "" for a missing or non-string field. It dereferences reply, so the test below must call
  // succeeded() first.
  const auto text = [&reply](const char* key) {
    auto it = reply->find(key);
    return it != reply->end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  if (!succeeded(reply) || text("USERID").empty() || text("SECRET").empty()) {
    logWarning("game services: the sign-in on ", baseUrl_, " failed");
    GameServices::raise(GameServicesEvent::LoginFailed);
    return;
  }
  const std::string id = text("USERID");
  const std::string name = text("NAME");
  const std::string secret = text("SECRET");
  // All three in one write: a half-stored account would be lost at the next start.
  if (!preferences().setStrings({{kIdKey, id}, {kNameKey, name}, {kSecretKey, secret}})) {
    logWarning("game services: the new account could not be stored; signed in for this run only");
  }
  // The members are set before the event is raised, so its handlers can already read the account.
  // This happens even when storing failed.
  id_ = id;
  name_ = name;
  secret_ = secret;
  logInfo("game services: signed in as ", id_);
  GameServices::raise(GameServicesEvent::LoginSucceeded);
}

void ServerGameServices::reportScore(const std::string& board, std::int64_t score) {
  if (!isInitialized()) return;
  Json request{{"USERID", id_}, {"SECRET", secret_}, {"KEY", board}, {"SCORE", std::to_string(score)}};
  enqueue({"rankset.php", dump(request), [board](const std::optional<Json>& reply) {
             // A refused or lost score is only logged and not sent again.
             if (!succeeded(reply)) logWarning("game services: the score for ", board, " was not taken");
           }});
}

void ServerGameServices::showLeaderboard(const std::string& board) {
  if (!isInitialized()) return;
  // This game has one leaderboard: "every leaderboard" shows it.
  const std::string shown = board.empty() ? "TOPRANK" : board;
  // Without a reply the panel opens at once with its loading text.
  openPanel(shown, std::nullopt);
  Json request{{"USERID", id_}, {"SECRET", secret_}, {"KEY", shown}, {"COUNT", std::to_string(kShownEntries)}};
  enqueue({"rankget.php", dump(request), [this, shown](const std::optional<Json>& reply) {
             // A reply that comes after the panel was closed does not reopen it. A failed request
             // is passed on as an empty object, because nullopt would show the loading text again.
             if (panel_.alive()) openPanel(shown, reply.value_or(Json::object()));
           }});
}

// The result tells the caller whether a panel was open and has been closed.
bool ServerGameServices::closeScreen() {
  GameObject* panel = panel_.get();
  if (panel == nullptr) return false;
  panels::destroyPanel(*panel, kOwnRootName);
  panel_ = {};
  return true;
}

// --- the request queue ----------------------------------------------------------------------------

void ServerGameServices::enqueue(Job job) {
  queue_.push_back(std::move(job));
  // With a request in flight the job just waits in the queue; waitStep() goes on to it afterwards.
  if (!inFlight_) sendNext();
}

void ServerGameServices::sendNext() {
  if (queue_.empty()) return;
  // Kept until the reply is in, since waitStep() needs the page name for its log lines and the
  // callback.
  current_ = std::move(queue_.front());
  queue_.pop_front();
  inFlight_ = HttpRequest::postForm(baseUrl_ + current_->page, {{"data", sealEnvelope(current_->json)}});
  // The weak pointer is tested first, so waitStep() does not run on this object once alive_ has
  // been released.
  Timers::eachFrame(nullptr, [this, alive = std::weak_ptr<int>(alive_)] { return !alive.expired() && waitStep(); });
}

bool ServerGameServices::waitStep() {
  // True while the request is still running, false when there is none to wait for.
  if (!inFlight_ || !inFlight_->isDone()) return inFlight_ != nullptr;
  std::optional<Json> reply;
  if (!inFlight_->error().empty()) {
    logWarning("game services: ", current_->page, " failed: ", inFlight_->error());
  } else if (std::optional<std::string> json = openEnvelope(inFlight_->text())) {
    // Parsing with exceptions off turns bad JSON into a discarded value. That is no object, so
    // reply stays empty, as it does for valid JSON of another kind.
    Json parsed = Json::parse(*json, nullptr, false);
    if (parsed.is_object()) reply = std::move(parsed);
  }
  // Transport errors were logged above, so this line covers replies that arrived but could not be
  // opened or parsed.
  if (!reply && inFlight_->error().empty()) logWarning("game services: ", current_->page, " answered a damaged reply");
  inFlight_.reset();
  // Moved to a local because the callback may enqueue another request, and sendNext() would then
  // overwrite current_ while its callback is still running.
  Job job = std::move(*current_);
  current_.reset();
  job.done(reply);
  sendNext();
  return false;
}

// --- the leaderboard panel ------------------------------------------------------------------------

void ServerGameServices::openPanel(const std::string& board, const std::optional<Json>& reply) {
  // An open panel is replaced, not updated. What is drawn depends on reply: nullopt shows the
  // loading text, a failed reply or one without a RANKS array shows the error text, and the rest
  // shows rows.
  if (GameObject* old = panel_.get()) panels::destroyPanel(*old, kOwnRootName);
  GameObject* root = panels::uiObject("Leaderboard", panels::overlayParent(kOwnRootName), {});
  root->addComponent<UIPanel>()->setDepth(kPanelDepth);
  panels::sprite(root, nullptr, kBackdropSize, kBackdropSize, kDim, 0);
  root->addComponent<UIBoxCollider>();  // presses outside the card go nowhere

  GameObject* card = panels::uiObject("Card", root, {0.0F, 0.0F, 0.0F});
  panels::sprite(card, "UI/panel", 900.0F, 1380.0F, Color::white(), 1);
  panels::label(card, "lblTitle", {0.0F, 590.0F, 0.0F}, panels::localText("순위"), 64.0F, kText, 2, true);
  panels::label(card, "lblBoard", {0.0F, 515.0F, 0.0F}, board, 34.0F, kMuted, 2);

  if (!reply) {
    panels::label(card, "lblStatus", {0.0F, 60.0F, 0.0F}, panels::localText("순위를 불러오는 중입니다."), 44.0F, kMuted, 2);
  } else if (!succeeded(reply) || !reply->contains("RANKS") || !(*reply)["RANKS"].is_array()) {
    panels::label(card, "lblStatus", {0.0F, 60.0F, 0.0F}, panels::localText("순위를 불러오지 못했습니다."), 44.0F, kMuted, 2);
  } else {
    const Json& ranks = (*reply)["RANKS"];
    const long long myRank = numberOf(*reply, "MYRANK");
    // Rows go down from here: 420, 334, 248 and so on. The tenth is centred at -354 and an
    // eleventh would be at -440, running into the player's own line at -470.
    float y = 420.0F;
    int shown = 0;
    for (const Json& entry : ranks) {
      // Elements that are not objects are skipped without using up a row.
      if (!entry.is_object() || shown == kShownEntries) continue;
      const long long rank = numberOf(entry, "RANK");
      // The contains() test must come first: operator[] on a const Json requires the key to exist.
      const std::string name = entry.contains("NAME") && entry["NAME"].is_string() ? entry["NAME"].get<std::string>() : "";
      GameObject* row = panels::uiObject("Row", card, {0.0F, y, 0.0F});
      panels::sprite(row, "UI/button", 780.0F, 72.0F, rank == myRank ? kOwnRow : kRowBack, 2);
      panels::label(row, "lblRank", {-330.0F, 0.0F, 0.0F}, std::to_string(rank), 40.0F, kText, 3, true);
      UILabel* nameLabel = panels::label(row, "lblName", {-250.0F, 0.0F, 0.0F}, name, 38.0F, kText, 3);
      // Puts the anchor at the left edge, so names start at x = -250 and grow to the right
      // whatever their length.
      nameLabel->setPivot({0.0F, 0.5F});
      panels::label(row, "lblScore", {300.0F, 0.0F, 0.0F}, std::to_string(numberOf(entry, "SCORE")), 40.0F, kText, 3,
                    true);
      y -= kRowStep;
      ++shown;
    }
    // Also true when the array has elements but none of them is an object.
    if (shown == 0) {
      panels::label(card, "lblStatus", {0.0F, 60.0F, 0.0F}, panels::localText("아직 순위가 없습니다."), 44.0F, kMuted, 2);
    }
    // numberOf() gives -1 for a missing MYRANK, so a missing rank and a rank of 0 both lead to the
    // text for an unranked player.
    const std::string mine = myRank > 0 ? fill(panels::localText("내 순위: {0}위 ({1})"), std::to_string(myRank),
                                               std::to_string(numberOf(*reply, "MYSCORE")))
                                        : panels::localText("아직 내 순위가 없습니다.");
    panels::label(card, "lblMine", {0.0F, -470.0F, 0.0F}, mine, 44.0F, kText, 2, true);
  }
  panels::button(card, "btnClose", {0.0F, -590.0F, 0.0F}, 420.0F, 120.0F, kCloseColour, panels::localText("닫기"),
                 [root = root->ref()] {
                   if (GameObject* panel = root.get()) panels::destroyPanel(*panel, kOwnRootName);
                 });
  // From here closeScreen() and the reply callback can find the new panel.
  panel_ = root->ref();
}

}  // namespace platform
