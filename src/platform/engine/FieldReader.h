// Reads a component's fields from its scene-file entry: typed values, and references (object
// paths) that the scene loader resolves once the whole scene is built and that copies of the
// object tree re-point at the copies.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectRef.h"

namespace platform {

using Json = nlohmann::ordered_json;

// Reads one component's fields from its scene-file entry. Every getter leaves `out` unchanged when
// the field is absent; a field of the wrong type is recorded as an error naming the file, the
// object path and the field. References (object paths) are resolved after the whole scene is
// built; a path that leads nowhere is an error too. Fields never read count as unknown.
class FieldReader {
 public:
  FieldReader(const Json& entry, Component& component, std::string file, std::string objectPath, std::string type);

  // The component being read.
  Component& component() const { return component_; }

  bool has(std::string_view field) const;

  void read(std::string_view field, bool& out);
  void read(std::string_view field, int& out);
  void read(std::string_view field, std::int64_t& out);
  void read(std::string_view field, float& out);
  void read(std::string_view field, std::string& out);
  void read(std::string_view field, Vec2& out);      // [x, y]
  void read(std::string_view field, Vec3& out);      // [x, y, z]; [x, y] leaves z at 0
  void read(std::string_view field, Color& out);     // [r, g, b, a] floats 0..1, or "#RRGGBB"/"#RRGGBBAA"
  void read(std::string_view field, std::vector<int>& out);
  void read(std::string_view field, std::vector<float>& out);
  void read(std::string_view field, std::vector<std::string>& out);
  void read(std::string_view field, std::vector<Color>& out);  // ["#RRGGBB" or "#RRGGBBAA", ...]
  // The raw JSON of a field, for a component with a structure of its own; null when absent.
  const Json* raw(std::string_view field);

  // An object by path from the scene's roots ("UI Root/UI_STAGES"); JSON null leaves it empty.
  // `out` must be a member of the component: copies of its object tree re-point it at the copies
  // (Component::remapOnCopy), whether or not the entry has the field.
  void readRef(std::string_view field, ObjectRef& out);
  // A component of type T on the object at the path.
  template <typename T>
  void readRef(std::string_view field, ComponentRef<T>& out);
  void readRefs(std::string_view field, std::vector<ObjectRef>& out);
  template <typename T>
  void readRefs(std::string_view field, std::vector<ComponentRef<T>>& out);

  // Records a fault of the component's own (a value out of range): "<file>: <object>: <type>.<field>: <message>".
  void error(std::string_view field, std::string_view message);

  // --- used by the scene loader -----------------------------------------------------------------
  // A reference waiting for the tree: `resolve` gets the object found at `path` (null when none)
  // and returns false when it cannot use it.
  struct PendingRef {
    std::string field;
    std::string path;
    std::function<bool(GameObject*)> resolve;
  };
  std::vector<PendingRef>& pendingRefs() { return pending_; }
  std::vector<std::string>& errors() { return errors_; }
  // Records every field of the entry that no getter asked for as unknown.
  void finish();
  std::string where(std::string_view field) const;

 private:
  const Json* take(std::string_view field);
  void wrongType(std::string_view field, std::string_view expected);
  void addPending(std::string_view field, const Json& value, std::function<bool(GameObject*)> resolve);
  template <typename T>
  static std::function<bool(GameObject*)> componentResolver(ComponentRef<T>& out);

  const Json& entry_;
  Component& component_;
  std::string file_;
  std::string objectPath_;
  std::string type_;
  std::vector<std::string> read_;
  std::vector<PendingRef> pending_;
  std::vector<std::string> errors_;
};

template <typename T>
std::function<bool(GameObject*)> FieldReader::componentResolver(ComponentRef<T>& out) {
  return [&out](GameObject* object) {
    T* component = object != nullptr ? object->getComponent<T>() : nullptr;
    if (component == nullptr) return false;
    out = ComponentRef<T>(object->ref(), component);
    return true;
  };
}

template <typename T>
void FieldReader::readRef(std::string_view field, ComponentRef<T>& out) {
  component_.remapOnCopy(out);
  const Json* value = take(field);
  if (value == nullptr || value->is_null()) return;
  addPending(field, *value, componentResolver(out));
}

template <typename T>
void FieldReader::readRefs(std::string_view field, std::vector<ComponentRef<T>>& out) {
  component_.remapOnCopy(out);
  const Json* value = take(field);
  if (value == nullptr) return;
  if (!value->is_array()) {
    wrongType(field, "an array of object paths");
    return;
  }
  out.assign(value->size(), ComponentRef<T>());
  for (std::size_t i = 0; i < value->size(); ++i) addPending(field, (*value)[i], componentResolver(out[i]));
}

}  // namespace platform
