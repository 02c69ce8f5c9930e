/*
 * Keeps a process-wide, mutex-guarded table from section name to reading function, filled by
 * static initialisers and searched by name.
 */
#include "sdk/core/ConfigSections.h"

#include <map>
#include <mutex>

namespace sdk {
namespace {

struct Table {
  std::mutex mutex;
  std::map<std::string, SectionCheck, std::less<>> sections;
};

// Built on the first call, so registrations made during static initialisation find it whatever
// order the source files initialise in.
Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

bool ConfigSections::Add(std::string name, SectionCheck check) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  // A repeated name replaces the earlier check.
  t.sections[std::move(name)] = check;
  return true;
}

SectionCheck ConfigSections::Find(std::string_view name) {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  auto it = t.sections.find(name);
  return it == t.sections.end() ? nullptr : it->second;
}

std::vector<std::string> ConfigSections::Names() {
  Table& t = TheTable();
  std::lock_guard lock(t.mutex);
  std::vector<std::string> names;
  for (const auto& [name, check] : t.sections) {
    names.push_back(name);
  }
  return names;
}

}  // namespace sdk
