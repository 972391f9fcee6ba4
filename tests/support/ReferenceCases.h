// Reads the reference cases that tools/measurement_references.py writes into the build tree.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace qvtest {

struct ReferenceCase {
  std::string kind;
  std::string name;
  std::map<std::string, double> params;

  double param(const std::string& key) const;
  int intParam(const std::string& key) const { return static_cast<int>(param(key)); }
};

class ReferenceSet {
 public:
  // The set's folder under the build tree's reference folder; fails the calling test when it is missing.
  explicit ReferenceSet(const std::string& set);

  std::vector<ReferenceCase> cases(const std::string& kind) const;
  std::vector<double> array(const ReferenceCase& c, const std::string& tag) const;

 private:
  std::string dir_;
  std::vector<ReferenceCase> cases_;
};

}  // namespace qvtest
