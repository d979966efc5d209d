#pragma once
// The public header of the platform services: vibration, the address opener, the application
// identifier and the advertising service, each an interface with a desktop implementation.

#include "engine/platform/vibration.h"
