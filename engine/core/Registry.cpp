/*
 * Stores the type descriptions and answers lookups by name or C++ type. Insert fills one shared
 * table while static registrations run, and the first query afterwards links each type to its
 * base. Method, field and kinship lookups then follow those links from the derived type upwards,
 * so they depend on the linking step.
 */
#include "engine/core/Registry.h"

#include <mutex>

namespace engine {
namespace {

struct RegistryData {
  std::vector<std::unique_ptr<TypeInfo>> types;
  std::map<std::string, TypeInfo*, std::less<>> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
  std::vector<std::string> sharedNames;
  bool resolved = false;
};

RegistryData& Data() {
  // Built on first use, because registrations in other source files may run before this file's own
  // statics are set up.
  static RegistryData data;
  return data;
}

// Links each type to its base once all static registrations have run.
void Resolve() {
  RegistryData& d = Data();
  if (d.resolved) return;
  d.resolved = true;
  for (auto& t : d.types) {
    // An undeclared or unregistered base gives null and ends the chain there, even if a more
    // distant ancestor is registered.
    auto it = d.byType.find(t->baseType);
    t->base = it == d.byType.end() ? nullptr : it->second;
  }
}

}  // namespace

void Registry::Insert(std::unique_ptr<TypeInfo> info) {
  RegistryData& d = Data();
  // byName keeps the newest entry, while the earlier type stays reachable by its C++ type and
  // through All.
  if (d.byName.count(info->name)) d.sharedNames.push_back(info->name);
  d.byName[info->name] = info.get();
  d.byType[info->type] = info.get();
  d.types.push_back(std::move(info));
  // A registration after the first query makes the next one link again.
  d.resolved = false;
}

const TypeInfo* Registry::Find(std::string_view name) {
  Resolve();
  auto& m = Data().byName;
  auto it = m.find(name);
  return it == m.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) {
  Resolve();
  auto& m = Data().byType;
  auto it = m.find(type);
  return it == m.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::SharedNames() {
  return Data().sharedNames;
}

std::vector<const TypeInfo*> Registry::All() {
  Resolve();
  std::vector<const TypeInfo*> out;
  for (auto& t : Data().types)
    out.push_back(t.get());
  return out;
}

std::unique_ptr<Component> Registry::Create(std::string_view name) {
  const TypeInfo* t = Find(name);
  if (!t || !t->factory) return nullptr;
  auto c = t->factory();
  c->type_ = t;
  return c;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const auto& m : t->methods) {
      if (m.name == n) return &m;
    }
  }
  return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const auto& f : t->fields) {
      if (f.name == n) return &f;
    }
  }
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base)
    chain.push_back(t);
  std::vector<const FieldInfo*> out;
  // The chain was collected derived first, so walking it backwards puts the root's fields at the
  // front.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (const auto& f : (*it)->fields)
      out.push_back(&f);
  }
  return out;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    if (t == &other) return true;
  }
  return false;
}

}  // namespace engine
