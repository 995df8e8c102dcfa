/*
 * Turns SIGINT and SIGTERM into a flag that StopRequested polls; nothing here clears it.
 */
#include "app/StopSignal.h"

#include <csignal>

namespace app {
namespace {

// A type the standard lets signal handlers write.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
  stopRequested = 1;
}

}  // namespace

void InstallStopSignals() {
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
}

bool StopRequested() {
  return stopRequested != 0;
}

}  // namespace app
