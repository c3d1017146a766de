// The debugger is all in its header, which tests include to read what it keeps.
#include "liveops/analytics/analytics_debugger.h"
