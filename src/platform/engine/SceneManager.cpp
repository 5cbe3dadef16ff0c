// Scenes from JSON files: read, validate and build off to the side, then switch in one go;
// asynchronous loads, the changed event, keep-alive objects and the first-load hook.
#include "platform/engine/SceneManager.h"

#include <algorithm>
#include <list>

#include "platform/base/Log.h"
#include "platform/base/Resources.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/EngineInternal.h"

namespace platform {

namespace {

// A load passes through three stages: SceneBuilder turns JSON into unattached object trees, commit
// decides whether the switch runs now or waits its turn, and switchTo replaces the world's roots
// and raises the events. Templates share the builder but skip the switch; instantiateTemplate
// hangs their objects straight into the tree. All stages share the state in world(): roots, active
// scene name, subscriptions, queued switches and pending asynchronous loads. Objects must be
// attached and marked in the world before refreshActive runs on them, so that their hooks find a
// complete tree.
constexpr std::size_t kMaxIncludeDepth = 16;
// Objects nested deeper than this are refused: the builder walks the tree recursively, and no
// real scene comes near it.
constexpr int kMaxObjectDepth = 100;

// Builds one scene's objects from its file and the templates it includes, collecting every fault.
class SceneBuilder {
 public:
  // A scene's objects. Paths in it lead into the scene itself and to kept-alive objects.
  bool build(const std::string& sceneName, PreparedScene& out) {
    out.name = sceneName;
    return buildFile("Scenes/" + sceneName + ".json", true, out.roots);
  }
  // A template's objects, made while a scene runs. Paths lead into the template and the scene.
  bool buildTemplate(const std::string& templateName, std::vector<std::unique_ptr<GameObject>>& roots) {
    return buildFile("Templates/" + templateName + ".json", false, roots);
  }

 private:
  // A path noted while fields are read, to be looked up once all objects exist, since it may name
  // an object later in the file. The location text is stored along with it because the FieldReader
  // that supplies it lasts only for one component.
  struct Pending {
    FieldReader::PendingRef ref;
    std::string where;
  };

  bool buildFile(const std::string& file, bool keptOnly, std::vector<std::unique_ptr<GameObject>>& roots) {
    loadFile(file, nullptr, roots);
    // Paths are resolved only in a tree built without faults; otherwise each object left out would
    // add misleading "no object at" messages.
    if (errors_.empty()) resolveRefs(roots, keptOnly);
    for (const auto& message : errors_) logError(message);
    if (!errors_.empty()) {
      logError(file, " not loaded: ", errors_.size(), " fault(s) above");
      // Failure is all or nothing: one fault anywhere, even inside an included template, drops
      // every object built so far.
      roots.clear();
      return false;
    }
    return true;
  }

