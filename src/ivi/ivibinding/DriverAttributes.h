// The attribute identifiers the plug-in and its auxiliary library use that callers do not: the
// hidden attributes the driver keeps on the IVI session, those it writes without registering them,
// and the device-support attributes only the plug-in reads. The public identifiers are the
// TARVIX_ATTR_* of include/Tarvix7391.h and the TARVIXSDI_ATTR_* of include/TarvixSDI.h; the
// engine's own are in qvivi.h.
#pragma once

/* clang-format off */

// Hidden session attributes: the objects a session's calls find their state through.
#define TARVIX_ATTR_CPP_CLASS_PTR 1100111         // ViAddr: the plug-in's session object
#define TARVIX_ATTR_ATTRIBUTE_HANDLER_PTR 1100139 // ViAddr: the device-support client
#define TARVIX_ATTR_AUX_SESSION_PTR 1100141       // ViAddr: the auxiliary library's object

// Written by configure operations and registered by no part of the driver.
#define TARVIX_ATTR_NUMBER_OF_SAMPLES 1150122          // ViInt32, per channel
#define TARVIX_ATTR_SAMPLE_CLOCK_RELATIVE_DELAY 1100119 // ViReal64

// Device-support attributes the plug-in alone reads.
#define TARVIXSDI_ATTR_DATAPATH_COUNTER 1150511     // int64, read-only: the datapath counter's ticks
#define TARVIXSDI_ATTR_SAMPLE_CLOCK_PERIOD 1150512  // double, read-only: seconds
// The addresses of the session's IVI range tables (uint64, read-only), in the client's order.
#define TARVIXSDI_ATTR_RANGE_TABLE_HIGH_IMPEDANCE_RANGES 1150446
#define TARVIXSDI_ATTR_RANGE_TABLE_OTHER_IMPEDANCE_RANGES 1150514
#define TARVIXSDI_ATTR_RANGE_TABLE_HIGH_IMPEDANCE_THRESHOLDS 1150448
#define TARVIXSDI_ATTR_RANGE_TABLE_OTHER_IMPEDANCE_THRESHOLDS 1150515
#define TARVIXSDI_ATTR_RANGE_TABLE_SAMPLE_RATES 1150447
#define TARVIXSDI_ATTR_RANGE_TABLE_RECORD_LENGTHS 1150449

/* clang-format on */

// An attribute's identifier and its name as the engine registers it, for tables of registrations.
#define TARVIX_ATTR_WITH_NAME(attribute) (attribute), #attribute
