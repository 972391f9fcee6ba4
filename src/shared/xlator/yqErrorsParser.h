// Reader of the XML error-description files and search of the folders that hold them.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/HtlString.h"

namespace qverr {
struct Status;
}

// Each search sets `out` to the description of `code`, or leaves it empty when there is none.
class yqErrorsParser {
 public:
  // The folder's language subfolder, then the folder itself.
  static void findInErrorsDir(std::string_view folder, int32_t code, int32_t language, qvhtl::String& out,
                              qverr::Status& status);
  // The folder's ".txt" and ".err" files, in name order.
  static void findInDir(std::string_view folder, int32_t code, qvhtl::String& out, qverr::Status& status);
  static void findInFile(std::string_view path, int32_t code, qvhtl::String& out, qverr::Status& status);
};
