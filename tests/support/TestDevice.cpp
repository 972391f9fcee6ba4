#include "TestDevice.h"

#include <iomanip>

namespace qvtest {

int& TestDevice::live() {
  static int count = 0;
  return count;
}

std::vector<std::string> TestDevice::names() const {
  std::vector<std::string> names;
  for (const std::string& entry : log_) names.push_back(entry.substr(0, entry.find('(')));
  return names;
}

void TestDevice::put(std::ostream& out, const char* text) {
  if (text == nullptr) {
    out << "null";
  } else {
    out << '"' << text << '"';
  }
}

void TestDevice::put(std::ostream& out, double value) { out << std::setprecision(17) << value; }

void TestDevice::put(std::ostream& out, uint64_t value) { out << "0x" << std::hex << value << std::dec; }

void TestDevice::put(std::ostream& out, const void* address) { out << (address == nullptr ? "null" : "addr"); }

}  // namespace qvtest