  // Top-level objects of the file go under `parent`, or into `roots` when it is null. Calls itself
  // through buildObject and include for nested templates.
  void loadFile(const std::string& file, GameObject* parent, std::vector<std::unique_ptr<GameObject>>& roots) {
    // The stack holds only the files being read right now, so using one template twice side by
    // side is fine, while A including B including A is refused. With 16 files open, a 17th is
    // refused too.
    if (std::find(includeStack_.begin(), includeStack_.end(), file) != includeStack_.end() ||
        includeStack_.size() >= kMaxIncludeDepth) {
      errors_.push_back(concat(file, ": included from itself (or nested too deep)"));
      return;
    }
    const auto bytes = resources().read(file);
    if (!bytes) {
      errors_.push_back(concat(file, ": no such file"));
      return;
    }
    // A list keeps its elements in place as it grows. Nested includes add documents while the loop
    // below still walks this one, so a container that moves its elements would leave that loop
    // with dead references.
    Json& doc = docs_.emplace_back();
    try {
      doc = Json::parse(bytes->begin(), bytes->end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::exception& fault) {
      // Syntax errors and numbers too large for a double both land here.
      errors_.push_back(concat(file, ": not valid JSON: ", fault.what()));
      return;
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
      errors_.push_back(concat(file, ": expected an object with an \"objects\" array"));
      return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      // An unknown key is recorded without stopping, so the objects are still checked and their
      // faults reported in the same run.
      if (it.key() != "objects") errors_.push_back(concat(file, ": unknown top-level key \"", it.key(), "\""));
    }
    includeStack_.push_back(file);
    for (const Json& entry : doc["objects"]) buildObject(entry, file, parent, roots);
    includeStack_.pop_back();
  }

  static std::string childPath(const GameObject* parent, const std::string& name) {
    return parent == nullptr ? name : parent->path() + "/" + name;
  }

  void buildObject(const Json& entry, const std::string& file, GameObject* parent,
                   std::vector<std::unique_ptr<GameObject>>& roots) {
    // Counts the ancestors: a root has depth 0, so 100 levels (depths 0 to 99) are accepted.
    // Parents outside an included template count as well, because the include passes its parent
    // along.
    int depth = 0;
    for (const GameObject* above = parent; above != nullptr; above = above->parent()) ++depth;
    if (depth >= kMaxObjectDepth) {
      errors_.push_back(concat(file, ": objects nested deeper than ", kMaxObjectDepth, " levels (under ",
                               parent->path().substr(0, 200), "...)"));
      return;
    }
    // The empty name leaves a trailing slash: under "UI Root" this reads "UI Root/", and at the
    // top level it is empty.
    const std::string where = childPath(parent, "");
    if (!entry.is_object()) {
      errors_.push_back(concat(file, ": ", where, ": an object entry must be a JSON object"));
      return;
    }
    // Tested before "name", so an entry holding both keys goes to include(), which refuses it for
    // having more than one key.
    if (entry.contains("include")) {
      include(entry, file, parent, roots);
      return;
    }
    if (!entry.contains("name") || !entry["name"].is_string()) {
      errors_.push_back(concat(file, ": ", where, ": an object needs a \"name\" string"));
      return;
    }
    auto owned = EngineAccess::makeObject(entry["name"].get<std::string>());
    GameObject& object = *owned;
    // Parent link and ownership are set before the other keys are read: path() needs the link for
    // its messages, and children need it for their depth count. `object` stays valid because
    // moving the pointer does not move the object.
    EngineAccess::setParentPointer(object, parent);
    (parent != nullptr ? EngineAccess::children(*parent) : roots).push_back(std::move(owned));
    const std::string path = object.path();
    auto fault = [&](std::string_view key, std::string_view message) {
      errors_.push_back(concat(file, ": ", path, ": ", key, ": ", message));
    };
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      const std::string& key = it.key();
      const Json& value = it.value();
      if (key == "name") continue;
      if (key == "active") {
        if (!value.is_boolean()) fault(key, "expected true or false");
        else EngineAccess::setActiveSelfQuiet(object, value.get<bool>());
      } else if (key == "position" || key == "scale") {
        Vec3 v{};
        if (!readVec3(value, v)) fault(key, "expected [x, y] or [x, y, z]");
        else if (key == "position") object.setLocalPosition(v);
        else object.setLocalScale(v);
      } else if (key == "layer") {
        readLayer(value, object, fault);
      } else if (key == "components") {
        if (!value.is_array()) fault(key, "expected an array of components");
        else for (const Json& component : value) buildComponent(component, file, object);
      } else if (key == "children") {
        // With `&object` as parent, the children land in its own list and `roots` is only handed
        // through.
        if (!value.is_array()) fault(key, "expected an array of objects");
        else for (const Json& kid : value) buildObject(kid, file, &object, roots);
      } else {
        fault(key, "unknown key (objects have name, active, position, scale, layer, components, children)");
      }
    }
  }

