#include "zqivi/ErrorReporting.h"

#include <exception>
#include <new>
#include <typeinfo>

#include "errors/Exception.h"
#include "errors/Status.h"
#include "platform/HtlString.h"
#include "zqivi/IviWrapperInterface.h"
#include "zqivi/MxlWrapper.h"
#include "zqivi/Raise.h"

namespace zqivi {

namespace {

constexpr uint32_t kReportFlags = 0x4000000A;
constexpr char kNoDescription[] = "Could not retrieve error description.";
// The engine keeps elaborations shorter than this; a longer text shows it was cut.
constexpr size_t kElaborationLimit = 1023;

}  // namespace

void translateCurrentException(qverr::Status& status) {
  try {
    throw;
  } catch (qverr::ExceptionBase& exception) {
    qverr_moveStatus(&status, &exception.status());
  } catch (const std::exception& exception) {
    const int32_t code = typeid(exception) == typeid(std::bad_alloc) ? static_cast<int32_t>(0xBFFA0056)
                                                                     : static_cast<int32_t>(0xBFFA0000);
    qverr_setCodeWithLocation(&status, code, {"zqivi/ErrorReporting", 41, kComponent});
    qverr_openRoot(status)
        .addString("file", "zqivi/ErrorReporting")
        .addInt("line", 45)
        .addString("component", kComponent)
        .addString("std_exception_what", exception.what());
  }
}

void reportExceptionToIvi(qverr::Status& status, IviWrapperInterface& wrapper, MxlWrapper& mxl,
                          int32_t language) {
  translateCurrentException(status);
  mxl.prepareStatus(status);
  qvhtl::String text;
  qverr::OwnedStatus translation;
  mxl.translate(status, language, kReportFlags, text, translation.status);
  if (translation.status.code < 0) {
    qverr::OwnedStatus growth;
    text.clear();
    text.append(kNoDescription, growth.status);
  }
  if (text.size() >= kElaborationLimit) {
    char* cut = text.data();
    cut[1020] = cut[1021] = cut[1022] = '.';
  }
  const qvhtl::String& elaboration = text;
  wrapper.setErrorInfo(0, status.code, 0, elaboration.data(), 1);
}

}  // namespace zqivi
