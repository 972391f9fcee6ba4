// The option string a session's configuration documents carry; internal to the library.
#pragma once

#include <string>

namespace zqivi {
class IviWrapperInterface;
}

// "Simulate=b,RangeCheck=b,Cache=b,DriverSetup=text" from the session's engine settings; the driver
// setup is cut to 255 characters. Any failed read throws.
std::string Tarvix7391_aux_buildOptionString(zqivi::IviWrapperInterface& wrapper);