  void include(const Json& entry, const std::string& file, GameObject* parent,
               std::vector<std::unique_ptr<GameObject>>& roots) {
    const std::string where = childPath(parent, "");
    if (!entry["include"].is_string() || entry.size() != 1) {
      errors_.push_back(concat(file, ": ", where, ": an include entry is {\"include\": \"<TemplateName>\"} alone"));
      return;
    }
    // The template's top objects take the place of the include entry, in order among its siblings;
    // no wrapper object is made for the template.
    loadFile("Templates/" + entry["include"].get<std::string>() + ".json", parent, roots);
  }

  static bool readVec3(const Json& value, Vec3& out) {
    if (!value.is_array() || value.size() < 2 || value.size() > 3) return false;
    // A missing third number leaves z at 0, so a position of [3, 4] becomes (3, 4, 0).
    float v[3] = {0.0F, 0.0F, 0.0F};
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) return false;
      v[i] = value[i].get<float>();
    }
    out = {v[0], v[1], v[2]};
    return true;
  }

  template <typename Fault>
  static void readLayer(const Json& value, GameObject& object, Fault& fault) {
    if (value.is_string()) {
      // A name must already be in the layer table when the file is read, so a game's own layers
      // have to be named before its scenes load.
      const int layer = layerByName(value.get<std::string>());
      if (layer < 0) fault("layer", concat("no layer named \"", value.get<std::string>(), "\""));
      else object.setLayer(layer);
    } else if (value.is_number_integer() && value.get<int>() >= 0 && value.get<int>() <= 31) {
      object.setLayer(value.get<int>());
    } else {
      fault("layer", "expected a layer name or a number 0..31");
    }
  }

  void buildComponent(const Json& entry, const std::string& file, GameObject& object) {
    const std::string path = object.path();
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      errors_.push_back(concat(file, ": ", path, ": a component needs a \"type\" string"));
      return;
    }
    const std::string type = entry["type"].get<std::string>();
    auto component = ComponentRegistry::create(type);
    if (component == nullptr) {
      errors_.push_back(concat(file, ": ", path, ": unknown component type \"", type, "\""));
      return;
    }
    FieldReader fields(entry, *component, file, path, type);
    component->readFields(fields);
    fields.finish();
    for (auto& message : fields.errors()) errors_.push_back(std::move(message));
    for (auto& ref : fields.pendingRefs()) {
      // Worked out before `ref` is moved on the next line, since it reads the field name from it.
      std::string where = fields.where(ref.field);
      pending_.push_back(Pending{std::move(ref), std::move(where)});
    }
    // Attached even when its fields had faults; those faults are already in errors_, so buildFile
    // will drop the whole tree.
    EngineAccess::attachComponent(object, std::move(component));
  }

  void resolveRefs(std::vector<std::unique_ptr<GameObject>>& roots, bool keptOnly) {
    // Paths lead into the new objects first, then to the live ones that will stay.
    std::vector<GameObject*> tops;
    for (auto& top : roots) tops.push_back(top.get());
    for (std::size_t i = 0; i < GameObject::rootCount(); ++i) {
      GameObject* live = GameObject::root(i);
      // A scene load will destroy the live roots that are not keep-alive, so a reference to one
      // would go dead in the switch. A template joins the running scene and may point at any live
      // root.
      if (!keptOnly || EngineAccess::keepAlive(*live)) tops.push_back(live);
    }
    for (auto& pending : pending_) {
      GameObject* target = findAmong(tops, pending.ref.path);
      // A null target is passed on as well: resolve's answer alone decides whether this is a
      // fault, and the target only picks the message.
      if (pending.ref.resolve(target)) continue;
      if (target == nullptr) {
        errors_.push_back(concat(pending.where, ": no object at \"", pending.ref.path, "\""));
      } else {
        errors_.push_back(concat(pending.where, ": \"", pending.ref.path, "\" has no component of the needed type"));
      }
    }
  }

  // None of these members is cleared between builds, so each load or template uses a fresh
  // SceneBuilder; a reused one would carry over old faults and pending references.
  std::vector<std::string> errors_;
  std::vector<std::string> includeStack_;
  std::list<Json> docs_;  // the parsed files, alive until the references are resolved
  std::vector<Pending> pending_;
};

