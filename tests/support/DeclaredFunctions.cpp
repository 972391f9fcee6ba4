/*
 * Reads a compiler-written prototype list line by line and collects the function names whose
 * declaring file is the given header.
 */
#include "DeclaredFunctions.h"

#include <fstream>
#include <regex>

namespace qvtest {

std::set<std::string> declaredFunctions(const std::string& listPath, const std::string& header) {
  // One line per prototype: "/* <file>:<line>:<kind> */ extern <result> <name> (<parameters>);".
  static const std::regex kLine(R"(^/\* (.+):\d+:\w+ \*/ extern .*?(\w+) \()");
  std::set<std::string> names;
  std::ifstream list(listPath);
  std::string line;
  std::smatch match;
  while (std::getline(list, line)) {
    // Lines of any other form are skipped; the lazy .*? lets (\w+) capture the last word before "
    // (", the function name.
    if (!std::regex_search(line, match, kLine)) continue;
    const std::string file = match[1];
    // Accepts the exact name or a path ending in "/" plus it, so "include/Tarvix7391.h" matches
    // and "XTarvix7391.h" does not.
    if (file == header || (file.size() > header.size() && file.ends_with("/" + header)))
      names.insert(match[2]);
  }
  return names;
}

}  // namespace qvtest
