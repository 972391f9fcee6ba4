// The untyped views of an attribute: identity, authorship, dirty flag and reset.
#pragma once

#include <cstdint>

// Who set an attribute's desired value last.
enum AttributeAuthorship : int32_t {
  kAttributeAuthorshipDefault = 0,   // construction and reset
  kAttributeAuthorshipUser = 1,      // the public set
  kAttributeAuthorshipInternal = 2,  // the system's desired writer
};

namespace iattr {

class DirtyableInterface {
 public:
  virtual void setDirty(bool dirty) = 0;
  virtual bool isDirty() const = 0;
  virtual ~DirtyableInterface() = default;
};

class ResetableInterface {
 public:
  virtual void reset() = 0;
  virtual ~ResetableInterface() = default;
};

class AuthorshipInfoInterface {
 public:
  virtual bool isSetInternally() const = 0;
  virtual bool isSetByUser() const = 0;
  virtual ~AuthorshipInfoInterface() = default;
};

class AttributeInfoBaseInterface : public virtual AuthorshipInfoInterface {
 public:
  virtual uint32_t getId() const = 0;
  // Never null; "" for a device-wide attribute.
  virtual const char* getChannelName() const = 0;
};

// What the registry stores and returns.
class AttributeBaseInterface : public AttributeInfoBaseInterface,
                               public DirtyableInterface,
                               public ResetableInterface {};

}  // namespace iattr
