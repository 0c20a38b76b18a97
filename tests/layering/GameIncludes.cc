// Built as a game file is, by the layering tests: with DH_PROBE naming a
// platform header it must fail to compile; without, it must compile.
#ifdef DH_PROBE
#include DH_PROBE
#endif
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

int DhLayeringProbe() { return 0; }
