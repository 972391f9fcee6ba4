// The plug-in scenario runs once per test program; its part's tests and the end-to-end tests
// check the same session.
#pragma once

#include "scenario/PluginScenario.h"

inline const qvdemo::PluginReport& pluginRun() {
  static const qvdemo::PluginReport report = qvdemo::runPlugin();
  return report;
}