void switchTo(PreparedScene& scene) {
  World& w = world();
  // Raw pointers are copied first because destroy() takes objects out of the live roots, which
  // would upset a loop over the list itself.
  std::vector<GameObject*> old;
  for (auto& top : w.roots) old.push_back(top.get());
  for (GameObject* top : old) {
    if (!EngineAccess::keepAlive(*top)) top->destroy();
  }
  std::vector<GameObject*> fresh;
  for (auto& top : scene.roots) {
    // Every new root joins the world before the first one is activated, so an awake hook in the
    // first root can already find the last.
    EngineAccess::setInWorld(*top, true);
    fresh.push_back(top.get());
    w.roots.push_back(std::move(top));
  }
  scene.roots.clear();
  for (GameObject* top : fresh) {
    // A hook of an earlier root may have destroyed this one. Its memory lasts until the end of a
    // frame step, so the flag can still be read.
    if (!top->isGone()) EngineAccess::refreshActive(*top, true);
  }
  const Scene previous{w.activeScene};
  w.activeScene = scene.name;
  const Scene next{w.activeScene};
  // The count is fixed beforehand so that a handler subscribed during the event waits for the next
  // switch; the second bound in the loop covers a list that shrinks when handlers unsubscribe.
  const std::size_t count = w.subscriptions.size();
  for (std::size_t i = 0; i < count && i < w.subscriptions.size(); ++i) {
    // Works on a copy, since a handler that subscribes or unsubscribes can move or erase the
    // stored entry while its function is still running.
    SceneSubscription subscription = w.subscriptions[i];
    if (subscription.hasOwner && !subscription.owner.alive()) continue;
    if (subscription.handler) subscription.handler(previous, next);
  }
  std::erase_if(w.subscriptions, [](const SceneSubscription& s) { return s.hasOwner && !s.owner.alive(); });
  if (!w.firstSceneLoaded) {
    // Set before the hook is called, so the hook runs for one switch only until resetScenes clears
    // the flag.
    w.firstSceneLoaded = true;
    std::function<void()> hook = w.firstSceneHook;
    if (hook) hook();
  }
}

// Switches now, or after the switch that is running its events (a load from a changed handler or
// the first-load hook), so events always arrive in load order.
void commit(PreparedScene scene) {
  World& w = world();
  // If a handler for scene A loads B, B is queued here, A's remaining handlers and hook finish,
  // and then the loop below switches to B. A nested switch would instead tell A's later handlers
  // about B first.
  if (w.switching) {
    w.queuedSwitches.push_back(std::move(scene));
    return;
  }
  w.switching = true;
  switchTo(scene);
  while (!w.queuedSwitches.empty()) {
    // Taken out of the queue before switching, because handlers run by switchTo may append further
    // scenes to it.
    PreparedScene next = std::move(w.queuedSwitches.front());
    w.queuedSwitches.erase(w.queuedSwitches.begin());
    switchTo(next);
  }
  w.switching = false;
}

}  // namespace

bool SceneManager::loadScene(std::string_view name) {
  PreparedScene scene;
  // A failed build returns before anything in the world is touched, so the current scene goes on.
  // True can also mean that the switch is only queued, when called during another one.
  if (!SceneBuilder().build(std::string(name), scene)) return false;
  commit(std::move(scene));
  return true;
}

std::shared_ptr<const SceneLoad> SceneManager::loadSceneAsync(std::string_view name) {
  auto load = std::make_shared<SceneLoad>(std::string(name));
  // The frame number makes runSceneLoads hold the request back until a later frame, so the caller
  // gets its handle before any scene change.
  EngineAccess::setRequestFrame(*load, world().frame);
  world().asyncLoads.push_back(load);
  return load;
}

