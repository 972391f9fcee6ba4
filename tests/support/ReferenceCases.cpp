/*
 * Loads a reference set's manifest, cases.txt, once at construction. Each line holds a kind, a
 * name and any key=value numbers. The set then serves the cases of one kind, and each case's
 * binary arrays from files named after the case. A missing manifest or an empty kind fails the
 * running test without throwing; a missing parameter or array throws.
 */
#include "ReferenceCases.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qvtest {

// Throws with the case and key named rather than returning a default, so a misspelled key stops
// the test instead of yielding 0.
double ReferenceCase::param(const std::string& key) const {
  const auto it = params.find(key);
  if (it == params.end()) throw std::runtime_error("reference case " + name + " has no " + key);
  return it->second;
}

ReferenceSet::ReferenceSet(const std::string& set) : dir_(std::string(QV_REFERENCE_DIR) + "/" + set) {
  std::ifstream manifest(dir_ + "/cases.txt");
  if (!manifest) {
    ADD_FAILURE() << "no reference cases in " << dir_;
    return;
  }
  std::string line;
  while (std::getline(manifest, line)) {
    std::istringstream fields(line);
    ReferenceCase c;
    // Lines with fewer than two words, blank ones included, are skipped. Later words without '='
    // are ignored, a repeated key keeps its last value, and std::stod throws on a non-numeric
    // value.
    if (!(fields >> c.kind >> c.name)) continue;
    std::string field;
    while (fields >> field) {
      const auto eq = field.find('=');
      if (eq != std::string::npos) c.params[field.substr(0, eq)] = std::stod(field.substr(eq + 1));
    }
    cases_.push_back(std::move(c));
  }
}

std::vector<ReferenceCase> ReferenceSet::cases(const std::string& kind) const {
  std::vector<ReferenceCase> found;
  for (const auto& c : cases_) {
    if (c.kind == kind) found.push_back(c);
  }
  if (found.empty()) ADD_FAILURE() << "no reference cases of kind " << kind << " in " << dir_;
  return found;
}

std::vector<double> ReferenceSet::array(const ReferenceCase& c, const std::string& tag) const {
  const std::string path = dir_ + "/" + c.name + "." + tag + ".f64";
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("missing reference array " + path);
  const auto bytes = static_cast<size_t>(in.tellg());
  // The length is the file size divided by the size of a double, so a trailing partial value is
  // dropped (20 bytes give 2 values); bytes are taken in host order.
  std::vector<double> values(bytes / sizeof(double));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(values.data()),
          static_cast<std::streamsize>(values.size() * sizeof(double)));
  return values;
}

}  // namespace qvtest
