// The session's configuration as its attribute objects reach it: every attribute the user may read
// and write, instance by instance, with its value and whether the user set it. Taken before an
// operation that may lose the configuration and written back through the engine's sets, so that
// every attribute's write callback runs as for a set of the user's.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "plugin/APIAttributeMap.h"

namespace tarvixcommon {

// Takes the session's error information out for a scope and puts it back after it, so that a write
// callback that clears it on success does not lose an earlier error; what the scope recorded itself
// stays only where overwrite off would have let it.
class tKeptErrorInformation {
 public:
  explicit tKeptErrorInformation(ViSession vi);
  tKeptErrorInformation(const tKeptErrorInformation&) = delete;
  tKeptErrorInformation& operator=(const tKeptErrorInformation&) = delete;
  ~tKeptErrorInformation();

 private:
  ViSession vi_;
  ViStatus primary_ = 0;
  ViStatus secondary_ = 0;
  ViChar elaboration_[256] = {};
};

// Records on the session that the configuration it held before an operation could not be brought
// back, `failure` being the status of the way back (nothing for a status that is no error): an error
// already recorded stays the primary one and takes the failure as its secondary code when it has
// none, else the failure becomes the primary one; the elaboration begins with message 3229 in the
// session's language. Returns `failure`.
ViStatus recordLostConfiguration(ViSession vi, ViStatus failure);

class tConfigurationSnapshot {
 public:
  // Reads every instance: the desired value of an attribute the device keeps, the engine's value of
  // one the engine keeps, the value last asked of a composite attribute (one that sets others).
  // Attributes whose read callbacks compute their values are left out, but for a composite the
  // user set. The first failing read ends the capture with its status and keeps nothing.
  ViStatus capture(ViSession vi, APIAttributeMap& attributes);
  // Writes back the composite attributes first, then the others, in capture order: every instance
  // the user had set, as the user's again; every other instance whose value now reads differently,
  // or whose value only the engine keeps for the device, as the driver's (option bit 4, so it stays
  // unmarked). Written first, a composite sets its parts again before their own values come back.
  // The first failing write ends it. The session's error information stays as it was before the
  // call, with a failure of the call recorded after it.
  ViStatus restore(ViSession vi);
  bool empty() const { return entries_.empty(); }

 private:
  using Value = std::variant<ViInt32, ViInt64, ViReal64, ViBoolean, std::string>;
  struct Entry {
    iAPIAttribute* object;
    // Empty for a session-wide attribute, which is addressed with a null name.
    std::string instance;
    bool repeated;
    // Read through the attribute handler; otherwise through the engine.
    bool served;
    // The engine holds the value and passes each write to the device; no composite.
    bool mirrored;
    bool composite;
    bool setByUser;
    Value value;
  };

  template <class T>
  ViStatus captureObject(ViSession vi, iAPIAttribute& object, bool composite);
  ViStatus restoreEntry(ViSession vi, const Entry& entry);

  std::vector<Entry> entries_;
};

}  // namespace tarvixcommon