void runSceneLoads() {
  World& w = world();
  // Loads requested by hooks or handlers during this pass lie beyond the count and wait for a
  // later one.
  const std::size_t count = w.asyncLoads.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<SceneLoad> load = w.asyncLoads[i];
    // A load requested in frame 10 is skipped while the frame is still 10 and runs from frame 11
    // on.
    if (load->isDone() || EngineAccess::requestFrame(*load) >= w.frame) continue;
    PreparedScene scene;
    const bool built = SceneBuilder().build(load->sceneName(), scene);
    if (built) commit(std::move(scene));
    // Marked after commit, so handlers that run inside it still see the load as not done.
    EngineAccess::markDone(*load, !built);
  }
  std::erase_if(w.asyncLoads, [](const std::shared_ptr<SceneLoad>& load) { return load->isDone(); });
}

void resetScenes() {
  World& w = world();
  // Callers may still hold these loads, so they are marked done and failed; otherwise someone
  // polling isDone() would wait forever.
  for (auto& load : w.asyncLoads) EngineAccess::markDone(*load, true);
  w.asyncLoads.clear();
  w.queuedSwitches.clear();
  w.subscriptions.clear();
  w.firstSceneHook = nullptr;
  w.firstSceneLoaded = false;
  w.activeScene.clear();
  w.switching = false;
}

GameObject* SceneManager::instantiateTemplate(std::string_view name, GameObject* parent) {
  if (parent != nullptr && parent->isGone()) {
    logError("instantiateTemplate(\"", name, "\"): the parent \"", parent->path(), "\" is destroyed");
    return nullptr;
  }
  std::vector<std::unique_ptr<GameObject>> roots;
  // References are resolved while the template's roots have no parent yet, so paths within it
  // start at its own top objects, not at `parent`.
  if (!SceneBuilder().buildTemplate(std::string(name), roots)) return nullptr;
  if (roots.empty()) {
    logError("Templates/", name, ".json: holds no objects");
    return nullptr;
  }
  GameObject* first = roots.front().get();
  std::vector<GameObject*> made;
  for (auto& top : roots) {
    GameObject* raw = top.get();
    made.push_back(raw);
    EngineAccess::setParentPointer(*raw, parent);
    // Under a parent that is not in the world yet, the new objects stay out of it too.
    EngineAccess::setInWorld(*raw, parent == nullptr || EngineAccess::inWorld(*parent));
    (parent != nullptr ? EngineAccess::children(*parent) : world().roots).push_back(std::move(top));
  }
  // Runs after all roots are attached, so their hooks can find each other. The parent's activity
  // is read anew for each root, as an earlier hook may have changed it.
  for (GameObject* raw : made) EngineAccess::refreshActive(*raw, parent == nullptr || parent->activeInHierarchy());
  return first;
}

const std::string& SceneManager::activeSceneName() { return world().activeScene; }

SubscriptionId SceneManager::subscribeSceneChanged(SceneChangedHandler handler, GameObject* owner) {
  World& w = world();
  const SubscriptionId id = w.nextSubscription++;
  // An empty reference and a destroyed owner both read as not alive, so the last field records
  // whether there was an owner at all. Without an owner, the subscription lasts until unsubscribe
  // or resetScenes.
  w.subscriptions.push_back(SceneSubscription{id, std::move(handler), ObjectRef(owner), owner != nullptr});
  return id;
}

void SceneManager::unsubscribe(SubscriptionId id) {
  std::erase_if(world().subscriptions, [id](const SceneSubscription& s) { return s.id == id; });
}

void SceneManager::markKeepAlive(GameObject* object) {
  if (object == nullptr || object->isGone()) {
    logError("markKeepAlive(): the object is missing or destroyed");
    return;
  }
  // switchTo checks the keep-alive flag on roots only, so a child must become a root to survive.
  // Its own children come along, while its former parent is left behind.
  if (object->parent() != nullptr) object->setParent(nullptr);
  EngineAccess::setKeepAlive(*object, true);
}

// Only one hook is held, and a later call replaces it. It must be set before the first switch
// ends, since switchTo does not look at it afterwards.
void SceneManager::setFirstSceneLoadedHook(std::function<void()> hook) { world().firstSceneHook = std::move(hook); }

}  // namespace platform
