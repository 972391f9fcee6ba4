/* The engine's header in a strict C99 program, with the plug-in's public header after it: what a
 * program needs to open an engine session, configure it, bind the plug-in and dispose of it. */
#include "qvivi.h"
/* The engine's header already declares the IVI types. */
#define TARVIX7391_NO_VI_TYPES
#include <Tarvix7391.h>

#define QV_LAYOUT(name, condition) typedef char qvlayout_##name[(condition) ? 1 : -1]

/* Range tables have the layout the C++ side checks. */
QV_LAYOUT(entry_size, sizeof(IviRangeTableEntry) == 40);
QV_LAYOUT(entry_command, offsetof(IviRangeTableEntry, cmdString) == 24);
QV_LAYOUT(table_values, offsetof(IviRangeTable, rangeValues) == 16);

/* A session from its creation to its disposal, compiled only: the engine's entry points are declared
 * with their C types and its attribute identifiers and option flags are integer constants. */
ViStatus qvengine_session(ViAttr id) {
  ViSession vi = 0;
  ViStatus primary = 0;
  ViChar elaboration[256];
  ViStatus status = Ivi_SpecificDriverNew("Tarvix7391", "Simulate=1", &vi);
  switch (id) {
    case QVIVI_ATTR_INSTRUMENT_MODEL:
    case QVIVI_ATTR_RESOURCE_DESCRIPTOR:
      if (status >= 0) status = Ivi_SetAttributeViString(vi, "", id, QVIVI_OPTION_DRIVER, "7391");
      break;
    default:
      break;
  }
  if (status >= 0) status = MakeMeAScope(vi, NULL, 0x7391, 0);
  if (status < 0) Ivi_GetErrorInfo(vi, &primary, NULL, elaboration);
  Ivi_Dispose(vi);
  return status < 0 ? primary : status;
}
