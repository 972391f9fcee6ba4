/*
 * Implements the function-backed getter: each update calls the function and writes its result as
 * the attribute's coerced value. The getter is explicitly instantiated for each listed type.
 */
#include "atat/FunctorGetter.h"

#include "errors/Exception.h"

namespace atat {

template <class T, class F>
void FunctorGetter<T, F>::update(iattr::AttributeInterface<T>& attribute) {
  try {
    // An empty function object raises boost::bad_function_call.
    const T value = (*function_)();
    static_cast<iattr::CoercedWriterAccessibleInterface<T>&>(attribute).setCoercedValue(value);
  } catch (qverr::ExceptionBase& error) {
    // Tags a qverr failure with the attribute's id and channel before rethrowing, so the report
    // names the attribute that failed.
    qverr_openOrderedData(error.status()).addAttributeUsage(attribute.getId(), attribute.getChannelName());
    throw;
  }
}

#define QV_DEFINE_FUNCTOR_GETTER(T) template class FunctorGetter<T>;
QV_FUNCTOR_GETTER_TYPES(QV_DEFINE_FUNCTOR_GETTER)
#undef QV_DEFINE_FUNCTOR_GETTER

}  // namespace atat
