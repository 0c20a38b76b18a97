/*
 * Registers this second list type with the same shared fields and methods.
 */
#include "aircombat/WeponSwitch.h"

DH_COMPONENT(WeponSwitch) { WeaponList::Reflect(t); }
