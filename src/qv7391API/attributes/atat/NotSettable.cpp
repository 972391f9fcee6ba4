/*
 * Refuses public writes. Both the before-set and after-set hooks raise the stored code with the
 * attribute's id and channel attached, and neither returns.
 */
#include "atat/NotSettable.h"

#include "errors/Exception.h"

namespace atat {
namespace {

[[noreturn]] void refuse(int32_t code, int32_t line, const iattr::AttributeInfoBaseInterface& attribute) {
  // The line argument tells the two hooks apart in the reported error location.
  qverr_raise(code, "errorCode", "atat/attributes/NotSettable", line, [&](qverr_JsonCursor& cursor) {
    cursor.addAttributeUsage(attribute.getId(), attribute.getChannelName());
  });
}

}  // namespace

template <class T>
void NotSettable<T>::beforeSet(iattr::AttributeInterface<T>& attribute) {
  refuse(code_, 62, attribute);
}

template <class T>
void NotSettable<T>::afterSet(iattr::AttributeInterface<T>& attribute) {
  refuse(code_, 70, attribute);
}

#define QV_DEFINE_NOT_SETTABLE(T) template class NotSettable<T>;
QV_NOT_SETTABLE_TYPES(QV_DEFINE_NOT_SETTABLE)
#undef QV_DEFINE_NOT_SETTABLE

}  // namespace atat
