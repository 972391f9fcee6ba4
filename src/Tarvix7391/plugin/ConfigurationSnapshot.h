// The session's configuration as its attribute objects reach it: every attribute the user may read
// and write, instance by instance, with its value and whether the user set it. Taken before an
// operation that may lose the configuration and written back through the engine's sets, so that
// every attribute's write callback runs as for a set of the user's.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "plugin/APIAttributeMap.h"
#include "qvmxlScopeElaborations/ErrorMark.h"

namespace tarvixcommon {

// Takes the session's error information out for a scope and puts it back after it, so that the
// scope's own writes (a way back) record their refusals whole, whatever was recorded before;
// what the scope recorded itself stays only where overwrite off would have let it. The texts are
// kept whole, not as the 256 bytes Ivi_GetErrorInfo hands over.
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
  std::string elaboration_;
};

// Records on the session that the configuration it held before an operation could not be brought
// back, `failure` being the status of the way back (nothing for a status that is no error): an error
// the operation recorded after `since` stays the primary one and takes the failure as its secondary
// code when it has none, else the failure becomes the primary one; the elaboration begins with
// message 3229 in the session's language. An error recorded before `since` is the user's, not yet
// read, and stays whole. Returns `failure`.
ViStatus recordLostConfiguration(const qvmxlScopeElaborations::ErrorMark& since, ViStatus failure);

template <class T>
class tAPIAttributeComposite;
class tAPIAttributeR64;

class tConfigurationSnapshot {
 public:
  // Reads every instance, once each composite attribute (one that sets others) whose parts changed
  // since its write no longer stands for them (settleComposites): the desired value of an attribute
  // the device keeps, the engine's value of one the engine keeps, the value last written to a
  // composite. Attributes whose read callbacks compute their values are left out, but for a
  // composite the user set. The first failing read ends the capture with its status and keeps
  // nothing.
  ViStatus capture(ViSession vi, APIAttributeMap& attributes);
  // The same for the attributes `ids` alone, composites left as they stand.
  ViStatus capture(ViSession vi, APIAttributeMap& attributes, const std::vector<ViAttr>& ids);
  // Writes back the others first, in capture order: every instance the user had set, as the user's
  // again; every other instance whose value now reads differently, or whose value only the engine
  // keeps for the device, as the driver's (option bit 4, so it stays unmarked). Then the composites,
  // without their writes touching the parts, which are back already: one the user had set as the
  // user's, standing for its parts again, another as the driver's where its value differs. The first
  // failing write ends it. The session's error information stays as it was before the call, with a
  // failure of the call recorded after it.
  ViStatus restore(ViSession vi);
  // Writes every instance back as it was, whether the user set it included (the engine's reset
  // first clears a mark set since); for the few attributes of a write that was refused half way.
  ViStatus putBack(ViSession vi);
  bool empty() const { return entries_.empty(); }
  // The attributes a capture of some of them read; empty after a capture of all.
  const std::vector<ViAttr>& ids() const { return ids_; }
  // Every instance holds the same value, set by the user or not alike.
  bool sameAs(const tConfigurationSnapshot& other) const;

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

  ViStatus captureObjects(ViSession vi, APIAttributeMap& attributes, const std::vector<ViAttr>* only);
  template <class T>
  ViStatus captureObject(ViSession vi, iAPIAttribute& object, bool composite);
  ViStatus restoreEntry(ViSession vi, const Entry& entry);

  std::vector<ViAttr> ids_;
  std::vector<Entry> entries_;
};

using tCompositeAttribute = tAPIAttributeComposite<tAPIAttributeR64>;

// Keeps `value` as the one `composite` was written as, standing for what the attributes `ids` (its
// parts, and those its write read) hold now.
ViStatus standFor(ViSession vi, APIAttributeMap& attributes, tCompositeAttribute& composite, ViReal64 value,
                  const std::vector<ViAttr>& ids);
// The body of a composite's write callback: as the composite's next write says, `writeParts` sets
// the attributes `parts`, and then `value` is kept standing for what `stamped` hold. A write that is
// refused on the way leaves `parts` as they were, the user's marks included.
ViStatus writeComposite(ViSession vi, APIAttributeMap& attributes, tCompositeAttribute& composite,
                        ViReal64 value, const std::vector<ViAttr>& parts, const std::vector<ViAttr>& stamped,
                        const std::function<ViStatus()>& writeParts);
// A composite that stands for its parts keeps doing so only while they hold what its stamp says,
// and one the user set stands for something; otherwise the user's mark goes (its value stays the
// engine's) and it stands for nothing, so its parts' own entries carry the configuration.
ViStatus settleComposite(ViSession vi, APIAttributeMap& attributes, tCompositeAttribute& composite);
ViStatus settleComposites(ViSession vi, APIAttributeMap& attributes);
// settleComposite for attribute `id` of the session, when its object is a composite; nothing for a
// session without its object.
ViStatus settleComposite(ViSession vi, ViAttr id);

}  // namespace tarvixcommon
